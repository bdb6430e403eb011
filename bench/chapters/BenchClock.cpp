/*
 * Starts a floor program and gets its measurement back through a text file: RunFloor names the
 * file as the last argument, the child calls WriteResult, and RunFloor reads the number once the
 * process has ended or two minutes have passed.
 */
#include "BenchClock.h"

#include <cstdio>
#include <cstdlib>

double RunFloor(const char* program, const std::string& arguments) {
    char self[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, self, MAX_PATH - 1);
    std::string dir(self);
    dir = dir.substr(0, dir.find_last_of("\\/") + 1);
    char temp[MAX_PATH] = {};
    GetTempPathA(MAX_PATH, temp);
    std::string result = std::string(temp) + "qv_floor_result.txt";
    // A result left by an earlier run would otherwise be read as this one's when the program fails
    // before writing.
    DeleteFileA(result.c_str());
    std::string command = "\"" + dir + program + "\" " + arguments + " \"" + result + "\"";
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    if (!CreateProcessA(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) return -1;
    WaitForSingleObject(process.hProcess, 120000);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    FILE* file = fopen(result.c_str(), "r");
    if (!file) return -1;
    double ms = -1;
    if (fscanf(file, "%lf", &ms) != 1) ms = -1;
    fclose(file);
    return ms;
}

void WriteResult(const char* path, double ms) {
    FILE* file = fopen(path, "w");
    if (!file) return;
    fprintf(file, "%.3f\n", ms);
    fclose(file);
}
