#include "StandardConsole.h"

#include <windows.h>

#include "../framework/TextCodec.h"

void CStandardConsole::Write(unsigned long handleId, const std::string& bytes) {
    HANDLE handle = GetStdHandle(handleId);
    size_t done = 0;
    while (done < bytes.size()) {
        DWORD written = 0;
        DWORD chunk = static_cast<DWORD>(bytes.size() - done > 65536 ? 65536 : bytes.size() - done);
        if (!WriteFile(handle, bytes.data() + done, chunk, &written, nullptr) || written == 0) return;
        done += written;
    }
}

void CStandardConsole::Out(const std::wstring& text) { Write(STD_OUTPUT_HANDLE, GbkFromWide(text)); }
void CStandardConsole::Err(const std::wstring& text) { Write(STD_ERROR_HANDLE, GbkFromWide(text)); }
void CStandardConsole::OutBytes(const std::string& bytes) { Write(STD_OUTPUT_HANDLE, bytes); }
