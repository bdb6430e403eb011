#pragma once
// Copies the first pages of a database file into another file, byte for
// byte, in large steps. The caller holds a lock that keeps writers out.
#include "../framework/CString.h"

class CBtreePageCensus;

// Writes pageCount * pageSize bytes of `from` into `to` (created or
// truncated) and flushes them to the disk. The page holding SQLite's lock
// bytes (at 1 GiB, never used for data) is written as zeros instead of read:
// another connection's lock on it would refuse the read. False on any
// failure, and when `from` holds fewer bytes. Each page goes by `census` on its way.
bool CopyDatabasePages(const CString& from, const CString& to, long long pageCount, int pageSize, CBtreePageCensus& census);
// The same pages of `path` shown to `census`, copied nowhere.
bool ReadDatabasePages(const CString& path, long long pageCount, int pageSize, CBtreePageCensus& census);
