/*
 * Copies the two tables of an Access library into a new library file and publishes that file only
 * after reading both sides again and finding them equal. Import holds the state of one run and
 * goes through fixed stages: check the files, connect, find the tables, copy, verify, publish.
 * Until the last stage the new file has a temporary name, so a refusal or a cancel at any point
 * can remove it without the target having existed. Tally carries progress and the cancel request
 * through both the copy and the verification.
 */
#include "JetImport.h"

#include <windows.h>

#include <algorithm>

#include "../data/JetConnection.h"
#include "../data/LibraryCreator.h"
#include "../data/LibrarySchema.h"
#include "../data/StoredRowCursor.h"
#include "../rules/CellText.h"
#include "../rules/LibraryFile.h"
#include "FileOutput.h"
#include "JetRowStream.h"

namespace {
struct SourceTable {
    std::wstring name;  // as the file spells it
    std::vector<JetColumn> columns;
    // The count told by the connection, used for the progress total and to reserve memory; the
    // rows really read are counted in copiedRows.
    long long expectedRows = 0;
};

// Access does not tell names apart by case, so Index and INDEX both match.
bool SameName(const std::wstring& a, const wchar_t* b) { return _wcsicmp(a.c_str(), b) == 0; }

bool HasColumn(const std::vector<JetColumn>& columns, const wchar_t* name) {
    for (const JetColumn& c : columns)
        if (SameName(c.name, name)) return true;
    return false;
}

// Counts the rows handled for the caller's progress and asks it, every few
// hundred rows, whether to go on. Once cancelled it stays cancelled.
class Tally {
public:
    // Without a progress object nothing is reported and the import cannot be cancelled.
    Tally(IImportProgress* progress, long long total) : m_progress(progress), m_total(total) {}
    // One row handled; false once the caller has cancelled.
    bool Row() {
        ++m_done;
        // The mask works only while kEvery is a power of two: rows 256, 512 and so on ask the
        // caller, the rows between return the last answer.
        return (m_done & (kEvery - 1)) != 0 ? !m_cancelled : Report();
    }
    bool Report() {
        // Once Advance has returned false it is not called again.
        if (!m_cancelled && m_progress && !m_progress->Advance(m_done, m_total)) m_cancelled = true;
        return !m_cancelled;
    }
    // The total once the rows are counted by reading them.
    void SetTotal(long long total) { m_total = total; }
    bool Cancelled() const { return m_cancelled; }

private:
    static const long long kEvery = 256;
    IImportProgress* m_progress;
    long long m_total;
    long long m_done = 0;
    bool m_cancelled = false;
};

// The row key: a whole number in every row.
bool HasKey(const TableRow& row, const SourceTable& table, std::wstring& message) {
    // The key column is known to be numeric from FindTables, so another kind here means a missing
    // value. Sorting and the key checks read the integer directly and rely on this test.
    if (row[0].kind == CellValue::Integer) return true;
    message = L"表 [" + table.name + L"] 的第一列 " + table.columns[0].name + L" 不是行键：有空值";
    return false;
}

// Rows in the order of their keys, the stored order of the new file; keys unique.
bool OrderByKey(std::vector<TableRow>& rows, const SourceTable& table, std::wstring& message) {
    auto byKey = [](const TableRow& a, const TableRow& b) { return a[0].integer < b[0].integer; };
    std::stable_sort(rows.begin(), rows.end(), byKey);
    // After sorting, equal keys are neighbours: 3, 1, 3 becomes 1, 3, 3 and the last pair is
    // caught.
    for (size_t i = 1; i < rows.size(); ++i) {
        if (rows[i][0].integer == rows[i - 1][0].integer) {
            message = L"表 [" + table.name + L"] 的行键 " + std::to_wstring(rows[i][0].integer) + L" 重复";
            return false;
        }
    }
    return true;
}

// Compares rows read from the Access file, in key order, with the stored
// rows of the new file, one by one.
class RowComparison {
public:
    RowComparison(CStoredRowCursor& stored, const wchar_t* table) : m_stored(stored), m_table(table) {}
    bool Row(const TableRow& row, std::wstring& message) {
        ++m_rows;
        if (!m_stored.Next()) {
            // Next also returns false when reading fails, and Failed then supplies the message.
            // Otherwise the new file ended early; m_rows already counts the row that found no
            // partner, hence the minus one.
            if (!m_stored.Failed(message)) message = L"表 [" + m_table + L"] 的行数不同：新文件只有 " + std::to_wstring(m_rows - 1) + L" 行";
            return false;
        }
        // A negative result means that no column differs; otherwise it is the index of the first
        // one that does.
        int column = m_stored.FirstDifference(row);
        if (column < 0) return true;
        message = L"表 [" + m_table + L"] 编号 " + CellText(row[0]) + L" 的列 " + m_stored.ColumnNames()[static_cast<size_t>(column)] + L" 不同";
        return false;
    }
    // After the last row read: the new file holds no more.
    bool End(std::wstring& message) {
        // Here the end of the stored rows is the success case, unless Next stopped because of a
        // read error.
        if (!m_stored.Next()) return !m_stored.Failed(message);
        message = L"表 [" + m_table + L"] 的行数不同：新文件多于原文件的 " + std::to_wstring(m_rows) + L" 行";
        return false;
    }

private:
    CStoredRowCursor& m_stored;
    std::wstring m_table;
    long long m_rows = 0;
};

// One import from start to end; Run is meant to be called once per object, since results and flags
// are not reset. It owns the connection and the unfinished file, while the progress object belongs
// to the caller and may be null.
class Import {
public:
    Import(const std::wstring& source, const std::wstring& target, IImportProgress* progress)
        : m_source(source), m_target(target), m_progress(progress) {}

    JetImportResult Run(const std::wstring& driver) {
        std::wstring message;
        // Nothing has been created at this point, yet Refuse can be used at every stage because it
        // removes only what exists.
        if (!CheckFiles(message)) return Refuse(JetImportResult::Files, message);
        if (!Open(driver, message) || !FindTables(message)) return Refuse(JetImportResult::Source, message);
        m_result.driver = m_jet->DriverName();
        m_result.skippedTables = m_otherTables;
        // Every row is counted twice: once copied, once verified.
        Tally tally(m_progress, 2 * (m_tables[0].expectedRows + m_tables[1].expectedRows));
        // Asked before the folder and the file are made, so an early cancel has nothing to clean
        // up.
        if (!tally.Report()) return Cancelled();
        if (!PrepareLibraryFolder(m_target, message, &m_createdFolder)) return Refuse(JetImportResult::Target, message);
        // Cancellation must be tested first: a cancelled copy also returns false, and Copy has
        // then filled in a message about a failed write that does not apply.
        if (!Copy(tally, message)) return tally.Cancelled() ? Cancelled() : Refuse(m_failedStage, message);
        // From here the total rests on the rows really read. With 10 chapters and 90 items it is
        // 200, and 100 of them are done.
        tally.SetTotal(2 * (m_tables[0].copiedRows + m_tables[1].copiedRows));
        m_result.chapterRows = m_tables[0].copiedRows;
        m_result.quotaRows = m_tables[1].copiedRows;
        m_result.copied = true;
        m_result.reordered = !m_tables[0].inKeyOrder || !m_tables[1].inKeyOrder;
        if (!Verify(tally, message)) {
            if (tally.Cancelled()) return Cancelled();
            return Refuse(JetImportResult::Verification, L"校验失败，已删除新文件：" + message);
        }
        // The last chance to cancel. It also reports the final count, which Row leaves out unless
        // it is a multiple of 256.
        if (!tally.Report()) return Cancelled();
        // Only now does the file take the target's name; if that fails, Refuse discards it like
        // any other unfinished file.
        if (!m_creator->Publish())
            return Refuse(JetImportResult::Target, L"无法写入定额库 " + m_target + L"：" + m_creator->LastError().ToUtf16());
        m_result.outcome = JetImportResult::Imported;
        return m_result;
    }

private:
    struct Table : SourceTable {
        std::wstring label;  // index or ysdek, as the user is told
        long long copiedRows = 0;
        // Cleared by CopyTable when a key does not rise above the one before it; VerifyTable then
        // has to sort the source rows.
        bool inKeyOrder = true;
    };

    JetImportResult Refuse(JetImportResult::Stage stage, const std::wstring& message) {
        RemoveWritten();
        m_result.outcome = JetImportResult::Refused;
        m_result.stage = stage;
        m_result.reason = message;
        // The noted texts describe rows of a file that has just been removed.
        m_result.questionable.clear();
        return m_result;
    }

    JetImportResult Cancelled() {
        RemoveWritten();
        m_result.outcome = JetImportResult::Cancelled;
        m_result.questionable.clear();
        return m_result;
    }

    // The new file (still under its temporary name), its journal and a 定额库 folder made for it.
    void RemoveWritten() {
        // The file goes before its folder, because RemoveDirectoryW removes only an empty one. A
        // folder that existed before the import is left alone, as m_createdFolder is set only for
        // a new one.
        if (m_creator) m_creator->Discard();
        m_creator.reset();
        if (m_createdFolder) RemoveDirectoryW(ParentOf(m_target).c_str());
        m_createdFolder = false;
    }

    bool CheckFiles(std::wstring& message) {
        if (PathExists(m_target)) {
            message = L"目标文件已存在：" + m_target;
            return false;
        }
        // Every kind but Access leaves a message here, so the return below needs none of its own.
        FileKind kind = KindOfFile(m_source);
        if (kind == FileKind::Missing) message = L"文件不存在：" + m_source;
        else if (kind == FileKind::Unreadable) message = L"文件被其他程序锁定，无法读取：" + m_source;
        else if (kind != FileKind::Access) message = L"不是 Access 数据库文件：" + m_source;
        if (kind != FileKind::Access) return false;
        // A program that has the file open for writing keeps others from
        // sharing it read-only; its rows could change under the import.
        HANDLE probe = CreateFileW(m_source.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
        if (probe == INVALID_HANDLE_VALUE) {
            message = L"文件被其他程序锁定：" + m_source;
            return false;
        }
        CloseHandle(probe);
        return true;
    }

    bool Open(const std::wstring& driver, std::wstring& message) {
        m_jet = CJetConnection::Connect(m_source, driver, message);
        return m_jet != nullptr;
    }

    // Finds both tables by name, reads their columns and row counts, and refuses a file that lacks
    // what a library needs. Afterwards m_tables[0] is the chapter table and m_tables[1] the item
    // table, an order the later stages rely on.
    bool FindTables(std::wstring& message) {
        std::vector<std::wstring> names;
        if (!m_jet->Tables(names, message)) return false;
        m_tables.assign(2, Table());
        m_tables[0].label = L"index";
        m_tables[1].label = L"ysdek";
        for (const std::wstring& name : names) {
            if (SameName(name, L"index")) m_tables[0].name = name;
            else if (SameName(name, L"ysdek")) m_tables[1].name = name;
            else if (name.compare(0, 4, L"MSys") != 0) m_otherTables.push_back(name);
        }
        if (m_tables[0].name.empty() || m_tables[1].name.empty()) {
            message = L"不是定额库：文件中没有表 [index] 和 [ysdek]：" + m_source;
            return false;
        }
        for (Table& table : m_tables) {
            if (!m_jet->Columns(table.name, table.columns, message) || !m_jet->CountRows(table.name, table.expectedRows, message))
                return false;
            // The first column serves as the row key for ordering, for finding repeats and for
            // verification, so it must be a whole number.
            if (table.columns.empty() || table.columns[0].sqliteType != L"INTEGER") {
                message = L"不是定额库：表 [" + table.name + L"] 的第一列不是数字行键";
                return false;
            }
        }
        // Only the first missing column is named. Columns beyond these three are not demanded, and
        // whatever the tables have is copied.
        const wchar_t* missing = !HasColumn(m_tables[0].columns, L"sura")   ? L"[index].sura"
                                 : !HasColumn(m_tables[1].columns, L"sura")  ? L"[ysdek].sura"
                                 : !HasColumn(m_tables[1].columns, L"denumber") ? L"[ysdek].denumber"
                                                                             : nullptr;
        if (missing) {
            message = std::wstring(L"不是定额库：缺少列 ") + missing;
            return false;
        }
        return true;
    }

    // Both tables into the new file in one transaction, each row written
    // while the next ones are read.
    bool Copy(Tally& tally, std::wstring& message) {
        // The new tables take the source's column names, types and order, which VerifyTable later
        // expects to find unchanged.
        std::vector<ColumnDef> columns[2];
        for (int t = 0; t < 2; ++t)
            for (const JetColumn& c : m_tables[t].columns) columns[t].push_back({c.name, c.sqliteType});
        CString error;
        m_creator = CLibraryCreator::Create(m_target, columns[0], columns[1], error);
        if (!m_creator) {
            m_failedStage = JetImportResult::Target;
            message = L"无法创建定额库 " + m_target + L"：" + error.ToUtf16();
            return false;
        }
        CLibraryCreator& creator = *m_creator;
        // The && chain commits only after both tables are copied in full; a failure in either
        // leaves the transaction uncommitted.
        if (CopyTable(m_tables[0], creator, &CLibraryCreator::AddChapterRow, tally, message) &&
            CopyTable(m_tables[1], creator, &CLibraryCreator::AddQuotaRow, tally, message) && creator.Commit())
            return true;
        // A read error or a bad key has already left its own message. An empty one points to the
        // creator, either a refused row or a failed commit, so its error is used.
        if (message.empty()) {
            m_failedStage = JetImportResult::Target;
            message = L"写入定额库失败：" + creator.LastError().ToUtf16();
        }
        return false;
    }

    // Copies one table row by row; add is the creator's method for that table, so chapters and
    // items share this loop. It returns false on a bad key, a failed write, a read error or a
    // cancel, and the caller tells them apart by the message, m_failedStage and the tally.
    bool CopyTable(Table& table, CLibraryCreator& creator, bool (CLibraryCreator::*add)(const TableRow&), Tally& tally,
                   std::wstring& message) {
        // The keys so far, to tell a repeated key from another failure to write.
        std::vector<long long> keys;
        keys.reserve(static_cast<size_t>(table.expectedRows > 0 ? table.expectedRows : 0));
        CJetRowStream stream(*m_jet, table.name, table.columns);
        // With a driver not known to read characters beyond the BMP, a question mark may stand for
        // a lost one. Such texts are noted for the user but do not stop the import, since the mark
        // may be genuine.
        bool watchText = !CJetImport::ReadsBeyondBmp(m_jet->DriverName());
        while (const TableRow* row = stream.Next()) {
            if (!HasKey(*row, table, message)) return false;
            long long key = (*row)[0].integer;
            if (watchText) NoteQuestionableText(table, *row);
            // Keys 1, 5, 3 clear the flag at 3. The comparison is with the previous key only,
            // which is enough to detect any break in the order.
            if (!keys.empty() && key <= keys.back()) table.inKeyOrder = false;
            if (!(creator.*add)(*row)) {
                // The search through all keys runs only after a failed write, so its cost does not
                // matter. A repeated key is a fault of the source, so m_failedStage keeps its
                // reading value; any other failure is put down to the target.
                if (std::find(keys.begin(), keys.end(), key) != keys.end())
                    message = L"表 [" + table.name + L"] 的行键 " + std::to_wstring(key) + L" 重复";
                else
                    m_failedStage = JetImportResult::Target;
                return false;
            }
            keys.push_back(key);
            ++table.copiedRows;
            if (!tally.Row()) return false;
        }
        // Next returns null both at the end and on an error; only Failed tells whether the table
        // was read completely.
        return !stream.Failed(message);
    }

    void NoteQuestionableText(const Table& table, const TableRow& row) {
        for (size_t c = 0; c < row.size() && c < table.columns.size(); ++c) {
            const CellValue& value = row[c];
            if (value.kind == CellValue::Text && value.text.find(L'?') != std::wstring::npos)
                m_result.questionable.push_back({table.label, row[0].integer, table.columns[c].name, value.text});
        }
    }

    // Both sides read again from the files and compared row by row: the
    // Access file through ODBC on one thread, the new file on this one.
    bool Verify(Tally& tally, std::wstring& message) {
        // Opened by the creator's path because the target's name does not exist yet. The object is
        // destroyed on return, before Run publishes or discards the file.
        std::unique_ptr<CLibraryFile> file = CLibraryFile::OpenStored(m_creator->Path(), message);
        if (!file) return false;
        return VerifyTable(m_tables[0], file->Connection(), schema::kChapterTable, L"index", tally, message) &&
               VerifyTable(m_tables[1], file->Connection(), schema::kQuotaTable, L"ysdek", tally, message);
    }

    bool VerifyTable(const Table& table, CDbConnection& connection, const char* storedTable, const wchar_t* label, Tally& tally,
                     std::wstring& message) {
        CStoredRowCursor stored(connection, storedTable, message);
        if (!stored.Ready()) return false;
        // Counts are compared first, so the loop below can index both lists by the same position.
        // Names must match exactly, including case, because they were copied as the source spells
        // them.
        if (stored.ColumnNames().size() != table.columns.size()) {
            message = std::wstring(L"表 [") + label + L"] 的列数不同";
            return false;
        }
        for (size_t c = 0; c < table.columns.size(); ++c) {
            if (stored.ColumnNames()[c] != table.columns[c].name) {
                message = std::wstring(L"表 [") + label + L"] 的列名不同：" + table.columns[c].name;
                return false;
            }
        }
        RowComparison comparison(stored, label);
        CJetRowStream stream(*m_jet, table.name, table.columns);
        // A table in key order is compared while it streams, without being held in memory. Only
        // one out of order is loaded whole, because the stored rows come back sorted by key and
        // would not pair up otherwise.
        if (!table.inKeyOrder) {
            // Rows stored out of key order are all read first and put in key order.
            std::vector<TableRow> rows;
            while (const TableRow* row = stream.Next()) {
                if (!HasKey(*row, table, message)) return false;
                rows.push_back(*row);
            }
            // An incomplete read must be ruled out before sorting, or the missing rows would be
            // reported as a difference.
            if (stream.Failed(message) || !OrderByKey(rows, table, message)) return false;
            for (const TableRow& row : rows)
                if (!comparison.Row(row, message) || !tally.Row()) return false;
            return comparison.End(message);
        }
        while (const TableRow* row = stream.Next())
            if (!comparison.Row(*row, message) || !tally.Row()) return false;
        // End is reached only after a complete read, so surplus rows in the new file are not
        // confused with a source that broke off.
        return !stream.Failed(message) && comparison.End(message);
    }

    std::wstring m_source, m_target;
    JetImportResult m_result;
    JetImportResult::Stage m_failedStage = JetImportResult::Source;  // of a failed copy: reading unless writing failed
    IImportProgress* m_progress;
    std::unique_ptr<CJetConnection> m_jet;
    std::vector<Table> m_tables;
    std::vector<std::wstring> m_otherTables;
    std::unique_ptr<CLibraryCreator> m_creator;  // the new file until it takes the target's name
    bool m_createdFolder = false;
};
}  // namespace

JetImportResult CJetImport::Run(const std::wstring& source, const std::wstring& target, const std::wstring& driver,
                                IImportProgress* progress) {
    // A fresh object for each call, so no state carries over from an earlier import.
    return Import(source, target, progress).Run(driver);
}

bool CJetImport::ReadsBeyondBmp(const std::wstring& driver) {
    static const wchar_t kMicrosoft[] = L"Microsoft Access Driver";
    // Only the beginning is compared, without regard to case, so a name that goes on with file
    // patterns, such as (*.mdb, *.accdb), still matches.
    return _wcsnicmp(driver.c_str(), kMicrosoft, wcslen(kMicrosoft)) == 0;
}
