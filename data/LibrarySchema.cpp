/*
 * Doubles inner quotes byte by byte: a"b becomes "a""b", and an empty name "".
 */
#include "LibrarySchema.h"

CString QuoteIdentifier(const CString& name) {
    CString quoted("\"");
    for (int i = 0; i < name.GetLength(); ++i) {
        char ch = name.GetAt(i);
        if (ch == '"') quoted += '"';
        quoted += ch;
    }
    quoted += '"';
    return quoted;
}
