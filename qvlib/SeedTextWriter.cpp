#include "SeedTextWriter.h"

#include "../framework/TextCodec.h"
#include "../rules/CellText.h"
#include "../rules/ChapterCode.h"
#include "../rules/UnitCatalogue.h"
#include "SeedTextSyntax.h"

namespace {
using seedtext::EncodeText;
using seedtext::EncodeValue;

std::wstring CalculationUnit(const CellValue& code) {
    if (code.kind == CellValue::Integer) {
        CString name = UnitNameFromCode(CString::FromUtf16(std::to_wstring(code.integer).c_str()));
        if (!name.IsEmpty()) return name.ToUtf16();
    }
    if (code.kind == CellValue::Null) return L"\\N";
    // Text is always quoted here, so that it reads back as text, not as a number.
    if (code.kind == CellValue::Text) return L"#" + EncodeText(code.text, L"", true);
    return L"#" + EncodeValue(code, L"");
}

class QuotaLines {
public:
    explicit QuotaLines(const TableData& quotas) : m_quotas(quotas) {
        const wchar_t* const names[] = {L"denumber", L"fxname", L"danw", L"unitcode", L"sura"};
        for (int c = 0; c < 5; ++c) m_columns[c] = static_cast<size_t>(quotas.ColumnIndex(names[c]));
    }
    bool Done() const { return m_next >= m_quotas.rows.size(); }
    const CellValue& NextCode() const { return m_quotas.rows[m_next][m_columns[4]]; }
    // The next item's line, indented by `indent`.
    std::wstring TakeLine(const std::wstring& indent) {
        const TableRow& row = m_quotas.rows[m_next++];
        return indent + L"- " + EncodeValue(row[m_columns[0]], L"") + L" | " + EncodeValue(row[m_columns[1]], L"") + L" | " +
               EncodeValue(row[m_columns[2]], L"") + L" | " + CalculationUnit(row[m_columns[3]]) + L"\n";
    }

private:
    const TableData& m_quotas;
    size_t m_columns[5];
    size_t m_next = 0;
};
}  // namespace

std::string CSeedTextWriter::Write(const LibraryContents& contents) {
    std::wstring text = L"# 定额库导出：章、节、子目按缩进，方括号内是章节编码；定额为 \"- 编号 | 名称 | 定额单位 | 计算单位\"\n";
    const TableData& chapters = contents.chapters;
    size_t codeColumn = static_cast<size_t>(chapters.ColumnIndex(L"sura"));
    size_t nameColumn = static_cast<size_t>(chapters.ColumnIndex(L"suraname"));
    QuotaLines quotas(contents.quotas);
    for (const TableRow& row : chapters.rows) {
        const CellValue& code = row[codeColumn];
        int level = code.IsNull() ? 1 : CodeLevelBySuffix(CellText(code));
        std::wstring indent(static_cast<size_t>(level - 1) * 2, L' ');
        if (level == 1) text += L"\n";
        text += indent + L"[" + EncodeValue(code, L"] ") + L"] " + EncodeValue(row[nameColumn], L"") + L"\n";
        // The items stored next that belong here follow the chapter's line.
        while (!code.IsNull() && !quotas.Done() && quotas.NextCode() == code) text += quotas.TakeLine(indent + L"  ");
    }
    if (!quotas.Done()) text += L"\n";
    while (!quotas.Done()) {
        text += L"@ " + EncodeValue(quotas.NextCode(), L"") + L"\n";
        CellValue code = quotas.NextCode();
        while (!quotas.Done() && quotas.NextCode() == code) text += quotas.TakeLine(L"  ");
    }
    return Utf8FromWide(text);
}
