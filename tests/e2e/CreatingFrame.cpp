/*
 * Makes a Creat call from inside a window procedure and keeps its outcome for another thread to
 * poll. The constructor stores the object's pointer in the window's user data, where the procedure
 * looks it up when the posted message arrives. The outcome fields are written first and m_returned
 * last, so they may be read only once Returned() is true.
 */
#include "CreatingFrame.h"

#include "Harness.h"

namespace {
const char kClassName[] = "QvCreatingFrame";

void RegisterFrameClass(WNDPROC procedure) {
    // The static initializer runs once per process, so a second frame reuses the class instead of
    // registering its name again.
    static const ATOM registered = [procedure] {
        WNDCLASSA frameClass = {};
        frameClass.lpfnWndProc = procedure;
        frameClass.hInstance = ::GetModuleHandleA(nullptr);
        frameClass.lpszClassName = kClassName;
        return ::RegisterClassA(&frameClass);
    }();
    (void)registered;
}

void NoteProblem(std::string& problems, const char* what, const HostStringObject& string) {
    if (const char* problem = string.Problem()) problems += std::string(what) + ": " + problem + "; ";
}
}  // namespace

CreatingFrame::CreatingFrame(const CString& name, const CString& dir)
    : m_name(name), m_dirIn(dir), m_hWnd(nullptr), m_returned(false), m_result(false) {
    RegisterFrameClass(&CreatingFrame::WindowProc);
    m_hWnd = ::CreateWindowExA(0, kClassName, "Quarnvale test host, second frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 360,
                               40, 300, 200, nullptr, nullptr, ::GetModuleHandleA(nullptr), nullptr);
    ::SetWindowLongPtrA(m_hWnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

CreatingFrame::~CreatingFrame() {
    // The pointer is cleared before the window goes, because DestroyWindow itself sends messages
    // to the procedure.
    if (!m_hWnd) return;
    ::SetWindowLongPtrA(m_hWnd, GWLP_USERDATA, 0);
    ::DestroyWindow(m_hWnd);
}

LRESULT CALLBACK CreatingFrame::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Null for messages sent during CreateWindowExA, before the constructor stores the pointer;
    // those get default handling.
    CreatingFrame* frame = reinterpret_cast<CreatingFrame*>(::GetWindowLongPtrA(window, GWLP_USERDATA));
    if (message == kOpenMessage && frame) {
        frame->OnOpen();
        return 0;
    }
    return ::DefWindowProcA(window, message, wParam, lParam);
}

void CreatingFrame::OnOpen() {
    // An exception ends here as a noted problem, so m_returned is still set and a waiting thread
    // is not left hanging.
    try {
        HostStringObject hostName(m_name.GetString(), m_name.GetLength());
        HostStringObject hostReserved("");
        HostStringObject hostDir(m_dirIn.GetString(), m_dirIn.GetLength());
        HostWindowObject parent(m_hWnd);
        m_result = TheModule().Call(hostName.Get(), hostReserved.Get(), hostDir.Get(), parent.Get());
        NoteProblem(m_problems, "name", hostName);
        NoteProblem(m_problems, "reserved", hostReserved);
        NoteProblem(m_problems, "dir", hostDir);
        m_dir = CString(hostDir.Text(), hostDir.Length());
    } catch (...) {
        m_problems += "the call threw; ";
    }
    m_returned = true;
}
