#pragma once
// The time from a host's call of Creat (through the module's export, with
// the host's strings) to the quota library window being activated; the
// window is closed at once. -1 when Creat fails or no window was shown.
#include <string>

class CreatExport;

class WindowOpening {
public:
    // Watches the calling thread's windows while it lives.
    WindowOpening();
    ~WindowOpening();
    WindowOpening(const WindowOpening&) = delete;
    WindowOpening& operator=(const WindowOpening&) = delete;

    double Time(const CreatExport& module, const std::string& dir, const std::string& name);
};
