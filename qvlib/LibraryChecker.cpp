/*
 * Goes through both tables of a library already read into memory and collects each broken rule as
 * a finding, changing nothing. One chapter placement is built from the chapter rows and shared by
 * both passes: the chapter pass asks it where a row ends up, the quota pass which codes have
 * chapters below them. A row can yield several findings, since most checks carry on after a hit.
 */
#include "LibraryChecker.h"

#include <map>
#include <set>

#include "../quotas/UnitCatalogue.h"
#include "CellText.h"
#include "ChapterPlacement.h"
#include "TextCodec.h"

namespace {
const size_t kNumberLimit = 9;  // the quota edit dialog's limits, in UTF-16 units
const size_t kUnitLimit = 8;

class FindingList {
public:
    FindingList(const wchar_t* table, const TableData& data, std::vector<Finding>& out) : m_table(table), m_data(data), m_out(out) {}
    // `row` is an index into the table's rows, not a row key; the key shown to the user is taken
    // from the row's first cell, so column 0 must be the key.
    void Add(size_t row, const char* kind, const std::wstring& message) {
        m_out.push_back({m_table, CellText(m_data.rows[row][0]), kind, message});
    }

private:
    const wchar_t* m_table;
    const TableData& m_data;
    std::vector<Finding>& m_out;
};

// Only text cells are tested; numbers and NULL pass.
void CheckText(FindingList& findings, size_t row, const CellValue& value, const wchar_t* column) {
    if (value.kind == CellValue::Text && !FitsGbk(value.text))
        findings.Add(row, "not-gbk", std::wstring(L"列 ") + column + L" 含有 GBK 无法表示的字符：" + value.text);
}

// Both named columns must exist: a negative ColumnIndex would become a huge index in the casts
// below. CLibraryFile::HasModuleColumns is the test for that.
void CheckChapters(const TableData& chapters, const CChapterPlacement& placement, std::vector<Finding>& out) {
    FindingList findings(L"index", chapters, out);
    int nameColumn = chapters.ColumnIndex(L"suraname");
    int codeColumn = chapters.ColumnIndex(L"sura");
    // Keeps the first row of each code, so later ones all point back to it: if rows 2, 5 and 9
    // share a code, 5 and 9 are reported, both naming the key of row 2.
    std::map<std::wstring, size_t> firstRowOfCode;
    for (size_t i = 0; i < chapters.rows.size(); ++i) {
        const TableRow& row = chapters.rows[i];
        const CellValue& codeValue = row[static_cast<size_t>(codeColumn)];
        if (CellIsEmpty(codeValue)) findings.Add(i, "empty-field", L"章节编码 sura 为空");
        if (CellIsEmpty(row[static_cast<size_t>(nameColumn)])) findings.Add(i, "empty-field", L"章节名称 suraname 为空");
        CheckText(findings, i, codeValue, L"sura");
        CheckText(findings, i, row[static_cast<size_t>(nameColumn)], L"suraname");
        // A NULL code takes no part in the duplicate, form and placement checks. An empty text
        // does take part in the duplicate check and stops only after it.
        if (placement.CodeIsNull(i)) continue;
        const std::wstring& code = placement.CodeOf(i);
        auto first = firstRowOfCode.find(code);
        if (first != firstRowOfCode.end()) {
            findings.Add(i, "duplicate-code", L"章节编码 " + code + L" 重复（已用于编号 " +
                                                   CellText(chapters.rows[first->second][0]) + L"）");
        } else {
            firstRowOfCode[code] = i;
        }
        long long numbers[3];
        if (code.empty()) continue;
        if (!CChapterPlacement::ParseCode(code, numbers)) {
            findings.Add(i, "malformed-code", L"章节编码 " + code + L" 不是 N.M.K 的形式");
            continue;
        }
        if (!placement.IsAwayFromChapter(i)) continue;
        // The parent is either kRoot or a row index, so it may be cast and looked up only once
        // kRoot is ruled out.
        int parent = placement.ParentOf(i);
        if (parent == CChapterPlacement::kRoot)
            findings.Add(i, "misplaced", L"章节 " + code + L" 存放在所有章之前，窗口把它显示在顶层");
        else
            findings.Add(i, "misplaced", L"章节 " + code + L" 存放在 " + placement.CodeOf(static_cast<size_t>(parent)) +
                                              L" 之下，编号与编码不符");
    }
}

void CheckQuotas(const LibraryContents& contents, const CChapterPlacement& placement, std::vector<Finding>& out) {
    const TableData& quotas = contents.quotas;
    FindingList findings(L"ysdek", quotas, out);
    // An entry means that the code exists, its value whether anything lies below it. With two rows
    // of one code, of which only the second has children, the value ends up true, whatever their
    // order.
    std::map<std::wstring, bool> chapterHasChildren;  // by code; any row of the code with children counts
    for (size_t i = 0; i < contents.chapters.rows.size(); ++i) {
        if (placement.CodeIsNull(i)) continue;
        bool& has = chapterHasChildren[placement.CodeOf(i)];
        has = has || placement.HasChildren(i);
    }
    // The three arrays run in parallel and the code below picks cells by position: 0 number, 2
    // unit, 3 unit code, 4 chapter code. A change of order must be made in all of these places.
    const wchar_t* const names[] = {L"denumber", L"fxname", L"danw", L"unitcode", L"sura"};
    const wchar_t* const labels[] = {L"定额编号", L"定额名称", L"定额单位", L"计算单位", L"章节编码"};
    int columns[5];
    for (int c = 0; c < 5; ++c) columns[c] = quotas.ColumnIndex(names[c]);
    std::set<std::pair<std::wstring, std::wstring>> numbersSeen;
    for (size_t i = 0; i < quotas.rows.size(); ++i) {
        const TableRow& row = quotas.rows[i];
        for (int c = 0; c < 5; ++c) {
            const CellValue& value = row[static_cast<size_t>(columns[c])];
            if (CellIsEmpty(value)) findings.Add(i, "empty-field", std::wstring(labels[c]) + L" " + names[c] + L" 为空");
            // The unit code is left out here because it has its own check below, which also covers
            // text that GBK cannot hold.
            if (c != 3) CheckText(findings, i, value, names[c]);
        }
        std::wstring number = CellText(row[static_cast<size_t>(columns[0])]);
        std::wstring unit = CellText(row[static_cast<size_t>(columns[2])]);
        const CellValue& unitCode = row[static_cast<size_t>(columns[3])];
        const CellValue& codeValue = row[static_cast<size_t>(columns[4])];
        std::wstring code = CellText(codeValue);
        // The size counts UTF-16 units, so a character beyond the BMP counts as two: 9 units pass,
        // 10 are reported.
        if (number.size() > kNumberLimit)
            findings.Add(i, "number-too-long", L"定额编号 " + number + L" 超过 9 个字");
        if (unit.size() > kUnitLimit) findings.Add(i, "unit-too-long", L"定额单位 " + unit + L" 超过 8 个字");
        if (!unitCode.IsNull()) {
            std::wstring unitText = CellText(unitCode);
            // FitsGbk comes first so that only text GBK can hold is converted for the catalogue
            // lookup. A Real value is refused without a lookup, whatever its text looks like.
            bool known = FitsGbk(unitText) && unitCode.kind != CellValue::Real &&
                         !UnitNameFromCode(CString::FromUtf16(unitText.c_str(), static_cast<int>(unitText.size()))).IsEmpty();
            if (!known) findings.Add(i, "unknown-unit", L"计算单位代码 " + unitText + L" 不在单位目录的 21 个单位之中");
        }
        // Without a chapter code there is no chapter to look for and no group in which a number
        // could repeat.
        if (codeValue.IsNull()) continue;
        auto chapter = chapterHasChildren.find(code);
        if (chapter == chapterHasChildren.end())
            findings.Add(i, "orphan-quota", L"定额 " + number + L" 所属章节 " + code + L" 不存在");
        else if (chapter->second)
            findings.Add(i, "quota-under-parent", L"定额 " + number + L" 挂在有下级章节的章节 " + code + L" 之下");
        // Numbers need to be unique only within a chapter, hence the pair as key. The NULL test
        // stands before the insert, so rows without a number are never recorded or reported as
        // duplicates of each other.
        if (!row[static_cast<size_t>(columns[0])].IsNull() && !numbersSeen.insert({code, number}).second)
            findings.Add(i, "duplicate-number", L"定额编号 " + number + L" 在章节 " + code + L" 中重复");
    }
}
}  // namespace

std::vector<Finding> CLibraryChecker::Check(const LibraryContents& contents) {
    std::vector<Finding> findings;
    CChapterPlacement placement(contents.chapters);
    CheckChapters(contents.chapters, placement, findings);
    CheckQuotas(contents, placement, findings);
    return findings;
}
