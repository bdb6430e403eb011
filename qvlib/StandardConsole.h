#pragma once
// The console program's output on standard output and error: to a console
// window through WriteConsoleW, so any character shows as the console can;
// redirected, in one encoding for messages and data alike (OutputEncoding.h).
#include "Console.h"
#include "OutputEncoding.h"

class CStandardConsole : public CConsole {
public:
    explicit CStandardConsole(RedirectedEncoding encoding = RedirectedEncoding::Utf8) : m_encoding(encoding) {}
    void SetEncoding(RedirectedEncoding encoding) { m_encoding = encoding; }
    void Out(const std::wstring& text) override;
    void Err(const std::wstring& text) override;
    void OutBytes(const std::string& bytes) override;

private:
    void Write(unsigned long handleId, const std::wstring& text);

    RedirectedEncoding m_encoding;
};
