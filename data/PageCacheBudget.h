#pragma once
// The page cache of a session, sized for its library: SQLite's default of
// 2 MB is outgrown by a chapter of some 20,000 items, whose list is then read
// from the file again at every refill. The cache grows only with the pages
// read, up to the library's size, and never past kPageCacheBudgetKiB.
#include "sqlite3.h"

const long long kPageCacheBudgetKiB = 64 * 1024;  // 64 MiB

void SizePageCache(sqlite3* db, long long pageCount, long long pageSize);
