#pragma once
// Orders texts as people read them: runs of digits by their value, the
// separators '-', '.' and '_' after anything else. Negative, zero or positive.
int NaturalCompare(const char* a, const char* b);
