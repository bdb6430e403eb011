#pragma once
// A host window of the UI thread that opens a quota library from its own
// window procedure: when the robot posts it kOpenMessage, it calls Creat (by
// the decorated export, with the host's strings and itself as the parent),
// as a host calls it again from another of its windows while a first quota
// library window runs on the same thread.
#include <windows.h>

#include <atomic>
#include <string>

#include "../../framework/CString.h"

class CreatingFrame {
public:
    static constexpr UINT kOpenMessage = WM_APP + 0x51;

    // Creates the frame, visible, on the calling thread.
    CreatingFrame(const CString& name, const CString& dir);
    ~CreatingFrame();
    CreatingFrame(const CreatingFrame&) = delete;
    CreatingFrame& operator=(const CreatingFrame&) = delete;

    HWND Handle() const { return m_hWnd; }
    // From the robot's thread: the frame calls Creat once it gets the message.
    void PostOpen() const { ::PostMessageA(m_hWnd, kOpenMessage, 0, 0); }
    // True once that call of Creat has returned; the fields below are then set.
    bool Returned() const { return m_returned; }

    bool Result() const { return m_result; }
    const CString& Dir() const { return m_dir; }  // the host's dir after the call
    // What was wrong with the host's strings afterwards, empty when nothing.
    const std::string& StringProblems() const { return m_problems; }

private:
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void OnOpen();

    CString m_name;
    CString m_dirIn;
    HWND m_hWnd;
    std::atomic<bool> m_returned;
    bool m_result;
    CString m_dir;
    std::string m_problems;
};
