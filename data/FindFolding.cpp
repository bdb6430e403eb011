/*
 * Folds characters one by one for the find and searches a text for a folded one. HoldsFolded folds
 * the searched text as it goes, so no copy is made for each value.
 */
#include "FindFolding.h"

namespace {
const wchar_t kFullWidthFirst = 0xFF01;  // ！, the first of the full-width ASCII forms
const wchar_t kFullWidthLast = 0xFF5E;   // ～
const wchar_t kFullWidthOffset = 0xFF01 - 0x21;
const wchar_t kIdeographicSpace = 0x3000;
}  // namespace

wchar_t FoldedForFind(wchar_t ch) {
    // Runs before the case step, so that full-width Ａ (FF21) becomes A (41) and then a.
    if (ch >= kFullWidthFirst && ch <= kFullWidthLast) ch = static_cast<wchar_t>(ch - kFullWidthOffset);
    else if (ch == kIdeographicSpace) ch = L' ';
    if (ch >= L'A' && ch <= L'Z') ch = static_cast<wchar_t>(ch - L'A' + L'a');
    return ch;
}

std::wstring FoldForFind(std::wstring_view text) {
    std::wstring folded(text);
    for (wchar_t& ch : folded) ch = FoldedForFind(ch);
    return folded;
}

bool HoldsFolded(std::wstring_view text, std::wstring_view folded) {
    // The length test also keeps the unsigned subtraction below from wrapping.
    if (folded.empty() || folded.size() > text.size()) return false;
    const wchar_t first = folded[0];
    const size_t last = text.size() - folded.size();
    // Five characters searched for two give starts 0 to 3.
    for (size_t start = 0; start <= last; ++start) {
        if (FoldedForFind(text[start]) != first) continue;
        size_t i = 1;
        while (i < folded.size() && FoldedForFind(text[start + i]) == folded[i]) ++i;
        if (i == folded.size()) return true;
    }
    return false;
}
