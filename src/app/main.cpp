// Program entry of the front-end.
#include "app/com_verb.h"
#include "app/main_window.h"
#include "run/run_request.h"

#include <windows.h>

#include <string>
#include <vector>

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int)
{
    if (isComServerStart(GetCommandLineW())) {
        // Explorer's verb: the selection, then a start with those paths as
        // if they had been on the command line (working folder aside: they
        // are full).
        const std::vector<std::wstring> paths = receiveVerbSelection();
        if (paths.empty()) {
            return 0;
        }
        wchar_t program[MAX_PATH] = {};
        GetModuleFileNameW(nullptr, program, MAX_PATH);
        std::wstring commandLine = quoteArgument(program);
        for (const std::wstring& path : paths) {
            commandLine += L' ';
            commandLine += quoteArgument(path);
        }
        return runApplication(instance, commandLine.c_str());
    }
    return runApplication(instance, GetCommandLineW());
}
