#pragma once
// How the find compares texts: as the library stores them (UTF-16), with the
// full-width forms of ASCII (Ａ, １, ＃) and the ideographic space taken as
// their half-width characters, and Latin letters without case. Only
// one-to-one foldings, so a text keeps its length.
#include <string>
#include <string_view>

wchar_t FoldedForFind(wchar_t ch);
std::wstring FoldForFind(std::wstring_view text);
// Whether `text`, folded, holds `folded` (already folded); an empty `folded`
// is held by nothing.
bool HoldsFolded(std::wstring_view text, std::wstring_view folded);
