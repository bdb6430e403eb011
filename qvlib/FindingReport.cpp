/*
 * Formats the same list of findings in two ways, keeping its order: lines of text for a reader, or
 * one JSON object. In the JSON form all strings, the library's name included, pass through
 * JsonString, so quotes and control characters in the data cannot break the syntax.
 */
#include "FindingReport.h"

#include <cstdio>

#include "../framework/TextCodec.h"

namespace {
std::string JsonString(const std::wstring& text) {
    std::string out = "\"";
    // The bytes are unsigned so that those from 0x80 up, parts of UTF-8 characters, do not count
    // as below 0x20; they are copied as they are.
    for (unsigned char ch : Utf8FromWide(text)) {
        if (ch == '"' || ch == '\\') {
            out += '\\';
            out += static_cast<char>(ch);
        } else if (ch < 0x20) {
            char escape[8];
            snprintf(escape, sizeof escape, "\\u%04x", ch);
            out += escape;
        } else {
            out += static_cast<char>(ch);
        }
    }
    return out + "\"";
}
}  // namespace

std::wstring CFindingReport::Text(const std::vector<Finding>& findings) {
    std::wstring text;
    for (const Finding& f : findings) text += L"[" + f.table + L"] 编号 " + f.key + L"：" + f.message + L"\n";
    if (findings.empty()) text += L"检查完毕：未发现问题\n";
    else text += L"检查完毕：发现 " + std::to_wstring(findings.size()) + L" 个问题\n";
    return text;
}

std::string CFindingReport::Json(const std::wstring& library, const std::vector<Finding>& findings) {
    std::string out = "{\"library\": " + JsonString(library) + ", \"count\": " + std::to_string(findings.size()) + ", \"findings\": [";
    for (size_t i = 0; i < findings.size(); ++i) {
        const Finding& f = findings[i];
        out += i ? ",\n  " : "\n  ";
        out += "{\"table\": " + JsonString(f.table) + ", \"key\": " + JsonString(f.key) + ", \"kind\": " +
               JsonString(std::wstring(f.kind.begin(), f.kind.end())) + ", \"message\": " + JsonString(f.message) + "}";
    }
    // An empty list closes on the same line, as "findings": []}.
    return out + (findings.empty() ? "]}\n" : "\n]}\n");
}
