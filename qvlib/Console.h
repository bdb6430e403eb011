#pragma once
// Where the tool's output goes: messages for the user (Out, Err) and data
// (JSON, exported text) as UTF-8 bytes. CStandardConsole writes them to the
// standard handles. Only the console front end speaks to it: the core
// returns its results as values.
#include <string>

class CConsole {
public:
    virtual ~CConsole() = default;
    virtual void Out(const std::wstring& text) = 0;
    virtual void Err(const std::wstring& text) = 0;
    virtual void OutBytes(const std::string& bytes) = 0;
};
