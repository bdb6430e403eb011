/*
 * Builds the page as one wide string and converts it to UTF-8 at the end. CBookOutline supplies
 * the entries in order, each with its depth, its chapter row and its items. The entries are walked
 * twice, first for the linked contents and then for the headings with their item tables, and an
 * entry's position in the list ties its link to its heading. Items the outline could not place
 * come last.
 */
#include "HtmlBook.h"

#include "../framework/TextCodec.h"
#include "../rules/CellText.h"
#include "../rules/UnitCatalogue.h"
#include "BookOutline.h"
#include "ContentsColumns.h"

namespace {
// One pass over the input, so the & of an entity just written is not escaped again. Dropping CR
// makes a CRLF give a single <br>.
std::wstring Escaped(const std::wstring& text) {
    std::wstring out;
    for (wchar_t ch : text) {
        switch (ch) {
        case L'&': out += L"&amp;"; break;
        case L'<': out += L"&lt;"; break;
        case L'>': out += L"&gt;"; break;
        case L'"': out += L"&quot;"; break;
        case L'\'': out += L"&#39;"; break;
        case L'\r': break;
        case L'\n': out += L"<br>"; break;
        default: out += ch;
        }
    }
    return out;
}

// A code without a known unit name is shown as its stored text.
std::wstring UnitName(const CellValue& code) {
    std::wstring text = CellText(code);
    const char* name = UnitNameOfStoredCode(text);
    return name ? CString(name).ToUtf16() : text;
}

// Every h1 starts a printed page except the title, which would otherwise leave a blank page before
// it. The page-break rules repeat the break rules for older print engines. With the fixed layout
// the four columns take 16, 54, 15 and 15 percent, so tables line up throughout the book.
const wchar_t kStyle[] =
    L"<style>\n"
    L"body { font-family: \"Microsoft YaHei\", \"SimSun\", \"WenQuanYi Zen Hei\", \"Noto Sans CJK SC\", sans-serif; font-size: 11pt; }\n"
    L"h1 { font-size: 20pt; break-before: page; page-break-before: always; }\n"
    L"h1.title { break-before: auto; page-break-before: auto; text-align: center; }\n"
    L"h2 { font-size: 15pt; } h3 { font-size: 12.5pt; }\n"
    L"h2, h3 { break-after: avoid; page-break-after: avoid; }\n"
    L"table { border-collapse: collapse; width: 100%; margin: 0.5em 0 1em; table-layout: fixed; }\n"
    L"th:nth-child(1) { width: 16%; } th:nth-child(2) { width: 54%; } th:nth-child(3), th:nth-child(4) { width: 15%; }\n"
    L"th, td { border: 1px solid #777; padding: 2pt 5pt; text-align: left; vertical-align: top; overflow-wrap: anywhere; }\n"
    L"th { background: #eee; } tr { break-inside: avoid; page-break-inside: avoid; }\n"
    L"nav ol { list-style: none; padding-left: 1.5em; } nav > ol { padding-left: 0; }\n"
    L"nav a { color: inherit; text-decoration: none; }\n"
    L"</style>\n";
}  // namespace

std::string CHtmlBook::Write(const LibraryContents& contents, const std::wstring& title) {
    const TableData& chapters = contents.chapters;
    const TableData& quotas = contents.quotas;
    const ContentsColumns columns = ContentsColumns::Of(contents);
    CBookOutline book(contents);
    const std::vector<BookEntry>& entries = book.Entries();
    // Shared by the contents and the body, so a link and its heading read the same.
    auto heading = [&](const BookEntry& entry) {
        const TableRow& row = chapters.rows[entry.row];
        return Escaped(CellText(row[columns.chapterCode])) + L" " + Escaped(CellText(row[columns.chapterName]));
    };

    std::wstring html = L"<!DOCTYPE html>\n<html lang=\"zh-CN\">\n<head>\n<meta charset=\"utf-8\">\n<title>" + Escaped(title) +
                        L"</title>\n" + kStyle + L"</head>\n<body>\n<h1 class=\"title\">" + Escaped(title) + L"</h1>\n";
    html += L"<nav>\n<h2>目录</h2>\n";
    int open = 0;  // lists open in the contents
    for (size_t e = 0; e < entries.size(); ++e) {
        // After both loops exactly depth + 1 lists are open. Depths 0, 1, 1, 0 open one list, open
        // a second, keep both, then close back to one.
        int depth = entries[e].depth;
        while (open <= depth) html += L"<ol>\n", ++open;
        while (open > depth + 1) html += L"</ol>\n", --open;
        // The number is the entry's index, which the body loop repeats as the heading's id; both
        // loops must walk the same list.
        html += L"<li><a href=\"#c" + std::to_wstring(e) + L"\">" + heading(entries[e]) + L"</a></li>\n";
    }
    while (open > 0) html += L"</ol>\n", --open;
    html += L"</nav>\n";

    auto itemTable = [&](const std::vector<size_t>& items) {
        if (items.empty()) return;
        html += L"<table>\n<thead><tr><th>定额编号</th><th>定额名称</th><th>定额单位</th><th>计算单位</th></tr></thead>\n<tbody>\n";
        for (size_t q : items) {
            const TableRow& row = quotas.rows[q];
            html += L"<tr><td>" + Escaped(CellText(row[columns.quotaNumber])) + L"</td><td>" + Escaped(CellText(row[columns.quotaName])) +
                    L"</td><td>" + Escaped(CellText(row[columns.quotaUnit])) + L"</td><td>" + Escaped(UnitName(row[columns.quotaUnitCode])) +
                    L"</td></tr>\n";
        }
        html += L"</tbody>\n</table>\n";
    };
    for (size_t e = 0; e < entries.size(); ++e) {
        // Depths 0, 1 and 2 give h1, h2 and h3; anything deeper stays at h3.
        std::wstring level = std::to_wstring(entries[e].depth > 2 ? 3 : entries[e].depth + 1);
        html += L"<h" + level + L" id=\"c" + std::to_wstring(e) + L"\">" + heading(entries[e]) + L"</h" + level + L">\n";
        itemTable(entries[e].items);
    }
    // This heading has no id and no line in the contents; being an h1, it starts a new page.
    if (!book.Unplaced().empty()) {
        html += L"<h1>不属于任何章节的定额</h1>\n";
        itemTable(book.Unplaced());
    }
    html += L"</body>\n</html>\n";
    return Utf8FromWide(html);
}
