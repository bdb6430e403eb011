/*
 * Builds the help texts from one table of commands: the general help walks it twice, first for
 * usage and explanation and then for the examples, and the help of one command searches it by
 * name. Both texts share the notes on encoding and exit codes, so a change to a table row or a
 * note shows in both.
 */
#include "CommandHelp.h"

// The header's extern declaration gives this constant external linkage; without that include a
// const array at namespace scope would be private to this file.
const wchar_t kQvlibVersion[] = L"qvlib 1.0.0.1（Quarnvale 定额库工具）\n";

namespace {
struct Command {
    const wchar_t* name;
    const wchar_t* usage;    // one or more lines, each indented by two blanks
    const wchar_t* what;
    const wchar_t* example;
};

// Row order is the order in which GeneralHelp lists the commands. Usage texts end in a line break
// of their own, while what and example do not: the builders add it. Continuation lines inside what
// carry their own indent.
const Command kCommands[] = {
    {L"create", L"  qvlib create 定额库.mdb [--from 文本.txt]\n",
     L"新建一个空的定额库（表 [index]、[ysdek]），或按可读文本的内容新建；文件已存在时拒绝。",
     L"qvlib create D:\\定额库\\示例.mdb --from 示例.txt"},
    {L"export",
     L"  qvlib export 定额库.mdb [文本.txt]\n"
     L"  qvlib export --csv 定额库.mdb 表格.csv\n"
     L"  qvlib export --html 定额库.mdb 定额本.html\n"
     L"  qvlib export --raw 定额库.mdb 文件夹\n",
     L"把定额库写成可读文本（UTF-8，章节按存放顺序，定额在其章节之下）；不给文件名时写到标准输出。\n"
     L"      --csv：一张给人看的表格（Excel 可直接打开，带 BOM 的 UTF-8）：章、节、子目的编码和名称，定额编号、名称、定额单位、计算单位；\n"
     L"             可用 import-csv 导回。\n"
     L"      --html：可打印的定额本：目录，章、节、子目为标题，按目录树的顺序，每章另起一页。\n"
     L"      --raw：在文件夹中写出 index.csv 和 ysdek.csv（所有列，带 BOM 的 UTF-8）。",
     L"qvlib export --csv D:\\定额库\\示例.mdb D:\\示例.csv"},
    {L"import-csv", L"  qvlib import-csv 表格.csv 定额库.mdb [--skip-bad]\n",
     L"把 export --csv 格式的表格（UTF-8，或 Excel 在中文 Windows 上存的 GBK）中的定额加入定额库：\n"
     L"      章节按编码对应，没有编码时按名称对应，没有的按顺序新建；每行按窗口的规则检查（编号重复、计算单位、空项、长度），\n"
     L"      被拒的行连同行号列出，只要有一行被拒就不写入；--skip-bad：跳过被拒的行，写入其余的行。一次事务写入。",
     L"qvlib import-csv D:\\示例.csv D:\\定额库\\新库.mdb"},
    {L"check", L"  qvlib check 定额库.mdb [--json]\n  qvlib check 名称.dsn [--json]\n",
     L"只读检查定额库（文件，或 .dsn 所指的服务器上的定额库）是否符合窗口依赖的规则，逐条列出问题（--json：以 JSON 输出）。",
     L"qvlib check D:\\定额库\\示例.mdb --json"},
    {L"repair", L"  qvlib repair 定额库.mdb\n",
     L"把存放在别的章之后的节、子目移回其章节之后（先在旁边做备份 .bak-日期-时间）；其余问题只报告。",
     L"qvlib repair D:\\定额库\\示例.mdb"},
    {L"import-jet", L"  qvlib import-jet Access文件.mdb 定额库.mdb [--driver 驱动名称]\n",
     L"通过 ODBC 读取 Access 定额库，无损地写成新的定额库，并逐行校验。",
     L"qvlib import-jet D:\\旧库\\旧库.mdb D:\\定额库\\旧库.mdb"},
    {L"push", L"  qvlib push 定额库.mdb 名称.dsn\n",
     L"把定额库文件（SQLite 或 Access）上传到 .dsn 所指的空的服务器数据库，并逐行校验；密码只从 libpq 的密码文件读取。",
     L"qvlib push D:\\定额库\\示例.mdb D:\\定额库\\团队.dsn"},
    {L"pull", L"  qvlib pull 名称.dsn 定额库.mdb\n",
     L"把服务器上的定额库下载为新的定额库文件，并逐行校验；文件已存在时拒绝。",
     L"qvlib pull D:\\定额库\\团队.dsn D:\\定额库\\副本.mdb"},
};

const wchar_t kEncoding[] =
    L"输出：在控制台窗口中按控制台的字符显示；重定向到文件或管道时，消息和数据都是 UTF-8，\n"
    L"      加 --encoding gbk 则都是 GBK（GBK 无法表示的字符写成 ?）。\n";
const wchar_t kExitCodes[] = L"退出码：0 成功；1 检查发现问题；2 用法错误或文件无法使用（此时不写任何文件）。\n";
}  // namespace

std::wstring GeneralHelp() {
    std::wstring text = L"qvlib：定额库工具\n\n用法：\n";
    // The wstring in the middle makes + a string concatenation; two wchar_t pointers cannot be
    // added.
    for (const Command& command : kCommands) text += command.usage + std::wstring(L"      ") + command.what + L"\n";
    text += L"  qvlib 命令 --help      一个命令的说明和示例\n"
            L"  qvlib --version\n"
            L"  qvlib --help\n\n";
    text += kEncoding;
    text += kExitCodes;
    text += L"\n示例：\n";
    for (const Command& command : kCommands) text += std::wstring(L"  ") + command.example + L"\n";
    return text;
}

bool CommandHelp(const std::wstring& name, std::wstring& text) {
    for (const Command& command : kCommands) {
        // The match is exact and case-sensitive. The text is written only on a match, so an
        // unknown name leaves the caller's string untouched.
        if (name != command.name) continue;
        text = std::wstring(L"用法：\n") + command.usage + L"      " + command.what + L"\n\n示例：\n  " + command.example + L"\n\n" +
               kEncoding + kExitCodes;
        return true;
    }
    return false;
}
