/*
 * Turns error kinds and server refusals into the Chinese messages shown to the user. Both text
 * functions choose a fixed sentence by kind and add the engine's own description on a second line
 * if there is one; ShowDatabaseError puts the result in a message box.
 */
#include "DatabaseErrorMessage.h"

#include "../framework/App.h"

namespace {
// Each sentence ends by saying that the change was not saved, so these texts suit failed writes
// and not failed reads.
const char* KindOfFailure(DbErrorKind kind) {
    switch (kind) {
    case DbErrorKind::Busy: return "定额库正被其他程序使用（已锁定），修改未保存。";
    case DbErrorKind::ReadOnly: return "定额库文件是只读的，修改未保存。";
    case DbErrorKind::DiskFull: return "磁盘空间不足，修改未保存。";
    case DbErrorKind::Damaged: return "定额库文件已损坏，修改未保存。";
    case DbErrorKind::Constraint: return "定额库拒绝了这项修改（违反约束），修改未保存。";
    case DbErrorKind::InputOutput: return "读写定额库文件时出错，修改未保存。";
    case DbErrorKind::ConnectionLost: return "与定额库服务器的连接已断开，修改未保存。";
    case DbErrorKind::Denied: return "没有修改此定额库的权限，修改未保存。";
    default: return "定额库操作失败，修改未保存。";
    }
}
}  // namespace

CString DatabaseErrorText(DbErrorKind kind, const CString& description) {
    // That note is already the whole message.
    if (kind == DbErrorKind::FileNoLongerAtPath) return description;
    CString text = KindOfFailure(kind);
    if (!description.IsEmpty()) text += "\n" + description;
    return text;
}

CString ServerRefusalText(ServerRefusal refusal, const CString& detail) {
    CString text;
    switch (refusal) {
    case ServerRefusal::NeedsPassword: text = "定额库服务器要求输入密码。"; break;
    case ServerRefusal::WrongPassword: text = "密码错误，无法打开服务器上的定额库。"; break;
    case ServerRefusal::Unreachable: text = "无法连接定额库服务器。"; break;
    case ServerRefusal::NotALibrary: text = "服务器上没有这个定额库。"; break;
    case ServerRefusal::MayNotRead: text = "没有查看此定额库的权限。"; break;
    default: text = "无法打开服务器上的定额库。"; break;
    }
    if (!detail.IsEmpty()) text += "\n" + detail;
    return text;
}

// The code is a DbErrorKind passed as an int, not an engine's result code; a value without its own
// case gets the general sentence.
void ShowDatabaseError(const CString& description, int code) {
    AfxMessageBox(DatabaseErrorText(static_cast<DbErrorKind>(code), description), MB_OK);
}
