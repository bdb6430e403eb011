#pragma once
// How far an import has come, and the caller's way to cancel it: a progress
// bar and its Cancel button, or the command line's progress on standard error.
class IImportProgress {
public:
    virtual ~IImportProgress() = default;
    // Rows handled so far out of all the rows to copy and to verify. Returning false cancels:
    // the import stops, removes everything it wrote, and returns 2.
    virtual bool Advance(long long done, long long total) = 0;
};
