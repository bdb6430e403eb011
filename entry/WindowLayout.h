#pragma once
// Where the quota library window's controls stand for a client size: worked
// out from the rectangles they had when the window opened, not added up
// from one size change to the next. The tree and the 章节 box stretch down,
// the list and the 定额 box stretch right and down, the four buttons and
// the size grip move with the bottom-right corner, the find field stretches
// right and its label moves with the right edge; other controls stay.
#include <windows.h>

#include <vector>

class CWindowLayout {
public:
    // Remembers the controls' rectangles and the client size they fit.
    void Capture(HWND dialog);
    bool IsCaptured() const { return m_bCaptured; }
    // Moves and stretches every control for this client size.
    void Apply(HWND dialog, int cx, int cy) const;
    // The least outer size: the 章节 box's width + 100, a button's height + 200.
    static SIZE MinimumSize(HWND dialog);

private:
    struct Placed {
        HWND control;
        HWND parent;
        int id;
        RECT rect;  // in the parent's client coordinates
    };
    std::vector<Placed> m_controls;
    int m_nWidth = 0;
    int m_nHeight = 0;
    bool m_bCaptured = false;
};
