#pragma once
// How a row's chapter code is compared with a code the window holds, in
// both tables and by every statement alike: as text, so that a code stored
// as a number in an untyped column is still the code the tree shows. The
// condition also names the code's numeric form, so that an index on the
// column still finds the rows.
#include "../framework/CString.h"

// "sura IN (?N, CAST(?N AS NUMERIC)) AND CAST(sura AS TEXT) = ?N": the code
// is bound once, as parameter `parameter` (1-based), which must be the last
// parameter of its statement.
CString CodeIs(int parameter);
