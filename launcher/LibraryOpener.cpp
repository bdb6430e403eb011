/*
 * Takes a path from the user to a running module window, or to an explained refusal. Open checks
 * the file and branches on the verdict: a usable library goes to OpenUsable, an Access file to
 * OpenAccess, the rest to Refuse. Both branches may copy or convert first, and each successful way
 * ends in CallModule with a file inside a 定额库 folder. An Outcome starts as NotOpened and
 * CallModule alone sets Opened, so the other returns need just a note for the status line.
 */
#include "LibraryOpener.h"

#include "../data/LibraryCheck.h"
#include "../framework/Wnd.h"
#include "AccessChoiceDlg.h"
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

// Shows the message box and builds the matching outcome in one step. Text {1} is the path, {2} the
// detail; a text without {2} simply drops it.
CLibraryOpener::Outcome CLibraryOpener::Refuse(UINT textId, const std::wstring& path, const std::wstring& detail) {
    AskUser(m_owner, LauncherText(textId, {path, detail}), MB_OK | MB_ICONSTOP);
    Outcome outcome;
    outcome.note = LauncherText(IDS_STATUS_NOT_OPENED, {path});
    return outcome;
}

// The order of the tests matters: the check takes the path in the ANSI code page, so a path that
// does not fit must be refused before it.
CLibraryOpener::Outcome CLibraryOpener::Open(const std::wstring& path) {
    CLibraryLocation location = CLibraryLocation::Of(path);
    const std::wstring& full = location.Path();
    // A folder has file attributes too, so existence alone would let one through.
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
    // The detail brings its own line break and brackets, so the message has no empty pair when
    // there is none.
    std::wstring detail = verdict.detail.IsEmpty() ? std::wstring() : L"\n（" + verdict.detail.ToUtf16() + L"）";
    return Refuse(IDS_NOT_A_LIBRARY, full, detail);
}

// A library of ours; one outside a 定额库 folder is copied into one first.
CLibraryOpener::Outcome CLibraryOpener::OpenUsable(const CLibraryLocation& location) {
    if (location.InLibraryFolder()) return CallModule(location.Path());
    std::wstring target = location.CopyTarget();
    // Nothing is written to disk before the user agrees; declining gives a note and no further
    // message.
    if (AskUser(m_owner, LauncherText(IDS_OFFER_COPY, {location.Path(), target}), MB_YESNO | MB_ICONQUESTION) != IDYES) {
        Outcome declined;
        declined.note = LauncherText(IDS_STATUS_NOT_OPENED, {location.Path()});
        return declined;
    }
    return CopyAndOpen(location);
}

// A copy in a 定额库 folder beside the file, opened; the file stays as it is.
CLibraryOpener::Outcome CLibraryOpener::CopyAndOpen(const CLibraryLocation& location) {
    std::wstring target = location.CopyTarget();
    std::wstring error;
    switch (CLibraryCopy::Run(location.Path(), target, error)) {
    case CLibraryCopy::Copied: return CallModule(target);
    // An existing file at the target is neither overwritten nor opened in its place, as it may be
    // a different library.
    case CLibraryCopy::TargetExists: return Refuse(IDS_COPY_EXISTS, target);
    case CLibraryCopy::Failed: break;
    }
    // Not Refuse, because this text needs three arguments: source, target and reason.
    AskUser(m_owner, LauncherText(IDS_COPY_FAILED, {location.Path(), target, error}), MB_OK | MB_ICONSTOP);
    Outcome failed;
    failed.note = LauncherText(IDS_STATUS_NOT_OPENED, {location.Path()});
    return failed;
}

// An Access file: opened where it lies (read-only; one outside a 定额库
// folder is copied into one first) or converted into a library of ours, as
// the user chooses. The original is kept either way.
CLibraryOpener::Outcome CLibraryOpener::OpenAccess(const CLibraryLocation& location) {
    const std::wstring& source = location.Path();
    // In a 定额库 folder source and target are the same path, so a conversion puts the new library
    // under the old name and the original is kept under another. Elsewhere the target is a new
    // file: D:\a.mdb leads to D:\定额库\a.mdb.
    std::wstring target = location.InLibraryFolder() ? source : location.CopyTarget();
    // Open tested the source; the target can have a folder name added, so it is tested as well,
    // before the user is offered anything.
    if (!FitsModule(target)) return Refuse(IDS_PATH_NOT_GBK, target);
    std::wstring keptNote = location.InLibraryFolder()
                                ? LauncherText(IDS_CONVERT_RENAMES_ORIGINAL, {CAccessConversion::KeptOriginalPath(source)})
                                : LauncherText(IDS_CONVERT_KEEPS_ORIGINAL);
    std::wstring openNote = location.InLibraryFolder() ? LauncherText(IDS_ACCESS_OPENS_IN_PLACE)
                                                       : LauncherText(IDS_ACCESS_OPENS_COPY, {target});
    // Declared before the dialog, which is given its address, so that it outlives it. Without an
    // owner window the dialog gets a null parent instead of a wrapper round a null handle.
    CWnd ownerWindow(m_owner);
    CAccessChoiceDlg choice(LauncherText(IDS_OFFER_ACCESS, {source, openNote, target, keptNote}), m_owner ? &ownerWindow : nullptr);
    switch (choice.Ask()) {
    case CAccessChoiceDlg::Open: return location.InLibraryFolder() ? CallModule(source) : CopyAndOpen(location);
    case CAccessChoiceDlg::Convert: return ConvertAccess(location, target);
    case CAccessChoiceDlg::Cancel: break;
    }
    Outcome declined;
    declined.note = LauncherText(IDS_STATUS_NOT_OPENED, {source});
    return declined;
}

// Checks that the name to be written is free, converts, then opens the result.
CLibraryOpener::Outcome CLibraryOpener::ConvertAccess(const CLibraryLocation& location, const std::wstring& target) {
    const std::wstring& source = location.Path();
    // In place the target exists by definition, so the name that must be free is the one the
    // original will be kept under. Otherwise it is the target itself.
    if (location.InLibraryFolder()) {
        std::wstring kept = CAccessConversion::KeptOriginalPath(source);
        if (Exists(kept)) return Refuse(IDS_CONVERT_KEPT_EXISTS, kept);
    } else if (Exists(target)) {
        return Refuse(IDS_CONVERT_TARGET_EXISTS, target);
    }
    std::wstring failure;
    switch (CAccessConversion::Run(m_owner, source, target, failure)) {
    case CAccessConversion::Converted: return CallModule(target);
    // The user stopped it, so a status note is enough and no error box follows.
    case CAccessConversion::Cancelled: {
        Outcome cancelled;
        cancelled.note = LauncherText(IDS_STATUS_CANCELLED, {source});
        return cancelled;
    }
    case CAccessConversion::Failed: break;
    }
    // `failure` is shown as it stands, as a whole message, unlike the copy's error, which is set
    // into a text.
    AskUser(m_owner, failure, MB_OK | MB_ICONSTOP);
    Outcome failed;
    failed.note = LauncherText(IDS_STATUS_NOT_OPENED, {source});
    return failed;
}

// `path` must lie in a 定额库 folder, since it is split again into Creat's name and DIR. The callers
// pass such a source or a CopyTarget.
CLibraryOpener::Outcome CLibraryOpener::CallModule(const std::wstring& path) {
    Outcome outcome;
    outcome.library = path;
    // Asked here as well as at start-up, because a start with a path on the command line comes
    // here without that test.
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
