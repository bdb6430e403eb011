/*
 * Derives a tree from a flat list of chapter codes: the ending of a code gives its level, and the
 * last chapter or section met before it in stored order becomes its parent. The constructor fills
 * arrays parallel to the rows in one pass. IsAwayFromChapter then compares the numbers in a code
 * with those of that parent, and so finds rows stored behind the wrong chapter.
 */
#include "ChapterPlacement.h"

#include "../data/ChapterCode.h"
#include "../chapters/NewChapterCode.h"
#include "../framework/CString.h"
#include "CellText.h"
#include "TextCodec.h"

namespace {
bool EndsWith(const std::wstring& text, const wchar_t* ending) {
    std::wstring tail(ending);
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}
}  // namespace

int CChapterPlacement::LevelBySuffix(const std::wstring& code) {
    // The longer ending is tested first, since 3.0.0 also ends in .0 and would otherwise count as
    // a section; 3.2.0 is a section, 3.2.1 a sub-section.
    if (EndsWith(code, L".0.0")) return kChapterLevel;
    if (EndsWith(code, L".0")) return kSectionLevel;
    return kSubSectionLevel;
}

std::vector<CellValue> CChapterPlacement::CodesOf(const TableData& chapters) {
    std::vector<CellValue> codes;
    size_t codeColumn = static_cast<size_t>(chapters.ColumnIndex(L"sura"));
    for (const TableRow& row : chapters.rows) codes.push_back(row[codeColumn]);
    return codes;
}

CChapterPlacement::CChapterPlacement(const TableData& chapters) : CChapterPlacement(CodesOf(chapters)) {}

CChapterPlacement::CChapterPlacement(const std::vector<CellValue>& codes) {
    size_t count = codes.size();
    m_parents.assign(count, kNotPlaced);
    m_levels.assign(count, 0);
    m_hasChildren.assign(count, false);
    m_codes.assign(count, std::wstring());
    int lastChapter = kRoot, lastSection = kRoot;
    for (size_t i = 0; i < count; ++i) {
        const CellValue& value = codes[i];
        // A row with a null code stays kNotPlaced at level 0 and leaves the running chapter and
        // section as they were.
        if (value.IsNull()) continue;
        m_codes[i] = CellText(value);
        int level = LevelBySuffix(m_codes[i]);
        m_levels[i] = level;
        int parent = level == kChapterLevel ? kRoot : level == kSectionLevel ? lastChapter : lastSection;
        m_parents[i] = parent;
        if (parent >= 0) m_hasChildren[static_cast<size_t>(parent)] = true;
        // A chapter also stands in as the last section, so a sub-section directly behind it hangs
        // under the chapter, not under a section of the chapter before.
        if (level == kChapterLevel) lastChapter = lastSection = static_cast<int>(i);
        else if (level == kSectionLevel) lastSection = static_cast<int>(i);
    }
}

bool CChapterPlacement::ParseCode(const std::wstring& code, long long numbers[3]) {
    if (!FitsGbk(code)) return false;
    if (!ParseChapterCode(CString::FromUtf16(code.c_str(), static_cast<int>(code.size())), numbers)) return false;
    size_t start = 0;
    for (int place = 0; place < 3; ++place) {
        size_t end = code.find(L'.', start);
        if (end == std::wstring::npos) end = code.size();
        // Leading zeros are refused, so 01.0.0 fails, while a single 0 passes.
        if (end - start > 1 && code[start] == L'0') return false;
        start = end + 1;
    }
    return numbers[0] >= 1 && !(numbers[1] == 0 && numbers[2] != 0);
}

bool CChapterPlacement::IsAwayFromChapter(size_t row) const {
    long long numbers[3];
    int level = m_levels[row];
    if (level < kSectionLevel || !ParseCode(m_codes[row], numbers)) return false;
    int parent = m_parents[row];
    if (parent == kRoot) return true;
    long long parentNumbers[3] = {-1, -1, -1};
    ParseCode(m_codes[static_cast<size_t>(parent)], parentNumbers);
    int parentLevel = m_levels[static_cast<size_t>(parent)];
    // Under a chapter only the first number must agree, under a section the second too: 1.2.3 fits
    // below 1.0.0 but is away below 1.1.0.
    return !(parentNumbers[0] == numbers[0] && (parentLevel == kChapterLevel || parentNumbers[1] == numbers[1]));
}
