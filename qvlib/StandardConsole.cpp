/*
 * Sends text to a standard handle, first as a console window and otherwise as bytes in the chosen
 * encoding. The handle is examined at each call, so output and error may take different ways.
 */
#include "StandardConsole.h"

#include <windows.h>

#include "../framework/TextCodec.h"

namespace {
void WriteBytes(HANDLE handle, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        DWORD written = 0;
        DWORD chunk = static_cast<DWORD>(bytes.size() - done > 65536 ? 65536 : bytes.size() - done);
        // A write that takes nothing also ends the loop, which would otherwise never finish.
        if (!WriteFile(handle, bytes.data() + done, chunk, &written, nullptr) || written == 0) return;
        done += written;
    }
}

bool WriteToConsole(HANDLE handle, const std::wstring& text) {
    DWORD mode = 0;
    // Fails for files and pipes, which sends Write on to the encoded bytes.
    if (!GetConsoleMode(handle, &mode)) return false;
    size_t done = 0;
    while (done < text.size()) {
        DWORD written = 0;
        DWORD chunk = static_cast<DWORD>(text.size() - done > 8192 ? 8192 : text.size() - done);
        if (!WriteConsoleW(handle, text.data() + done, chunk, &written, nullptr) || written == 0) break;
        done += written;
    }
    // True even after a broken write, so the text is not sent a second time as bytes.
    return true;
}
}  // namespace

void CStandardConsole::Write(unsigned long handleId, const std::wstring& text) {
    HANDLE handle = GetStdHandle(handleId);
    if (WriteToConsole(handle, text)) return;
    WriteBytes(handle, m_encoding == RedirectedEncoding::Gbk ? GbkFromWide(text) : Utf8FromWide(text));
}

void CStandardConsole::Out(const std::wstring& text) { Write(STD_OUTPUT_HANDLE, text); }
void CStandardConsole::Err(const std::wstring& text) { Write(STD_ERROR_HANDLE, text); }
// The bytes must be UTF-8; they are widened so that redirected data follows the chosen encoding
// too.
void CStandardConsole::OutBytes(const std::string& bytes) { Write(STD_OUTPUT_HANDLE, WideFromUtf8(bytes)); }
