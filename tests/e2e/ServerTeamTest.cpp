// A team's library on the PostgreSQL server, as its engineers meet it: two
// hosts at once, roles that may only read or not at all, passwords from the
// password file, typed or wrong, a .dsn that holds one, and the connection
// lost: ended by the server in the middle of a change, or the server stopped.
#include <gtest/gtest.h>

#include <set>

#include "../../data/PostgresConnection.h"
#include "../support/HostProcess.h"
#include "../support/HostWindow.h"
#include "../support/Keyboard.h"
#include "../support/ServerFixture.h"
#include "ChapterSteps.h"
#include "QuotaSteps.h"

using fixture::ServerLibrary;
using fixture::ServerOptions;
using host_window::HostWindow;
using robot::Robot;
using namespace quota_steps;

namespace {
// Codes carry the nesting: 1.1.0 is shown as a child of 1.0.0, so the tree has 第1章 and 第2章 on top
// and 第1节 at position {0, 0}.
const std::vector<fixture::Chapter> kChapters = {{"1.0.0", "第1章"}, {"1.1.0", "第1节"}, {"2.0.0", "第2章"}};
// The stored "300" is what the list shows as 100m3 in its last column, hence the expected row
// "1-1|挖土方|m3|100m3".
const std::vector<fixture::Quota> kQuotas = {{"1-1", "挖土方", "m3", "300", "1.1.0"}};
// Compared with the first line of the message only; whatever follows it goes into the failure
// output.
const char kLost[] = "与定额库服务器的连接已断开，修改未保存。";

CreatOutcome RunOn(const ServerLibrary& library, const std::function<void(Robot&)>& script) {
    return RunCreat(library.Name(), library.BaseDir(), script);
}

ServerOptions As(const char* user) {
    ServerOptions options;
    options.user = user;
    return options;
}

// Without a line break find gives npos and substr returns the whole text, so a one-line or empty
// message passes through unchanged.
std::string FirstLine(const CString& text) {
    std::string all = text.GetString();
    return all.substr(0, all.find('\n'));
}

// The library's write lock held by a third session: a window that confirms
// a change waits for it, as behind another engineer's change.
class HeldWriteLock {
public:
    // A failed connection or BeginWrite is recorded as a test failure, but the object is still
    // built and the test goes on.
    explicit HeldWriteLock(ServerLibrary& library) : m_session(fixture::ConnectToServer(library.Server(), library.Database())) {
        // The lock goes ahead of the write's first statement.
        EXPECT_TRUE(m_session && m_session->BeginWrite() && m_session->Run("SELECT 1"));
    }
    // Frees the lock also when a robot timeout unwinds the script, so that no window is left
    // waiting behind it.
    ~HeldWriteLock() { Release(); }
    // Rolls back rather than commits, so holding the lock leaves no change in the library. The
    // session is kept, so after an early Release the destructor rolls back once more.
    void Release() {
        if (m_session) m_session->Rollback();
    }

private:
    std::unique_ptr<CPostgresConnection> m_session;
};

// The window waits (does not answer) while its statement waits on the server.
bool Waiting(HWND window) {
    DWORD_PTR ignored = 0;
    // WM_NULL asks nothing of the window, so only its thread's readiness counts.
    // SendMessageTimeout returns 0 when no reply came within 30 ms, which is read here as waiting;
    // it returns 0 for any other failure too, such as a handle that is gone.
    return !::SendMessageTimeoutA(window, WM_NULL, 0, 0, SMTO_BLOCK, 30, &ignored);
}

void WaitUntilWaiting(HWND window) {
    // The unsigned difference of two tick counts stays right even when the counter wraps.
    DWORD start = ::GetTickCount();
    while (!Waiting(window)) {
        // Thrown as the robot's own timeout, so it ends a script the way a missed window does. In
        // the two-host test the catch turns it into `failure`.
        if (::GetTickCount() - start > 3000) throw robot::RobotTimeout("the window never waited for the server");
        ::Sleep(2);
    }
}
}  // namespace

// Which host wins is left open, so the checks hold for either order: the codes are compared as a
// set, one refusal is expected from either window, and only the number of the one stored item is
// checked, not its name.
TEST(ServerTwoHosts, ChaptersAndOneQuotaNumberConfirmedTogetherAreTakenOneAfterTheOther) {
    ServerLibrary library(kChapters, {});
    host_process::HostProcess firstHost(library.Name(), library.BaseDir()), secondHost(library.Name(), library.BaseDir());
    ASSERT_TRUE(firstHost.Started() && secondHost.Started());
    std::string failure;
    std::vector<std::string> told;
    // An exception from either robot is kept as text, so that the checks on the stored rows still
    // run and report.
    try {
        HostWindow first(firstHost), second(secondHost);
        HostWindow* windows[2] = {&first, &second};
        // Both add a chapter at the end and a quota item numbered 9-1 under 第1节, pressing 确定 while
        // another session holds the library's write lock: both wait, then go one after the other.
        for (int step = 0; step < 2; ++step) {
            HWND dialogs[2];
            int before[2];
            // Step 0 adds chapters and is judged by the growth of the tree, step 1 adds a quota
            // item and is judged by the list.
            auto shown = [&](int i) {
                return step == 0 ? static_cast<int>(windows[i]->TreeCountAll()) > before[i]
                                 : windows[i]->Robot().ListCount(windows[i]->List()) > before[i];
            };
            // Both dialogs are opened and filled before the lock is taken, so that only the
            // confirmed writes meet it.
            for (int i = 0; i < 2; ++i) {
                robot::RemoteRobot& remote = windows[i]->Robot();
                // The library starts without quota items, so the list count to exceed in step 1 is
                // 0.
                before[i] = step == 0 ? static_cast<int>(windows[i]->TreeCountAll()) : 0;
                if (step == 0) {
                    dialogs[i] = windows[i]->OpenChapterNameDialog({"第2章"}, host_window::kAddChapter);
                    remote.SetItemText(dialogs[i], host_window::kNameEdit, i ? "第3章 乙" : "第3章 甲");
                } else {
                    remote.SelectTreeItem(windows[i]->Tree(), windows[i]->ItemAt({0, 0}));
                    remote.Click(windows[i]->Window(), host_window::kAddQuota);
                    dialogs[i] = remote.WaitWindow("定额编辑");
                    // The fields are 3003 the number, 3011 the name, 3014 and 3015 the two units.
                    // The number is the same from both hosts, the name tells them apart.
                    remote.SetItemText(dialogs[i], 3003, "9-1");
                    remote.SetItemText(dialogs[i], 3011, i ? "乙的" : "甲的");
                    remote.SetItemText(dialogs[i], 3014, "m3");
                    remote.SetItemText(dialogs[i], 3015, "m3");
                }
            }
            HeldWriteLock gate(library);
            // Both clicks come before either wait, so that both writes are under way together.
            for (int i = 0; i < 2; ++i) windows[i]->Robot().Click(dialogs[i], IDOK);
            // Only when both are seen blocked is the lock released; otherwise one host could
            // finish before the other began, and nothing would be contested.
            for (int i = 0; i < 2; ++i) WaitUntilWaiting(windows[i]->Window());
            gate.Release();
            for (int i = 0; i < 2; ++i) {
                robot::RemoteRobot& remote = windows[i]->Robot();
                remote.WaitUntil([&] { return remote.OpenMessageBox() || (!::IsWindowVisible(dialogs[i]) && shown(i)); },
                                 "the change shown or told", host_window::kCommandWaitMs);
                // A refused quota item brings its editor back after the message, and it has to be
                // cancelled before the window can be closed. A refused chapter would find no such
                // editor and end in a timeout.
                if (remote.OpenMessageBox()) {
                    told.push_back(remote.Answer(IDOK).text.GetString());
                    HWND again = remote.WaitWindow("定额编辑");
                    remote.Click(again, IDCANCEL);
                    remote.WaitGone(again);
                }
            }
        }
        // Each window comes to show what the other stored.
        for (HostWindow* window : windows) {
            ::SetForegroundWindow(window->Window());
            // The three chapters at the start and one from each host make 5.
            window->Robot().WaitUntil([&] { return window->TreeCountAll() == 5; }, "both new chapters shown");
        }
        first.CloseAndWait(firstHost);
        second.CloseAndWait(secondHost);
    } catch (const std::exception& error) {
        failure = error.what();
    }
    EXPECT_EQ(failure, "");
    // Exactly one message over both steps: the two chapters get different codes and raise none,
    // and the second 9-1 is refused.
    EXPECT_EQ(told, std::vector<std::string>{"定额编号重复！"});
    std::set<std::string> codes;
    for (const fixture::StoredChapter& row : library.Chapters()) codes.insert(row.code.GetString());
    EXPECT_EQ(codes, (std::set<std::string>{"1.0.0", "1.1.0", "2.0.0", "3.0.0", "4.0.0"}));
    std::vector<fixture::StoredQuota> quotas = library.Quotas();
    ASSERT_EQ(quotas.size(), 1u);
    EXPECT_STREQ(quotas[0].number, "9-1");
}

TEST(ServerRights, ARoleThatMayOnlyReadGetsTheReadOnlyWindow) {
    ServerLibrary library(kChapters, kQuotas, As("qv_reader"));
    // Read before the window opens and compared after it closes, to show that none of the refused
    // commands wrote anything.
    long long counter = library.ChangeCounter();
    bool labelShown = false;
    std::string outline;
    std::vector<std::string> told;
    CreatOutcome outcome = RunOn(library, [&](Robot& r) {
        MainParts main = OpenMain(r);
        outline = Robot::TreeOutline(main.tree, true);
        HWND label = ::GetDlgItem(main.window, ids::kReadOnly);
        labelShown = label && ::IsWindowVisible(label);
        SelectChapter(r, main, {"第1章", "第1节"});
        // A row is chosen so that 修改 and 删除 have an item to act on and the refusal is due to the
        // role, not to an empty selection.
        r.SelectListRows(main.list, {0});
        for (int button : {ids::kAdd, ids::kModify, ids::kDelete}) {
            r.Click(main.window, button);
            told.push_back(r.Answer().text.GetString());
        }
        chapter_steps::Choose(r, main.tree, {"第2章"}, ids::kMenuAddChapter);
        told.push_back(r.Answer().text.GetString());
        CloseMain(r, main);
    });
    EXPECT_EQ(outcome.robotError, "");
    EXPECT_TRUE(outcome.result);
    EXPECT_TRUE(labelShown);
    EXPECT_EQ(outline, "第1章\n  第1节\n第2章\n");
    // Four answers: three from the buttons and one from the chapter menu.
    EXPECT_EQ(told, std::vector<std::string>(4, "此定额库只能查看，不能修改。"));
    EXPECT_EQ(library.ChangeCounter(), counter);
    EXPECT_EQ(fixture::IntegrityOf(library.BackupPath()), "ok");  // a reader keeps a copy too
}

TEST(ServerRights, RefusalsAreToldAndNoWindowOpens) {
    struct Case {
        const char* user;
        // Carries its own line end; an empty string adds no line.
        const char* extraLine;  // added to [ODBC]
        const char* told;
    };
    const Case cases[] = {
        {"qv_stranger", "", "没有查看此定额库的权限。"},
        {"qv_mistaken", "", "密码错误，无法打开服务器上的定额库。"},
        {"qv_engineer", "PWD=whatever\r\n", "定额库的连接文件中含有密码（PWD），为安全起见不予打开。请从文件中删去密码："},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.user);
        ServerOptions options = As(c.user);
        options.dsnExtra = c.extraLine;
        ServerLibrary library(kChapters, {}, options);
        Robot::Message message;
        // Starts as true and is cleared only after Creat has returned by itself, so a script that
        // times out earlier fails this check too.
        bool windowShown = true;
        CreatOutcome outcome = RunOn(library, [&](Robot& r) {
            message = r.Answer();
            r.WaitUntil([&] { return r.CallReturned(); }, "Creat returned");
            windowShown = false;
        });
        EXPECT_EQ(outcome.robotError, "");
        EXPECT_FALSE(outcome.result);
        EXPECT_FALSE(windowShown);
        // rfind with position 0 can match only at the start, so this is a prefix test; the PWD
        // message goes on after its colon.
        EXPECT_EQ(FirstLine(message.text).rfind(c.told, 0), 0u) << message.text.GetString();
        EXPECT_FALSE(fixture::FileExists(library.BackupPath()));
    }
}

TEST(ServerLogin, APasswordThePasswordFileLacksIsAskedForAndNeverShown) {
    ServerLibrary library(kChapters, kQuotas, As("qv_prompted"));
    const std::string password = library.Server().promptedPassword;
    struct Case {
        const char* what;
        std::string typed;  // empty: the user cancels
        bool opens;
        const char* told;
    };
    // The order matters: the cases share one library, and the right password leaves a backup that
    // the two before it must not find. The wrong password contains the right one, so a message
    // that echoed the typed text would be caught by the search below.
    const Case cases[] = {{"cancelled", "", false, ""},
                          {"wrong", password + "x", false, "密码错误，无法打开服务器上的定额库。"},
                          {"right", password, true, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string who, toldText, shownAnywhere;
        bool windowOpened = false;
        CreatOutcome outcome = RunOn(library, [&](Robot& r) {
            HWND login = r.WaitWindow("登录定额库服务器");
            who = r.ItemText(login, 3041).GetString();
            if (c.typed.empty()) {
                r.Click(login, IDCANCEL);
                r.WaitGone(login);
                // No message is answered on this path, so an unexpected one would hold Creat back
                // and the wait would time out.
                r.WaitUntil([&] { return r.CallReturned(); }, "Creat returned");
                return;
            }
            // Typed as a keyboard gives it: WM_CHAR in UTF-16 through the window's own loop.
            keyboard::TypeInto(r, login, 3042, CString(c.typed.c_str()).ToUtf16(), keyboard::Typing::PostedChars);
            r.Click(login, IDOK);
            r.WaitGone(login);
            if (!c.opens) {
                Robot::Message message = r.Answer();
                toldText = message.text.GetString();
                r.WaitUntil([&] { return r.CallReturned(); }, "Creat returned");
                return;
            }
            MainParts main = OpenMain(r);
            windowOpened = true;
            for (HWND window : r.Windows()) shownAnywhere += std::string(Robot::Text(window).GetString()) + "\n";
            CloseMain(r, main);
        });
        EXPECT_EQ(outcome.robotError, "");
        EXPECT_EQ(outcome.result, c.opens);
        EXPECT_EQ(windowOpened, c.opens);
        EXPECT_NE(who.find("qv_prompted"), std::string::npos) << who;
        // For the cancelled and the right password both sides are empty.
        EXPECT_EQ(FirstLine(toldText.c_str()), c.told);
        EXPECT_EQ(toldText.find(password), std::string::npos);
        EXPECT_EQ(shownAnywhere.find(password), std::string::npos);
        // The backup after the window takes the typed password from memory.
        EXPECT_EQ(fixture::FileExists(library.BackupPath()), c.opens);
    }
}

TEST(ServerSession, EndedByTheServerInTheMiddleOfAChangeIsRolledBackAndTold) {
    ServerLibrary library(kChapters, kQuotas);
    Robot::Message told;
    std::string rows;
    CreatOutcome outcome = RunOn(library, [&](Robot& r) {
        MainParts main = OpenMain(r);
        SelectChapter(r, main, {"第1章", "第1节"});
        r.Click(main.window, ids::kAdd);
        HWND editor = WaitEditor(r);
        Fill(r, editor, {"1-2", "运土方", "m3", "m3"});
        {
            // The change has begun and waits for the lock when the server ends its session.
            HeldWriteLock other(library);
            r.Click(editor, IDOK);
            WaitUntilWaiting(main.window);
            // Picks the sessions by role and database: those of qv_engineer, the role the window
            // logs in with, are ended, while other roles' sessions go on.
            library.AdminRun("SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE datname = current_database() AND "
                             "usename = 'qv_engineer'");
            // Answered while the other session still holds the lock, so the message can come only
            // from the ended session, not from the write getting its turn.
            told = r.Answer();
        }
        HWND again = r.WaitWindow("定额编辑");
        r.Click(again, IDCANCEL);
        r.WaitGone(again);
        rows = ListOutline(main.list);
        CloseMain(r, main);
    });
    EXPECT_EQ(outcome.robotError, "");
    EXPECT_EQ(FirstLine(told.text), kLost) << told.text.GetString();
    EXPECT_EQ(rows, "1-1|挖土方|m3|100m3\n");
    ASSERT_EQ(library.Quotas().size(), 1u);
    // The server is still there: the backup after the window connects again.
    EXPECT_EQ(fixture::IntegrityOf(library.BackupPath()), "ok");
}

TEST(ServerGone, TheServerStoppedWhileTheWindowIsOpenIsToldAndNothingIsShownAsStored) {
    ServerOptions options;
    // This test stops its server, so it asks for one of its own rather than the one other tests
    // use.
    options.cluster = "private";
    ServerLibrary library(kChapters, kQuotas, options);
    std::string dataDir = library.Server().dataDir;
    Robot::Message told, backupTold;
    std::string rows, outline;
    CreatOutcome outcome = RunOn(library, [&](Robot& r) {
        MainParts main = OpenMain(r);
        SelectChapter(r, main, {"第1章", "第1节"});
        {
            // The server's own fast shutdown, asked of it by its superuser.
            std::unique_ptr<CPostgresConnection> admin = fixture::ConnectToServer(library.Server(), "postgres");
            // COPY TO PROGRAM runs the command on the server's machine; the first line of
            // postmaster.pid is the main process id, and SIGINT to it means fast shutdown. That
            // ends this session as well, so the result of Run is not looked at.
            if (admin)
                admin->Run(CString(("COPY (SELECT 1) TO PROGRAM 'kill -INT $(head -n 1 " + dataDir + "/postmaster.pid)'").c_str()));
        }
        // The shutdown goes on after the signal is sent, so the test polls until a new connection
        // fails.
        r.WaitUntil([&] { return !fixture::ConnectToServerQuietly(library.Server()); }, "the server gone");
        // The editor is expected to open even now; the loss is told only when the change is
        // confirmed.
        r.Click(main.window, ids::kAdd);
        HWND editor = WaitEditor(r);
        Fill(r, editor, {"1-2", "运土方", "m3", "m3"});
        r.Click(editor, IDOK);
        told = r.Answer();
        HWND again = r.WaitWindow("定额编辑");
        r.Click(again, IDCANCEL);
        r.WaitGone(again);
        rows = ListOutline(main.list);
        outline = Robot::TreeOutline(main.tree, true);
        CloseMain(r, main);
        // The backup is taken after the window has closed, so its failure message comes only after
        // CloseMain.
        backupTold = r.Answer();
    });
    EXPECT_EQ(outcome.robotError, "");
    EXPECT_EQ(FirstLine(told.text), kLost) << told.text.GetString();
    EXPECT_EQ(rows, "1-1|挖土方|m3|100m3\n");
    EXPECT_EQ(outline, "第1章\n  第1节\n第2章\n");
    EXPECT_STREQ(backupTold.text, "定额库备份失败！");
}
