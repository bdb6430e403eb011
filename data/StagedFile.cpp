/*
 * Handles the names and the fate of a staged file, while its content is written elsewhere through
 * the path Staged() gives. Publish and Remove act on this process's own name. RemoveAbandoned
 * searches with a loose wildcard, lets IsStagedNameOf check each name strictly, and uses the
 * process id found there to spare files whose writer still runs.
 */
#include "StagedFile.h"

#include <windows.h>

namespace {
const wchar_t kStagedMark[] = L".writing-";
const wchar_t kJournal[] = L"-journal";

std::wstring FolderOf(const std::wstring& path) {
    size_t slash = path.find_last_of(L"\\/");
    // The slash stays on, so a file name can be appended directly; a bare name gives an empty
    // folder.
    return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash + 1);
}

std::wstring NameOf(const std::wstring& path) {
    size_t slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? path : path.substr(slash + 1);
}

bool ProcessIsRunning(DWORD id) {
    HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, id);
    if (!process) return GetLastError() == ERROR_ACCESS_DENIED;  // there, but not ours to look at
    // Opening the process is not proof that it runs, as an ended one exists while handles to it
    // remain. Its handle is signalled at exit, so a timeout after zero milliseconds means it is
    // running.
    bool running = WaitForSingleObject(process, 0) == WAIT_TIMEOUT;
    CloseHandle(process);
    return running;
}
}  // namespace

CStagedFile::CStagedFile(const std::wstring& target)
    : m_target(target), m_staged(target + kStagedMark + std::to_wstring(GetCurrentProcessId())) {}

bool CStagedFile::IsStagedNameOf(const std::wstring& name, const std::wstring& targetName, unsigned long& processId) {
    std::wstring prefix = targetName + kStagedMark;
    if (name.size() <= prefix.size() || _wcsnicmp(name.c_str(), prefix.c_str(), prefix.size()) != 0) return false;
    std::wstring rest = name.substr(prefix.size());
    // For "1234-journal" the suffix starts at 12 - 8 = 4, leaving "1234". A rest of just
    // "-journal" is not cut and fails the digit test.
    size_t journal = rest.size() > wcslen(kJournal) ? rest.size() - wcslen(kJournal) : std::wstring::npos;
    if (journal != std::wstring::npos && _wcsicmp(rest.c_str() + journal, kJournal) == 0) rest.resize(journal);
    // Ten digits are enough for the largest 32-bit process id, 4294967295.
    if (rest.empty() || rest.size() > 10 || rest.find_first_not_of(L"0123456789") != std::wstring::npos) return false;
    processId = wcstoul(rest.c_str(), nullptr, 10);
    return true;
}

void CStagedFile::RemoveAbandoned() const {
    std::wstring folder = FolderOf(m_target), targetName = NameOf(m_target);
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW((m_target + kStagedMark + L"*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return;
    do {
        unsigned long owner = 0;
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
        if (!IsStagedNameOf(found.cFileName, targetName, owner)) continue;
        // A file with this process's own id counts as abandoned, so the call belongs before this
        // process starts staging the same target.
        if (owner != GetCurrentProcessId() && ProcessIsRunning(owner)) continue;  // still being written
        DeleteFileW((folder + found.cFileName).c_str());
    } while (FindNextFileW(search, &found));
    FindClose(search);
}

bool CStagedFile::Publish(std::wstring& error) const {
    // Without MOVEFILE_REPLACE_EXISTING: a file that came to the name
    // meanwhile is kept, and this one is refused.
    if (MoveFileExW(m_staged.c_str(), m_target.c_str(), MOVEFILE_WRITE_THROUGH)) return true;
    DWORD code = GetLastError();
    error = code == ERROR_ALREADY_EXISTS || code == ERROR_FILE_EXISTS ? L"file exists" : L"cannot rename the new file";
    return false;
}

void CStagedFile::Remove() const {
    DeleteFileW(m_staged.c_str());
    DeleteFileW((m_staged + kJournal).c_str());
}
