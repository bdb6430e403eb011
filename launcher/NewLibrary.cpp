#include "NewLibrary.h"

#include <windows.h>

#include "../data/LibraryCreator.h"
#include "LibraryFolder.h"
#include "LibraryLocation.h"

CNewLibrary::Outcome CNewLibrary::Create(const std::wstring& chosen, std::wstring& created, std::wstring& error) {
    CLibraryLocation location = CLibraryLocation::Of(chosen);
    created = location.InLibraryFolder() ? location.Path() : location.CopyTarget();
    if (::GetFileAttributesW(created.c_str()) != INVALID_FILE_ATTRIBUTES) return Exists;
    CLibraryFolder folder(location.LibraryFolder());
    if (!folder.Prepare(error)) return Failed;
    CString reason;
    std::unique_ptr<CLibraryCreator> creator =
        CLibraryCreator::Create(created, CLibraryCreator::ChapterColumns(), CLibraryCreator::QuotaColumns(), reason);
    if (!creator) {
        // Create refuses an existing file without touching it.
        if (::GetFileAttributesW(created.c_str()) != INVALID_FILE_ATTRIBUTES) return Exists;
        error = reason.ToUtf16();
        return Failed;
    }
    if (!creator->Commit() || !creator->Publish()) {
        error = creator->LastError().ToUtf16();
        creator->Discard();
        // A file another program put under the name meanwhile is left as it is.
        return ::GetFileAttributesW(created.c_str()) != INVALID_FILE_ATTRIBUTES ? Exists : Failed;
    }
    folder.Keep();
    return Created;
}
