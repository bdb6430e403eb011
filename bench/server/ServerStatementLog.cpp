/*
 * Reads a growing log file in steps and picks out the statements in it. Take and Skip both go
 * through ReadNew, which moves the shared offset past the whole lines it returns, so a call to
 * Skip leaves Take just what was logged later.
 */
#include "ServerStatementLog.h"

#include <cstdio>

std::string CServerStatementLog::ReadNew() {
    std::string text;
    // Binary mode keeps the byte count of the text equal to the distance in the file.
    FILE* file = fopen(m_path.c_str(), "rb");
    if (!file) return text;
    if (_fseeki64(file, m_offset, SEEK_SET) == 0) {
        char part[65536];
        size_t got;
        while ((got = fread(part, 1, sizeof part, file)) > 0) text.append(part, got);
    }
    fclose(file);
    // Only whole lines: the rest is read next time.
    size_t end = text.rfind('\n');
    text.resize(end == std::string::npos ? 0 : end + 1);
    m_offset += static_cast<long long>(text.size());
    return text;
}

void CServerStatementLog::Skip() { ReadNew(); }

std::vector<std::string> CServerStatementLog::Take() {
    static const char* const kMarks[] = {"LOG:  statement: ", "LOG:  execute "};
    std::vector<std::string> statements;
    std::string text = ReadNew();
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        std::string line = text.substr(start, end - start);
        start = end + 1;
        for (const char* mark : kMarks) {
            size_t at = line.find(mark);
            if (at != std::string::npos) {
                // Six characters drop "LOG:  ", so an entry begins with "statement: " or "execute
                // ".
                statements.push_back(line.substr(at + 6));
                break;
            }
        }
    }
    return statements;
}
