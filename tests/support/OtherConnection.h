#pragma once
// Another program's connection to a library file, for tests that need the
// file locked, or half written, at a moment they choose.
#include <string>

#include "../../framework/CString.h"

struct sqlite3;

namespace fixture {

class OtherConnection {
public:
    explicit OtherConnection(const CString& path);
    ~OtherConnection();  // rolls back what is still open
    OtherConnection(const OtherConnection&) = delete;
    OtherConnection& operator=(const OtherConnection&) = delete;

    // Runs SQL (statements separated by ';'); fails the test on error.
    void Exec(const std::string& sql);
    // Takes the file's write lock and keeps it, writing nothing.
    void HoldExclusive() { Exec("BEGIN EXCLUSIVE"); }
    // Begins a transaction that lengthens every quota row and adds `rows`
    // chapter rows through a page cache so small that changed pages are
    // written into the file before the commit, under the write lock, and
    // leaves it open.
    void BeginLargeWrite(int rows);
    void Commit() { Exec("COMMIT"); }
    void Rollback() { Exec("ROLLBACK"); }

private:
    sqlite3* m_db;
};

}  // namespace fixture
