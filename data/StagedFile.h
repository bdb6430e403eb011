#pragma once
// A new file written under a temporary name beside the name it is meant to
// have ("<name>.writing-<process id>"), which it takes in one rename only
// once it is complete. A program killed while writing leaves nothing under
// the meant name; what it left beside it is removed by the next program that
// writes there, once the process that wrote it has gone.
#include <string>

class CStagedFile {
public:
    explicit CStagedFile(const std::wstring& target);

    const std::wstring& Target() const { return m_target; }
    const std::wstring& Staged() const { return m_staged; }
    // Whether a name is one this class gives to files beside `target`.
    static bool IsStagedNameOf(const std::wstring& name, const std::wstring& targetName, unsigned long& processId);
    // Removes the files (and SQLite journals) that runs which ended before
    // finishing left beside the target.
    void RemoveAbandoned() const;
    // The staged file takes the target's name; never over an existing file.
    bool Publish(std::wstring& error) const;
    // The staged file and its journal are deleted.
    void Remove() const;

private:
    std::wstring m_target;
    std::wstring m_staged;
};
