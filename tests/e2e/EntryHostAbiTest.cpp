// Creat with the host library's own strings and window objects: how the
// backup path reaches dir in every state its buffer can be in, that name and
// reserved are left alone, and which window owns what Creat shows.
#include <gtest/gtest.h>

#include <windows.h>

#include <condition_variable>
#include <mutex>
#include <thread>

#include "Harness.h"

using fixture::Library;
using robot::Robot;

namespace {
// Calls Creat with these host objects while the script drives the windows.
bool CallCreat(QvHostString* name, QvHostString* reserved, QvHostString* dir, QvHostWindow* parent,
               const std::function<void(Robot&)>& script, std::string& robotError) {
    bool result = false;
    // The module is loaded before the robot starts, as a host has it loaded
    // long before it calls.
    const CreatExport& module = TheModule();
    EXPECT_TRUE(module.Found());
    robotError = robot::RunWithRobot([&] { result = module.Call(name, reserved, dir, parent); }, script);
    return result;
}

void CloseTheWindow(Robot& r) {
    HWND window = r.MainWindow();
    r.Close(window);
    r.WaitGone(window);
}

void AnswerTheMessage(Robot& r) { r.Answer(); }

// A string object whose pointer leads into memory that cannot be read, so a
// module that read or wrote reserved would fault.
class UnreadableString {
public:
    UnreadableString()
        : m_page(::VirtualAlloc(nullptr, 4096, MEM_COMMIT | MEM_RESERVE, PAGE_NOACCESS)),
          m_chars(static_cast<char*>(m_page) + 64) {}
    ~UnreadableString() { ::VirtualFree(m_page, 0, MEM_RELEASE); }
    QvHostString* Get() { return reinterpret_cast<QvHostString*>(&m_chars); }
    const char* Pointer() const { return m_chars; }

private:
    void* m_page;
    char* m_chars;
};

// The state the host's dir is in when Creat gets it.
enum class DirBuffer { TooShort, LongEnough, Shared, Locked };

struct DirCase {
    const char* what;
    DirBuffer buffer;
    bool inPlace;       // the backup path is written into the buffer dir had
    long freedInCall;   // buffers the module gives back during the call
};
}  // namespace

// After the backup, dir holds its path however the host's buffer stood: a
// buffer of its own that is big enough is written in place; a shared, locked
// or short one is replaced by one from the host's manager and released as the
// host's library releases it. A string sharing the old buffer keeps its text,
// and once the host has destroyed its strings every buffer was freed once.
TEST(CreatHostStrings, DirReceivesTheBackupPathWhateverStateItsBufferIsIn) {
    const DirCase cases[] = {
        {"unshared, too short", DirBuffer::TooShort, false, 1},
        {"unshared, long enough", DirBuffer::LongEnough, true, 0},
        {"shared with another host string", DirBuffer::Shared, false, 0},
        {"locked by the host", DirBuffer::Locked, false, 1},
    };
    for (const DirCase& c : cases) {
        SCOPED_TRACE(c.what);
        Library library({{"1.0.0", "土石方工程"}});
        QvHostStringCounts before = QvHostStringCountsNow();
        {
            HostStringObject name(library.Name());
            HostStringObject reserved("");
            HostStringObject dir(library.BaseDir(), library.BaseDir().GetLength());
            if (c.buffer == DirBuffer::LongEnough) QvHostStringPreallocate(dir.Get(), library.BackupPath().GetLength());
            HostStringObject sharer = c.buffer == DirBuffer::Shared ? HostStringObject::Sharing(dir) : HostStringObject("");
            if (c.buffer == DirBuffer::Locked) QvHostStringLockBuffer(dir.Get());
            const void* oldBuffer = dir.Buffer();
            QvHostStringCounts atCall = QvHostStringCountsNow();

            std::string robotError;
            bool result = CallCreat(name.Get(), reserved.Get(), dir.Get(), nullptr, &CloseTheWindow, robotError);
            QvHostStringCounts afterCall = QvHostStringCountsNow();

            EXPECT_EQ(robotError, "");
            EXPECT_TRUE(result);
            EXPECT_STREQ(dir.Text(), library.BackupPath());
            EXPECT_EQ(dir.Length(), library.BackupPath().GetLength());
            EXPECT_EQ(dir.Problem(), nullptr) << dir.Problem();
            EXPECT_EQ(dir.Buffer() == oldBuffer, c.inPlace);
            EXPECT_EQ(afterCall.allocations - atCall.allocations, c.inPlace ? 0 : 1);
            EXPECT_EQ(afterCall.frees - atCall.frees, c.freedInCall);
            EXPECT_EQ(afterCall.badFrees, atCall.badFrees);
            if (c.buffer == DirBuffer::Shared) {
                EXPECT_STREQ(sharer.Text(), library.BaseDir());
                EXPECT_EQ(sharer.Buffer(), oldBuffer);
            }
            EXPECT_EQ(sharer.Problem(), nullptr) << sharer.Problem();
            EXPECT_STREQ(name.Text(), library.Name());
            EXPECT_EQ(name.Problem(), nullptr) << name.Problem();
            EXPECT_EQ(fixture::StoredRowsText(library.BackupPath()), fixture::StoredRowsText(library.Path()));
        }
        QvHostStringCounts after = QvHostStringCountsNow();
        EXPECT_EQ(after.live, before.live) << "buffers left behind";
        EXPECT_EQ(after.badFrees, before.badFrees) << "a buffer freed twice or not the host's";
        EXPECT_EQ(after.allocations - before.allocations, after.frees - before.frees);
    }
}

// Without a backup dir keeps its very buffer, and no buffer changes hands.
TEST(CreatHostStrings, DirIsLeftAloneWhenThereIsNoBackup) {
    struct Case {
        const char* what;
        const char* name;
        std::function<void(Robot&)> script;
    };
    const Case cases[] = {
        {"empty name", "", [](Robot& r) { r.NoOtherDialog(nullptr); }},
        {"missing library", "没有这个库", &AnswerTheMessage},
    };
    Library library;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HostStringObject name(c.name);
        HostStringObject reserved("");
        HostStringObject dir(library.BaseDir(), library.BaseDir().GetLength());
        HostStringObject sharer = HostStringObject::Sharing(dir);
        const void* oldBuffer = dir.Buffer();
        QvHostStringCounts atCall = QvHostStringCountsNow();
        std::string robotError;
        EXPECT_FALSE(CallCreat(name.Get(), reserved.Get(), dir.Get(), nullptr, c.script, robotError));
        QvHostStringCounts afterCall = QvHostStringCountsNow();
        EXPECT_EQ(robotError, "");
        EXPECT_EQ(dir.Buffer(), oldBuffer);
        EXPECT_STREQ(dir.Text(), library.BaseDir());
        EXPECT_EQ(afterCall.allocations, atCall.allocations);
        EXPECT_EQ(afterCall.frees, atCall.frees);
        EXPECT_EQ(dir.Problem(), nullptr) << dir.Problem();
    }
}

// reserved is neither read nor written: a string object that leads into
// unreadable memory goes through a whole run with a backup unharmed.
TEST(CreatHostStrings, ReservedIsNeverTouched) {
    Library library({{"1.0.0", "土石方工程"}});
    HostStringObject name(library.Name());
    HostStringObject dir(library.BaseDir(), library.BaseDir().GetLength());
    UnreadableString reserved;
    const char* pointer = reserved.Pointer();
    std::string robotError;
    EXPECT_TRUE(CallCreat(name.Get(), reserved.Get(), dir.Get(), nullptr, &CloseTheWindow, robotError));
    EXPECT_EQ(robotError, "");
    EXPECT_EQ(reserved.Pointer(), pointer);
    EXPECT_STREQ(dir.Text(), library.BackupPath());
}

namespace {
// A visible window that belongs to a thread of its own, for the duration of the object.
class OtherThreadWindow {
public:
    OtherThreadWindow() {
        m_thread = std::thread([this] {
            HWND window = ::CreateWindowExA(0, "STATIC", "other thread", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr,
                                            nullptr, ::GetModuleHandleA(nullptr), nullptr);
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                m_window = window;
                m_threadId = ::GetCurrentThreadId();
                m_ready = true;
            }
            m_changed.notify_all();
            MSG msg;
            while (::GetMessageA(&msg, nullptr, 0, 0) > 0) ::DispatchMessageA(&msg);
            ::DestroyWindow(window);
        });
        std::unique_lock<std::mutex> lock(m_mutex);
        m_changed.wait_for(lock, std::chrono::seconds(5), [this] { return m_ready; });
    }
    ~OtherThreadWindow() {
        if (m_threadId) ::PostThreadMessageA(m_threadId, WM_QUIT, 0, 0);
        m_thread.join();
    }
    HWND Handle() const { return m_window; }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_ready = false;
    HWND m_window = nullptr;
    DWORD m_threadId = 0;
    std::thread m_thread;
};

HWND DestroyedWindow() {
    HWND window = ::CreateWindowExA(0, "STATIC", "gone", 0, 0, 0, 10, 10, nullptr, nullptr, ::GetModuleHandleA(nullptr), nullptr);
    ::DestroyWindow(window);
    return window;
}
}  // namespace

// The message box for a missing library is owned by the window that the
// host's window object holds; with no parent it has no owner. An object whose
// handle is no window of the calling thread (none, a destroyed one, another
// thread's) gives way to the thread's active window.
TEST(CreatHostParent, MessageBoxOwnerFollowsTheHostWindowObject) {
    HostFrame frame;
    ::SetActiveWindow(frame.Handle());
    ASSERT_EQ(::GetActiveWindow(), frame.Handle());
    OtherThreadWindow other;
    ASSERT_NE(other.Handle(), nullptr);
    HostWindowObject empty(nullptr);
    HostWindowObject destroyed(DestroyedWindow());
    HostWindowObject foreign(other.Handle());

    struct Case {
        const char* what;
        QvHostWindow* parent;
        HWND owner;
    };
    const Case cases[] = {
        {"no parent", nullptr, nullptr},
        {"the host's frame", frame.Parent(), frame.Handle()},
        {"an object without a window", empty.Get(), frame.Handle()},
        {"an object holding a destroyed window", destroyed.Get(), frame.Handle()},
        {"an object holding another thread's window", foreign.Get(), frame.Handle()},
    };
    Library library;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HWND owner = reinterpret_cast<HWND>(-1);
        CreatOutcome outcome = RunCreat("没有这个库", library.BaseDir(), [&](Robot& r) {
            owner = ::GetWindow(r.WaitMessageBox(), GW_OWNER);
            r.Answer();
        }, c.parent);
        EXPECT_EQ(outcome.robotError, "");
        EXPECT_FALSE(outcome.result);
        EXPECT_EQ(owner, c.owner);
    }
}
