#pragma once
// A short digest of the stored chapter rows as the tree shows them (keys,
// codes, names, NULLs), so that rows read again can be told from those
// already shown without keeping a copy of 100,000 rows.
#include <cstdint>
#include <vector>

#include "../data/ChapterRow.h"

uint64_t ChapterRowsDigest(const ChapterRows& rows);
