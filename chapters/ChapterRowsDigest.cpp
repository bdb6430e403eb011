#include "ChapterRowsDigest.h"

namespace {
// FNV-1a, 64 bits.
const uint64_t kOffsetBasis = 14695981039346656037ull;
const uint64_t kPrime = 1099511628211ull;

void Mix(uint64_t& digest, const void* data, size_t bytes) {
    const unsigned char* at = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < bytes; ++i) digest = (digest ^ at[i]) * kPrime;
}

// Its length first, so that no two lists of texts run together alike.
void MixText(uint64_t& digest, const void* text, int length, size_t unit, bool isNull) {
    if (isNull) length = -1;
    Mix(digest, &length, sizeof length);
    if (length > 0) Mix(digest, text, static_cast<size_t>(length) * unit);
}
}  // namespace

uint64_t ChapterRowsDigest(const ChapterRows& rows) {
    uint64_t digest = kOffsetBasis;
    for (const ChapterRow& row : rows.rows) {
        Mix(digest, &row.key, sizeof row.key);
        MixText(digest, row.code.GetString(), row.code.GetLength(), 1, row.codeNull);
        MixText(digest, rows.NameText(row), row.nameLength, sizeof(wchar_t), row.nameNull);
    }
    return digest;
}
