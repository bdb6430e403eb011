#pragma once
// The console program's output: messages in GBK, the console's code page for
// Chinese text, on standard output and error; data bytes as they are.
#include "Console.h"

class CStandardConsole : public CConsole {
public:
    void Out(const std::wstring& text) override;
    void Err(const std::wstring& text) override;
    void OutBytes(const std::string& bytes) override;

private:
    static void Write(unsigned long handleId, const std::string& bytes);
};
