#include "FindOrder.h"

#include <algorithm>
#include <map>
#include <set>

#include "../data/NaturalCompare.h"

bool ListsBefore(const FoundQuota& a, const FoundQuota& b) {
    int order = NaturalCompare(a.number, b.number);
    return order != 0 ? order < 0 : a.key < b.key;
}

std::vector<FindHit> OrderFindHits(const std::vector<ChapterStop>& stops, const LibraryMatches& matches) {
    const int noChapter = static_cast<int>(stops.size());
    std::map<CString, int> stopOfCode;
    for (size_t s = 0; s < stops.size(); ++s) stopOfCode.emplace(stops[s].entry->code, static_cast<int>(s));
    // The items sorted by the stop they go with, then in the list's order.
    struct Placed {
        int stop;
        const FoundQuota* quota;
    };
    std::vector<Placed> placed;
    placed.reserve(matches.quotas.size());
    for (const FoundQuota& quota : matches.quotas) {
        auto found = stopOfCode.find(quota.chapterCode);
        placed.push_back(Placed{found == stopOfCode.end() ? noChapter : found->second, &quota});
    }
    std::sort(placed.begin(), placed.end(), [](const Placed& a, const Placed& b) {
        return a.stop != b.stop ? a.stop < b.stop : ListsBefore(*a.quota, *b.quota);
    });
    const std::set<CString> namedChapters(matches.chapterCodes.begin(), matches.chapterCodes.end());

    std::vector<FindHit> hits;
    hits.reserve(placed.size() + namedChapters.size());
    auto addQuota = [&](const Placed& item) {
        FindHit hit;
        if (item.stop == noChapter) hit.kind = FindHit::kQuotaWithoutChapter;
        else hit.kind = stops[static_cast<size_t>(item.stop)].hasChildren ? FindHit::kQuotaUnderParent : FindHit::kListedQuota;
        hit.stop = item.stop == noChapter ? -1 : item.stop;
        hit.key = item.quota->key;
        hit.number = item.quota->number;
        hit.chapterCode = item.quota->chapterCode;
        hits.push_back(std::move(hit));
    };
    size_t next = 0;
    for (int s = 0; s < noChapter; ++s) {
        const ChapterEntry& entry = *stops[static_cast<size_t>(s)].entry;
        if (namedChapters.count(entry.code)) {
            FindHit hit;
            hit.kind = FindHit::kChapter;
            hit.stop = s;
            hit.key = entry.key;
            hit.chapterCode = entry.code;
            hits.push_back(std::move(hit));
        }
        for (; next < placed.size() && placed[next].stop == s; ++next) addQuota(placed[next]);
    }
    for (; next < placed.size(); ++next) addQuota(placed[next]);
    return hits;
}
