#include "Harness.h"

CreatOutcome RunCreat(const CString& name, const CString& dir, const std::function<void(robot::Robot&)>& script, CWnd* parent) {
    CreatOutcome outcome;
    CString callName(name);
    CString reserved;
    outcome.dir = dir;
    outcome.robotError = robot::RunWithRobot(
        [&] { outcome.result = CreatTool::Creat(callName, reserved, outcome.dir, parent); }, script);
    return outcome;
}

CreatOutcome RunCreat(const fixture::Library& library, const std::function<void(robot::Robot&)>& script, CWnd* parent) {
    return RunCreat(library.Name(), library.BaseDir(), script, parent);
}
