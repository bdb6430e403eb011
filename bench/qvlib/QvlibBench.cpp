// import-jet and check on 20,000 chapter rows and 200,000 quota items, each
// as a ratio against a floor measured in the same run:
// - import-jet against the same ODBC read of both tables alone plus the same
//   rows inserted into a new library in one transaction;
// - check against one SELECT * of both tables.
//   qvlib-bench.exe ACCESS.mdb WORKDIR
#include <windows.h>

#include <cstdio>
#include <memory>

#include "../../data/JetConnection.h"
#include "../../data/LibraryCreator.h"
#include "../../qvlib/JetImport.h"
#include "../../rules/LibraryChecker.h"
#include "../../rules/LibraryFile.h"
#include "../BenchTiming.h"
#include "sqlite3.h"

namespace {
const int kRuns = 5;

std::vector<double> g_reads, g_copies;

// Notes when the import has copied every row and starts verifying.
class PhaseClock : public IImportProgress {
public:
    explicit PhaseClock(double start) : m_start(start) {}
    bool Advance(long long done, long long total) override {
        if (m_copied < 0 && done * 2 >= total) m_copied = NowMs() - m_start;
        return true;
    }
    double m_start, m_copied = -1;
};

bool Columns(CJetConnection& jet, const wchar_t* table, std::vector<JetColumn>& columns, std::vector<ColumnDef>& defs) {
    std::wstring message;
    if (!jet.Columns(table, columns, message)) return false;
    for (const JetColumn& c : columns) defs.push_back({c.name, c.sqliteType});
    return true;
}

// The ODBC read of both tables alone, every value read and dropped.
double ReadOnly(const std::wstring& source) {
    std::wstring message;
    double start = NowMs();
    std::unique_ptr<CJetConnection> jet = CJetConnection::Connect(source, L"", message);
    long long rows = 0;
    for (const wchar_t* table : {L"index", L"ysdek"}) {
        std::vector<JetColumn> columns;
        std::vector<ColumnDef> defs;
        if (!jet || !Columns(*jet, table, columns, defs) ||
            !jet->ReadRows(table, columns, [&](TableRow&) { ++rows; return true; }, message))
            return -1;
    }
    return rows > 0 ? NowMs() - start : -1;
}

// The floor of the import: the same ODBC read of both tables, each row
// inserted into a new library as it is read, in one transaction; nothing
// kept in memory and no second thread.
double FloorImport(const std::wstring& source, const std::wstring& target) {
    std::wstring message;
    double start = NowMs();
    std::unique_ptr<CJetConnection> jet = CJetConnection::Connect(source, L"", message);
    std::vector<JetColumn> columns[2];
    std::vector<ColumnDef> defs[2];
    if (!jet || !Columns(*jet, L"index", columns[0], defs[0]) || !Columns(*jet, L"ysdek", columns[1], defs[1])) return -1;
    CString error;
    std::unique_ptr<CLibraryCreator> creator = CLibraryCreator::Create(target, defs[0], defs[1], error);
    if (!creator) return -1;
    bool written = true;
    if (!jet->ReadRows(L"index", columns[0], [&](TableRow& row) { return written = creator->AddChapterRow(row); }, message) ||
        !jet->ReadRows(L"ysdek", columns[1], [&](TableRow& row) { return written = creator->AddQuotaRow(row); }, message) ||
        !written || !creator->Commit() || !creator->Publish())
        return -1;
    return NowMs() - start;
}

// The floor of the check: one SELECT * of each table, every value read.
double FloorSelect(const std::wstring& library) {
    double start = NowMs();
    sqlite3* db = nullptr;
    std::string path(library.begin(), library.end());
    if (sqlite3_open16(library.c_str(), &db) != SQLITE_OK) return -1;
    long long values = 0;
    for (const char* sql : {"SELECT * FROM [index]", "SELECT * FROM [ysdek]"}) {
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
        int columns = sqlite3_column_count(statement);
        while (sqlite3_step(statement) == SQLITE_ROW)
            for (int c = 0; c < columns; ++c) values += sqlite3_column_bytes16(statement, c) > 0;
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return values > 0 ? NowMs() - start : -1;
}

double Check(const std::wstring& library, size_t& findings) {
    double start = NowMs();
    std::wstring message;
    std::unique_ptr<CLibraryFile> file = CLibraryFile::Open(library, message);
    std::vector<Finding> found;
    if (!file || !CLibraryChecker::Check(*file, found, message)) return -1;
    findings = found.size();
    return NowMs() - start;
}
}  // namespace

int main() {
    int count = 0;
    wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &count);
    if (count != 3) {
        fprintf(stderr, "usage: qvlib-bench ACCESS.mdb WORKDIR\n");
        return 2;
    }
    std::wstring source = argv[1], work = argv[2];
    std::vector<double> floors, imports, selects, checks;
    size_t findings = 0;
    for (int run = 0; run < kRuns; ++run) {
        std::wstring floorTarget = work + L"\\floor-" + std::to_wstring(run) + L".mdb";
        std::wstring importTarget = work + L"\\import-" + std::to_wstring(run) + L".mdb";
        DeleteFileW(floorTarget.c_str());
        DeleteFileW(importTarget.c_str());
        floors.push_back(FloorImport(source, floorTarget));
        g_reads.push_back(ReadOnly(source));
        double start = NowMs();
        PhaseClock clock(start);
        bool imported = CJetImport::Run(source, importTarget, L"", &clock).Ok();
        g_copies.push_back(clock.m_copied);
        imports.push_back(imported ? NowMs() - start : -1);
        selects.push_back(FloorSelect(importTarget));
        checks.push_back(Check(importTarget, findings));
    }
    double floor = Median(floors), import = Median(imports), select = Median(selects), check = Median(checks);
    printf("import-jet: %.0f ms, floor (ODBC read + insert in one transaction) %.0f ms: %.2fx (at most 1.3x)\n", import, floor,
           import / floor);
    printf("  the ODBC read alone: %.0f ms; the import's copy %.0f ms, its verification %.0f ms\n", Median(g_reads),
           Median(g_copies), import - Median(g_copies));
    printf("check: %.0f ms, floor (SELECT * of both tables) %.0f ms: %.2fx (at most 2x); %u findings\n", check, select,
           check / select, static_cast<unsigned>(findings));
    return 0;
}
