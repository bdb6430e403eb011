/*
 * Turns search results into hits tied to places in the tree, and chooses the hit that a step lands
 * on. PlaceFindHits leaves its hits unsorted; FindsBefore defines their order by stop, then
 * chapter before items, then the list's own comparison. StepFrom applies that order in linear
 * passes, so the caller needs no sorted list.
 */
#include "FindOrder.h"

#include <climits>
#include <map>
#include <set>

#include "../data/NaturalCompare.h"
#include "../rules/UnitCatalogue.h"

namespace {
// Rebuilds the row from the hit's texts, so that CQuotaOrder compares it by the same columns as a
// row of the list.
ShownQuota ShownOf(const FindHit& hit) {
    ShownQuota shown;
    shown.key = hit.key;
    shown.texts[QuotaRow::Number] = hit.number.GetString();
    shown.texts[QuotaRow::Name] = hit.name.GetString();
    shown.texts[QuotaRow::Unit] = hit.unit.GetString();
    shown.texts[QuotaRow::UnitCode] = hit.unitName.GetString();
    return shown;
}
}  // namespace

bool ListsBefore(const FindHit& a, const FindHit& b, const CQuotaOrder& order) {
    return order.Compare(ShownOf(a), ShownOf(b)) < 0;
}

bool FindsBefore(const FindHit& a, const FindHit& b, const CQuotaOrder& order) {
    // A hit without a stop counts as INT_MAX and so falls behind every chapter of the tree.
    int stopA = a.stop < 0 ? INT_MAX : a.stop, stopB = b.stop < 0 ? INT_MAX : b.stop;
    if (stopA != stopB) return stopA < stopB;
    if (a.IsQuota() != b.IsQuota()) return !a.IsQuota();  // the chapter's name first
    if (!a.IsQuota()) return false;
    return ListsBefore(a, b, order);
}

std::vector<FindHit> PlaceFindHits(const std::vector<ChapterStop>& stops, LibraryMatches matches) {
    std::map<CString, int> stopOfCode;
    // emplace keeps the entry already there, so a code carried by stops 2 and 5 maps to 2.
    for (size_t s = 0; s < stops.size(); ++s) stopOfCode.emplace(stops[s].entry->code, static_cast<int>(s));
    const std::set<CString> named(matches.chapterCodes.begin(), matches.chapterCodes.end());

    std::vector<FindHit> hits;
    hits.reserve(matches.quotas.size() + named.size());
    for (size_t s = 0; s < stops.size(); ++s) {
        const ChapterEntry& entry = *stops[s].entry;
        if (!named.count(entry.code)) continue;
        FindHit hit;
        hit.stop = static_cast<int>(s);
        hit.key = entry.key;
        hit.chapterCode = entry.code;
        hits.push_back(std::move(hit));
    }
    // Items of one chapter mostly follow each other in the stored order.
    auto found = stopOfCode.end();
    for (FoundQuota& quota : matches.quotas) {
        FindHit hit;
        // The lookup is repeated only when the code changes: items with codes A, A, B need two
        // lookups. While the last hit is a chapter, nothing has been looked up yet.
        if (hits.empty() || !hits.back().IsQuota() || quota.chapterCode != hits.back().chapterCode)
            found = stopOfCode.find(quota.chapterCode);
        if (found == stopOfCode.end()) {
            hit.kind = FindHit::kQuotaWithoutChapter;
        } else {
            hit.stop = found->second;
            hit.kind = stops[static_cast<size_t>(hit.stop)].hasChildren ? FindHit::kQuotaUnderParent : FindHit::kListedQuota;
        }
        hit.key = quota.key;
        hit.number = std::move(quota.number);
        hit.name = std::move(quota.name);
        hit.unit = std::move(quota.unit);
        hit.unitName = UnitNameFromCode(quota.unitCode);
        hit.chapterCode = std::move(quota.chapterCode);
        hits.push_back(std::move(hit));
    }
    return hits;
}

FindStep StepFrom(const std::vector<FindHit>& hits, const FindHit* from, int direction, const CQuotaOrder& order) {
    FindStep step;
    if (hits.empty()) return step;
    const bool forward = direction > 0;
    // `a` comes first in the direction of the step.
    auto ahead = [&](const FindHit& a, const FindHit& b) { return forward ? FindsBefore(a, b, order) : FindsBefore(b, a, order); };
    // `first` becomes the foremost hit of all, `next` the foremost one beyond `from`. With hits A,
    // B, C in order and `from` at B, a forward step gives C; from C nothing lies beyond, so
    // `first` gives A and the step counts as wrapped.
    int next = -1, first = 0;
    for (int i = 0; i < static_cast<int>(hits.size()); ++i) {
        const FindHit& hit = hits[static_cast<size_t>(i)];
        if (ahead(hit, hits[static_cast<size_t>(first)])) first = i;
        if (from && !ahead(*from, hit)) continue;  // not beyond where the find stands
        if (next < 0 || ahead(hit, hits[static_cast<size_t>(next)])) next = i;
    }
    if (next < 0) {
        next = first;
        step.wrapped = from != nullptr;
    }
    step.index = next;
    step.position = 1;
    // Counted in forward order whatever the direction: going back from the first of 5 hits lands
    // on position 5.
    for (const FindHit& hit : hits)
        if (FindsBefore(hit, hits[static_cast<size_t>(next)], order)) ++step.position;
    return step;
}
