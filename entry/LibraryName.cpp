/*
 * Judges a library's name and path before a file is touched, and builds the path from the two. The
 * name test reads bytes of the system code page, while the length test counts UTF-16 units. Both
 * refuse reserved device names through the same helper, and an empty refusal text means the path
 * may be used.
 */
#include "LibraryName.h"

#include <windows.h>

#include <cstring>

#include "../framework/DeviceName.h"

bool IsPlainLibraryName(const CString& name) {
    if (name.IsEmpty() || name == "." || name == "..") return false;
    const char* text = name.GetString();
    for (int i = 0; i < name.GetLength(); ++i) {
        // Unsigned, so that bytes from 0x80 up are not negative and refused as control characters.
        unsigned char ch = static_cast<unsigned char>(text[i]);
        if (IsDBCSLeadByte(ch) && i + 1 < name.GetLength()) {
            ++i;
            continue;
        }
        // The range test comes first because strchr would also match a NUL byte, at the set's
        // terminator.
        if (ch < 32 || strchr("\\/:*?\"<>|", ch)) return false;
    }
    return ReservedDeviceIn(name).empty();
}

CString LibraryPathOf(const CString& dir, const CString& name) { return dir + "\\定额库\\" + name + ".mdb"; }

namespace {
// Characters in a path as the system counts them (UTF-16 units).
size_t SystemLength(const CString& path) { return path.ToUtf16().size(); }
}  // namespace

CString LibraryPathRefusal(const CString& path, const CString& dir, const CString& name) {
    std::wstring device = ReservedDeviceIn(path);
    if (!device.empty())
        return "无法打开定额库：" + path + "\n路径中的“" + CString::FromUtf16(device.c_str()) + "”是设备名，不能作为文件或文件夹名。";
    // The longest names the window forms: SQLite's journal beside the
    // library, and the backup's temporary file with its journal.
    CString backupFolder = dir + "\\备份定额库";
    // The suffix adds 8, so a path of 251 units gives 259 and passes, while 252 gives 260 and is
    // refused.
    size_t longest = SystemLength(path) + strlen("-journal");
    size_t backup = SystemLength(backupFolder) + strlen("\\qvbFFFF.tmp-journal");
    size_t backupFile = SystemLength(backupFolder + "\\" + name + ".mdb");
    if (backup > longest) longest = backup;
    if (backupFile > longest) longest = backupFile;
    if (longest < MAX_PATH) return CString();
    return "定额库的路径太长，无法打开：" + path + "\nWindows 的路径最多 259 个字符（连同备份定额库中的文件），请把定额库放在较短的路径下。";
}
