#pragma once
// A value of a row as a copy between libraries binds it. A real number or a
// binary value, which the library's columns never hold, goes over as its text.
#include "DbStatement.h"
#include "SqlValue.h"

CSqlValue CopiedValue(const CDbStatement& row, int column);
