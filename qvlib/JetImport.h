#pragma once
// Brings an Access quota library over into a new library of ours: both
// tables, every column and row with its row key, in stored order, NULLs and
// text exactly as stored; then reads both sides again and compares them.
// The result is a value: the console and the launcher each tell it in their way.
#include <string>
#include <vector>

#include "ImportProgress.h"

// A stored text that came back from the driver holding '?': a driver that
// cannot read characters beyond the BMP (such as 𠮷) gives "??" for each.
struct QuestionableText {
    std::wstring table;   // index or ysdek
    long long key = 0;    // the row key
    std::wstring column;
    std::wstring text;    // as the driver gave it
};

struct JetImportResult {
    enum Outcome { Imported, Refused, Cancelled } outcome = Refused;
    // What failed, for a refusal: the files given, reading the Access file,
    // writing the new library, or the comparison of the two.
    enum Stage { Files, Source, Target, Verification } stage = Files;
    std::wstring reason;  // for the user, when refused

    long long chapterRows = 0, quotaRows = 0;  // copied (also when the verification failed)
    bool copied = false;                       // both tables written, the verification began
    std::wstring driver;                       // the ODBC driver that read the file
    std::vector<std::wstring> skippedTables;   // other tables of the file, not brought over
    bool reordered = false;                    // the file's rows were not in key order
    // Only for a driver that cannot read text beyond the BMP.
    std::vector<QuestionableText> questionable;

    bool Ok() const { return outcome == Imported; }
};

class CJetImport {
public:
    // Writes and verifies the new library, or leaves nothing behind.
    // `progress`, when given, hears every few hundred rows how far the import
    // has come and may cancel it; a cancelled import removes what it wrote.
    static JetImportResult Run(const std::wstring& source, const std::wstring& target, const std::wstring& driver,
                               IImportProgress* progress = nullptr);
    // Whether the driver reads every character the file stores (Microsoft's does).
    static bool ReadsBeyondBmp(const std::wstring& driver);
};
