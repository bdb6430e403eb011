/*
 * Builds the whole CSV text in one string: a byte-order mark, the quoted column names, then each
 * row's cells joined by commas and ended with CRLF. Field picks the form by the cell's kind, and
 * Quoted serves names and text alike.
 */
#include "CsvWriter.h"

#include <cstdio>

#include "../framework/TextCodec.h"

namespace {
// Works on UTF-8 bytes, none of which equals a quote inside a longer character; a"b becomes
// "a""b".
std::string Quoted(const std::wstring& text) {
    std::string out = "\"";
    for (char ch : Utf8FromWide(text)) {
        if (ch == '"') out += '"';
        out += ch;
    }
    return out + "\"";
}

std::string Field(const CellValue& value) {
    char buffer[64];
    switch (value.kind) {
    case CellValue::Integer: snprintf(buffer, sizeof buffer, "%lld", value.integer); return buffer;
    // Seventeen significant digits let a double be read back unchanged.
    case CellValue::Real: snprintf(buffer, sizeof buffer, "%.17g", value.real); return buffer;
    case CellValue::Text: return Quoted(value.text);
    case CellValue::Blob: {
        std::string hex = "\"0x";
        for (unsigned char byte : value.blob) {
            snprintf(buffer, sizeof buffer, "%02X", byte);
            hex += buffer;
        }
        return hex + "\"";
    }
    default: return std::string();
    }
}
}  // namespace

std::string CCsvWriter::Write(const TableData& table) {
    std::string out = "\xEF\xBB\xBF";
    for (size_t i = 0; i < table.columns.size(); ++i) out += (i ? "," : "") + Quoted(table.columns[i].name);
    out += "\r\n";
    for (const TableRow& row : table.rows) {
        for (size_t i = 0; i < row.size(); ++i) out += (i ? "," : "") + Field(row[i]);
        out += "\r\n";
    }
    return out;
}
