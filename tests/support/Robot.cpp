/*
 * Plays the user for a modal call in the same process: RunWithRobot keeps the call on its own
 * thread and runs a script on a second one, which works on the windows of the first. Input is
 * posted, so the script is not caught in a modal loop that the input opens, while queries are sent
 * and wait for the UI thread to answer. Since posted input takes effect later, scripts go on by
 * polling for a visible result, or use Sync to let the queue drain. Held keys are the one case
 * needing code on the UI thread, a message hook fed through globals.
 */
#include "Robot.h"

#include <atomic>
#include <cstdio>
#include <cstring>
#include <thread>

namespace robot {
namespace {
const int kPollMs = 5;
const int kMessageBoxIcon = 0x0440;  // the icon static of a message box

// Filter and result list for the window enumeration; a null className lets each window through.
struct Collect {
    const char* className;
    std::vector<HWND>* windows;
};

BOOL CALLBACK CollectWindow(HWND window, LPARAM lParam) {
    Collect& collect = *reinterpret_cast<Collect*>(lParam);
    if (collect.className) {
        char name[64] = {};
        ::GetClassNameA(window, name, sizeof name - 1);
        if (strcmp(name, collect.className) != 0) return TRUE;
    }
    collect.windows->push_back(window);
    return TRUE;
}

[[noreturn]] void TimedOut(const std::string& what) { throw RobotTimeout("timed out waiting for " + what); }
}  // namespace

// Lists only top-level windows created by the UI thread, so windows of the test's other threads do
// not appear.
std::vector<HWND> Robot::Windows(const char* className) const {
    std::vector<HWND> windows;
    Collect collect = {className, &windows};
    ::EnumThreadWindows(m_uiThread, &CollectWindow, reinterpret_cast<LPARAM>(&collect));
    return windows;
}

// The local buffer can be passed directly because both threads share one address space. The call
// has no time limit and returns when the UI thread has handled the message.
CString Robot::Text(HWND window) {
    char buffer[4096] = {};
    ::SendMessageA(window, WM_GETTEXT, sizeof buffer, reinterpret_cast<LPARAM>(buffer));
    return CString(buffer);
}

void Robot::WaitUntil(const std::function<bool()>& condition, const char* what, int timeoutMs) const {
    DWORD start = ::GetTickCount();
    while (!condition()) {
        // The subtraction is unsigned, so a tick count that wraps during the wait still gives the
        // true elapsed time.
        if (static_cast<int>(::GetTickCount() - start) > timeoutMs) TimedOut(what);
        ::Sleep(kPollMs);
    }
}

HWND Robot::WaitWindow(const char* caption, const char* className, int timeoutMs) const {
    HWND found = nullptr;
    std::string what = std::string("window \"") + caption + "\"";
    WaitUntil([&] {
        for (HWND window : Windows(className)) {
            if (!::IsWindowVisible(window) || !::IsWindowEnabled(window)) continue;
            if (Text(window) != caption) continue;
            // The quota library window and a message box may share a caption.
            if (::GetDlgItem(window, 0xFFFF)) continue;
            found = window;
            return true;
        }
        return false;
    }, what.c_str(), timeoutMs);
    return found;
}

HWND Robot::WaitMessageBox(int timeoutMs) const {
    HWND found = nullptr;
    WaitUntil([&] {
        for (HWND window : Windows("#32770")) {
            if (::IsWindowVisible(window) && ::GetDlgItem(window, 0xFFFF)) {
                found = window;
                return true;
            }
        }
        return false;
    }, "a message box", timeoutMs);
    return found;
}

void Robot::WaitGone(HWND window, int timeoutMs) const {
    // A window that is merely hidden counts as gone too, so a dialog kept alive for later use does
    // not hold up the script.
    WaitUntil([&] { return !::IsWindow(window) || !::IsWindowVisible(window); }, "a window to close", timeoutMs);
}

bool Robot::DialogOrMenuShows(HWND except) const {
    for (HWND window : Windows("#32770"))
        if (window != except && ::IsWindowVisible(window)) return true;
    // The UI thread must have a menu window of its own first, because PopupMenuOpen by itself also
    // accepts a menu that belongs to some other program.
    return !Windows("#32768").empty() && PopupMenuOpen();
}

// Has two ways to decide. With no exception named and a call to watch, it waits for whichever
// comes first, a dialog or the return of the call; otherwise it lets the UI thread work off its
// messages and then looks once.
bool Robot::NoOtherDialog(HWND except) const {
    if (!except && m_callReturned) {
        // A message box of the call keeps it from returning, so one of the two
        // is bound to be seen.
        bool shown = false;
        // The assignment inside the condition records which of the two ended the wait. A dialog is
        // looked for first, so it wins if both are true in the same poll.
        WaitUntil([&] { return (shown = DialogOrMenuShows(nullptr)) || CallReturned(); }, "the call to return or a dialog to show");
        return !shown;
    }
    // Twice: a dialog that the first barrier's messages created is shown by
    // its modal loop once that loop has handled them.
    Sync();
    Sync();
    return !DialogOrMenuShows(except);
}

// Looks at direct children of the dialogs only; a list nested deeper is not found, and Sync then
// falls back to its plain message.
HWND Robot::AnyListView() const {
    for (HWND window : Windows("#32770")) {
        HWND list = ::FindWindowExA(window, nullptr, WC_LISTVIEWA, nullptr);
        if (list) return list;
    }
    return nullptr;
}

// Returns once the UI thread has handled what was posted before the call. Posted messages keep
// their order, so when the list reports the token as its hover time, the messages queued ahead of
// it have been taken.
void Robot::Sync() const {
    // The hover time is not used by the lists of the module (no hover
    // selection), so it can carry a token through the UI thread's queue.
    static std::atomic<LPARAM> s_token(0x51000000);
    HWND list = AnyListView();
    if (list) {
        // Each call uses a fresh value, so a hover time left by an earlier Sync cannot be mistaken
        // for this one.
        LPARAM token = ++s_token;
        if (::PostMessageA(list, LVM_SETHOVERTIME, 0, token)) {
            WaitUntil([&] {
                DWORD_PTR seen = 0;
                // A sent query can overtake the posted token, so it is repeated until the value
                // matches. A list destroyed meanwhile ends the wait, since no token can come back
                // from it.
                return !::IsWindow(list) ||
                       (::SendMessageTimeoutA(list, LVM_GETHOVERTIME, 0, 0, SMTO_BLOCK, kWaitMs, &seen) && static_cast<LPARAM>(seen) == token);
            }, "the UI thread to handle what was posted to it");
            return;
        }
    }
    // No list to carry a token: a sent message is handled once the thread
    // next takes a message, after what it is handling now.
    for (HWND window : Windows()) {
        DWORD_PTR ignored = 0;
        ::SendMessageTimeoutA(window, WM_NULL, 0, 0, SMTO_BLOCK, kWaitMs, &ignored);
        // One window is enough, since they all belong to the same thread.
        break;
    }
}

void Robot::Click(HWND dialog, int id) const {
    ::PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(dialog, id)));
}

void Robot::PressKey(HWND target, UINT vk) const {
    ::PostMessageA(target, WM_KEYDOWN, vk, 1);
    ::PostMessageA(target, WM_KEYUP, vk, static_cast<LPARAM>(0xC0000001u));
}

namespace {
// Posted around a key by PressKeyWith; the hook on the UI thread sets its
// keyboard state as it takes the message: wParam 1 holds the keys, 0 lets go.
const UINT kHoldKeys = ::RegisterWindowMessageA("qv-robot-hold-keys");
// Filled on the script's thread before the hook is set and read on the UI thread. There is room
// for eight entries, and Ctrl and Shift take two each, so {VK_CONTROL, VK_SHIFT} uses four.
UINT g_heldKeys[8];
size_t g_heldCount = 0;
// Raised by the hook on the UI thread and watched by PressKeyWith on the script's thread, hence
// atomic.
std::atomic<int> g_releases(0);

// Runs on the UI thread as it fetches a message. The keyboard state belongs to a thread, so
// SetKeyboardState has to be called there; the script's thread could change only its own.
LRESULT CALLBACK HoldKeysHook(int code, WPARAM removal, LPARAM lParam) {
    MSG* msg = reinterpret_cast<MSG*>(lParam);
    // A message that is only peeked at passes the hook as well and comes by again later; acting on
    // removal alone handles it once.
    if (code == HC_ACTION && removal == PM_REMOVE && msg->message == kHoldKeys) {
        BYTE state[256] = {};
        ::GetKeyboardState(state);
        // The high bit, 0x80, marks a key as down; keys not in the list keep the state they had.
        for (size_t i = 0; i < g_heldCount; ++i) state[g_heldKeys[i]] = msg->wParam ? 0x80 : 0;
        ::SetKeyboardState(state);
        if (!msg->wParam) ++g_releases;
        // Turned into WM_NULL, the message reaches its target without effect.
        msg->message = WM_NULL;
    }
    return ::CallNextHookEx(nullptr, code, removal, lParam);
}
}  // namespace

void Robot::PressKeyWith(HWND target, UINT vk, std::initializer_list<UINT> held) const {
    g_heldCount = 0;
    for (UINT key : held) {
        g_heldKeys[g_heldCount++] = key;
        // The sided keys too, as a real key press sets them.
        if (key == VK_CONTROL) g_heldKeys[g_heldCount++] = VK_LCONTROL;
        if (key == VK_SHIFT) g_heldKeys[g_heldCount++] = VK_LSHIFT;
    }
    // No module handle is given because the hook procedure and the hooked thread are both in this
    // process.
    HHOOK hook = ::SetWindowsHookExA(WH_GETMESSAGE, &HoldKeysHook, nullptr, m_uiThread);
    if (!hook) throw std::runtime_error("cannot hook the UI thread's messages");
    // Taken before anything is posted; read later, it could already include the release and the
    // wait would never see a change.
    int releases = g_releases;
    ::PostMessageA(target, kHoldKeys, 1, 0);
    PressKey(target, vk);
    ::PostMessageA(target, kHoldKeys, 0, 0);
    try {
        // The hook must stay until the release message has passed through it, otherwise the keys
        // would remain held in the UI thread's state.
        WaitUntil([&] { return g_releases != releases; }, "the held keys to be let go");
    } catch (...) {
        ::UnhookWindowsHookEx(hook);
        throw;
    }
    ::UnhookWindowsHookEx(hook);
}

// Asks for the focus of the UI thread by its id, because GetFocus would answer for the calling
// thread. Null when the query fails or nothing has the focus.
HWND Robot::Focused() const {
    GUITHREADINFO info = {};
    info.cbSize = sizeof info;
    return ::GetGUIThreadInfo(m_uiThread, &info) ? info.hwndFocus : nullptr;
}

Robot::Message Robot::Answer(int button, int timeoutMs) const {
    HWND box = WaitMessageBox(timeoutMs);
    Message message;
    // Everything is collected before the click, because the box cannot be queried once it has
    // closed.
    message.text = MessageText(box);
    message.caption = Caption(box);
    message.icon = 0;
    HWND icon = ::GetDlgItem(box, kMessageBoxIcon);
    if (icon && ::IsWindowVisible(icon)) {
        // The system icons are shared, so loading one again returns the same handle and comparing
        // handles identifies it. An icon that matches none of the four is reported as 0xFFFF, no
        // visible icon as 0.
        HICON shown = reinterpret_cast<HICON>(::SendMessageA(icon, STM_GETICON, 0, 0));
        if (shown == ::LoadIconA(nullptr, IDI_HAND)) message.icon = MB_ICONSTOP;
        else if (shown == ::LoadIconA(nullptr, IDI_QUESTION)) message.icon = MB_ICONQUESTION;
        else if (shown == ::LoadIconA(nullptr, IDI_EXCLAMATION)) message.icon = MB_ICONEXCLAMATION;
        else if (shown == ::LoadIconA(nullptr, IDI_ASTERISK)) message.icon = MB_ICONINFORMATION;
        else if (shown) message.icon = 0xFFFF;
    }
    HWND cancel = ::GetDlgItem(box, IDCANCEL);
    message.hasCancel = cancel && ::IsWindowVisible(cancel);
    Click(box, button);
    WaitGone(box);
    return message;
}

// A chapter's sections are inserted when it first opens: a collapsed item
// without children yet is opened and closed again, as a user looking would,
// which leaves it as it was with its children there.
void Robot::LoadTreeChildren(HWND tree, HTREEITEM item) {
    auto send = [&](UINT message, WPARAM wParam, LPARAM lParam) { return ::SendMessageA(tree, message, wParam, lParam); };
    if (!item || send(TVM_GETNEXTITEM, TVGN_CHILD, reinterpret_cast<LPARAM>(item))) return;
    if (send(TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(item), TVIS_EXPANDED) & TVIS_EXPANDED) return;
    // The collapse is sent only after a successful expand, so an item that has nothing to open is
    // left untouched.
    if (send(TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(item))) send(TVM_EXPAND, TVE_COLLAPSE, reinterpret_cast<LPARAM>(item));
}

HTREEITEM Robot::TreeNext(HWND tree, HTREEITEM item, UINT code) {
    // Only a step down needs the children loaded; steps to a sibling or parent must not open
    // anything.
    if (code == TVGN_CHILD) LoadTreeChildren(tree, item);
    return reinterpret_cast<HTREEITEM>(::SendMessageA(tree, TVM_GETNEXTITEM, code, reinterpret_cast<LPARAM>(item)));
}

CString Robot::TreeText(HWND tree, HTREEITEM item) {
    char buffer[4096] = {};
    TVITEMA query = {};
    query.mask = TVIF_TEXT;
    query.hItem = item;
    query.pszText = buffer;
    query.cchTextMax = sizeof buffer;
    ::SendMessageA(tree, TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&query));
    return CString(buffer);
}

LPARAM Robot::TreeData(HWND tree, HTREEITEM item) {
    TVITEMA query = {};
    query.mask = TVIF_PARAM;
    query.hItem = item;
    ::SendMessageA(tree, TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&query));
    return query.lParam;
}

HTREEITEM Robot::FindTreeItem(HWND tree, const std::vector<CString>& labels) {
    HTREEITEM level = Root(tree);
    HTREEITEM found = nullptr;
    for (const CString& label : labels) {
        found = nullptr;
        for (HTREEITEM item = level; item; item = TreeNext(tree, item, TVGN_NEXT)) {
            if (TreeText(tree, item) == label) {
                found = item;
                break;
            }
        }
        if (!found) return nullptr;
        // Runs after the last label as well, so the item that is returned has had its own children
        // loaded too.
        level = TreeNext(tree, found, TVGN_CHILD);
    }
    return found;
}

namespace {
// Writes the items in display order, parents before children, with two spaces per level, so an
// item at depth 2 is indented by four.
void Outline(HWND tree, HTREEITEM first, int depth, bool expand, std::string& out) {
    for (HTREEITEM item = first; item; item = Robot::TreeNext(tree, item, TVGN_NEXT)) {
        out += std::string(static_cast<size_t>(depth) * 2, ' ');
        out += Robot::TreeText(tree, item).GetString();
        out += '\n';
        // Leaves the item open for good. Without expand, TreeNext below still loads the children
        // but puts the item back as it was.
        if (expand) ::SendMessageA(tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(item));
        Outline(tree, Robot::TreeNext(tree, item, TVGN_CHILD), depth + 1, expand, out);
    }
}
}  // namespace

std::string Robot::TreeOutline(HWND tree, bool expandAll) {
    std::string out;
    Outline(tree, Root(tree), 0, expandAll, out);
    return out;
}

void Robot::SelectTreeItem(HWND tree, HTREEITEM item) const {
    ::SendMessageA(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(item));
}

void Robot::RightClick(HWND tree, HTREEITEM item) const {
    // Make the item visible first: its parents may be collapsed.
    ::SendMessageA(tree, TVM_ENSUREVISIBLE, 0, reinterpret_cast<LPARAM>(item));
    // TVM_GETITEMRECT takes the item handle in the first bytes of the rectangle and then
    // overwrites them with the answer.
    RECT rect = {};
    *reinterpret_cast<HTREEITEM*>(&rect) = item;
    // TRUE asks for the rectangle of the label alone, so its middle lies on the text and not on
    // the empty part of the row. The message fails for an item that is not visible.
    if (!::SendMessageA(tree, TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&rect))) TimedOut("a visible tree item");
    RightClickAt(tree, POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2});
}

void Robot::RightClickAt(HWND tree, POINT client) const {
    POINT screen = client;
    ::ClientToScreen(tree, &screen);
    ::SetCursorPos(screen.x, screen.y);
    LPARAM at = MAKELPARAM(client.x, client.y);
    ::PostMessageA(tree, WM_RBUTTONDOWN, MK_RBUTTON, at);
    ::PostMessageA(tree, WM_RBUTTONUP, 0, at);
}

bool Robot::PopupMenuOpen() const {
    for (HWND window : Windows("#32768"))
        if (::IsWindowVisible(window)) return true;
    // Popup menus may belong to no thread in particular.
    HWND menu = ::FindWindowA("#32768", nullptr);
    return menu && ::IsWindowVisible(menu);
}

HWND Robot::WaitPopupMenu(int timeoutMs) const {
    HWND found = nullptr;
    WaitUntil([&] {
        for (HWND window : Windows("#32768"))
            if (::IsWindowVisible(window)) { found = window; return true; }
        HWND menu = ::FindWindowA("#32768", nullptr);
        if (menu && ::IsWindowVisible(menu)) { found = menu; return true; }
        return false;
    }, "a popup menu", timeoutMs);
    return found;
}

// MN_GETHMENU gives the menu handle behind a popup's window, which the item queries need.
HMENU Robot::MenuOf(HWND popup) { return reinterpret_cast<HMENU>(::SendMessageA(popup, MN_GETHMENU, 0, 0)); }

bool Robot::IsGrayed(HMENU menu, UINT command) {
    UINT state = ::GetMenuState(menu, command, MF_BYCOMMAND);
    // GetMenuState returns -1 for a command the menu does not have; without this test its set bits
    // would make a missing command look grayed.
    return state != static_cast<UINT>(-1) && (state & (MF_GRAYED | MF_DISABLED)) != 0;
}

// The position is zero-based and counts separators, and must name an entry that can be chosen. It
// is turned into a number of Down presses, starting from a menu with nothing highlighted.
void Robot::ChooseMenuItem(HWND popup, int position) const {
    HMENU menu = MenuOf(popup);
    int downs = 0;
    for (int i = 0; i <= position; ++i) {
        MENUITEMINFOA info = {};
        info.cbSize = sizeof info;
        info.fMask = MIIM_FTYPE | MIIM_STATE;
        ::GetMenuItemInfoA(menu, static_cast<UINT>(i), TRUE, &info);
        // Separators and grayed entries get no press. For a command, a separator and a command,
        // position 2 gives two presses: one for entry 0, none for entry 1, one for entry 2.
        bool skipped = (info.fType & MFT_SEPARATOR) || (info.fState & MFS_GRAYED);
        if (!skipped) ++downs;
    }
    for (int i = 0; i < downs; ++i) PressKey(popup, VK_DOWN);
    PressKey(popup, VK_RETURN);
    // The menu closing shows that the choice was taken, not that the command has finished running.
    WaitUntil([&] { return !PopupMenuOpen(); }, "the popup menu to close");
}

void Robot::DismissMenu(HWND popup) const {
    PressKey(popup, VK_ESCAPE);
    WaitUntil([&] { return !PopupMenuOpen(); }, "the popup menu to close");
}

void Robot::ChooseTreeCommand(HWND tree, HTREEITEM item, int position) const {
    // The right click only posts its messages, so the menu has to be waited for before an entry
    // can be chosen.
    RightClick(tree, item);
    ChooseMenuItem(WaitPopupMenu(), position);
}

int Robot::ListCount(HWND list) { return static_cast<int>(::SendMessageA(list, LVM_GETITEMCOUNT, 0, 0)); }

CString Robot::ListText(HWND list, int row, int column) {
    char buffer[4096] = {};
    LVITEMA item = {};
    item.iSubItem = column;
    item.pszText = buffer;
    item.cchTextMax = sizeof buffer;
    ::SendMessageA(list, LVM_GETITEMTEXTA, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
    return CString(buffer);
}

std::vector<std::vector<CString>> Robot::ListRows(HWND list) {
    std::vector<std::vector<CString>> rows;
    HWND header = reinterpret_cast<HWND>(::SendMessageA(list, LVM_GETHEADER, 0, 0));
    // The number of columns comes from the header control. A list without one still gives an entry
    // per row, each with no cells.
    int columns = header ? static_cast<int>(::SendMessageA(header, HDM_GETITEMCOUNT, 0, 0)) : 0;
    for (int row = 0; row < ListCount(list); ++row) {
        std::vector<CString> cells;
        for (int column = 0; column < columns; ++column) cells.push_back(ListText(list, row, column));
        rows.push_back(cells);
    }
    return rows;
}

void Robot::SelectListRows(HWND list, const std::vector<int>& rows) const {
    LVITEMA state = {};
    state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    state.state = 0;
    ::SendMessageA(list, LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&state));
    for (int row : rows) {
        state.stateMask = LVIS_SELECTED;
        state.state = LVIS_SELECTED;
        ::SendMessageA(list, LVM_SETITEMSTATE, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&state));
    }
}

// True only when the whole row lies between the header and the lower edge of the list; a row cut
// off at either end does not count.
bool Robot::ListRowInView(HWND list, int row) {
    RECT rect = {};
    // On the way in, left selects which rectangle is wanted; the answer then overwrites it.
    rect.left = LVIR_BOUNDS;
    if (!::SendMessageA(list, LVM_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&rect))) return false;
    RECT client = {}, header = {};
    ::GetClientRect(list, &client);
    HWND headerWindow = reinterpret_cast<HWND>(::SendMessageA(list, LVM_GETHEADER, 0, 0));
    if (headerWindow && ::IsWindowVisible(headerWindow)) ::GetWindowRect(headerWindow, &header);
    // Only the header's height is used, so its screen coordinates need no conversion. With a
    // header 24 high, a row whose top is 24 is in view and one whose top is 10 is not. A hidden
    // header leaves the height at 0.
    int top = client.top + (header.bottom - header.top);
    return rect.top >= top && rect.bottom <= client.bottom;
}

void Robot::ClickListHeader(HWND list, int column) const {
    HWND header = reinterpret_cast<HWND>(::SendMessageA(list, LVM_GETHEADER, 0, 0));
    RECT rect = {};
    if (!::SendMessageA(header, HDM_GETITEMRECT, static_cast<WPARAM>(column), reinterpret_cast<LPARAM>(&rect)))
        TimedOut("a header item");
    // The rectangle is in the header's own client coordinates, which is why the clicks are posted
    // to the header and not to the list.
    LPARAM at = MAKELPARAM((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
    ::PostMessageA(header, WM_LBUTTONDOWN, MK_LBUTTON, at);
    ::PostMessageA(header, WM_LBUTTONUP, 0, at);
}

// Posts the double-click message itself, without the single click that comes before it when a real
// mouse is used.
void Robot::DoubleClickListAt(HWND list, POINT client) const {
    LPARAM at = MAKELPARAM(client.x, client.y);
    ::PostMessageA(list, WM_LBUTTONDBLCLK, MK_LBUTTON, at);
    ::PostMessageA(list, WM_LBUTTONUP, 0, at);
}

void Robot::DoubleClickListRow(HWND list, int row) const {
    ::SendMessageA(list, LVM_ENSUREVISIBLE, static_cast<WPARAM>(row), FALSE);
    RECT rect = {};
    // The label rectangle keeps the point on the first column's text. The row was scrolled fully
    // into view before, as FALSE rules out a partly visible one.
    rect.left = LVIR_LABEL;
    if (!::SendMessageA(list, LVM_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&rect))) TimedOut("a list row");
    DoubleClickListAt(list, POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2});
}

HWND Robot::FocusedWindow() const {
    GUITHREADINFO gui = {};
    gui.cbSize = sizeof gui;
    ::GetGUIThreadInfo(m_uiThread, &gui);
    return gui.hwndFocus;
}

// Moving the focus is left to the dialog, on the thread that owns it, since SetFocus does not work
// on another thread's window. TRUE says that wParam is a control's handle and not a direction.
void Robot::Focus(HWND dialog, HWND control) const {
    ::PostMessageA(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(control), TRUE);
    WaitUntil([&] { return FocusedWindow() == control; }, "the focus on the control");
}

// Returns an empty string on success, otherwise the first failure. The call stays on the calling
// thread, because windows belong to the thread that creates them and the robot searches by that
// thread's id.
std::string RunWithRobot(const std::function<void()>& call, const std::function<void(Robot&)>& script, int overallTimeoutMs) {
    DWORD ui = ::GetCurrentThreadId();
    std::string failure;
    std::atomic<bool> returned(false);
    std::thread robotThread([&] {
        Robot robot(ui, &returned);
        try {
            script(robot);
        } catch (const std::exception& error) {
            // An exception must not leave the thread function, which would end the program, so it
            // is kept as text. The caller reads it after the join, so the string needs no lock.
            failure = error.what();
        } catch (...) {
            failure = "the script failed";
        }
        // The clock starts when the script has ended; its running time is not counted against the
        // limits below.
        DWORD start = ::GetTickCount();
        bool forced = false;
        while (!returned) {
            // After a clean script the call gets 3 seconds to return; after a failed one the
            // closing of windows begins at once.
            int elapsed = static_cast<int>(::GetTickCount() - start);
            // After a clean script the call should return by itself.
            if (failure.empty() && elapsed < 3000) {
                ::Sleep(kPollMs);
                continue;
            }
            // An error already recorded by the script is kept, since it tells more than the
            // windows left behind.
            if (!forced && failure.empty()) failure = "windows were still open when the script ended";
            forced = true;
            // Repeated on each pass, because closing one dialog may reveal its owner or bring up
            // another box. Menus get Escape, dialogs both Cancel and a close.
            for (HWND window : robot.Windows()) {
                if (!::IsWindowVisible(window)) continue;
                char name[64] = {};
                ::GetClassNameA(window, name, sizeof name - 1);
                if (strcmp(name, "#32768") == 0) robot.PressKey(window, VK_ESCAPE);
                else if (strcmp(name, "#32770") == 0) robot.Click(window, IDCANCEL), robot.Close(window);
            }
            if (elapsed > overallTimeoutMs) {
                // The call is blocked on the other thread and cannot be unwound from here, so
                // ending the process is the only way out. The message is flushed first, as
                // TerminateProcess writes out no buffers.
                fprintf(stderr, "robot: the call did not return; stopping the test program\n");
                fflush(stderr);
                ::TerminateProcess(::GetCurrentProcess(), 3);
            }
            ::Sleep(50);
        }
    });
    call();
    // Must come before the join: the robot's loop ends only on this flag, so the reverse order
    // would wait forever.
    returned = true;
    robotThread.join();
    return failure;
}

}  // namespace robot
