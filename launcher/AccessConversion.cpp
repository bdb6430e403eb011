#include "AccessConversion.h"

#include "../data/LibraryCheck.h"
#include "../framework/Wnd.h"
#include "ConvertProgressDlg.h"
#include "LibraryFolder.h"

namespace {
std::wstring FolderOf(const std::wstring& path) {
    size_t slash = path.find_last_of(L'\\');
    return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash);
}

bool SamePath(const std::wstring& a, const std::wstring& b) { return _wcsicmp(a.c_str(), b.c_str()) == 0; }

// A name in the target's folder that no library is opened by.
std::wstring PartialPath(const std::wstring& target) {
    return target + L".converting-" + std::to_wstring(::GetCurrentProcessId());
}

void RemovePartial(const std::wstring& partial) {
    ::DeleteFileW(partial.c_str());
    ::DeleteFileW((partial + L"-journal").c_str());
}
}  // namespace

std::wstring CAccessConversion::KeptOriginalPath(const std::wstring& source) {
    size_t slash = source.find_last_of(L'\\');
    size_t dot = source.find_last_of(L'.');
    std::wstring stem = dot != std::wstring::npos && (slash == std::wstring::npos || dot > slash) ? source.substr(0, dot) : source;
    return stem + L".access.mdb";
}

CAccessConversion::Outcome CAccessConversion::Run(HWND owner, const std::wstring& source, const std::wstring& target,
                                                  std::wstring& error) {
    bool inPlace = SamePath(source, target);
    std::wstring kept = inPlace ? KeptOriginalPath(source) : std::wstring();
    CLibraryFolder folder(FolderOf(target));
    if (!folder.Prepare(error)) return Failed;
    std::wstring partial = PartialPath(target);
    RemovePartial(partial);  // left by this process id's earlier, interrupted run

    CWnd ownerWindow(owner);
    CConvertProgressDlg progress(source, partial, owner ? &ownerWindow : nullptr);
    progress.DoModal();
    if (progress.CancelRequested()) {
        // Cancel pressed while the import was finishing: its result goes too.
        RemovePartial(partial);
        return Cancelled;
    }
    if (progress.ExitCode() != 0) {
        RemovePartial(partial);
        error = progress.Messages();
        return Failed;
    }
    LibraryVerdict verdict = CheckLibraryFile(CString::FromUtf16(partial.c_str()));
    if (verdict.kind != LibraryVerdict::Usable) {
        RemovePartial(partial);
        error = verdict.detail.ToUtf16();
        return Failed;
    }
    if (inPlace && !::MoveFileExW(source.c_str(), kept.c_str(), MOVEFILE_WRITE_THROUGH)) {
        error = SystemErrorText(::GetLastError());
        RemovePartial(partial);
        return Failed;
    }
    if (!::MoveFileExW(partial.c_str(), target.c_str(), MOVEFILE_WRITE_THROUGH)) {
        error = SystemErrorText(::GetLastError());
        if (inPlace) ::MoveFileExW(kept.c_str(), source.c_str(), MOVEFILE_WRITE_THROUGH);
        RemovePartial(partial);
        return Failed;
    }
    folder.Keep();
    return Converted;
}
