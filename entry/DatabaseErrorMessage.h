#pragma once
// Tells the user why a database operation failed: a Chinese sentence for the
// kind of failure, the database's own description on the next line for the
// expert; no icon, under the module's default caption.
#include <windows.h>

#include "../data/DbErrorKind.h"
#include "../data/PostgresConnection.h"
#include "../framework/CString.h"

// `code` is a DbErrorKind as the framework's message interface carries it.
void ShowDatabaseError(const CString& description, int code);

// The text of that message for a kind of failure and the database's description.
CString DatabaseErrorText(DbErrorKind kind, const CString& description);

// Why a team's library on a server could not be opened, with the driver's
// words on the next line (never a password: the driver does not repeat it).
CString ServerRefusalText(ServerRefusal refusal, const CString& detail);
