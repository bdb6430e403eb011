#pragma once
// The server's own log of the statements it ran (log_statement = all), read
// from where the last reading ended: each line the server starts with
// "statement:" or "execute" is one statement a client sent, so one round trip.
#include <string>
#include <vector>

class CServerStatementLog {
public:
    explicit CServerStatementLog(const std::string& path) : m_path(path) {}
    // Forgets what the log holds so far.
    void Skip();
    // The statements logged since the last Skip or Take.
    std::vector<std::string> Take();

private:
    std::string ReadNew();

    std::string m_path;
    long long m_offset = 0;
};
