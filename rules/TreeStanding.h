#pragma once
// Where the window's tree puts a chapter row, by stored order: a chapter at
// the top level, a section under the nearest chapter row before it, a
// sub-section under the nearest chapter or section row before it. Fed the
// rows with a code one by one; `Place` is what the caller keeps of a row to
// name it (an index, a code).
#include <optional>

#include "ChapterCode.h"

template <class Place>
class CTreeStanding {
public:
    // The row this one stands under (none: the top level); it then counts as
    // the last row of its level for the rows after it.
    std::optional<Place> Stand(ChapterLevel level, const Place& self) {
        std::optional<Place> parent = level == kChapterLevel ? std::nullopt : level == kSectionLevel ? m_lastChapter : m_lastSection;
        if (level == kChapterLevel) m_lastChapter = m_lastSection = self;
        else if (level == kSectionLevel) m_lastSection = self;
        return parent;
    }

private:
    std::optional<Place> m_lastChapter, m_lastSection;
};
