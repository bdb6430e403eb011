/*
 * Turns readable text into chapter and quota rows. Parse decodes the whole text, cuts it into
 * lines and feeds them to one Parser, which chooses the row type from the first characters after
 * the indent. Line order matters: a chapter line or an "@ " line sets the current code, and the
 * quota lines after it take that code. The first bad line ends the run and leaves the rows read so
 * far in the tables, so the contents are usable only after a true result.
 */
#include "SeedTextParser.h"

#include <set>

#include "../data/LibraryCreator.h"
#include "../framework/TextCodec.h"
#include "../rules/UnitCatalogue.h"
#include "SeedTextSyntax.h"

namespace {
using seedtext::DecodeField;
using seedtext::Trim;

class Parser {
public:
    // Drops whatever rows the caller had. The column lists fix the cell order that AddChapter
    // (three cells) and Quota (six) must follow. The contents are held by reference and must
    // outlive the parser.
    explicit Parser(LibraryContents& contents) : m_contents(contents) {
        contents.chapters = TableData();
        contents.quotas = TableData();
        contents.chapters.columns = CLibraryCreator::ChapterColumns();
        contents.quotas.columns = CLibraryCreator::QuotaColumns();
    }

    // Only spaces count as indent, and only PlacedChapter gives it a meaning; the marked lines may
    // stand at any depth. A chapter name that itself starts with a mark has to be quoted to get
    // past these tests.
    bool Line(const std::wstring& line, std::wstring& error) {
        size_t indent = line.find_first_not_of(L' ');
        if (indent == std::wstring::npos) return true;
        std::wstring text = line.substr(indent);
        if (text[0] == L'#' || Trim(text).empty()) return true;
        if (text.compare(0, 2, L"- ") == 0) return Quota(text.substr(2), error);
        // Switches the code for the quotas that follow without adding a chapter row.
        if (text.compare(0, 2, L"@ ") == 0) return DecodeField(Trim(text.substr(2)), m_current, error);
        if (text[0] == L'[') return CodedChapter(text, error);
        return PlacedChapter(indent, Trim(text), error);
    }

private:
    bool Quota(const std::wstring& text, std::wstring& error) {
        // A null code is accepted once a chapter line has set it; m_hasCurrent tells that case
        // from the initial state. An "@ " line with a code also satisfies this test, even before
        // any chapter.
        if (m_current.IsNull() && !m_hasCurrent) {
            error = L"定额出现在任何章节之前";
            return false;
        }
        std::vector<std::wstring> fields = seedtext::SplitFields(text);
        if (fields.size() != 4) {
            error = L"定额行应为：编号 | 名称 | 定额单位 | 计算单位";
            return false;
        }
        TableRow row(1);  // the row key, numbered when stored
        for (int i = 0; i < 3; ++i) {
            row.emplace_back();
            if (!DecodeField(Trim(fields[static_cast<size_t>(i)]), row.back(), error)) return false;
        }
        CellValue unitCode;
        if (!CalculationUnit(Trim(fields[3]), unitCode, error)) return false;
        row.push_back(unitCode);
        row.push_back(m_current);
        m_contents.quotas.rows.push_back(row);
        m_hasItems.insert(m_current.text);
        return true;
    }

    // Takes \N, a unit name from the catalogue, or a raw code after '#': `#12` becomes the integer
    // 12, `#1.5` the real 1.5 and `#"12"` the text 12. The writer produces the same forms.
    static bool CalculationUnit(const std::wstring& field, CellValue& code, std::wstring& error) {
        if (field == L"\\N") {
            code = CellValue();
            return true;
        }
        if (!field.empty() && field[0] == L'#') {
            std::wstring raw = Trim(field.substr(1));
            if (!raw.empty() && raw[0] == L'"') return DecodeField(raw, code, error);
            wchar_t* end = nullptr;
            long long integer = wcstoll(raw.c_str(), &end, 10);
            // The end pointer must reach the terminator, so partly numeric input is not cut short:
            // for "1.5" wcstoll stops at the dot and wcstod gets its turn.
            if (!raw.empty() && end && *end == 0) {
                code = CellValue::MakeInteger(integer);
                return true;
            }
            double real = wcstod(raw.c_str(), &end);
            if (!raw.empty() && end && *end == 0) {
                code = CellValue::MakeReal(real);
                return true;
            }
            error = L"# 后应为数字或带引号的文字：" + field;
            return false;
        }
        if (!FitsGbk(field) || !IsUnitName(CString::FromUtf16(field.c_str(), static_cast<int>(field.size())))) {
            error = L"计算单位不在单位目录中：" + field;
            return false;
        }
        CString code16 = UnitCodeFromName(CString::FromUtf16(field.c_str(), static_cast<int>(field.size())));
        code = CellValue::MakeInteger(_wtoi64(code16.ToUtf16().c_str()));
        return true;
    }

    bool CodedChapter(const std::wstring& text, std::wstring& error) {
        size_t close;
        // A quoted code may contain ']', so the bracket is looked for after the closing quote. In
        // `["a]b"] x` the quote closes at 5 and the bracket stands at 6.
        if (text.size() > 1 && text[1] == L'"') {
            close = 1;
            // An escaped character is stepped over, so \" does not end the code. The index may run
            // past the end here; the bounds test below catches that.
            for (++close; close < text.size() && text[close] != L'"'; ++close)
                if (text[close] == L'\\') ++close;
            ++close;
        } else {
            close = text.find(L']');
        }
        if (close == std::wstring::npos || close >= text.size() || text[close] != L']') {
            error = L"章节编码缺少右方括号 ]";
            return false;
        }
        CellValue code, name;
        if (!DecodeField(text.substr(1, close - 1), code, error) || !DecodeField(Trim(text.substr(close + 1)), name, error))
            return false;
        AddChapter(code, name);
        return true;
    }

    // A line as in demo/seed.txt: indented by 0, 2 or 4 blanks, its code
    // taken from its place.
    bool PlacedChapter(size_t indent, const std::wstring& name, std::wstring& error) {
        // Indents 0, 2, 4, 2 in a row yield 1.0.0, 1.1.0, 1.1.1, 1.2.0: a line raises its own
        // counter and clears the deeper ones. Lines with a code in brackets leave these counters
        // alone.
        if (indent % 2 != 0 || indent > 4) {
            error = L"章、节、子目应缩进 0、2 或 4 个空格";
            return false;
        }
        std::wstring parent;
        if (indent == 0) {
            ++m_chapter;
            m_section = m_subsection = 0;
        } else if (indent == 2) {
            if (!m_chapter) return Fail(error, L"节出现在任何章之前");
            ++m_section;
            m_subsection = 0;
            parent = Code(m_chapter, 0, 0);
        } else {
            if (!m_section) return Fail(error, L"子目出现在任何节之前");
            ++m_subsection;
            parent = Code(m_chapter, m_section, 0);
        }
        // Only a chapter without quotas of its own may be subdivided; `parent` is empty for a
        // top-level line, which has nothing to test.
        if (!parent.empty() && m_hasItems.count(parent)) return Fail(error, L"有定额的章节不能再有下级章节");
        CellValue nameValue;
        if (!DecodeField(name, nameValue, error)) return false;
        AddChapter(CellValue::MakeText(Code(m_chapter, m_section, m_subsection)), nameValue);
        return true;
    }

    static bool Fail(std::wstring& error, const wchar_t* message) {
        error = message;
        return false;
    }

    static std::wstring Code(long long a, long long b, long long c) {
        return std::to_wstring(a) + L"." + std::to_wstring(b) + L"." + std::to_wstring(c);
    }

    void AddChapter(const CellValue& code, const CellValue& name) {
        m_contents.chapters.rows.push_back({CellValue(), code, name});
        m_current = code;
        m_hasCurrent = true;
    }

    LibraryContents& m_contents;
    CellValue m_current;
    bool m_hasCurrent = false;
    long long m_chapter = 0, m_section = 0, m_subsection = 0;
    std::set<std::wstring> m_hasItems;
};
}  // namespace

bool CSeedTextParser::Parse(const std::string& utf8, LibraryContents& contents, std::wstring& error) {
    std::string text = utf8;
    if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) text.erase(0, 3);
    std::wstring wide;
    if (!WideFromUtf8(text, wide)) {
        error = L"文件不是 UTF-8 文本";
        return false;
    }
    Parser parser(contents);
    size_t start = 0;
    // With `<=` a last line without a newline and an empty text both pass through; the empty piece
    // after a final newline is skipped by Line.
    for (int number = 1; start <= wide.size(); ++number) {
        size_t end = wide.find(L'\n', start);
        if (end == std::wstring::npos) end = wide.size();
        std::wstring line = wide.substr(start, end - start);
        // Trim cuts blanks and tabs only, so the CR of a Windows line end would otherwise stay in
        // the last field.
        if (!line.empty() && line.back() == L'\r') line.pop_back();
        std::wstring reason;
        if (!parser.Line(line, reason)) {
            error = L"第 " + std::to_wstring(number) + L" 行：" + reason;
            return false;
        }
        start = end + 1;
    }
    return true;
}
