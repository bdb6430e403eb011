/*
 * Copies two tables from a Jet file into an in-memory SQLite database and hands back that copy.
 * The column lists come first, since they shape both the new tables and the insert statements;
 * then the rows stream across one at a time inside a single transaction. A failing step stops the
 * later ones, and the caller gets null with one message.
 */
#include "AccessLibraryReader.h"

#include "JetConnection.h"
#include "SqliteConnection.h"
#include "SqliteDialect.h"

namespace {
struct TableToRead {
    const wchar_t* name;
    std::vector<JetColumn> columns;
};

CString Narrow(const std::wstring& wide) { return CString::FromUtf16(wide.c_str(), static_cast<int>(wide.size())); }

// Three columns give VALUES(?, ?, ?); no column names are listed, so values must arrive in the
// table's column order.
CString InsertText(const wchar_t* table, size_t columns) {
    CString sql = CString("INSERT INTO ") + CSqliteDialect::Instance().Quote(Narrow(table)) + " VALUES(";
    for (size_t i = 0; i < columns; ++i) sql += i == 0 ? "?" : ", ?";
    return sql + ")";
}

// Values the copy takes: numbers and texts as they are; a real number or a
// binary value, which the module never reads, as its text.
SqlParams ParamsOf(const TableRow& row) {
    SqlParams params;
    for (const CellValue& value : row) {
        switch (value.kind) {
        case CellValue::Integer: params.emplace_back(value.integer); break;
        case CellValue::Text: params.emplace_back(std::wstring_view(value.text)); break;
        // to_wstring writes six decimals: 0.5 is stored as 0.500000.
        case CellValue::Real: params.emplace_back(std::wstring_view(std::to_wstring(value.real))); break;
        default: params.emplace_back(CSqlValue::NullValue()); break;
        }
    }
    return params;
}
}  // namespace

std::unique_ptr<CDbConnection> ReadAccessLibrary(const CString& path, CString& error) {
    std::wstring message;
    std::unique_ptr<CJetConnection> jet = CJetConnection::Connect(path.ToUtf16(), L"", message);
    if (!jet) {
        error = Narrow(message);
        return nullptr;
    }
    TableToRead tables[] = {{L"index", {}}, {L"ysdek", {}}};
    std::vector<ColumnDef> definitions[2];
    for (int t = 0; t < 2; ++t) {
        if (!jet->Columns(tables[t].name, tables[t].columns, message) || tables[t].columns.empty()) {
            error = CString("no such table: ") + Narrow(tables[t].name);
            return nullptr;
        }
        for (const JetColumn& column : tables[t].columns) definitions[t].push_back({column.name, column.sqliteType});
    }
    std::unique_ptr<CSqliteConnection> copy = CSqliteConnection::OpenInMemory(error);
    if (!copy) return nullptr;
    bool ok = copy->BeginWrite();
    for (const std::wstring& sql : CSqliteDialect::Instance().CreateLibrary(definitions[0], definitions[1]))
        ok = ok && copy->Run(Narrow(sql));
    for (int t = 0; ok && t < 2; ++t) {
        CString insert = InsertText(tables[t].name, tables[t].columns.size());
        ok = jet->ReadRows(tables[t].name, tables[t].columns, [&](TableRow& row) { return copy->Run(insert, ParamsOf(row)); },
                           message);
        // An error already noted by the copy is kept; an empty one means the reading side failed,
        // so its message is moved here for the shared exit below.
        if (!ok && copy->LastError().IsEmpty()) copy->NoteError(Narrow(message));
    }
    ok = ok && copy->Commit();
    if (!ok) {
        error = copy->LastError();
        return nullptr;
    }
    // Only after the commit, as the tables and rows above had to be written.
    copy->RefuseWrites();
    return copy;
}
