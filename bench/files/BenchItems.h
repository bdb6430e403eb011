#pragma once
// Quota items for the file benchmarks' libraries.
#include "../../framework/CString.h"

// Adds `items` quota items to the library, spread over its chapter rows in
// turn (the chapters and sections among them); false on failure.
bool AddQuotaItems(const CString& path, int items);
