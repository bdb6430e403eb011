/*
 * Sorts SQLite result codes into the module's own error kinds.
 */
#include "SqliteErrorKind.h"

#include "sqlite3.h"

DbErrorKind SqliteErrorKind(int code) {
    // The low byte is the primary code: SQLITE_BUSY_SNAPSHOT, 517, gives 5, SQLITE_BUSY.
    switch (code & 0xFF) {
    case SQLITE_OK: return DbErrorKind::None;
    case SQLITE_BUSY:
    case SQLITE_LOCKED: return DbErrorKind::Busy;
    case SQLITE_READONLY: return DbErrorKind::ReadOnly;
    case SQLITE_FULL: return DbErrorKind::DiskFull;
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT: return DbErrorKind::Damaged;
    case SQLITE_CONSTRAINT: return DbErrorKind::Constraint;
    case SQLITE_IOERR: return DbErrorKind::InputOutput;
    default: return DbErrorKind::Other;
    }
}
