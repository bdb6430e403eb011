#pragma once
// The engine-independent kind of an SQLite result code (extended codes are
// folded into their primary one).
#include "DbErrorKind.h"

DbErrorKind SqliteErrorKind(int code);
