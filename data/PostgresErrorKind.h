#pragma once
// The engine-independent kind of a PostgreSQL failure, by its SQLSTATE as
// psqlODBC passes it on (the server's own, or 08xxx when the link failed).
#include <string>

#include "DbErrorKind.h"

DbErrorKind PostgresErrorKind(const std::wstring& sqlState);
