/*
 * Builds the SQLite files the benchmarks open, filled with a predictable chapter tree.
 * MakeBenchFolder gives a folder named after the process, and WriteBenchLibrary fills a library
 * below the folder it is given, through one prepared insert. Each parent row is stored before its
 * children, so the ascending ids carry the order from which the tree is rebuilt.
 */
#include "BenchLibrary.h"

#include <windows.h>

#include <cstdio>
#include <cwchar>

#include "sqlite3.h"

namespace {
std::wstring Wide(const std::string& ansi) {
    int units = MultiByteToWideChar(CP_ACP, 0, ansi.c_str(), -1, nullptr, 0);
    // The count includes the terminating null because the length is passed as -1; the resize below
    // drops it again.
    std::wstring wide(static_cast<size_t>(units), L'\0');
    MultiByteToWideChar(CP_ACP, 0, ansi.c_str(), -1, &wide[0], units);
    wide.resize(static_cast<size_t>(units - 1));
    return wide;
}

bool Exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

bool Store(sqlite3_stmt* insert, const wchar_t* code, const wchar_t* name) {
    sqlite3_bind_text16(insert, 1, code, -1, SQLITE_TRANSIENT);
    sqlite3_bind_text16(insert, 2, name, -1, SQLITE_TRANSIENT);
    bool done = sqlite3_step(insert) == SQLITE_DONE;
    // Makes the statement ready for the next row; SQLITE_TRANSIENT had the texts copied, so the
    // caller may reuse its buffers.
    sqlite3_reset(insert);
    return done;
}
}  // namespace

std::string MakeBenchFolder() {
    char temp[MAX_PATH] = {};
    GetTempPathA(MAX_PATH, temp);
    char folder[MAX_PATH] = {};
    snprintf(folder, sizeof folder, "%sqv-bench-%lu", temp, GetCurrentProcessId());
    CreateDirectoryA(folder, nullptr);
    return folder;
}

bool WriteBenchLibrary(const std::string& dir, const std::string& name, int chapters) {
    std::string folder = dir + "\\定额库";
    CreateDirectoryA(folder.c_str(), nullptr);
    std::wstring path = Wide(folder + "\\" + name + ".mdb");
    // CREATE TABLE would fail on a file kept from an earlier call.
    DeleteFileW(path.c_str());
    sqlite3* db = nullptr;
    if (sqlite3_open16(path.c_str(), &db) != SQLITE_OK) return false;
    // The BEGIN at the end stays open until the COMMIT below; without it every insert would be a
    // transaction of its own.
    bool ok = Exec(db, "CREATE TABLE [index](id INTEGER PRIMARY KEY AUTOINCREMENT, sura TEXT, suraname TEXT);"
                       "CREATE TABLE [ysdek](id INTEGER PRIMARY KEY AUTOINCREMENT, denumber TEXT, fxname TEXT, danw TEXT,"
                       " unitcode INTEGER, sura TEXT);BEGIN");
    sqlite3_stmt* insert = nullptr;
    ok = ok && sqlite3_prepare_v2(db, "INSERT INTO [index](sura, suraname) VALUES(?, ?)", -1, &insert, nullptr) == SQLITE_OK;
    wchar_t code[32], label[64];
    const wchar_t* numerals[] = {L"一", L"二", L"三", L"四", L"五", L"六", L"七"};
    for (int n = 1; ok && n <= chapters; ++n) {
        swprintf(code, 32, L"%d.0.0", n);
        // With 400 chapters, n = 1, 2, 3 give 174, 347, 120; no number repeats unless the chapter
        // count is a multiple of 173.
        swprintf(label, 64, L"第%d章 工程", (n * 173) % chapters + 1);
        ok = Store(insert, code, label);
        for (int m = 1; ok && m <= kBenchSections; ++m) {
            swprintf(code, 32, L"%d.%d.0", n, m);
            swprintf(label, 64, L"第%ls节", numerals[(m * 5) % kBenchSections]);
            ok = Store(insert, code, label);
            for (int k = 1; ok && k <= kBenchSubSections; ++k) {
                swprintf(code, 32, L"%d.%d.%d", n, m, k);
                // k = 1 to 6 gives 6, 5, 4, 3, 2, 1, the reverse of the stored order.
                swprintf(label, 64, L"子目%d-%d", (k * 5) % kBenchSubSections + 1, k);
                ok = Store(insert, code, label);
            }
        }
    }
    sqlite3_finalize(insert);
    ok = ok && Exec(db, "COMMIT");
    sqlite3_close(db);
    return ok;
}
