#include "JetImport.h"

#include <windows.h>

#include <algorithm>

#include "../data/LibraryCreator.h"
#include "CellText.h"
#include "FileOutput.h"
#include "JetConnection.h"
#include "LibraryFile.h"

namespace {
struct SourceTable {
    std::wstring name;  // as the file spells it
    std::vector<JetColumn> columns;
    long long expectedRows = 0;
};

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
    Tally(IImportProgress* progress, long long total) : m_progress(progress), m_total(total) {}
    // One row handled; false once the caller has cancelled.
    bool Row() {
        ++m_done;
        return (m_done & (kEvery - 1)) != 0 ? !m_cancelled : Report();
    }
    // Work that is not counted in rows (writing, reading the new file): the
    // caller may still cancel during it.
    bool Poll() { return (++m_polls & (kEvery - 1)) != 0 ? !m_cancelled : Report(); }
    bool Report() {
        if (!m_cancelled && m_progress && !m_progress->Advance(m_done, m_total)) m_cancelled = true;
        return !m_cancelled;
    }
    bool Cancelled() const { return m_cancelled; }

private:
    static const long long kEvery = 256;
    IImportProgress* m_progress;
    long long m_total;
    long long m_done = 0;
    long long m_polls = 0;
    bool m_cancelled = false;
};

bool ReadTable(CJetConnection& jet, const SourceTable& table, TableData& data, Tally& tally, std::wstring& message) {
    data = TableData();
    for (const JetColumn& c : table.columns) data.columns.push_back({c.name, c.sqliteType});
    data.rows.reserve(static_cast<size_t>(table.expectedRows));
    return jet.ReadRows(table.name, table.columns, [&](TableRow& row) {
        data.rows.push_back(row);
        return tally.Row();
    }, message) && !tally.Cancelled();
}

// The row key must be a whole number in every row and unique; rows are kept
// in the order of their keys, which is the stored order of the new file.
bool OrderByKey(TableData& data, const std::wstring& table, bool& reordered, std::wstring& message) {
    for (const TableRow& row : data.rows) {
        if (row[0].kind != CellValue::Integer) {
            message = L"表 [" + table + L"] 的第一列 " + data.columns[0].name + L" 不是行键：有空值";
            return false;
        }
    }
    auto byKey = [](const TableRow& a, const TableRow& b) { return a[0].integer < b[0].integer; };
    reordered = !std::is_sorted(data.rows.begin(), data.rows.end(), byKey);
    if (reordered) std::stable_sort(data.rows.begin(), data.rows.end(), byKey);
    for (size_t i = 1; i < data.rows.size(); ++i) {
        if (data.rows[i][0].integer == data.rows[i - 1][0].integer) {
            message = L"表 [" + table + L"] 的行键 " + std::to_wstring(data.rows[i][0].integer) + L" 重复";
            return false;
        }
    }
    return true;
}

// The first difference between what was read and what was stored, or empty.
std::wstring Difference(const TableData& source, const TableData& stored, const std::wstring& table) {
    if (source.columns.size() != stored.columns.size()) return L"表 [" + table + L"] 的列数不同";
    for (size_t c = 0; c < source.columns.size(); ++c)
        if (source.columns[c].name != stored.columns[c].name) return L"表 [" + table + L"] 的列名不同：" + source.columns[c].name;
    if (source.rows.size() != stored.rows.size())
        return L"表 [" + table + L"] 的行数不同：" + std::to_wstring(source.rows.size()) + L" 与 " + std::to_wstring(stored.rows.size());
    for (size_t r = 0; r < source.rows.size(); ++r)
        for (size_t c = 0; c < source.columns.size(); ++c)
            if (source.rows[r][c] != stored.rows[r][c])
                return L"表 [" + table + L"] 编号 " + CellText(source.rows[r][0]) + L" 的列 " + source.columns[c].name + L" 不同";
    return std::wstring();
}

class Import {
public:
    Import(const std::wstring& source, const std::wstring& target, CConsole& console, IImportProgress* progress)
        : m_source(source), m_target(target), m_console(console), m_progress(progress) {}

    int Run(const std::wstring& driver) {
        std::wstring message;
        if (!CheckFiles(message) || !Open(driver, message) || !FindTables(message)) return Refuse(message);
        // Every row is counted twice: once copied, once verified.
        Tally tally(m_progress, 2 * (m_tables[0].expectedRows + m_tables[1].expectedRows));
        if (!tally.Report()) return Cancelled();
        TableData chapters, quotas;
        bool chaptersReordered = false, quotasReordered = false;
        if (!ReadTable(*m_jet, m_tables[0], chapters, tally, message) || !ReadTable(*m_jet, m_tables[1], quotas, tally, message))
            return tally.Cancelled() ? Cancelled() : Refuse(message);
        if (!OrderByKey(chapters, m_tables[0].name, chaptersReordered, message) ||
            !OrderByKey(quotas, m_tables[1].name, quotasReordered, message))
            return Refuse(message);
        if (!PrepareLibraryFolder(m_target, message, &m_createdFolder)) return Refuse(message);
        if (!Write(chapters, quotas, tally, message)) return tally.Cancelled() ? Cancelled() : Refuse(message);
        m_console.Err(L"已复制 [index] " + std::to_wstring(chapters.rows.size()) + L" 行、[ysdek] " +
                      std::to_wstring(quotas.rows.size()) + L" 行\n");
        if (!Verify(tally, message)) {
            if (tally.Cancelled()) return Cancelled();
            RemoveWritten();
            return Refuse(L"校验失败，已删除新文件：" + message);
        }
        tally.Report();
        if (tally.Cancelled()) return Cancelled();
        for (const std::wstring& name : m_otherTables) m_console.Out(L"未复制的表：[" + name + L"]\n");
        if (chaptersReordered || quotasReordered)
            m_console.Out(L"注意：原文件中的行未按行键顺序存放，新定额库按行键顺序存放\n");
        m_console.Out(L"已导入 [index] " + std::to_wstring(chapters.rows.size()) + L" 行、[ysdek] " +
                      std::to_wstring(quotas.rows.size()) + L" 行（驱动程序：" + m_jet->DriverName() + L"），校验一致：" + m_target + L"\n");
        return 0;
    }

private:
    int Refuse(const std::wstring& message) {
        RemoveWritten();
        m_console.Err(L"qvlib import-jet：" + message + L"\n");
        return 2;
    }

    int Cancelled() {
        RemoveWritten();
        m_console.Err(L"qvlib import-jet：已取消，未留下任何文件\n");
        return 2;
    }

    // The new file, its journal and a 定额库 folder made for it.
    void RemoveWritten() {
        if (m_wroteTarget) {
            DeleteFileW(m_target.c_str());
            DeleteFileW((m_target + L"-journal").c_str());
        }
        if (m_createdFolder) RemoveDirectoryW(ParentOf(m_target).c_str());
        m_wroteTarget = m_createdFolder = false;
    }

    bool CheckFiles(std::wstring& message) {
        if (PathExists(m_target)) {
            message = L"目标文件已存在：" + m_target;
            return false;
        }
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

    bool FindTables(std::wstring& message) {
        std::vector<std::wstring> names;
        if (!m_jet->Tables(names, message)) return false;
        m_tables.assign(2, SourceTable());
        for (const std::wstring& name : names) {
            if (SameName(name, L"index")) m_tables[0].name = name;
            else if (SameName(name, L"ysdek")) m_tables[1].name = name;
            else if (name.compare(0, 4, L"MSys") != 0) m_otherTables.push_back(name);
        }
        if (m_tables[0].name.empty() || m_tables[1].name.empty()) {
            message = L"不是定额库：文件中没有表 [index] 和 [ysdek]：" + m_source;
            return false;
        }
        for (SourceTable& table : m_tables) {
            if (!m_jet->Columns(table.name, table.columns, message) || !m_jet->CountRows(table.name, table.expectedRows, message))
                return false;
            if (table.columns.empty() || table.columns[0].sqliteType != L"INTEGER") {
                message = L"不是定额库：表 [" + table.name + L"] 的第一列不是数字行键";
                return false;
            }
        }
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

    bool Write(const TableData& chapters, const TableData& quotas, Tally& tally, std::wstring& message) {
        CString error;
        std::unique_ptr<CLibraryCreator> creator = CLibraryCreator::Create(m_target, chapters.columns, quotas.columns, error);
        if (!creator) {
            message = L"无法创建定额库 " + m_target + L"：" + error.ToUtf16();
            return false;
        }
        m_wroteTarget = true;
        for (const TableRow& row : chapters.rows) {
            if (!creator->AddChapterRow(row)) return Failed(*creator, message);
            if (!tally.Poll()) return false;
        }
        for (const TableRow& row : quotas.rows) {
            if (!creator->AddQuotaRow(row)) return Failed(*creator, message);
            if (!tally.Poll()) return false;
        }
        if (!creator->Commit()) return Failed(*creator, message);
        return true;
    }

    bool Failed(CLibraryCreator& creator, std::wstring& message) {
        message = L"写入定额库失败：" + creator.LastError().ToUtf16();
        creator.Discard();
        return false;
    }

    // Both sides read again from the files, compared row by row.
    bool Verify(Tally& tally, std::wstring& message) {
        m_console.Err(L"校验：重新读取两边并逐行比较\n");
        TableData source[2];
        bool reordered = false;
        for (int t = 0; t < 2; ++t)
            if (!ReadTable(*m_jet, m_tables[t], source[t], tally, message) || !OrderByKey(source[t], m_tables[t].name, reordered, message))
                return false;
        std::unique_ptr<CLibraryFile> file = CLibraryFile::Open(m_target, message);
        LibraryContents stored;
        if (!file || !file->Read(stored, message, false)) return false;
        file.reset();
        if (!tally.Report()) return false;
        message = Difference(source[0], stored.chapters, L"index");
        if (message.empty()) message = Difference(source[1], stored.quotas, L"ysdek");
        return message.empty();
    }

    std::wstring m_source, m_target;
    CConsole& m_console;
    IImportProgress* m_progress;
    std::unique_ptr<CJetConnection> m_jet;
    std::vector<SourceTable> m_tables;
    std::vector<std::wstring> m_otherTables;
    bool m_wroteTarget = false;
    bool m_createdFolder = false;
};
}  // namespace

int CJetImport::Run(const std::wstring& source, const std::wstring& target, const std::wstring& driver, CConsole& console,
                    IImportProgress* progress) {
    return Import(source, target, console, progress).Run(driver);
}
