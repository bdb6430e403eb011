/*
 * Writes a new library in one pass: check the name, prepare the folder, add the chapter rows, then
 * the quota rows, commit and publish. The first step that fails stops the rest, and one shared
 * path then undoes what was begun.
 */
#include "LibraryCreation.h"

#include <windows.h>

#include "../data/LibraryCreator.h"
#include "FileOutput.h"

namespace {
LibraryCreationResult Outcome(LibraryCreationResult::Outcome outcome, const std::wstring& reason = std::wstring()) {
    LibraryCreationResult result;
    result.outcome = outcome;
    result.reason = reason;
    return result;
}
}  // namespace

LibraryContents CLibraryCreation::EmptyContents() {
    LibraryContents contents;
    contents.chapters.columns = CLibraryCreator::ChapterColumns();
    contents.quotas.columns = CLibraryCreator::QuotaColumns();
    return contents;
}

LibraryCreationResult CLibraryCreation::Run(const std::wstring& path, const LibraryContents& contents) {
    if (PathExists(path)) return Outcome(LibraryCreationResult::Exists, L"文件已存在，未改动：" + path);
    std::wstring message;
    bool madeFolder = false;
    if (!PrepareLibraryFolder(path, message, &madeFolder)) return Outcome(LibraryCreationResult::Failed, message);
    CString error;
    std::unique_ptr<CLibraryCreator> creator =
        CLibraryCreator::Create(path, contents.chapters.columns, contents.quotas.columns, error);
    bool ok = creator != nullptr;
    // Once a row fails, `ok` stops both loops, and the commit and publish below are skipped.
    for (size_t i = 0; ok && i < contents.chapters.rows.size(); ++i) ok = creator->AddChapterRow(contents.chapters.rows[i]);
    for (size_t i = 0; ok && i < contents.quotas.rows.size(); ++i) ok = creator->AddQuotaRow(contents.quotas.rows[i]);
    ok = ok && creator->Commit() && creator->Publish();
    if (ok) return Outcome(LibraryCreationResult::Created);
    // Without a creator, `error` already holds what Create reported. With one, its error is
    // fetched before Discard ends its work.
    if (creator) {
        error = creator->LastError();
        creator->Discard();
    }
    // RemoveDirectoryW removes only an empty folder, so one that has since received other files
    // stays.
    if (madeFolder) RemoveDirectoryW(ParentOf(path).c_str());
    // Another program may have put a file under the name meanwhile: it stays as it is.
    if (PathExists(path)) return Outcome(LibraryCreationResult::Exists, L"文件已存在，未改动：" + path);
    return Outcome(LibraryCreationResult::Failed, L"无法创建定额库 " + path + L"：" + error.ToUtf16());
}
