/*
 * Writes, reads and deletes this installation's value under the current user's RunOnce key, whose
 * command starts the program again with --resume and any when-done choice. programPath finds the
 * running executable, returnCommandLine builds a quoted command that fits the length RunOnce
 * allows, and registerReturnAtSignIn stores it as a string.
 */
#include "run/return_at_sign_in.h"

#include "util/installation.h"
#include "util/paths.h"

#include <windows.h>

namespace {

constexpr const wchar_t* RUN_ONCE_KEY = L"Software\\Microsoft\\Windows\\CurrentVersion\\RunOnce";
// What Windows runs from RunOnce at most.
constexpr size_t LONGEST_COMMAND = 260;

std::wstring programPath()
{
    // GetModuleFileNameW fills the whole buffer when the path is cut short, so only a length below
    // the buffer's size is the complete path; otherwise the buffer doubles and the call is made
    // again.
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length < path.size()) {
            path.resize(length);
            return path;
        }
        path.resize(path.size() * 2);
    }
}

} // namespace

std::wstring returnValueName()
{
    return L"ZozedivUzuvurodazEred-" + installationKey();
}

std::wstring returnCommandLine(const std::wstring& program, std::optional<WhenDone> whenDone)
{
    std::wstring options = L" --resume";
    if (whenDone == WhenDone::Sleep) {
        options += L" --when-done sleep";
    } else if (whenDone == WhenDone::ShutDown) {
        options += L" --when-done shutdown";
    }
    // The long path is tried first and the short form only when the long one is too long; an empty
    // spelling is skipped, and empty is returned when neither fits.
    for (const std::wstring& spelt : {program, shortPathOf(program)}) {
        const std::wstring command = L"\"" + spelt + L"\"" + options;
        if (!spelt.empty() && command.size() <= LONGEST_COMMAND) {
            return command;
        }
    }
    return {};
}

bool registerReturnAtSignIn(std::optional<WhenDone> whenDone)
{
    const std::wstring command = returnCommandLine(programPath(), whenDone);
    if (command.empty()) {
        return false;
    }
    const std::wstring name = returnValueName();
    // The size is in bytes and counts the terminating null.
    return RegSetKeyValueW(HKEY_CURRENT_USER, RUN_ONCE_KEY, name.c_str(), REG_SZ, command.c_str(),
               static_cast<DWORD>((command.size() + 1) * sizeof(wchar_t)))
        == ERROR_SUCCESS;
}

void unregisterReturnAtSignIn()
{
    RegDeleteKeyValueW(HKEY_CURRENT_USER, RUN_ONCE_KEY, returnValueName().c_str());
}

std::wstring registeredReturn()
{
    // Room for the longest command this code writes and more; a longer value makes the read fail,
    // and it then reads as empty.
    wchar_t command[LONGEST_COMMAND + 64] = {};
    DWORD size = sizeof command;
    if (RegGetValueW(HKEY_CURRENT_USER, RUN_ONCE_KEY, returnValueName().c_str(), RRF_RT_REG_SZ, nullptr, command, &size)
        != ERROR_SUCCESS) {
        return {};
    }
    return command;
}
