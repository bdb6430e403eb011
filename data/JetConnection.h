#pragma once
// An Access (Jet) file read through ODBC. Only the W entry points of odbc32
// are used (Wine's ANSI ones abort), text is read as UTF-16, the schema
// through the catalogue calls, and rows with single-table SELECT *, the one
// query every Access driver parses.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "TableData.h"

class COdbcConnectionHandle;

struct JetColumn {
    std::wstring name;
    short sqlType = 0;      // the ODBC SQL type
    std::wstring typeName;  // as the driver names it
    std::wstring sqliteType;  // INTEGER, REAL, TEXT or BLOB; empty: not read
};

class CJetConnection {
public:
    // Connects to the file with the named driver, or with the system's Access
    // driver, or with any installed driver whose name says MDB or Access.
    static std::unique_ptr<CJetConnection> Connect(const std::wstring& path, const std::wstring& driver, std::wstring& message);
    ~CJetConnection();
    CJetConnection(const CJetConnection&) = delete;
    CJetConnection& operator=(const CJetConnection&) = delete;

    // The installed ODBC drivers.
    static std::vector<std::wstring> InstalledDrivers();
    const std::wstring& DriverName() const { return m_driver; }

    // The user tables of the file.
    bool Tables(std::vector<std::wstring>& tables, std::wstring& message);
    bool Columns(const std::wstring& table, std::vector<JetColumn>& columns, std::wstring& message);
    bool CountRows(const std::wstring& table, long long& count, std::wstring& message);
    // Every row of the table in the order the driver returns it, each with
    // as many values as `columns`; `onRow` may stop the reading by returning false.
    bool ReadRows(const std::wstring& table, const std::vector<JetColumn>& columns,
                  const std::function<bool(TableRow&)>& onRow, std::wstring& message);

private:
    CJetConnection();
    void* Dbc() const;
    std::wstring Diagnostics(short handleType, void* handle) const;

    std::unique_ptr<COdbcConnectionHandle> m_handle;
    std::wstring m_driver;
};
