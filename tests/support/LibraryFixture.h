#pragma once
// Writes library files of the library's shape for a test: a base folder of
// its own with "定额库\<name>.mdb" in it, the tables [index] and [ysdek],
// a row key whose name the test chooses, optional extra columns.
#include <windows.h>

#include <initializer_list>
#include <map>
#include <string>
#include <vector>

#include "../../framework/CString.h"

namespace fixture {

struct Chapter {
    const char* code;  // null stores NULL
    const char* name;  // null stores NULL
};

struct Quota {
    const char* number;  // null stores NULL in any of the texts
    const char* name;
    const char* unit;
    const char* unitCode;  // stored as an integer when it is all digits, else as text; null stores NULL
    const char* code;
};

struct StoredChapter {
    long long key;
    CString code;
    CString name;
    bool codeNull;
    bool nameNull;
};

struct StoredQuota {
    long long key;
    CString number, name, unit, unitCode, code;
};

struct Options {
    Options() {}
    std::string name = "测试库";          // library name (file stem)
    std::string chapterKey = "id";        // row key column of [index]
    std::string quotaKey = "id";          // row key column of [ysdek]
    std::string chapterExtra;             // extra column definitions, e.g. ", note TEXT DEFAULT 'x'"
    std::string quotaExtra;
    bool createChapterTable = true;
    bool createQuotaTable = true;
    std::string folderHint = "qv";        // part of the temporary base folder's name
    std::string parentFolder;             // where the base folder goes; empty: the temporary folder
};

class Library {
public:
    explicit Library(const Options& options = Options());
    // Chapters and quotas in stored order; for rows built at run time use
    // Library(options) with AddChapters/AddQuotas.
    Library(std::initializer_list<Chapter> chapters, std::initializer_list<Quota> quotas = {}, const Options& options = Options());
    ~Library();
    Library(const Library&) = delete;
    Library& operator=(const Library&) = delete;

    const CString& BaseDir() const { return m_baseDir; }
    const CString& Name() const { return m_name; }
    CString Path() const;        // the library file
    CString BackupPath() const;  // where the backup goes

    void AddChapters(const std::vector<Chapter>& chapters);
    void AddQuotas(const std::vector<Quota>& quotas);
    // Runs SQL on the file (statements separated by ';'); fails the test on error.
    void Exec(const std::string& sql);
    // Rows in row-key order.
    std::vector<StoredChapter> Chapters() const;
    std::vector<StoredQuota> Quotas() const;
    // The codes of [index] in row-key order (NULL as "<null>").
    std::vector<std::string> ChapterCodes() const;
    long long Count(const std::string& sqlCountQuery) const;
    std::string FileBytes() const;

private:
    Options m_options;
    CString m_baseDir;
    CString m_name;
};

// Whole-file helpers.
std::string ReadFileBytes(const CString& path);
bool FileExists(const CString& path);
void WriteFileBytes(const CString& path, const std::string& bytes);
// Writes the bytes over the start of an existing file that others hold open,
// as a program that rewrites a file in place does: the same file, sharing
// everything, nothing cut off.
void OverwriteInPlace(const CString& path, const std::string& bytes);
// A new empty folder under the temporary folder, or under `parent`.
CString MakeTempFolder(const std::string& hint);
CString MakeFolderIn(const CString& parent, const std::string& hint);
// Everything under a folder: relative path -> file bytes, or "<folder>" for a folder.
std::map<std::string, std::string> FolderContents(const CString& folder);
void RemoveTree(const CString& folder);

// An open handle on a file that shares nothing, as another program holding
// the library exclusively.
class ExclusiveLock {
public:
    explicit ExclusiveLock(const CString& path);
    ~ExclusiveLock();
    ExclusiveLock(const ExclusiveLock&) = delete;
    ExclusiveLock& operator=(const ExclusiveLock&) = delete;
    bool Held() const { return m_hFile != INVALID_HANDLE_VALUE; }

private:
    HANDLE m_hFile;
};

// True when nobody in the process holds the file open (it can be opened sharing nothing).
bool NobodyHolds(const CString& path);

// What PRAGMA integrity_check says of a database file: "ok", or its findings
// one per line (or why it could not run).
std::string IntegrityOf(const CString& path);
// Every row of [index] and [ysdek] of a database file, every column, in
// row-key order, as text: what a backup must hold.
std::string StoredRowsText(const CString& path);
// Damages the b-tree page with this number (1 is the first) by overwriting
// its header, as a failing disk or a stray write would.
void DamagePage(const CString& path, int page);
// The number of pages of the database file and the root page of a table.
int PageCount(const CString& path);
int RootPageOf(const CString& path, const char* table);

}  // namespace fixture
