#pragma once
// Finds where a library breaks the rules the window relies on. Reads only,
// each table once in stored order, keeping only what the rules need across
// rows: chapter codes with their first key, whether they hold sub-chapters
// and the quota numbers seen under each.
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "LibraryFile.h"
#include "TreeStanding.h"

struct Finding {
    std::wstring table;    // index or ysdek
    std::wstring key;      // the row key, as text
    std::string kind;      // a stable name for other tools, e.g. "duplicate-code"
    std::wstring message;  // for the user
};

class CLibraryChecker {
public:
    // Every finding, [index] rows first, each table in stored order.
    static std::vector<Finding> Check(const LibraryContents& contents);
    // The same, read from the file as the rows go by; false (with the
    // reason) when the file cannot be read or is no library.
    static bool Check(CLibraryFile& file, std::vector<Finding>& findings, std::wstring& message);

private:
    explicit CLibraryChecker(std::vector<Finding>& findings) : m_findings(findings) {}
    void ChapterColumns(const std::vector<ColumnDef>& columns);
    void ChapterRow(const TableRow& row);
    void QuotaColumns(const std::vector<ColumnDef>& columns);
    void QuotaRow(const TableRow& row);

    void Add(const wchar_t* table, const TableRow& row, const char* kind, const std::wstring& message);
    void CheckText(const wchar_t* table, const TableRow& row, const CellValue& value, const wchar_t* column);
    bool IsKnownUnit(const CellValue& unitCode);

    struct ChapterCode {
        bool seen = false;      // a row with the code has been read
        std::wstring firstKey;  // the key of the first row with the code
        bool hasChildren = false;
        std::unordered_set<std::wstring> numbers;  // of the quota items under it
    };

    std::vector<Finding>& m_findings;
    int m_chapterCode = -1, m_chapterName = -1;
    int m_quotaColumns[5] = {-1, -1, -1, -1, -1};
    std::unordered_map<std::wstring, ChapterCode> m_codes;
    CTreeStanding<std::wstring> m_standing;  // rows named by their codes
    std::unordered_map<std::wstring, std::unordered_set<std::wstring>> m_orphanNumbers;  // under codes of no chapter
    std::unordered_map<std::wstring, bool> m_unitKnown;
    std::unordered_map<long long, bool> m_unitNumberKnown;
    std::wstring m_numberScratch, m_unitScratch, m_codeScratch;  // buffers kept from row to row
};
