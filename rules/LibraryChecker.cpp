/*
 * Checks a library in one pass over the chapter rows and then one over the quota rows, collecting
 * findings as it goes. The column positions of a table are set before its first row is judged.
 * ChapterRow fills m_codes, and QuotaRow looks its chapter up there, so the chapter pass must be
 * complete before the first quota row. Both Check overloads drive these same steps, one from
 * tables in memory, the other from cursors on the file.
 */
#include "LibraryChecker.h"

#include "../data/LibrarySchema.h"
#include "../data/StoredRowCursor.h"
#include "../framework/TextCodec.h"
#include "CellText.h"
#include "ChapterCode.h"
#include "QuotaFieldRules.h"
#include "UnitCatalogue.h"

namespace {
// The order matters: QuotaRow reads these columns by position (0 number, 2 quota unit, 3 unit
// code, 4 chapter code), and kQuotaLabels runs in step with it.
const wchar_t* const kQuotaNames[] = {L"denumber", L"fxname", L"danw", L"unitcode", L"sura"};
const wchar_t* const kQuotaLabels[] = {L"定额编号", L"定额名称", L"定额单位", L"计算单位", L"章节编码"};

// A value's text without a copy when it is text already.
const std::wstring& TextOf(const CellValue& value, std::wstring& scratch) {
    // The result refers to the cell itself or to scratch, so values used at the same time each
    // need a buffer of their own.
    if (value.kind == CellValue::Text) return value.text;
    scratch = CellText(value);
    return scratch;
}

int IndexOf(const std::vector<ColumnDef>& columns, const wchar_t* name) {
    // A table without rows is enough to search the columns by TableData's own rule.
    TableData names;
    names.columns = columns;
    return names.ColumnIndex(name);
}
}  // namespace

// Expects tables that have the module's columns, as CLibraryFile::Read ensures by default.
std::vector<Finding> CLibraryChecker::Check(const LibraryContents& contents) {
    std::vector<Finding> findings;
    CLibraryChecker checker(findings);
    checker.ChapterColumns(contents.chapters.columns);
    for (const TableRow& row : contents.chapters.rows) checker.ChapterRow(row);
    checker.QuotaColumns(contents.quotas.columns);
    for (const TableRow& row : contents.quotas.rows) checker.QuotaRow(row);
    return findings;
}

// Both cursors are opened and the columns compared before the first row is judged, so a file that
// is no library gives no findings. When reading fails later, the findings made up to then stay in
// the list.
bool CLibraryChecker::Check(CLibraryFile& file, std::vector<Finding>& findings, std::wstring& message) {
    findings.clear();
    CStoredRowCursor chapters(file.Connection(), schema::kChapterTable, message);
    if (!chapters.Ready()) return false;
    CStoredRowCursor quotas(file.Connection(), schema::kQuotaTable, message);
    if (!quotas.Ready() || !CLibraryFile::HasModuleColumns(chapters.Columns(), quotas.Columns(), message)) return false;
    CLibraryChecker checker(findings);
    checker.ChapterColumns(chapters.Columns());
    while (chapters.Next()) checker.ChapterRow(chapters.Row());
    // Stops before the quotas: judged against chapters read only in part, their items could be
    // reported as orphans.
    if (chapters.Failed(message)) return false;
    checker.QuotaColumns(quotas.Columns());
    while (quotas.Next()) checker.QuotaRow(quotas.Row());
    return !quotas.Failed(message);
}

void CLibraryChecker::Add(const wchar_t* table, const TableRow& row, const char* kind, const std::wstring& message) {
    m_findings.push_back({table, CellText(row[0]), kind, message});
}

void CLibraryChecker::CheckText(const wchar_t* table, const TableRow& row, const CellValue& value, const wchar_t* column) {
    if (value.kind == CellValue::Text && !FitsGbk(value.text))
        Add(table, row, "not-gbk", std::wstring(L"列 ") + column + L" 含有 GBK 无法表示的字符：" + value.text);
}

void CLibraryChecker::ChapterColumns(const std::vector<ColumnDef>& columns) {
    m_chapterName = IndexOf(columns, L"suraname");
    m_chapterCode = IndexOf(columns, L"sura");
}

// Where the window places the row: the tree's own standing rule.
void CLibraryChecker::ChapterRow(const TableRow& row) {
    const CellValue& codeValue = row[static_cast<size_t>(m_chapterCode)];
    const CellValue& name = row[static_cast<size_t>(m_chapterName)];
    if (CellIsEmpty(codeValue)) Add(L"index", row, "empty-field", L"章节编码 sura 为空");
    if (CellIsEmpty(name)) Add(L"index", row, "empty-field", L"章节名称 suraname 为空");
    CheckText(L"index", row, codeValue, L"sura");
    CheckText(L"index", row, name, L"suraname");
    if (codeValue.IsNull()) return;  // a row without a code has no place in the tree

    std::wstring code = CellText(codeValue);
    // The row takes its stand before its code is judged, so a repeated or malformed code can still
    // be the parent of later rows.
    std::optional<std::wstring> parent = m_standing.Stand(CodeLevelBySuffix(code), code);
    // Kept by code, not by row: when a code is stored twice, a sub-chapter under either row counts
    // for both.
    if (parent) m_codes[*parent].hasChildren = true;

    ChapterCode& seen = m_codes[code];
    if (seen.seen) {
        Add(L"index", row, "duplicate-code", L"章节编码 " + code + L" 重复（已用于编号 " + seen.firstKey + L"）");
    } else {
        seen.seen = true;
        // Set only by the first row with the code, so a third one is also reported against the
        // first.
        seen.firstKey = CellText(row[0]);
    }
    long long numbers[3];
    // An empty code has been reported as an empty field above and is not called malformed as well.
    if (code.empty()) return;
    if (!ParseWellFormedCode(code, numbers)) {
        Add(L"index", row, "malformed-code", L"章节编码 " + code + L" 不是 N.M.K 的形式");
        return;
    }
    if (!IsAwayFromChapter(code, parent ? &*parent : nullptr)) return;
    if (!parent)
        Add(L"index", row, "misplaced", L"章节 " + code + L" 存放在所有章之前，窗口把它显示在顶层");
    else
        Add(L"index", row, "misplaced", L"章节 " + code + L" 存放在 " + *parent + L" 之下，编号与编码不符");
}

void CLibraryChecker::QuotaColumns(const std::vector<ColumnDef>& columns) {
    for (int c = 0; c < 5; ++c) m_quotaColumns[c] = IndexOf(columns, kQuotaNames[c]);
}

// Unit codes repeat across the whole table: each one is judged once.
bool CLibraryChecker::IsKnownUnit(const CellValue& unitCode) {
    // Integers are looked up by value first, which saves building their text for each row.
    if (unitCode.kind == CellValue::Integer) {
        auto cached = m_unitNumberKnown.find(unitCode.integer);
        if (cached != m_unitNumberKnown.end()) return cached->second;
    }
    std::wstring unitText = CellText(unitCode);
    if (unitCode.kind == CellValue::Real) unitText += L" real";  // a real is never a unit code, whatever its text
    auto cached = m_unitKnown.find(unitText);
    if (cached != m_unitKnown.end()) return cached->second;
    std::wstring text = CellText(unitCode);
    // FitsGbk is asked before the conversion, which could otherwise turn a code with characters
    // outside GBK into one that names a unit.
    bool known = FitsGbk(text) && unitCode.kind != CellValue::Real &&
                 !UnitNameFromCode(CString::FromUtf16(text.c_str(), static_cast<int>(text.size()))).IsEmpty();
    m_unitKnown.emplace(unitText, known);
    if (unitCode.kind == CellValue::Integer) m_unitNumberKnown.emplace(unitCode.integer, known);
    return known;
}

void CLibraryChecker::QuotaRow(const TableRow& row) {
    const CellValue* values[5];
    for (int c = 0; c < 5; ++c) {
        values[c] = &row[static_cast<size_t>(m_quotaColumns[c])];
        if (CellIsEmpty(*values[c])) Add(L"ysdek", row, "empty-field", std::wstring(kQuotaLabels[c]) + L" " + kQuotaNames[c] + L" 为空");
        // The unit code (3) is left out because IsKnownUnit refuses text outside GBK, so it is
        // reported as an unknown unit instead.
        if (c != 3) CheckText(L"ysdek", row, *values[c], kQuotaNames[c]);
    }
    const std::wstring& number = TextOf(*values[0], m_numberScratch);
    const std::wstring& unit = TextOf(*values[2], m_unitScratch);
    const CellValue& unitCode = *values[3];
    const CellValue& codeValue = *values[4];
    if (NumberTooLong(number.size())) Add(L"ysdek", row, "number-too-long", L"定额编号 " + number + L" 超过 9 个字");
    if (QuotaUnitTooLong(unit.size())) Add(L"ysdek", row, "unit-too-long", L"定额单位 " + unit + L" 超过 8 个字");
    if (!unitCode.IsNull() && !IsKnownUnit(unitCode))
        Add(L"ysdek", row, "unknown-unit", L"计算单位代码 " + CellText(unitCode) + L" 不在单位目录的 21 个单位之中");
    // Without a chapter code there is no chapter to look up and no group in which to compare the
    // number.
    if (codeValue.IsNull()) return;
    const std::wstring& code = TextOf(codeValue, m_codeScratch);
    auto chapter = m_codes.find(code);
    if (chapter == m_codes.end())
        Add(L"ysdek", row, "orphan-quota", L"定额 " + number + L" 所属章节 " + code + L" 不存在");
    else if (chapter->second.hasChildren)
        Add(L"ysdek", row, "quota-under-parent", L"定额 " + number + L" 挂在有下级章节的章节 " + code + L" 之下");
    // Items without a number are not duplicates of each other.
    if (values[0]->IsNull()) return;
    // Numbers are compared only among items with the same chapter code. Those of an unknown code
    // are kept apart in m_orphanNumbers: an entry for it in m_codes would make the next item under
    // that code look as if its chapter existed.
    std::unordered_set<std::wstring>& numbers = chapter != m_codes.end() ? chapter->second.numbers : m_orphanNumbers[code];
    if (!numbers.insert(number).second)
        Add(L"ysdek", row, "duplicate-number", L"定额编号 " + number + L" 在章节 " + code + L" 中重复");
}
