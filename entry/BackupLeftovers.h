#pragma once
// What backups cut short (a host killed while the window closed) leave in
// the backup folder: their temporary copy "qvbXXXX.tmp" and its journal.
#include <windows.h>

#include "../framework/CString.h"

// The prefix of the backup's temporary files, as GetTempFileName takes it.
extern const char kBackupTemporaryPrefix[];

// Whether the name is one of those temporary files or their journals.
bool IsBackupLeftoverName(const char* name);

// Deletes those last written before `started` in `folder`. One that another
// backup still writes is open without sharing deletion and stays.
void RemoveBackupLeftovers(const CString& folder, const FILETIME& started);
