// qvlib.exe: creates, exports, checks and repairs quota libraries, and brings
// Access libraries over. The arguments are read as UTF-16, so that any path works.
#include <windows.h>
#include <shellapi.h>

#include <exception>

#include "OutputEncoding.h"
#include "QvlibCommands.h"
#include "StandardConsole.h"

int main() {
    CStandardConsole console;
    int count = 0;
    wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &count);
    std::vector<std::wstring> args;
    for (int i = 1; argv && i < count; ++i) args.push_back(argv[i]);
    LocalFree(argv);
    RedirectedEncoding encoding;
    std::wstring message;
    if (!TakeEncodingOption(args, encoding, message)) {
        console.Err(L"qvlib：" + message + L"\n用 qvlib --help 查看全部命令。\n");
        return 2;
    }
    console.SetEncoding(encoding);
    try {
        return CQvlibCommands(console).Run(args);
    } catch (const std::exception& e) {
        console.Err(L"qvlib：内部错误\n");
        return 2;
    }
}
