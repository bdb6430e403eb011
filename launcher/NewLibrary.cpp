/*
 * Settles where the new library may lie, has the creation core write it there with empty contents,
 * and turns the core's result into the launcher's own outcome.
 */
#include "NewLibrary.h"

#include "../qvlib/LibraryCreation.h"
#include "LibraryLocation.h"

CNewLibrary::Outcome CNewLibrary::Create(const std::wstring& chosen, std::wstring& created, std::wstring& error) {
    CLibraryLocation location = CLibraryLocation::Of(chosen);
    created = location.InLibraryFolder() ? location.Path() : location.CopyTarget();
    LibraryCreationResult result = CLibraryCreation::Run(created, CLibraryCreation::EmptyContents());
    switch (result.outcome) {
    case LibraryCreationResult::Created: return Created;
    case LibraryCreationResult::Exists: return Exists;
    case LibraryCreationResult::Failed: break;
    }
    // Only the failed case gets here; the other two return without touching `error`.
    error = result.reason;
    return Failed;
}
