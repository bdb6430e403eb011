#pragma once
// How commands talk to the user: the window that runs them implements this,
// so the commands decide what to say and the window owns every message box.
#include <windows.h>

#include "CString.h"

class IUserMessages {
public:
    virtual ~IUserMessages() = default;
    // A message box owned by the window; the button pressed.
    virtual int Show(const char* text, const char* caption, UINT type) = 0;
    // Why the library could not be read or changed: the database's reason
    // and its result code, worded for the user by the window.
    virtual void ShowDatabaseFailure(const CString& reason, int code) = 0;
};

// Said when typed text holds characters the library's text cannot keep.
constexpr const char kUnrepresentableTextMessage[] =
    "输入的文字中有本系统不能保存的字符（例如表情符号或部分生僻字），请修改后再确定。";
