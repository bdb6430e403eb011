/*
 * Builds the comparison as SQL text; parameter 2, for example, puts ?2 in all three places.
 */
#include "CodeCondition.h"

#include <cstdio>

#include "LibrarySchema.h"

CString CodeIs(int parameter) {
    char text[160];
    snprintf(text, sizeof text, "(%s IN (?%d, CAST(?%d AS NUMERIC)) AND CAST(%s AS TEXT) = ?%d)", schema::kCode,
             parameter, parameter, schema::kCode, parameter);
    return text;
}
