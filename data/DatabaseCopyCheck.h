#pragma once
// Tells whether a byte copy of a library file is a sound database from the
// census its pages were shown to as they were copied, and its schema.
#include "BtreePageCensus.h"
#include "DatabaseCopy.h"

struct sqlite3;

// The copy at `path` must hold `pages` pages of `pageSize` bytes: its header,
// its size and SQLite's page count agree; its schema reads; and from each
// root the schema names, the census finds sound b-tree pages all the way
// down (CBtreePageCensus::Holds). Anything else is SourceDamaged.
DatabaseCopyOutcome CheckDatabaseCopy(const CString& path, long long pages, int pageSize, const CBtreePageCensus& census);

// The outcome of an SQLite failure on `db`: SourceDamaged for a malformed
// file, Failed for anything else.
DatabaseCopyOutcome DatabaseFailure(sqlite3* db, int rc);
