/*
 * Finds, reads and operates the windows of another process by window messages. Windows are found
 * by listing the process's top-level windows again on each poll, and waiting goes through loops
 * that also notice the process ending. Tree and list queries build on Send, which turns a missing
 * answer into an exception; where a structure is needed, it is laid out in a RemoteBuffer with its
 * text area right behind it. The process handle opened by the constructor serves both those
 * buffers and the check that the process still runs.
 */
#include "RemoteRobot.h"

#include <cstring>

#include "RemoteBuffer.h"

namespace robot {
namespace {
const int kPollMs = 5;
const int kTextUnits = 4096;

// Carries the filter and the result list through the LPARAM of EnumWindows; a null className
// accepts any class.
struct Collect {
    DWORD processId;
    const char* className;
    std::vector<HWND>* windows;
};

// Returns TRUE for windows that do not match as well, because FALSE would end the enumeration
// early.
BOOL CALLBACK CollectWindow(HWND window, LPARAM lParam) {
    Collect& collect = *reinterpret_cast<Collect*>(lParam);
    DWORD owner = 0;
    ::GetWindowThreadProcessId(window, &owner);
    if (owner != collect.processId) return TRUE;
    if (collect.className) {
        char name[64] = {};
        ::GetClassNameA(window, name, sizeof name - 1);
        if (strcmp(name, collect.className) != 0) return TRUE;
    }
    collect.windows->push_back(window);
    return TRUE;
}

// For a window of another process GetWindowText reads the stored caption without sending a
// message, so a busy host cannot block this call.
CString CaptionOf(HWND window) {
    char caption[512] = {};
    ::GetWindowTextA(window, caption, sizeof caption - 1);
    return CString(caption);
}

// Message boxes share the class #32770 with ordinary dialogs; the static that holds their text,
// with the id 0xFFFF, tells them apart.
bool IsMessageBox(HWND window) { return ::GetDlgItem(window, 0xFFFF) != nullptr; }

[[noreturn]] void Fail(const std::string& what) { throw RobotTimeout(what); }
}  // namespace

// The VM rights are what RemoteBuffer needs, SYNCHRONIZE what the wait in ProcessRunning needs.
// When the process cannot be opened the handle is null and ProcessRunning answers false.
RemoteRobot::RemoteRobot(DWORD processId)
    : m_processId(processId),
      m_process(::OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE | PROCESS_QUERY_INFORMATION | SYNCHRONIZE,
                              FALSE, processId)) {}

RemoteRobot::~RemoteRobot() {
    if (m_process) ::CloseHandle(m_process);
}

// A process handle becomes signalled when the process ends, so a zero wait that times out means it
// is still running.
bool RemoteRobot::ProcessRunning() const { return m_process && ::WaitForSingleObject(m_process, 0) == WAIT_TIMEOUT; }

std::vector<HWND> RemoteRobot::Windows(const char* className) const {
    std::vector<HWND> windows;
    Collect collect = {m_processId, className, &windows};
    ::EnumWindows(&CollectWindow, reinterpret_cast<LPARAM>(&collect));
    return windows;
}

void RemoteRobot::WaitUntil(const std::function<bool()>& condition, const std::string& what, int timeoutMs) const {
    DWORD start = ::GetTickCount();
    // The condition is tested before the process and the clock, so one that already holds succeeds
    // even with a timeout of 0 or after the host has ended.
    while (!condition()) {
        if (!ProcessRunning()) Fail("the host ended while waiting for " + what);
        // The unsigned difference survives the wrap of the tick count: from 0xFFFFFFF0 to 0x10 is
        // 32 ms.
        if (static_cast<int>(::GetTickCount() - start) > timeoutMs) Fail("timed out waiting for " + what);
        ::Sleep(kPollMs);
    }
}

HWND RemoteRobot::WaitWindow(const char* caption, const char* className, int timeoutMs) const {
    HWND found = nullptr;
    WaitUntil([&] {
        for (HWND window : Windows(className)) {
            // A window is disabled while a modal dialog it owns is open, so a disabled match is
            // not ready for input yet and the polling goes on.
            if (!::IsWindowVisible(window) || !::IsWindowEnabled(window) || IsMessageBox(window)) continue;
            if (CaptionOf(window) != caption) continue;
            found = window;
            return true;
        }
        return false;
    }, std::string("window \"") + caption + "\"", timeoutMs);
    return found;
}

HWND RemoteRobot::OpenMessageBox() const {
    for (HWND window : Windows("#32770"))
        if (::IsWindowVisible(window) && IsMessageBox(window)) return window;
    return nullptr;
}

HWND RemoteRobot::WaitMessageBox(int timeoutMs) const {
    HWND found = nullptr;
    WaitUntil([&] { return (found = OpenMessageBox()) != nullptr; }, "a message box", timeoutMs);
    return found;
}

void RemoteRobot::WaitGone(HWND window, int timeoutMs) const {
    DWORD start = ::GetTickCount();
    while (::IsWindow(window) && ::IsWindowVisible(window)) {
        if (!ProcessRunning()) return;  // its windows went with it
        if (static_cast<int>(::GetTickCount() - start) > timeoutMs) Fail("timed out waiting for a window to close");
        ::Sleep(kPollMs);
    }
}

void RemoteRobot::Command(HWND window, int id) const { ::PostMessageA(window, WM_COMMAND, MAKEWPARAM(id, 0), 0); }

void RemoteRobot::Click(HWND dialog, int id) const {
    ::PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(dialog, id)));
}

// In the key-up lParam, bits 30 and 31 mark a key that was down and is being released; the low
// word is a repeat count of 1.
void RemoteRobot::PressKey(HWND target, UINT vk) const {
    ::PostMessageA(target, WM_KEYDOWN, vk, 1);
    ::PostMessageA(target, WM_KEYUP, vk, static_cast<LPARAM>(0xC0000001u));
}

void RemoteRobot::Close(HWND window) const { ::PostMessageA(window, WM_SYSCOMMAND, SC_CLOSE, 0); }

LRESULT RemoteRobot::Send(HWND window, UINT message, WPARAM wParam, LPARAM lParam) const {
    DWORD_PTR result = 0;
    // The return value tells only whether an answer came; the answer itself is in result, so a
    // reply of 0 is not a failure.
    if (!::SendMessageTimeoutA(window, message, wParam, lParam, SMTO_BLOCK | SMTO_ABORTIFHUNG, kWaitMs, &result))
        Fail("no answer from the host's window to message " + std::to_string(message));
    return static_cast<LRESULT>(result);
}

void RemoteRobot::SetItemText(HWND dialog, int id, const char* text) const {
    Send(::GetDlgItem(dialog, id), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text));
}

CString RemoteRobot::Text(HWND window) const {
    char buffer[kTextUnits] = {};
    Send(window, WM_GETTEXT, sizeof buffer, reinterpret_cast<LPARAM>(buffer));
    return CString(buffer);
}

RemoteRobot::Message RemoteRobot::Answer(int button, int timeoutMs) const {
    HWND box = WaitMessageBox(timeoutMs);
    Message message;
    // Text, caption and buttons are read before the click, since the box and its controls are gone
    // afterwards.
    message.text = Text(::GetDlgItem(box, 0xFFFF));
    message.caption = CaptionOf(box);
    HWND cancel = ::GetDlgItem(box, IDCANCEL);
    message.hasCancel = cancel && ::IsWindowVisible(cancel);
    Click(box, button);
    WaitGone(box);
    return message;
}

// As Robot::LoadTreeChildren: a collapsed item's children, inserted when it
// first opens, are loaded by opening and closing it again.
HTREEITEM RemoteRobot::TreeNext(HWND tree, HTREEITEM item, UINT code) const {
    // Only an item that has no children yet and is not expanded is opened, and it is collapsed
    // again only if the opening succeeded.
    if (code == TVGN_CHILD && item && !Send(tree, TVM_GETNEXTITEM, TVGN_CHILD, reinterpret_cast<LPARAM>(item)) &&
        !(Send(tree, TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(item), TVIS_EXPANDED) & TVIS_EXPANDED) &&
        Send(tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(item)))
        Send(tree, TVM_EXPAND, TVE_COLLAPSE, reinterpret_cast<LPARAM>(item));
    return reinterpret_cast<HTREEITEM>(Send(tree, TVM_GETNEXTITEM, code, reinterpret_cast<LPARAM>(item)));
}

std::vector<HTREEITEM> RemoteRobot::TreeChildren(HWND tree, HTREEITEM parent) const {
    std::vector<HTREEITEM> children;
    for (HTREEITEM item = TreeNext(tree, parent, parent ? TVGN_CHILD : TVGN_ROOT); item; item = TreeNext(tree, item, TVGN_NEXT))
        children.push_back(item);
    return children;
}

unsigned RemoteRobot::TreeCount(HWND tree) const { return static_cast<unsigned>(Send(tree, TVM_GETCOUNT, 0, 0)); }

unsigned RemoteRobot::TreeCountAll(HWND tree) const {
    unsigned count = 0;
    // Walks the tree with a stack of its own instead of recursion. Items come off in no particular
    // display order, which does not matter for a count; TreeChildren loads the children on the
    // way.
    std::vector<HTREEITEM> pending = TreeChildren(tree, nullptr);
    while (!pending.empty()) {
        HTREEITEM item = pending.back();
        pending.pop_back();
        ++count;
        for (HTREEITEM child : TreeChildren(tree, item)) pending.push_back(child);
    }
    return count;
}

CString RemoteRobot::TreeText(HWND tree, HTREEITEM item) const {
    // The structure is written in this program's own layout, so the host must have the same
    // pointer size.
    RemoteBuffer buffer(m_process, sizeof(TVITEMA) + kTextUnits);
    TVITEMA query = {};
    query.mask = TVIF_TEXT;
    query.hItem = item;
    // The control follows this pointer inside the host, so it has to be an address there, not that
    // of the local text array.
    query.pszText = buffer.At(sizeof query);
    query.cchTextMax = kTextUnits;
    char text[kTextUnits] = {};
    // The single zero byte makes the remote text empty beforehand, so a query the control does not
    // fill reads as an empty label.
    if (!buffer.Write(0, &query, sizeof query) || !buffer.Write(sizeof query, text, 1))
        Fail("no buffer in the host's memory for a tree label");
    Send(tree, TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(buffer.Address()));
    // Reads one byte less than the array holds, which leaves its last zero in place as terminator.
    if (!buffer.Read(sizeof query, text, sizeof text - 1)) Fail("cannot read a tree label from the host's memory");
    return CString(text);
}

// Among siblings with equal labels the first one wins, and there is no return to a later one if
// the next label is missing below it. An empty list of labels gives null.
HTREEITEM RemoteRobot::FindTreeItem(HWND tree, const std::vector<CString>& labels) const {
    HTREEITEM parent = nullptr, found = nullptr;
    for (const CString& label : labels) {
        found = nullptr;
        for (HTREEITEM item : TreeChildren(tree, parent)) {
            if (TreeText(tree, item) == label) {
                found = item;
                break;
            }
        }
        if (!found) return nullptr;
        parent = found;
    }
    return found;
}

void RemoteRobot::SelectTreeItem(HWND tree, HTREEITEM item) const {
    Send(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(item));
}

std::vector<CString> RemoteRobot::TreeLabels(HWND tree, HTREEITEM item) const {
    std::vector<CString> labels;
    for (; item; item = reinterpret_cast<HTREEITEM>(Send(tree, TVM_GETNEXTITEM, TVGN_PARENT, reinterpret_cast<LPARAM>(item))))
        labels.insert(labels.begin(), TreeText(tree, item));
    return labels;
}

void RemoteRobot::SelectTreeItemAt(HWND tree, const std::vector<CString>& labels) const {
    WaitUntil([&] {
        // Search, selection and check are repeated together on each poll, and the check compares
        // labels because equal handles would prove nothing here.
        HTREEITEM item = FindTreeItem(tree, labels);
        if (!item) return false;
        SelectTreeItem(tree, item);
        return TreeLabels(tree, TreeNext(tree, nullptr, TVGN_CARET)) == labels;
    }, "the chapter selected");
}

int RemoteRobot::ListCount(HWND list) const { return static_cast<int>(Send(list, LVM_GETITEMCOUNT, 0, 0)); }

CString RemoteRobot::ListText(HWND list, int row, int column) const {
    RemoteBuffer buffer(m_process, sizeof(LVITEMA) + kTextUnits);
    LVITEMA item = {};
    item.iSubItem = column;
    item.pszText = buffer.At(sizeof item);
    item.cchTextMax = kTextUnits;
    char text[kTextUnits] = {};
    if (!buffer.Write(0, &item, sizeof item) || !buffer.Write(sizeof item, text, 1))
        Fail("no buffer in the host's memory for a list cell");
    // The row travels in wParam; only the column and the text area are taken from the structure.
    Send(list, LVM_GETITEMTEXTA, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(buffer.Address()));
    if (!buffer.Read(sizeof item, text, sizeof text - 1)) Fail("cannot read a list cell from the host's memory");
    return CString(text);
}

void RemoteRobot::SelectListRows(HWND list, const std::vector<int>& rows) const {
    RemoteBuffer buffer(m_process, sizeof(LVITEMA));
    LVITEMA state = {};
    state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    if (!buffer.Write(0, &state, sizeof state)) Fail("no buffer in the host's memory for a list selection");
    // Row -1 addresses all rows: the mask names both bits and the state is 0, so selection and
    // focus are cleared everywhere.
    Send(list, LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(buffer.Address()));
    for (int row : rows) {
        // From here the mask leaves focus alone, and each row adds to the selection: rows {1, 3}
        // end with both selected.
        state.stateMask = LVIS_SELECTED;
        state.state = LVIS_SELECTED;
        buffer.Write(0, &state, sizeof state);
        Send(list, LVM_SETITEMSTATE, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(buffer.Address()));
    }
}

}  // namespace robot
