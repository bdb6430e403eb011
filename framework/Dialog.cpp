#include "Dialog.h"

#include <commctrl.h>

#include <cstring>

#include "App.h"

const CRuntimeClass CDialog::classCDialog = {"CDialog", &CWnd::classCWnd};

namespace {
// Resource type of a dialog's initial control data.
const WORD kInitialDataType = 240;
// Combo-box and list-box additions in the initial data, as the resource stores them.
const WORD kInitAddString16[] = {0x0403, 0x0180};

thread_local CDialog* t_pCreating = nullptr;
thread_local HHOOK t_hCreationHook = nullptr;
}  // namespace

CDialog::CDialog(UINT templateId, CWnd* parent)
    : m_pParentWnd(parent), m_nTemplateId(templateId), m_hResource(nullptr), m_pfnSuper(nullptr), m_bEnded(false), m_nResult(0) {}

CDialog::~CDialog() {
    if (m_hWnd) ::DestroyWindow(m_hWnd);
}

LRESULT CALLBACK CDialog::CreationHook(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HCBT_CREATEWND && t_pCreating) {
        CDialog* dialog = t_pCreating;
        t_pCreating = nullptr;  // only the dialog frame, not its controls
        HWND hWnd = reinterpret_cast<HWND>(wParam);
        dialog->m_hWnd = hWnd;
        // The object rides in the dialog's user slot: every message looks it up,
        // and a window property costs a round trip to the window server under Wine.
        ::SetWindowLongPtrW(hWnd, DWLP_USER, reinterpret_cast<LONG_PTR>(dialog));
        // A Unicode subclass keeps the window Unicode: typed characters reach
        // its controls in UTF-16 instead of through the code page.
        dialog->m_pfnSuper = reinterpret_cast<WNDPROC>(
            ::SetWindowLongPtrW(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CDialog::SubclassProc)));
    }
    return ::CallNextHookEx(t_hCreationHook, code, wParam, lParam);
}

LRESULT CALLBACK CDialog::SubclassProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    CDialog* dialog = reinterpret_cast<CDialog*>(::GetWindowLongPtrW(hWnd, DWLP_USER));
    if (!dialog) return ::DefWindowProcW(hWnd, msg, wParam, lParam);
    // Nothing may be thrown through Windows' own frames: a handler that
    // fails (out of memory, say) leaves the message unhandled instead.
    try {
        return dialog->WindowProc(msg, wParam, lParam);
    } catch (...) {
        return 0;
    }
}

LRESULT CDialog::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    if (OnMessage(msg, wParam, lParam, &result)) return result;
    switch (msg) {
    case WM_INITDIALOG:
        FillInitialData();
        return OnInitDialog();
    case WM_COMMAND:
        if (OnCommand(wParam, lParam)) return 0;
        break;
    case WM_NOTIFY:
        // The dialog manager's default for a notification is 0, and a list
        // being filled sends one for every row: skip the round trip.
        OnNotify(wParam, lParam, &result);
        return result;
    case WM_NCDESTROY: {
        WNDPROC super = m_pfnSuper;
        HWND hWnd = m_hWnd;
        ::SetWindowLongPtrW(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(super));
        ::SetWindowLongPtrW(hWnd, DWLP_USER, 0);
        m_hWnd = nullptr;
        return ::CallWindowProcW(super, hWnd, msg, wParam, lParam);
    }
    default:
        break;
    }
    return ::CallWindowProcW(m_pfnSuper, m_hWnd, msg, wParam, lParam);
}

LRESULT CDialog::DefWindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
    return ::DefWindowProcW(m_hWnd, msg, wParam, lParam);
}

BOOL CDialog::OnMessage(UINT, WPARAM, LPARAM, LRESULT*) { return FALSE; }

BOOL CDialog::OnCommand(WPARAM wParam, LPARAM) {
    if (HIWORD(wParam) != BN_CLICKED && HIWORD(wParam) != 1) return FALSE;
    switch (LOWORD(wParam)) {
    case IDOK: OnOK(); return TRUE;
    case IDCANCEL: OnCancel(); return TRUE;
    default: return FALSE;
    }
}

BOOL CDialog::OnNotify(WPARAM, LPARAM, LRESULT*) { return FALSE; }

void CDialog::DoDataExchange(CDataExchange*) {}

BOOL CDialog::UpdateData(BOOL saveAndValidate) {
    if (saveAndValidate)
        for (auto& kept : m_typedTexts) kept.second.current = false;
    CDataExchange dx(this, this, saveAndValidate);
    DoDataExchange(&dx);
    return TRUE;
}

bool CDialog::HasUnrepresentableText() const {
    for (const auto& kept : m_typedTexts)
        if (kept.second.current) return true;
    return false;
}

void CDialog::KeepUnrepresentableText(int id, const std::wstring& typed, const CString& converted) {
    m_typedTexts[id] = TypedText{typed, converted, true};
}

const std::wstring* CDialog::UnrepresentableText(int id, const CString& converted) const {
    auto found = m_typedTexts.find(id);
    if (found == m_typedTexts.end() || !found->second.current || found->second.converted != converted) return nullptr;
    return &found->second.typed;
}

BOOL CDialog::OnInitDialog() {
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::OnOK() {
    if (UpdateData(TRUE)) EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

void CDialog::EndDialog(int result) {
    m_nResult = result;
    m_bEnded = true;
    // Wake the modal loop in case nothing else is queued.
    if (m_hWnd) ::PostMessageW(m_hWnd, WM_NULL, 0, 0);
}

CDialog* CDialog::OfTarget(HWND target) {
    HWND root = target ? ::GetAncestor(target, GA_ROOT) : nullptr;
    // A dialog that a modal one of its own has disabled takes no input.
    if (!root || !::IsWindowEnabled(root)) return nullptr;
    // Read with the W call: the A call answers a Unicode procedure with a thunk.
    if (::GetWindowLongPtrW(root, GWLP_WNDPROC) != reinterpret_cast<LONG_PTR>(&CDialog::SubclassProc)) return nullptr;
    return reinterpret_cast<CDialog*>(::GetWindowLongPtrW(root, DWLP_USER));
}

BOOL CDialog::PreTranslateMessage(MSG* msg) {
    return m_hWnd && ::IsDialogMessageW(m_hWnd, msg);
}

// The combo-box items that the resource script gives as the dialog's initial
// data: records of control id, message, byte count and text, ending in 0.
void CDialog::FillInitialData() {
    HRSRC found = ::FindResourceA(m_hResource, MAKEINTRESOURCEA(m_nTemplateId), MAKEINTRESOURCEA(kInitialDataType));
    if (!found) return;
    HGLOBAL loaded = ::LoadResource(m_hResource, found);
    const BYTE* data = loaded ? static_cast<const BYTE*>(::LockResource(loaded)) : nullptr;
    DWORD size = ::SizeofResource(m_hResource, found);
    if (!data) return;
    DWORD pos = 0;
    while (pos + 8 <= size) {
        WORD id = 0, message = 0;
        DWORD length = 0;
        memcpy(&id, data + pos, 2);
        if (id == 0) break;
        memcpy(&message, data + pos + 2, 2);
        memcpy(&length, data + pos + 4, 4);
        pos += 8;
        if (length > size - pos) break;
        CString text(reinterpret_cast<const char*>(data + pos), static_cast<int>(strnlen(reinterpret_cast<const char*>(data + pos), length)));
        pos += length;
        HWND control = ::GetDlgItem(m_hWnd, id);
        if (message == kInitAddString16[0]) ::SendMessageA(control, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.GetString()));
        else if (message == kInitAddString16[1]) ::SendMessageA(control, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.GetString()));
    }
}

INT_PTR CDialog::DoModal() {
    static const INITCOMMONCONTROLSEX classes = {sizeof(INITCOMMONCONTROLSEX), ICC_TREEVIEW_CLASSES | ICC_LISTVIEW_CLASSES | ICC_STANDARD_CLASSES};
    static const BOOL registered = ::InitCommonControlsEx(&classes);
    (void)registered;
    m_hResource = AfxGetResourceHandle();
    HWND owner = m_pParentWnd ? m_pParentWnd->GetSafeHwnd() : ::GetActiveWindow();
    bool ownerWasEnabled = owner && ::IsWindowEnabled(owner);
    if (ownerWasEnabled) ::EnableWindow(owner, FALSE);

    m_bEnded = false;
    m_nResult = -1;
    CDialog* outerCreating = t_pCreating;
    HHOOK outerHook = t_hCreationHook;
    t_pCreating = this;
    t_hCreationHook = ::SetWindowsHookExW(WH_CBT, &CDialog::CreationHook, nullptr, ::GetCurrentThreadId());
    HWND hWnd = ::CreateDialogParamW(m_hResource, MAKEINTRESOURCEW(m_nTemplateId), owner, &CDialog::NullDialogProc, 0);
    ::UnhookWindowsHookEx(t_hCreationHook);
    t_hCreationHook = outerHook;
    t_pCreating = outerCreating;

    if (hWnd) {
        if (!m_bEnded) ::ShowWindow(hWnd, SW_SHOW);
        RunModalLoop();
    }
    if (ownerWasEnabled) ::EnableWindow(owner, TRUE);
    if (owner && ::GetActiveWindow() == m_hWnd) ::SetActiveWindow(owner);
    if (m_hWnd) ::DestroyWindow(m_hWnd);
    m_hWnd = nullptr;
    return hWnd ? m_nResult : -1;
}

void CDialog::RunModalLoop() {
    MSG msg;
    while (!m_bEnded && m_hWnd) {
        BOOL got = ::GetMessageW(&msg, nullptr, 0, 0);
        if (got == 0) {
            ::PostQuitMessage(static_cast<int>(msg.wParam));  // leave WM_QUIT for the host's loop
            if (!m_bEnded) m_nResult = IDCANCEL;
            break;
        }
        if (got == -1) break;
        // A message for another enabled dialog of ours (a second quota
        // library window of the same thread) goes through that dialog's own
        // translation, so that its keys work while this loop runs.
        CDialog* translator = OfTarget(msg.hwnd);
        if (!translator) translator = this;
        if (!translator->PreTranslateMessage(&msg)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageW(&msg);
        }
    }
}
