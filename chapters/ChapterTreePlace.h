#pragma once
// Where the user is in the chapter tree, named by chapter codes so that it
// outlives the items: the expanded chapters, the selected one and the first
// one in view. The selected and the first one in view keep their ancestors'
// codes too, so a chapter that has gone leaves that place on its nearest
// ancestor that is still there (or on nothing).
#include <vector>

#include "../framework/CString.h"

class CChapterView;

class CChapterTreePlace {
public:
    static CChapterTreePlace Capture(const CChapterView& view);
    // Expands, selects and scrolls the tree of `view` as captured; the
    // chapters named are inserted where they are not yet.
    void Restore(CChapterView& view) const;

private:
    std::vector<CString> m_expanded;
    std::vector<CString> m_selected;      // its code, then its ancestors' from the nearest
    std::vector<CString> m_firstVisible;  // the same for the first item in view
};
