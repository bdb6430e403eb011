#include "LibraryOpener.h"

#include "../data/LibraryCheck.h"
#include "AccessConversion.h"
#include "LauncherText.h"
#include "LibraryCopy.h"
#include "resource.h"

namespace {
bool Exists(const std::wstring& path) { return ::GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

bool IsFolder(const std::wstring& path) {
    DWORD attributes = ::GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// The module takes its paths in the ANSI code page: a path it cannot hold
// would reach it with '?' in place of a character, naming another file or none.
bool FitsModule(const std::wstring& path) { return CString::FitsAnsi(path.c_str(), static_cast<int>(path.size())); }
}  // namespace

CLibraryOpener::Outcome CLibraryOpener::Refuse(UINT textId, const std::wstring& path, const std::wstring& detail) {
    AskUser(m_owner, LauncherText(textId, {path, detail}), MB_OK | MB_ICONSTOP);
    Outcome outcome;
    outcome.note = LauncherText(IDS_STATUS_NOT_OPENED, {path});
    return outcome;
}

CLibraryOpener::Outcome CLibraryOpener::Open(const std::wstring& path) {
    CLibraryLocation location = CLibraryLocation::Of(path);
    const std::wstring& full = location.Path();
    if (!Exists(full) || IsFolder(full)) return Refuse(IDS_FILE_GONE, full);
    if (!FitsModule(full)) return Refuse(IDS_PATH_NOT_GBK, full);
    LibraryVerdict verdict = CheckLibraryFile(CString::FromUtf16(full.c_str()));
    switch (verdict.kind) {
    case LibraryVerdict::Usable: return OpenUsable(location);
    case LibraryVerdict::AccessFile: return OpenAccess(location);
    case LibraryVerdict::Locked: return Refuse(IDS_LOCKED, full);
    case LibraryVerdict::MissingTable: return Refuse(IDS_MISSING_TABLE, full, verdict.table.ToUtf16());
    case LibraryVerdict::MissingColumn:
        return Refuse(IDS_MISSING_COLUMN, full, verdict.table.ToUtf16() + L" " + verdict.column.ToUtf16());
    case LibraryVerdict::NotALibrary: break;
    }
    std::wstring detail = verdict.detail.IsEmpty() ? std::wstring() : L"\n（" + verdict.detail.ToUtf16() + L"）";
    return Refuse(IDS_NOT_A_LIBRARY, full, detail);
}

// A library of ours; one outside a 定额库 folder is copied into one first.
CLibraryOpener::Outcome CLibraryOpener::OpenUsable(const CLibraryLocation& location) {
    if (location.InLibraryFolder()) return CallModule(location.Path());
    std::wstring target = location.CopyTarget();
    if (AskUser(m_owner, LauncherText(IDS_OFFER_COPY, {location.Path(), target}), MB_YESNO | MB_ICONQUESTION) != IDYES) {
        Outcome declined;
        declined.note = LauncherText(IDS_STATUS_NOT_OPENED, {location.Path()});
        return declined;
    }
    std::wstring error;
    switch (CLibraryCopy::Run(location.Path(), target, error)) {
    case CLibraryCopy::Copied: return CallModule(target);
    case CLibraryCopy::TargetExists: return Refuse(IDS_COPY_EXISTS, target);
    case CLibraryCopy::Failed: break;
    }
    AskUser(m_owner, LauncherText(IDS_COPY_FAILED, {location.Path(), target, error}), MB_OK | MB_ICONSTOP);
    Outcome failed;
    failed.note = LauncherText(IDS_STATUS_NOT_OPENED, {location.Path()});
    return failed;
}

// An Access file: converted, with the user's consent, into a library where
// Creat finds it, then opened.
CLibraryOpener::Outcome CLibraryOpener::OpenAccess(const CLibraryLocation& location) {
    const std::wstring& source = location.Path();
    std::wstring target = location.InLibraryFolder() ? source : location.CopyTarget();
    std::wstring kept, keptNote;
    if (location.InLibraryFolder()) {
        kept = CAccessConversion::KeptOriginalPath(source);
        if (Exists(kept)) return Refuse(IDS_CONVERT_KEPT_EXISTS, kept);
        keptNote = LauncherText(IDS_CONVERT_RENAMES_ORIGINAL, {kept});
    } else {
        if (Exists(target)) return Refuse(IDS_CONVERT_TARGET_EXISTS, target);
        keptNote = LauncherText(IDS_CONVERT_KEEPS_ORIGINAL);
    }
    if (!FitsModule(target)) return Refuse(IDS_PATH_NOT_GBK, target);
    if (AskUser(m_owner, LauncherText(IDS_OFFER_CONVERT, {source, target, keptNote}), MB_YESNO | MB_ICONQUESTION) != IDYES) {
        Outcome declined;
        declined.note = LauncherText(IDS_STATUS_NOT_OPENED, {source});
        return declined;
    }
    std::wstring failure;
    switch (CAccessConversion::Run(m_owner, source, target, failure)) {
    case CAccessConversion::Converted: return CallModule(target);
    case CAccessConversion::Cancelled: {
        Outcome cancelled;
        cancelled.note = LauncherText(IDS_STATUS_CANCELLED, {source});
        return cancelled;
    }
    case CAccessConversion::Failed: break;
    }
    AskUser(m_owner, failure, MB_OK | MB_ICONSTOP);
    Outcome failed;
    failed.note = LauncherText(IDS_STATUS_NOT_OPENED, {source});
    return failed;
}

CLibraryOpener::Outcome CLibraryOpener::CallModule(const std::wstring& path) {
    Outcome outcome;
    outcome.library = path;
    if (!m_module.Found()) return Refuse(IDS_MODULE_MISSING, m_module.ModulePath());
    CModuleCall::Result result = m_module.Open(CLibraryLocation::Of(path), m_owner);
    if (!result.opened) {
        // The module has told the user why.
        outcome.note = LauncherText(IDS_STATUS_NOT_OPENED, {path});
        return outcome;
    }
    outcome.kind = Outcome::Opened;
    outcome.backupPath = result.backupPath;
    return outcome;
}
