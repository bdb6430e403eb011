#include "DatabaseErrorMessage.h"

#include "../data/SqliteConnection.h"
#include "../framework/App.h"
#include "sqlite3.h"

namespace {
const char* KindOfFailure(int code) {
    switch (code & 0xFF) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return "定额库正被其他程序使用（已锁定），修改未保存。";
    case SQLITE_READONLY:
        return "定额库文件是只读的，修改未保存。";
    case SQLITE_FULL:
        return "磁盘空间不足，修改未保存。";
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
        return "定额库文件已损坏，修改未保存。";
    case SQLITE_CONSTRAINT:
        return "定额库拒绝了这项修改（违反约束），修改未保存。";
    case SQLITE_IOERR:
        return "读写定额库文件时出错，修改未保存。";
    default:
        return "定额库操作失败，修改未保存。";
    }
}
}  // namespace

CString DatabaseErrorText(int code, const CString& description) {
    // That note is already the whole message.
    if (code == CSqliteConnection::kFileNoLongerAtPath) return description;
    CString text = KindOfFailure(code);
    if (!description.IsEmpty()) text += "\n" + description;
    return text;
}

void ShowDatabaseError(const CString& description, int code) {
    AfxMessageBox(DatabaseErrorText(code, description), MB_OK);
}
