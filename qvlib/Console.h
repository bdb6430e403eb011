#pragma once
// The tool's output: messages for the user in GBK, the console's code page
// for Chinese text; data (JSON, exported text) as UTF-8 bytes.
#include <string>

class CConsole {
public:
    void Out(const std::wstring& text);
    void Err(const std::wstring& text);
    void OutBytes(const std::string& bytes);

private:
    static void Write(unsigned long handleId, const std::string& bytes);
};
