/*
 * Writes cell values as fields of the readable text and reads them back. A line is first cut by
 * SplitFields, which leaves quotes and escapes in place, then each field goes through Trim and
 * DecodeField. NeedsQuotes and EncodeText have to stay in step with those three: whatever they
 * would cut, split or interpret must be quoted on writing. DecodeField yields text or null, so
 * numbers need handling by the caller.
 */
#include "SeedTextSyntax.h"

namespace seedtext {
namespace {
// Quotes protect an empty text, outer blanks that Trim would cut, and leading marks that the
// parser reads as a line type. The backslash is included so that the text \N stays distinct from
// null.
bool NeedsQuotes(const std::wstring& text, const wchar_t* extraSpecial) {
    if (text.empty()) return true;
    if (text.front() == L' ' || text.front() == L'\t' || text.back() == L' ' || text.back() == L'\t') return true;
    if (text.front() == L'#' || text.front() == L'@' || text.front() == L'[' || text.compare(0, 2, L"- ") == 0) return true;
    for (wchar_t ch : text) {
        if (ch == L'"' || ch == L'\\' || ch == L'|' || ch < 0x20 || ch == 0xFEFF) return true;
        for (const wchar_t* s = extraSpecial; s && *s; ++s)
            if (ch == *s) return true;
    }
    return false;
}
}  // namespace

std::wstring EncodeText(const std::wstring& text, const wchar_t* extraSpecial, bool alwaysQuote) {
    if (!alwaysQuote && !NeedsQuotes(text, extraSpecial)) return text;
    std::wstring out = L"\"";
    for (wchar_t ch : text) {
        switch (ch) {
        case L'"': out += L"\\\""; break;
        case L'\\': out += L"\\\\"; break;
        case L'\n': out += L"\\n"; break;
        case L'\r': out += L"\\r"; break;
        case L'\t': out += L"\\t"; break;
        default:
            if (ch < 0x20 || ch == 0xFEFF) {
                wchar_t escape[8];
                swprintf(escape, 8, L"\\u%04x", ch);
                out += escape;
            } else {
                out += ch;
            }
        }
    }
    return out + L"\"";
}

std::wstring EncodeValue(const CellValue& value, const wchar_t* extraSpecial) {
    wchar_t buffer[64];
    switch (value.kind) {
    case CellValue::Null: return L"\\N";
    case CellValue::Integer: swprintf(buffer, 64, L"%lld", value.integer); return EncodeText(buffer, extraSpecial);
    // Seventeen significant digits are enough to read the same double back; 0.1 is written as
    // 0.10000000000000001.
    case CellValue::Real: swprintf(buffer, 64, L"%.17g", value.real); return EncodeText(buffer, extraSpecial);
    case CellValue::Text: return EncodeText(value.text, extraSpecial);
    default: return L"\\N";  // blobs have no place in the readable text
    }
}

std::wstring Trim(const std::wstring& text) {
    size_t begin = text.find_first_not_of(L" \t");
    if (begin == std::wstring::npos) return std::wstring();
    size_t end = text.find_last_not_of(L" \t");
    return text.substr(begin, end - begin + 1);
}

bool DecodeField(const std::wstring& field, CellValue& value, std::wstring& error) {
    if (field == L"\\N") {
        value = CellValue();
        return true;
    }
    if (field.empty() || field.front() != L'"') {
        value = CellValue::MakeText(field);
        return true;
    }
    std::wstring text;
    size_t i = 1;
    for (; i < field.size() && field[i] != L'"'; ++i) {
        if (field[i] != L'\\') {
            text += field[i];
            continue;
        }
        if (++i >= field.size()) break;
        switch (field[i]) {
        case L'n': text += L'\n'; break;
        case L'r': text += L'\r'; break;
        case L't': text += L'\t'; break;
        case L'u':
            // i stands on the 'u', so the digits occupy i+1 to i+4 and the last must still lie
            // inside the field.
            if (i + 4 >= field.size()) {
                error = L"\\u 后需要四位十六进制数";
                return false;
            }
            text += static_cast<wchar_t>(wcstoul(field.substr(i + 1, 4).c_str(), nullptr, 16));
            i += 4;
            break;
        default: text += field[i];
        }
    }
    // The closing quote must be the last character. `"ab"c` stops at 3 where 4 is needed, and an
    // unclosed field runs to its size; both are refused.
    if (i != field.size() - 1) {
        error = L"引号不配对：" + field;
        return false;
    }
    value = CellValue::MakeText(text);
    return true;
}

// Empty text gives one empty field, and `a|"b|c"` gives two.
std::vector<std::wstring> SplitFields(const std::wstring& text) {
    std::vector<std::wstring> fields(1);
    bool quoted = false;
    for (size_t i = 0; i < text.size(); ++i) {
        wchar_t ch = text[i];
        // Copies an escape pair whole, so \" inside quotes does not toggle `quoted`.
        if (quoted && ch == L'\\' && i + 1 < text.size()) {
            fields.back() += ch;
            fields.back() += text[++i];
            continue;
        }
        if (ch == L'"') quoted = !quoted;
        if (ch == L'|' && !quoted) {
            fields.emplace_back();
            continue;
        }
        fields.back() += ch;
    }
    return fields;
}
}  // namespace seedtext
