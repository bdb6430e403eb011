/*
 * Builds a throwaway library in the temp folder and removes it again. MakeLibrary creates the
 * folders and the two tables, writes three chapters, then has AddItems fill the first and third in
 * one transaction. SQL errors in Exec are printed and the work goes on, so a caller learns of them
 * from stderr only. RemoveLibrary takes the same BenchLibrary back, once the connections to the
 * file are closed.
 */
#include "BenchLibrary.h"

#include <cstdio>

#include "sqlite3.h"

namespace bench {
namespace {
void Exec(sqlite3* db, const char* sql) {
    char* error = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        fprintf(stderr, "bench library: %s\n%s\n", error ? error : "?", sql);
        sqlite3_free(error);
    }
}

// The length is given in bytes, not characters, and SQLITE_TRANSIENT makes SQLite copy the text,
// since `wide` is gone when this returns.
void BindText(sqlite3_stmt* statement, int position, const CString& text) {
    std::wstring wide = text.ToUtf16();
    sqlite3_bind_text16(statement, position, wide.c_str(), static_cast<int>(wide.size() * sizeof(wchar_t)), SQLITE_TRANSIENT);
}

// Numbers restart at 0 on each call, so the calls need different prefixes to keep them apart:
// "O0", "B0", "P0".
void AddItems(sqlite3* db, const char* prefix, int count, const char* chapter) {
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO ysdek(denumber, fxname, danw, unitcode, sura) VALUES(?, ?, ?, ?, ?)", -1, &insert, nullptr);
    const int codes[] = {1, 3, 30, 300, 4, 5, 600};
    for (int i = 0; i < count; ++i) {
        CString number, name;
        number.Format("%s%d", prefix, i);
        name.Format("土石方工程 第%d项 人工挖土方", i);
        BindText(insert, 1, number);
        BindText(insert, 2, name);
        BindText(insert, 3, CString("m3"));
        // The unit codes repeat every seven items: item 3 gets 300, item 7 gets 1 again.
        sqlite3_bind_int(insert, 4, codes[i % 7]);
        BindText(insert, 5, CString(chapter));
        sqlite3_step(insert);
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
}
}  // namespace

BenchLibrary MakeLibrary(int bigChapterItems, int otherItems, bool indexNumbers) {
    BenchLibrary library;
    char temp[MAX_PATH] = {};
    GetTempPathA(MAX_PATH, temp);
    // Process id and tick count keep runs from sharing a folder.
    library.baseDir.Format("%sqv-bench-%lu-%lu", temp, GetCurrentProcessId(), GetTickCount());
    library.name = "基准库";
    CreateDirectoryA(library.baseDir, nullptr);
    CreateDirectoryA(library.baseDir + "\\定额库", nullptr);
    std::wstring path = library.Path().ToUtf16();
    sqlite3* db = nullptr;
    if (sqlite3_open16(path.c_str(), &db) != SQLITE_OK) {
        fprintf(stderr, "bench library: cannot create the file\n");
        return library;
    }
    Exec(db, "CREATE TABLE [index](id INTEGER PRIMARY KEY AUTOINCREMENT, sura TEXT, suraname TEXT);"
             "CREATE TABLE [ysdek](id INTEGER PRIMARY KEY AUTOINCREMENT, denumber TEXT, fxname TEXT, danw TEXT,"
             " unitcode INTEGER, sura TEXT);");
    sqlite3_stmt* chapter = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO [index](sura, suraname) VALUES(?, ?)", -1, &chapter, nullptr);
    const char* chapters[][2] = {{"1.0.0", "大章"}, {"2.0.0", "空章"}, {"3.0.0", "别章"}};
    for (auto& row : chapters) {
        BindText(chapter, 1, CString(row[0]));
        BindText(chapter, 2, CString(row[1]));
        sqlite3_step(chapter);
        sqlite3_reset(chapter);
    }
    sqlite3_finalize(chapter);
    // Without the transaction each insert would be committed by itself, which is far slower.
    Exec(db, "BEGIN");
    // The other items first and last, so the big chapter's rows are not simply the whole table.
    AddItems(db, "O", otherItems / 2, "3.0.0");
    AddItems(db, "B", bigChapterItems, "1.0.0");
    // The second half takes the remainder: 5 other items split into 2 and 3.
    AddItems(db, "P", otherItems - otherItems / 2, "3.0.0");
    Exec(db, "COMMIT");
    if (indexNumbers) Exec(db, "CREATE INDEX ysdek_denumber ON ysdek(denumber)");
    sqlite3_close(db);
    return library;
}

// Files go before their folders, and inner folders before the base, because RemoveDirectoryA
// removes only empty ones.
void RemoveLibrary(const BenchLibrary& library) {
    DeleteFileA(library.Path());
    DeleteFileA(library.Path() + "-journal");
    RemoveDirectoryA(library.baseDir + "\\定额库");
    DeleteFileA(library.baseDir + "\\备份定额库\\" + library.name + ".mdb");
    RemoveDirectoryA(library.baseDir + "\\备份定额库");
    RemoveDirectoryA(library.baseDir);
}

}  // namespace bench
