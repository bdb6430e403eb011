#pragma once
// The backup taken when the window has closed.
#include <windows.h>

#include "../data/DbConnection.h"
#include "../framework/CString.h"

// Backs the library at `path` up as dir + "\备份定额库\" + name + ".mdb": an
// online copy into a temporary file beside the old backup, checked, then
// renamed over it in one step, so that an older backup is replaced only by a
// sound one. `dir` is left holding the backup's path, as callers expect,
// whatever happened; a failure is told in a message box owned by `owner`.
void BackUpLibrary(const CString& path, const CString& name, CString& dir, HWND owner);
// The same for an Access library: the file's bytes, copied into a temporary
// file and renamed over the old backup. While another program holds the
// file (its lock file .ldb lies beside it) no copy is taken, the old backup
// stays, and that is told.
void BackUpAccessLibrary(const CString& path, const CString& name, CString& dir, HWND owner);
// The same for a team's library on a server: an SQLite library file copied
// from one state of the server's library (one REPEATABLE READ transaction),
// checked and renamed over the old backup. `server` null (no connection
// could be had) tells the backup failed and keeps the old one.
void BackUpServerLibrary(CDbConnection* server, const CString& name, CString& dir, HWND owner);
