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
void MixText(uint64_t& digest, const CString& text, bool isNull) {
    int length = isNull ? -1 : text.GetLength();
    Mix(digest, &length, sizeof length);
    if (length > 0) Mix(digest, text.GetString(), static_cast<size_t>(length));
}
}  // namespace

uint64_t ChapterRowsDigest(const std::vector<ChapterRow>& rows) {
    uint64_t digest = kOffsetBasis;
    for (const ChapterRow& row : rows) {
        Mix(digest, &row.key, sizeof row.key);
        MixText(digest, row.code, row.codeNull);
        MixText(digest, row.name, row.nameNull);
        Mix(digest, &row.nameLossy, sizeof row.nameLossy);
    }
    return digest;
}
