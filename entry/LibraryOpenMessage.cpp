/*
 * Turns the verdict on a library file into the text of a message box. Building the text is kept
 * apart from showing it, so the wording can be had without a window. For an Access file the text
 * carries a ready command line, whose target comes from the path helper.
 */
#include "LibraryOpenMessage.h"

CString ConvertedLibraryPath(const CString& path) {
    int length = path.GetLength();
    // The comparison ignores case: "D:\a.MDB" and "D:\a" both become "D:\a-转换.mdb", with no
    // doubled extension.
    bool hasExtension = length >= 4 && lstrcmpiA(path.Right(4), ".mdb") == 0;
    return (hasExtension ? path.Left(length - 4) : path) + "-转换.mdb";
}

CString OpeningRefusalText(const CString& path, const LibraryVerdict& verdict) {
    CString cannotOpen = "无法打开定额库：" + path + "\n";
    switch (verdict.kind) {
    case LibraryVerdict::AccessFile:
        // The quotes keep a path with spaces together as one argument of the command.
        return path + "\n是 Access 格式的定额库，本程序不能直接打开。\n请先用 qvlib 转换为本程序的格式：\nqvlib import-jet \"" +
               path + "\" \"" + ConvertedLibraryPath(path) + "\"";
    case LibraryVerdict::MissingTable:
        return cannotOpen + "文件中缺少数据表 " + verdict.table + "。";
    case LibraryVerdict::MissingColumn:
        return cannotOpen + "数据表 " + verdict.table + " 缺少字段 " + verdict.column + "。";
    case LibraryVerdict::Locked:
        return cannotOpen + "定额库正被其他程序使用（已锁定），请稍后再试。";
    case LibraryVerdict::NotALibrary:
    // A usable verdict has no text of its own and would get the general one below, so callers come
    // here only after a refusal.
    case LibraryVerdict::Usable:
        break;
    }
    return cannotOpen + "该文件不是定额库文件，或已损坏。";
}

CString AccessRefusalText(const CString& path, const CString& reason) {
    return "无法打开定额库：" + path + "\n该 Access 文件不是定额库，或 Access 驱动程序不能读取它。\n" + reason;
}

void ShowAccessRefusal(HWND owner, const CString& path, const CString& reason) {
    ::MessageBoxA(owner, AccessRefusalText(path, reason), "提示", MB_OK | MB_ICONSTOP);
}

void ShowOpeningRefusal(HWND owner, const CString& path, const LibraryVerdict& verdict) {
    ::MessageBoxA(owner, OpeningRefusalText(path, verdict), "提示", MB_OK | MB_ICONSTOP);
}
