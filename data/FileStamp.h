#pragma once
// One state of a library file as the file itself holds it, read past
// SQLite's page cache: SQLite trusts its cached pages for as long as the
// header's change counter is the same, so a program that writes the file in
// place and keeps the counter would have its rows overwritten by them. The
// stamp tells such a rewrite from a change made through SQLite.
#include <windows.h>

#include <string>

struct FileStamp {
    unsigned long changeCounter = 0;  // header bytes 24-27
    unsigned long pageCount = 0;      // header bytes 28-31
    long long size = 0;
    FILETIME lastWrite = {};
    unsigned long firstPageSum = 0;  // a checksum of page 1 (the header and the schema)

    // Reads the stamp of the file at `path`; false when it cannot be read.
    static bool Read(const std::wstring& path, FileStamp& stamp);
    // Whether `now` is the file `seen` was with other contents written in
    // place: the same change counter, but anything else differs.
    static bool RewrittenInPlace(const FileStamp& seen, const FileStamp& now);
};
