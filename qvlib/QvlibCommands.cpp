/*
 * Turns an argument list into one command run and an exit code. Run picks the handler from the
 * first word; the handler splits the rest with Parse, then turns away bad options, a wrong number
 * of paths and device names, in that order, before it opens or writes a file. Failures below come
 * back as a message string, which Usage or Refuse prints while supplying exit code 2. Handlers
 * that write from a library or a text source read it completely first, so unreadable input is
 * refused before output starts.
 */
#include "QvlibCommands.h"

#include <windows.h>

#include "../framework/DeviceName.h"
#include "../rules/ChapterOrderRepair.h"
#include "../rules/ChapterPlacement.h"
#include "../rules/LibraryChecker.h"
#include "../rules/LibraryFile.h"
#include "CommandHelp.h"
#include "ConsoleProgress.h"
#include "CsvWriter.h"
#include "FileOutput.h"
#include "FindingReport.h"
#include "JetImport.h"
#include "JetImportReport.h"
#include "LibraryCreation.h"
#include "LibraryRepairer.h"
#include "SeedTextParser.h"
#include "SeedTextWriter.h"
#include "ServerCommands.h"

namespace {
// `unknown` holds a finished message, not an option name, and also reports a missing value. Empty
// means the split succeeded, so handlers test it before they look at the other two.
struct Arguments {
    std::vector<std::wstring> positional;
    std::vector<std::pair<std::wstring, std::wstring>> options;  // name, value (empty for a flag)
    std::wstring unknown;
};

// Splits the arguments after the command; `valued` lists the options that take a value.
Arguments Parse(const std::vector<std::wstring>& args, const std::vector<std::wstring>& flags, const std::vector<std::wstring>& valued) {
    Arguments parsed;
    // args[0] is the command word itself, so the split starts at 1.
    for (size_t i = 1; i < args.size(); ++i) {
        const std::wstring& arg = args[i];
        // Two dashes make an option; a single dash does not. `check -json a.mdb` therefore gives
        // two positionals and is refused by the path count, not as an unknown option.
        if (arg.compare(0, 2, L"--") != 0) {
            parsed.positional.push_back(arg);
            continue;
        }
        bool known = false;
        for (const std::wstring& flag : flags)
            if (arg == flag) parsed.options.push_back({arg, L""}), known = true;
        for (const std::wstring& option : valued) {
            if (arg == option) {
                known = true;
                // The next argument is taken as the value whatever it looks like: `--from --x`
                // yields the value "--x". The ++i keeps it from being split again as an argument
                // of its own.
                if (i + 1 >= args.size()) parsed.unknown = arg + L" 需要一个值";
                else parsed.options.push_back({arg, args[++i]});
            }
        }
        if (!known && parsed.unknown.empty()) parsed.unknown = L"未知选项 " + arg;
    }
    return parsed;
}

// Returns the first match, so a repeated option keeps its first value. `value` is left untouched
// when the option is absent; callers pass an empty string and read "still empty" as "not given".
bool Has(const Arguments& parsed, const wchar_t* name, std::wstring* value = nullptr) {
    for (const auto& option : parsed.options) {
        if (option.first == name) {
            if (value) *value = option.second;
            return true;
        }
    }
    return false;
}
}  // namespace

// Command words are compared exactly, case included. Help and version are answered before
// dispatch, so asking for them opens no library.
int CQvlibCommands::Run(const std::vector<std::wstring>& args) {
    if (args.empty()) return Usage(L"缺少命令");
    const std::wstring& command = args[0];
    if (command == L"--help" || command == L"-h" || command == L"/?" || command == L"help") return Help();
    if (command == L"--version") {
        m_console.Out(kQvlibVersion);
        return 0;
    }
    std::wstring help;
    // A help switch anywhere after the command outranks the rest of the line, even arguments that
    // would be refused. If CommandHelp returns false for the word, the loop falls through and
    // dispatch deals with it.
    for (size_t i = 1; i < args.size(); ++i) {
        if ((args[i] == L"--help" || args[i] == L"-h") && CommandHelp(command, help)) {
            m_console.Out(help);
            return 0;
        }
    }
    // Handles sees the whole list, not just the command word, and is asked first: a line it claims
    // does not reach the handlers below.
    if (CServerCommands::Handles(args)) return CServerCommands(m_console).Run(args);
    if (command == L"create") return Create(args);
    if (command == L"export") return Export(args);
    if (command == L"check") return Check(args);
    if (command == L"repair") return Repair(args);
    if (command == L"import-jet") return ImportJet(args);
    if (command == L"import-csv") return ImportCsv(args);
    return Usage(L"未知命令 " + command);
}

int CQvlibCommands::Help() {
    m_console.Out(GeneralHelp());
    return 0;
}

// For a command line that cannot be understood, hence the pointer to --help; Refuse is for a
// command that was understood but cannot go on. Both write to Err and return 2, so a caller can
// simply return the call.
int CQvlibCommands::Usage(const std::wstring& message) {
    m_console.Err(L"qvlib：" + message + L"\n用 qvlib --help 查看全部命令。\n");
    return 2;
}

int CQvlibCommands::Refuse(const std::wstring& command, const std::wstring& message) {
    m_console.Err(L"qvlib " + command + L"：" + message + L"\n");
    return 2;
}

// Windows takes names such as NUL for devices rather than files, so a path containing one is
// turned away before use. The result doubles as a condition: callers write `if (int refused = ...)
// return refused;`, which works because 0 means go on. Stops at the first offending path.
int CQvlibCommands::RefuseDevices(const std::wstring& command, const std::vector<std::wstring>& paths) {
    for (const std::wstring& path : paths) {
        std::wstring device = ReservedDeviceIn(path);
        if (!device.empty()) return Refuse(command, L"路径中的“" + device + L"”是设备名，不能作为文件或文件夹名：" + path);
    }
    return 0;
}

int CQvlibCommands::Create(const std::vector<std::wstring>& args) {
    Arguments parsed = Parse(args, {}, {L"--from"});
    if (!parsed.unknown.empty()) return Usage(parsed.unknown);
    if (parsed.positional.size() != 1) return Usage(L"create 需要一个定额库路径");
    const std::wstring& library = parsed.positional[0];
    std::wstring source, message;
    // Without --from, `source` stays empty and the library is made from EmptyContents alone.
    Has(parsed, L"--from", &source);
    if (int refused = RefuseDevices(L"create", {library, source})) return refused;
    // A seed text replaces these tables rather than adding to them, since the parser resets both
    // before its first row. Reading and parsing finish before CLibraryCreation::Run is called, so
    // a bad line is refused with no library begun.
    LibraryContents contents = CLibraryCreation::EmptyContents();
    if (!source.empty()) {
        std::string text;
        if (!ReadWholeFile(source, text, message)) return Refuse(L"create", message);
        if (!CSeedTextParser::Parse(text, contents, message)) return Refuse(L"create", source + L"：" + message);
    }
    LibraryCreationResult created = CLibraryCreation::Run(library, contents);
    if (created.outcome != LibraryCreationResult::Created) return Refuse(L"create", created.reason);
    m_console.Out(L"已创建定额库 " + library + L"：" + std::to_wstring(contents.chapters.rows.size()) + L" 个章节，" +
                  std::to_wstring(contents.quotas.rows.size()) + L" 条定额\n");
    return 0;
}

// The second path means a folder with --raw, a sheet with --csv, a page with --html and a text
// file otherwise. If several switches are given, --raw goes before --csv and --csv before --html.
int CQvlibCommands::Export(const std::vector<std::wstring>& args) {
    Arguments parsed = Parse(args, {L"--csv", L"--raw", L"--html"}, {});
    if (!parsed.unknown.empty()) return Usage(parsed.unknown);
    if (Has(parsed, L"--raw")) {
        if (parsed.positional.size() != 2) return Usage(L"export --raw 需要定额库路径和文件夹");
        if (int refused = RefuseDevices(L"export", parsed.positional)) return refused;
        return ExportCsv(parsed.positional[0], parsed.positional[1]);
    }
    if (Has(parsed, L"--csv") || Has(parsed, L"--html")) {
        if (parsed.positional.size() != 2) return Usage(Has(parsed, L"--csv") ? L"export --csv 需要定额库路径和表格文件名" : L"export --html 需要定额库路径和网页文件名");
        if (int refused = RefuseDevices(L"export", parsed.positional)) return refused;
        return Has(parsed, L"--csv") ? ExportSheet(parsed.positional[0], parsed.positional[1])
                                     : ExportBook(parsed.positional[0], parsed.positional[1]);
    }
    if (parsed.positional.empty() || parsed.positional.size() > 2) return Usage(L"export 需要定额库路径，可再给一个文本文件名");
    if (int refused = RefuseDevices(L"export", parsed.positional)) return refused;
    std::wstring message;
    std::unique_ptr<CLibraryFile> file = CLibraryFile::Open(parsed.positional[0], message);
    LibraryContents contents;
    if (!file || !file->Read(contents, message)) return Refuse(L"export", message);
    // The readable text carries three chapter columns (row key, code, name) and six quota columns,
    // the same widths the seed parser builds; wider tables would lose the rest. The notice goes to
    // Err so that it stays out of text redirected from standard output.
    if (contents.chapters.columns.size() > 3 || contents.quotas.columns.size() > 6)
        m_console.Err(L"注意：可读文本只含窗口使用的列，其余的列请用 export --raw 导出\n");
    std::string text = CSeedTextWriter::Write(contents);
    // Write already returns UTF-8, so the bytes go out as they are. No success line follows,
    // because it would become part of the exported text.
    if (parsed.positional.size() == 1) {
        m_console.OutBytes(text);
        return 0;
    }
    if (!WriteNewFile(parsed.positional[1], text, message)) return Refuse(L"export", message);
    m_console.Out(L"已导出到 " + parsed.positional[1] + L"\n");
    return 0;
}

int CQvlibCommands::ExportCsv(const std::wstring& library, const std::wstring& folder) {
    std::wstring message;
    std::unique_ptr<CLibraryFile> file = CLibraryFile::Open(library, message);
    LibraryContents contents;
    if (!file || !file->Read(contents, message)) return Refuse(L"export", message);
    std::wstring chapters = folder + L"\\index.csv", quotas = folder + L"\\ysdek.csv";
    // Both names must be free before anything is written. The cleanup below relies on this when it
    // deletes index.csv.
    if (PathExists(chapters) || PathExists(quotas)) return Refuse(L"export", L"文件夹中已有 index.csv 或 ysdek.csv，未覆盖：" + folder);
    bool created = false;
    // CreateDirectoryW makes one level, so the parent folder must exist. `created` records that
    // the folder came from this run and may be removed again on failure.
    if (!PathExists(folder)) {
        if (!CreateDirectoryW(folder.c_str(), nullptr)) return Refuse(L"export", L"无法创建文件夹：" + folder);
        created = true;
    }
    // The second file is tried only after the first succeeded. On failure index.csv is deleted, so
    // that it does not pass for a finished export; a folder that was there before stays.
    // RemoveDirectoryW works on empty folders alone and cannot take other files along.
    if (!WriteNewFile(chapters, CCsvWriter::Write(contents.chapters), message) ||
        !WriteNewFile(quotas, CCsvWriter::Write(contents.quotas), message)) {
        DeleteFileW(chapters.c_str());
        if (created) RemoveDirectoryW(folder.c_str());
        return Refuse(L"export", message);
    }
    m_console.Out(L"已导出 " + chapters + L" 和 " + quotas + L"\n");
    return 0;
}

int CQvlibCommands::Check(const std::vector<std::wstring>& args) {
    Arguments parsed = Parse(args, {L"--json"}, {});
    if (!parsed.unknown.empty()) return Usage(parsed.unknown);
    if (parsed.positional.size() != 1) return Usage(L"check 需要一个定额库路径");
    if (int refused = RefuseDevices(L"check", parsed.positional)) return refused;
    std::wstring message;
    std::unique_ptr<CLibraryFile> file = CLibraryFile::Open(parsed.positional[0], message);
    std::vector<Finding> findings;
    if (!file || !CLibraryChecker::Check(*file, findings, message)) return Refuse(L"check", message);
    if (Has(parsed, L"--json")) m_console.OutBytes(CFindingReport::Json(parsed.positional[0], findings));
    else m_console.Out(CFindingReport::Text(findings));
    // Findings are a result, not a failure: scripts can tell 1 (problems found) from the 2
    // returned above for a library that could not be checked.
    return findings.empty() ? 0 : 1;
}

// Reads, plans a new row order, applies it if it differs, then checks what remains. The check also
// runs when nothing moved, so problems that reordering does not cure are still reported.
int CQvlibCommands::Repair(const std::vector<std::wstring>& args) {
    Arguments parsed = Parse(args, {}, {});
    if (!parsed.unknown.empty()) return Usage(parsed.unknown);
    if (parsed.positional.size() != 1) return Usage(L"repair 需要一个定额库路径");
    if (int refused = RefuseDevices(L"repair", parsed.positional)) return refused;
    std::wstring message;
    std::unique_ptr<CLibraryFile> file = CLibraryFile::Open(parsed.positional[0], message);
    LibraryContents contents;
    if (!file || !file->Read(contents, message)) return Refuse(L"repair", message);
    std::vector<size_t> order = CChapterOrderRepair::Plan(CChapterPlacement::CodesOf(contents.chapters));
    // A plan with order[i] == i throughout, such as {0, 1, 2}, changes nothing; the library is
    // then not written and no backup is made.
    size_t moved = 0;
    for (size_t i = 0; i < order.size(); ++i)
        if (order[i] != i) ++moved;
    if (moved == 0) {
        m_console.Out(L"没有存放在别处的节或子目，定额库未改动\n");
    } else {
        std::wstring backup;
        if (!CLibraryRepairer::Apply(*file, contents, order, backup, message)) return Refuse(L"repair", message);
        m_console.Out(L"已把 " + std::to_wstring(moved) + L" 行移回其章节之后，备份：" + backup + L"\n");
        // Apply leaves `contents` in the old order, so the library is read again; otherwise the
        // check below would judge the rows as they stood before the move.
        if (!file->Read(contents, message)) return Refuse(L"repair", message);
    }
    std::vector<Finding> remaining = CLibraryChecker::Check(contents);
    if (!remaining.empty()) m_console.Out(L"以下问题需要人工处理，未作改动：\n" + CFindingReport::Text(remaining));
    return remaining.empty() ? 0 : 1;
}

int CQvlibCommands::ImportJet(const std::vector<std::wstring>& args) {
    Arguments parsed = Parse(args, {}, {L"--driver"});
    if (!parsed.unknown.empty()) return Usage(parsed.unknown);
    if (parsed.positional.size() != 2) return Usage(L"import-jet 需要 Access 文件路径和新定额库路径");
    if (int refused = RefuseDevices(L"import-jet", parsed.positional)) return refused;
    std::wstring driver;
    Has(parsed, L"--driver", &driver);
    // Lent to Run by pointer, so it must live until Run returns. The report is shown for success
    // and failure alike, and the exit code is 0 or 2, never 1.
    CConsoleProgress progress(m_console);
    JetImportResult result = CJetImport::Run(parsed.positional[0], parsed.positional[1], driver, &progress);
    CJetImportReport::Show(result, parsed.positional[1], m_console);
    return result.Ok() ? 0 : 2;
}

// Handles the arguments only; ImportSheet does the work. The sheet comes first and the library
// second, the reverse of export.
int CQvlibCommands::ImportCsv(const std::vector<std::wstring>& args) {
    Arguments parsed = Parse(args, {L"--skip-bad"}, {});
    if (!parsed.unknown.empty()) return Usage(parsed.unknown);
    if (parsed.positional.size() != 2) return Usage(L"import-csv 需要表格文件路径和定额库路径");
    if (int refused = RefuseDevices(L"import-csv", parsed.positional)) return refused;
    return ImportSheet(parsed.positional[0], parsed.positional[1], Has(parsed, L"--skip-bad"));
}
