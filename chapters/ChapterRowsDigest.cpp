#include "ChapterRowsDigest.h"

#include <cstring>

namespace {
// Eight bytes a step, multiplied and folded: 300,000 rows are hashed in a
// few milliseconds, not byte by byte.
const uint64_t kOffsetBasis = 14695981039346656037ull;
const uint64_t kPrime = 0x9E3779B97F4A7C15ull;

void MixWord(uint64_t& digest, uint64_t word) {
    digest = (digest ^ word) * kPrime;
    digest ^= digest >> 29;
}

void Mix(uint64_t& digest, const void* data, size_t bytes) {
    const unsigned char* at = static_cast<const unsigned char*>(data);
    for (; bytes >= 8; at += 8, bytes -= 8) {
        uint64_t word;
        memcpy(&word, at, 8);
        MixWord(digest, word);
    }
    if (bytes > 0) {
        uint64_t word = 0;
        memcpy(&word, at, bytes);
        MixWord(digest, word);
    }
}

// A length as it is mixed: -1 for NULL, so that NULL and empty differ.
uint32_t Length(int length, bool isNull) { return static_cast<uint32_t>(isNull ? -1 : length); }
}  // namespace

uint64_t ChapterRowsDigest(const ChapterRows& rows) {
    uint64_t digest = kOffsetBasis;
    for (const ChapterRow& row : rows.rows) {
        // The lengths first, so that no two lists of texts run together alike.
        MixWord(digest, static_cast<uint64_t>(row.key));
        MixWord(digest, static_cast<uint64_t>(Length(row.code.GetLength(), row.codeNull)) << 32 | Length(row.nameLength, row.nameNull));
        Mix(digest, row.code.GetString(), static_cast<size_t>(row.code.GetLength()));
        Mix(digest, rows.NameText(row), static_cast<size_t>(row.nameLength) * sizeof(wchar_t));
    }
    return digest;
}
