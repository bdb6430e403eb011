#pragma once
// Calls Quarnvale.dll's Creat as a host built with Microsoft's compiler does
// (by its decorated export, with the host library's strings and window
// object), with a robot script driving the window.
#include <functional>
#include <string>

#include "../../framework/CString.h"
#include "../../host/CreatExport.h"
#include "../../host/HostStringObject.h"
#include "../../host/HostWindowObject.h"
#include "../support/LibraryFixture.h"
#include "../support/Robot.h"

// The module as the tests load it, with its Creat export.
const CreatExport& TheModule();

struct CreatOutcome {
    bool result = false;
    CString dir;             // the caller's dir after the call
    std::string robotError;  // empty when the script ran through
};

// Hands the host strings over, runs the call and the script, and fails the
// test when a string is unsound afterwards or a buffer was freed twice or
// leaked once they are destroyed.
CreatOutcome RunCreat(const CString& name, const CString& dir, const std::function<void(robot::Robot&)>& script,
                      QvHostWindow* parent = nullptr);
// The same for a fixture library.
CreatOutcome RunCreat(const fixture::Library& library, const std::function<void(robot::Robot&)>& script,
                      QvHostWindow* parent = nullptr);

// Control ids of the quota library window and its dialogs, as a user finds them.
namespace ids {
constexpr int kTree = 3000, kList = 3001, kAdd = 3015, kCopy = 3017, kDelete = 3018, kModify = 3019, kGrip = 3016;
constexpr int kChapterGroup = 3020, kQuotaGroup = 3021;
constexpr int kFindText = 3030, kFindStatus = 3031, kReadOnly = 3032;  // the find band above the tree and the list
constexpr int kNameEdit = 3003;                                           // chapter name dialogs
constexpr int kNumber = 3003, kName = 3011, kUnit = 3014, kCalcUnit = 3015;  // quota edit dialog
// Positions in the tree's context menu.
constexpr int kMenuAddChapter = 0, kMenuAddSubChapter = 1, kMenuRename = 3, kMenuDelete = 4;
}  // namespace ids

// Geometry of the quota library window as a test measures it.
namespace geometry {
// Every control of the window that the layout moves or stretches.
extern const int kLaidOutIds[12];
// The control's window rectangle in the client coordinates of its dialog.
RECT ControlRect(HWND dialog, int id);
SIZE ClientSize(HWND window);
SIZE OuterSize(HWND window);
// Resizes the window's outer rectangle, keeping its top-left corner.
void ResizeOuter(HWND window, int width, int height);
}  // namespace geometry

// A visible top-level window of the calling thread, as a host's frame that
// it passes to Creat as the parent (a window object of the host's library).
class HostFrame {
public:
    HostFrame();
    ~HostFrame();
    HostFrame(const HostFrame&) = delete;
    HostFrame& operator=(const HostFrame&) = delete;
    HWND Handle() const { return m_hWnd; }
    QvHostWindow* Parent() const { return m_object.Get(); }

private:
    HWND m_hWnd;
    HostWindowObject m_object;
};

using fixture::ExclusiveLock;
using fixture::NobodyHolds;
