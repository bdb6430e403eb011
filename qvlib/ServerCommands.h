#pragma once
// qvlib's commands on a team's library on a server, named by its .dsn:
//   push LIB.mdb NAME.dsn   a file library (SQLite or Access) into an empty
//                           server database, verified row by row
//   pull NAME.dsn LIB.mdb   the server's library into a new file, verified
//   check NAME.dsn          the window's rules checked on the server's library
// The password comes from libpq's password file only: the tool never asks.
#include <memory>
#include <string>
#include <vector>

#include "Console.h"

class CDbConnection;

class CServerCommands {
public:
    explicit CServerCommands(CConsole& console) : m_console(console) {}
    // Whether these arguments are a command of this class.
    static bool Handles(const std::vector<std::wstring>& args);
    int Run(const std::vector<std::wstring>& args);

private:
    int Push(const std::wstring& library, const std::wstring& dsn);
    int Pull(const std::wstring& dsn, const std::wstring& library);
    int Check(const std::wstring& dsn, bool json);
    int Refuse(const std::wstring& command, const std::wstring& message);
    // The server's library (`asLibrary`) or database the .dsn names; null with the reason.
    std::unique_ptr<CDbConnection> Connect(const std::wstring& dsn, bool asLibrary, std::wstring& message);
    // A file library of either kind, for reading; null with the reason.
    std::unique_ptr<CDbConnection> OpenFile(const std::wstring& path, std::wstring& message);
    void Progress(const wchar_t* what, long long done, long long total);

    CConsole& m_console;
    int m_shownTenths = -1;
};
