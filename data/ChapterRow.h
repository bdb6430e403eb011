#pragma once
#include "../framework/CString.h"

// One row of [index] as the chapter store reads it.
struct ChapterRow {
    long long key = 0;
    CString code;
    CString name;
    bool codeNull = false;
    bool nameNull = false;
    bool nameLossy = false;  // the ANSI code page lacks a character of it: shown with '?'
};

// A chapter as the commands name it: its row and the code it carries.
struct ChapterRef {
    long long key = 0;
    CString code;
};
