#include "SeedTextWriter.h"

#include <map>
#include <vector>

#include "../framework/TextCodec.h"
#include "../rules/CellText.h"
#include "../rules/ChapterCode.h"
#include "../rules/UnitCatalogue.h"
#include "ContentsColumns.h"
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

// The items of each chapter code, in stored order, taken by the first
// chapter line that carries the code; what is left names no chapter.
class QuotaLines {
public:
    QuotaLines(const TableData& quotas, const ContentsColumns& columns) : m_quotas(quotas), m_columns(columns) {
        for (size_t r = 0; r < quotas.rows.size(); ++r) {
            std::wstring key = KeyOf(quotas.rows[r][m_columns.quotaChapter]);
            auto found = m_byCode.find(key);
            if (found == m_byCode.end()) {
                m_codes.push_back(key);
                found = m_byCode.emplace(key, std::vector<size_t>()).first;
            }
            found->second.push_back(r);
        }
    }
    // The lines of the items of `code` not yet written, indented by `indent`.
    std::wstring TakeLines(const CellValue& code, const std::wstring& indent) {
        auto found = m_byCode.find(KeyOf(code));
        if (found == m_byCode.end()) return std::wstring();
        std::wstring lines;
        for (size_t r : found->second) lines += Line(m_quotas.rows[r], indent);
        m_byCode.erase(found);
        return lines;
    }
    // "@ code" blocks of the items whose code no chapter line carries, in the order first stored.
    std::wstring RestLines() {
        std::wstring lines;
        for (const std::wstring& key : m_codes) {
            auto found = m_byCode.find(key);
            if (found == m_byCode.end()) continue;
            lines += L"@ " + key + L"\n";
            for (size_t r : found->second) lines += Line(m_quotas.rows[r], L"  ");
        }
        return lines.empty() ? lines : L"\n" + lines;
    }

private:
    static std::wstring KeyOf(const CellValue& code) { return EncodeValue(code, L""); }
    std::wstring Line(const TableRow& row, const std::wstring& indent) const {
        return indent + L"- " + EncodeValue(row[m_columns.quotaNumber], L"") + L" | " + EncodeValue(row[m_columns.quotaName], L"") + L" | " +
               EncodeValue(row[m_columns.quotaUnit], L"") + L" | " + CalculationUnit(row[m_columns.quotaUnitCode]) + L"\n";
    }

    const TableData& m_quotas;
    ContentsColumns m_columns;
    std::map<std::wstring, std::vector<size_t>> m_byCode;
    std::vector<std::wstring> m_codes;  // in the order first stored
};
}  // namespace

std::string CSeedTextWriter::Write(const LibraryContents& contents) {
    std::wstring text = L"# 定额库导出：章、节、子目按缩进，方括号内是章节编码；定额为 \"- 编号 | 名称 | 定额单位 | 计算单位\"\n";
    const TableData& chapters = contents.chapters;
    const ContentsColumns columns = ContentsColumns::Of(contents);
    QuotaLines quotas(contents.quotas, columns);
    for (const TableRow& row : chapters.rows) {
        const CellValue& code = row[columns.chapterCode];
        int level = code.IsNull() ? 1 : CodeLevelBySuffix(CellText(code));
        std::wstring indent(static_cast<size_t>(level - 1) * 2, L' ');
        if (level == 1) text += L"\n";
        text += indent + L"[" + EncodeValue(code, L"] ") + L"] " + EncodeValue(row[columns.chapterName], L"") + L"\n";
        // The chapter's items follow its line, wherever they were stored.
        if (!code.IsNull()) text += quotas.TakeLines(code, indent + L"  ");
    }
    text += quotas.RestLines();
    return Utf8FromWide(text);
}
