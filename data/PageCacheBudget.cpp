/*
 * Sizes a connection's SQLite page cache from its database's page count.
 */
#include "PageCacheBudget.h"

#include <algorithm>
#include <string>

void SizePageCache(sqlite3* db, long long pageCount, long long pageSize) {
    const long long defaultKiB = 2000;  // SQLite's own, kept for small libraries
    // 20,000 pages of 4096 bytes give 81,024 KiB, capped to 65,536.
    long long kib = std::min(kPageCacheBudgetKiB, std::max(defaultKiB, pageCount * pageSize / 1024 + 1024));
    std::string pragma = "PRAGMA cache_size = -" + std::to_string(kib);
    sqlite3_exec(db, pragma.c_str(), nullptr, nullptr, nullptr);
}
