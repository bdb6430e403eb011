#include "ChapterOrderRepair.h"

#include <map>

#include "ChapterCode.h"
#include "ChapterPlacement.h"

namespace {
// The positions (in `order`) of the rows of one code; more than one is ambiguous.
std::map<std::wstring, std::vector<size_t>> PositionsByCode(const CChapterPlacement& placement, size_t count) {
    std::map<std::wstring, std::vector<size_t>> positions;
    for (size_t i = 0; i < count; ++i)
        if (!placement.CodeIsNull(i)) positions[placement.CodeOf(i)].push_back(i);
    return positions;
}

std::wstring Code(long long a, long long b, long long c) {
    return std::to_wstring(a) + L"." + std::to_wstring(b) + L"." + std::to_wstring(c);
}

// Where the row's own chapter or section is, or -1.
int HomeOf(const CChapterPlacement& placement, const std::map<std::wstring, std::vector<size_t>>& byCode, size_t row) {
    long long n[3];
    ParseWellFormedCode(placement.CodeOf(row), n);
    std::vector<std::wstring> candidates;
    if (placement.LevelOf(row) == 3) candidates.push_back(Code(n[0], n[1], 0));
    candidates.push_back(Code(n[0], 0, 0));
    for (const std::wstring& candidate : candidates) {
        auto found = byCode.find(candidate);
        if (found == byCode.end()) continue;
        return found->second.size() == 1 ? static_cast<int>(found->second.front()) : -1;
    }
    return -1;
}

// The row and every row after it that the window shows beneath it.
size_t EndOfSubtree(const CChapterPlacement& placement, size_t row, size_t count) {
    size_t end = row + 1;
    while (end < count) {
        int parent = placement.ParentOf(end);
        bool beneath = false;
        for (int p = parent; p >= 0; p = placement.ParentOf(static_cast<size_t>(p)))
            if (static_cast<size_t>(p) == row) beneath = true;
        if (!beneath && placement.LevelOf(end) != 0) break;
        ++end;
    }
    return end;
}

// Where rows go so that the window shows them under `home`: behind its
// subtree, except that a sub-section directly under a chapter must come
// before the chapter's first section.
size_t InsertionPoint(const CChapterPlacement& placement, size_t home, int movingLevel, size_t count) {
    if (placement.LevelOf(home) == 1 && movingLevel == 3) {
        size_t at = home + 1;
        while (at < count && (placement.LevelOf(at) == 3 || placement.LevelOf(at) == 0) &&
               placement.ParentOf(at) == static_cast<int>(home))
            ++at;
        return at;
    }
    return EndOfSubtree(placement, home, count);
}
}  // namespace

std::vector<size_t> CChapterOrderRepair::Plan(const std::vector<CellValue>& codes) {
    std::vector<size_t> order;
    for (size_t i = 0; i < codes.size(); ++i) order.push_back(i);
    // Each round moves one block to where it belongs; a block never needs to
    // move twice, so the rounds are bounded by the number of rows.
    for (size_t round = 0; round <= codes.size(); ++round) {
        std::vector<CellValue> current;
        for (size_t i : order) current.push_back(codes[i]);
        CChapterPlacement placement(current);
        auto byCode = PositionsByCode(placement, current.size());
        bool moved = false;
        for (size_t row = 0; row < current.size() && !moved; ++row) {
            if (!placement.IsAwayFromChapter(row)) continue;
            int home = HomeOf(placement, byCode, row);
            if (home < 0) continue;
            size_t end = EndOfSubtree(placement, row, current.size());
            if (static_cast<size_t>(home) >= row && static_cast<size_t>(home) < end) continue;  // its home is inside it
            std::vector<size_t> block(order.begin() + static_cast<long>(row), order.begin() + static_cast<long>(end));
            size_t at = InsertionPoint(placement, static_cast<size_t>(home), placement.LevelOf(row), current.size());
            if (at > row) at -= block.size();
            order.erase(order.begin() + static_cast<long>(row), order.begin() + static_cast<long>(end));
            order.insert(order.begin() + static_cast<long>(at), block.begin(), block.end());
            moved = true;
        }
        if (!moved) break;
    }
    return order;
}
