/*
 * Walks two libraries in step, with one SELECT * per table on each connection, and returns at the
 * first difference. Column counts and names are matched before any row is read, so values can then
 * be compared by position alone. Rows are paired as they arrive, and the ordering clause comes
 * from each connection's own dialect.
 */
#include "LibraryComparison.h"

#include <memory>

namespace {
std::unique_ptr<CDbStatement> Rows(CDbConnection& db, const char* table) {
    return db.Prepare("SELECT * FROM " + db.Dialect().Quote(table) + db.Dialect().InKeyOrder(), {});
}

// Numbers as numbers, whatever width the engine gave them; texts exactly.
bool SameValue(const CDbStatement& a, const CDbStatement& b, int column) {
    // Kinds are compared first, so integer 1 differs from text "1" and from real 1.0. Two NULLs
    // count as equal, unlike in SQL.
    DbValueType kind = a.ColumnType(column);
    if (kind != b.ColumnType(column)) return false;
    switch (kind) {
    case DbValueType::Null: return true;
    case DbValueType::Integer: return a.ColumnInteger(column) == b.ColumnInteger(column);
    case DbValueType::Real: return a.ColumnReal(column) == b.ColumnReal(column);
    case DbValueType::Blob: return a.ColumnBlob(column) == b.ColumnBlob(column);
    default: return a.ColumnText(column) == b.ColumnText(column);
    }
}

std::wstring Table(const char* table) { return table[0] == 'i' ? L"[index]" : L"[ysdek]"; }
}  // namespace

bool SameLibraryRows(CDbConnection& first, CDbConnection& second, std::wstring& difference,
                     const std::function<void(long long rows)>& onRow) {
    long long compared = 0;
    for (const char* table : {"index", "ysdek"}) {
        std::unique_ptr<CDbStatement> a = Rows(first, table), b = Rows(second, table);
        if (!a || !b) {
            // The connection whose statement is null gives the message; when both failed, it is
            // the first.
            difference = Table(table) + L" 无法读取：" + (a ? second : first).LastError().ToUtf16();
            return false;
        }
        if (a->ColumnCount() != b->ColumnCount()) {
            difference = Table(table) + L" 的列数不同";
            return false;
        }
        for (int i = 0; i < a->ColumnCount(); ++i) {
            if (a->ColumnName(i) != b->ColumnName(i)) {
                difference = Table(table) + L" 的第 " + std::to_wstring(i + 1) + L" 列名称不同：" + a->ColumnName(i) + L" / " + b->ColumnName(i);
                return false;
            }
        }
        for (long long row = 1;; ++row) {
            CDbStatement::StepResult stepA = a->Step(), stepB = b->Step();
            if (stepA == CDbStatement::Failed || stepB == CDbStatement::Failed) {
                difference = Table(table) + L" 读取失败：" + (stepA == CDbStatement::Failed ? first : second).LastError().ToUtf16();
                return false;
            }
            // Neither step failed, so a mismatch means one side ran out: with 3 rows against 2,
            // this is met at row 3.
            if (stepA != stepB) {
                difference = Table(table) + L" 的行数不同";
                return false;
            }
            if (stepA == CDbStatement::Done) break;
            for (int i = 0; i < a->ColumnCount(); ++i) {
                if (!SameValue(*a, *b, i)) {
                    // Column 0 is the row key, shown beside the running row number to help find
                    // the record.
                    difference = Table(table) + L" 第 " + std::to_wstring(row) + L" 行（键 " + std::to_wstring(a->ColumnInteger(0)) +
                                 L"）的列 " + a->ColumnName(i) + L" 不同";
                    return false;
                }
            }
            // The count runs on across both tables: 10 rows in the first and 500 in the second end
            // at 510.
            if (onRow) onRow(++compared);
        }
    }
    return true;
}
