// Floor for opening a library: a plain window with a tree view, filled from
// the same rows with SQLite, placed and sorted as the module does, then shown.
// Usage: floor_open <library path> <result file>
#include <windows.h>
#include <commctrl.h>

#include <string>
#include <vector>

#include "../../chapters/NaturalCompare.h"
#include "BenchClock.h"
#include "sqlite3.h"

namespace {
std::vector<std::string> g_names;  // GBK labels by item data, for the comparison

int CALLBACK CompareNames(LPARAM a, LPARAM b, LPARAM) {
    return NaturalCompare(g_names[static_cast<size_t>(a)].c_str(), g_names[static_cast<size_t>(b)].c_str());
}

HTREEITEM Next(HWND tree, HTREEITEM item, UINT code) {
    return reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_GETNEXTITEM, code, reinterpret_cast<LPARAM>(item)));
}

HTREEITEM FirstChild(HWND tree, HTREEITEM parent) {
    return parent == TVI_ROOT ? Next(tree, nullptr, TVGN_ROOT) : Next(tree, parent, TVGN_CHILD);
}

// Depth first, each item that has children.
void SortChildren(HWND tree, HTREEITEM parent) {
    if (!FirstChild(tree, parent)) return;
    TVSORTCB sort = {parent, &CompareNames, 0};
    SendMessageW(tree, TVM_SORTCHILDRENCB, 0, reinterpret_cast<LPARAM>(&sort));
    for (HTREEITEM child = FirstChild(tree, parent); child; child = Next(tree, child, TVGN_NEXT)) SortChildren(tree, child);
}

bool EndsWith(const wchar_t* text, int length, const wchar_t* ending, int endingLength) {
    return length >= endingLength && wcscmp(text + length - endingLength, ending) == 0;
}

HTREEITEM Insert(HWND tree, HTREEITEM parent, const wchar_t* text, LPARAM data) {
    TVINSERTSTRUCTW insert = {};
    insert.hParent = parent;
    insert.hInsertAfter = TVI_LAST;
    insert.item.mask = TVIF_TEXT | TVIF_PARAM;
    insert.item.pszText = const_cast<wchar_t*>(text);
    insert.item.lParam = data;
    return reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&insert)));
}
}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) return 2;
    INITCOMMONCONTROLSEX classes = {sizeof classes, ICC_TREEVIEW_CLASSES};
    InitCommonControlsEx(&classes);
    int units = MultiByteToWideChar(CP_ACP, 0, argv[1], -1, nullptr, 0);
    std::wstring path(static_cast<size_t>(units), L'\0');
    MultiByteToWideChar(CP_ACP, 0, argv[1], -1, &path[0], units);

    double start = NowMs();
    HWND window = CreateWindowExW(0, L"#32770", L"floor", WS_OVERLAPPEDWINDOW, 0, 0, 900, 700, nullptr, nullptr, nullptr, nullptr);
    HWND tree = CreateWindowExW(0, WC_TREEVIEWW, L"", WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | TVS_HASBUTTONS | TVS_HASLINES |
                                TVS_LINESATROOT | TVS_SHOWSELALWAYS, 10, 30, 230, 600, window, nullptr, nullptr, nullptr);
    sqlite3* db = nullptr;
    if (sqlite3_open16(path.c_str(), &db) != SQLITE_OK) return 1;
    sqlite3_stmt* rows = nullptr;
    if (sqlite3_prepare16_v2(db, L"SELECT * FROM [index] ORDER BY 1", -1, &rows, nullptr) != SQLITE_OK) return 1;
    HTREEITEM lastChapter = TVI_ROOT, lastSection = TVI_ROOT;
    while (sqlite3_step(rows) == SQLITE_ROW) {
        const wchar_t* code = static_cast<const wchar_t*>(sqlite3_column_text16(rows, 1));
        if (!code) continue;
        int codeLength = static_cast<int>(wcslen(code));
        const wchar_t* name = static_cast<const wchar_t*>(sqlite3_column_text16(rows, 2));
        if (!name) name = L"";
        char gbk[256] = {};
        WideCharToMultiByte(CP_ACP, 0, name, -1, gbk, sizeof gbk - 1, nullptr, nullptr);
        LPARAM data = static_cast<LPARAM>(g_names.size());
        g_names.push_back(gbk);
        if (EndsWith(code, codeLength, L".0.0", 4)) {
            lastChapter = lastSection = Insert(tree, TVI_ROOT, name, data);
        } else if (EndsWith(code, codeLength, L".0", 2)) {
            lastSection = Insert(tree, lastChapter, name, data);
        } else {
            Insert(tree, lastSection, name, data);
        }
    }
    sqlite3_finalize(rows);
    SortChildren(tree, TVI_ROOT);
    ShowWindow(window, SW_SHOW);
    double ms = NowMs() - start;
    WriteResult(argv[2], ms);
    DestroyWindow(window);
    sqlite3_close(db);
    return 0;
}
