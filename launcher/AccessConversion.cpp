/*
 * Converts into a partial file beside the target, checks it, and only then renames it into place.
 * Run goes through preparing the folder, the modal import, the library check and the renames; each
 * failure after the import removes the partial file and fills the message. Until the renames,
 * neither the source nor the target name is touched.
 */
#include "AccessConversion.h"

#include "../data/LibraryCheck.h"
#include "../framework/Wnd.h"
#include "ConvertProgressDlg.h"
#include "LauncherText.h"
#include "LibraryFolder.h"
#include "resource.h"

namespace {
std::wstring FolderOf(const std::wstring& path) {
    size_t slash = path.find_last_of(L'\\');
    return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash);
}

bool SamePath(const std::wstring& a, const std::wstring& b) { return _wcsicmp(a.c_str(), b.c_str()) == 0; }

// A name in the target's folder that no library is opened by.
std::wstring PartialPath(const std::wstring& target) {
    // Staying in the target's folder keeps the final rename on one volume; MoveFileExW without the
    // copy flag cannot cross volumes.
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
    // The dot counts only after the last backslash: C:\lib\norm.mdb gives C:\lib\norm.access.mdb,
    // while C:\a.b\norm has no extension and gives C:\a.b\norm.access.mdb.
    std::wstring stem = dot != std::wstring::npos && (slash == std::wstring::npos || dot > slash) ? source.substr(0, dot) : source;
    return stem + L".access.mdb";
}

std::wstring CAccessConversion::FailureSentence(const JetImportResult& result, const std::wstring& source,
                                                const std::wstring& target) {
    switch (result.stage) {
    case JetImportResult::Target: return LauncherText(IDS_CONVERT_TARGET_FAILED, {source, target});
    case JetImportResult::Verification: return LauncherText(IDS_CONVERT_VERIFY_FAILED, {source, target});
    case JetImportResult::Files:
    case JetImportResult::Source: break;
    }
    // The Files and Source stages share this sentence, as would a stage the switch does not list.
    return LauncherText(IDS_CONVERT_SOURCE_FAILED, {source, target});
}

CAccessConversion::Outcome CAccessConversion::Run(HWND owner, const std::wstring& source, const std::wstring& target,
                                                  std::wstring& failure) {
    std::wstring error;
    auto failed = [&](const std::wstring& detail) {
        failure = LauncherText(IDS_CONVERT_FAILED, {source, detail});
        return Failed;
    };
    bool inPlace = SamePath(source, target);
    std::wstring kept = inPlace ? KeptOriginalPath(source) : std::wstring();
    CLibraryFolder folder(FolderOf(target));
    if (!folder.Prepare(error)) return failed(error);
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
    if (!progress.Result().Ok()) {
        RemovePartial(partial);
        failure = FailureSentence(progress.Result(), source, target);
        return Failed;
    }
    LibraryVerdict verdict = CheckLibraryFile(CString::FromUtf16(partial.c_str()));
    if (verdict.kind != LibraryVerdict::Usable) {
        RemovePartial(partial);
        return failed(verdict.detail.ToUtf16());
    }
    // Without the replace flag the move fails if the kept name is already taken, so an earlier
    // original is not overwritten.
    if (inPlace && !::MoveFileExW(source.c_str(), kept.c_str(), MOVEFILE_WRITE_THROUGH)) {
        // Read before RemovePartial, whose DeleteFileW calls can change the last error.
        error = SystemErrorText(::GetLastError());
        RemovePartial(partial);
        return failed(error);
    }
    // Also fails if the target exists. In place, the name was freed by the move above.
    if (!::MoveFileExW(partial.c_str(), target.c_str(), MOVEFILE_WRITE_THROUGH)) {
        error = SystemErrorText(::GetLastError());
        // Gives the original its name back, so the user's library is found where it was.
        if (inPlace) ::MoveFileExW(kept.c_str(), source.c_str(), MOVEFILE_WRITE_THROUGH);
        RemovePartial(partial);
        return failed(error);
    }
    // Reached only on success; every other return leaves without calling Keep.
    folder.Keep();
    return Converted;
}
