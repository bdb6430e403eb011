#pragma once
// A nested transaction on a connection. Its destructor rolls back whatever
// was not released; once released or rolled back it does nothing more.
#include "../framework/CString.h"
#include "SqliteConnection.h"

class CSavepoint {
public:
    explicit CSavepoint(CSqliteConnection& connection);
    ~CSavepoint();
    CSavepoint(const CSavepoint&) = delete;
    CSavepoint& operator=(const CSavepoint&) = delete;

    bool IsActive() const { return m_state == Active; }
    // Keeps the changes (commits them when this is the outermost one). A
    // release that fails rolls back instead and returns false.
    bool Release();
    void Rollback();

private:
    enum State { Failed, Active, Released, RolledBack };
    void Finish(State state);

    CSqliteConnection& m_connection;
    CString m_strName;
    bool m_bOutermost;
    State m_state;
};
