/*
 * Drives the built front-end from end-to-end tests. An Installation copies the programs and a
 * configuration into a folder; a FrontEnd started from that folder finds a visible window of the
 * expected class in its process and then works it only through window messages, reading and
 * setting list rows through records placed in the program's own memory. The waits poll through
 * waitUntil with time limits, and a failed log wait prints what was on screen and in the logs. The
 * free functions list, end and run processes by folder, parent or command line.
 */
#include "e2e/frontend_driver.h"

#include "run/run_request.h"
#include "support/log_text.h"
#include "util/paths.h"

#include <commctrl.h>
#include <tlhelp32.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <stdexcept>
#include <utility>

namespace {

std::wstring builtProgram(const wchar_t* name)
{
    // The tests live in tests-bin, the programs in bin beside it.
    return parentDirectory(executableDirectory()) + L"\\bin\\" + name;
}

} // namespace

std::string englishConfig()
{
    // A failure is final unless a test asks for tries again (queue_retries).
    return "{\"access_key_id\": \"id\", \"access_key_secret\": \"secret\", \"appkey\": \"key\", "
           "\"oss_bucket\": \"bucket\", \"region\": \"cn-shanghai\", \"ui_lang\": \"en\", \"queue_retries\": 0}";
}

Installation::Installation(const std::string& config, bool withEngine)
{
    // CopyFileW with FALSE overwrites any file already there; a failed copy throws, so no test
    // runs against a half-built folder.
    if (!CopyFileW(builtProgram(L"zozediv_uzuvurodaz_ered.exe").c_str(), program().c_str(), FALSE)) {
        throw std::runtime_error("cannot copy the front-end");
    }
    if (withEngine && !CopyFileW(builtProgram(L"vuruzuz_odurevazu.exe").c_str(), engine().c_str(), FALSE)) {
        throw std::runtime_error("cannot copy the engine");
    }
    // An empty config writes no file, so the program runs without one.
    if (!config.empty()) {
        writeBytes(configPath(), config);
    }
}

// windowsBefore_ is taken before the program starts, so newForeignWindows later counts only
// windows that appeared after.
FrontEnd::FrontEnd(const Installation& installation, const std::wstring& arguments,
    const std::map<std::wstring, std::wstring>& environment, const std::wstring& currentFolder)
    : installation_(installation), windowsBefore_(topLevelWindows())
{
    // Set in this process because CreateProcessW, given no environment block, hands the child a
    // copy of the caller's.
    for (const auto& [name, value] : environment) {
        SetEnvironmentVariableW(name.c_str(), value.c_str());
    }
    // The program's quoted path comes first, as the child's argv[0]; CreateProcessW may write into
    // this buffer, hence a mutable string.
    std::wstring commandLine = quoteArgument(installation.program()) + L" " + arguments;
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started = {};
    // Without a current folder given, the child starts in the installation folder, so its relative
    // paths resolve there.
    const BOOL ok = CreateProcessW(installation.program().c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0,
        nullptr, (currentFolder.empty() ? installation.folder() : currentFolder).c_str(), &startup, &started);
    // Deleted again once the child has its copy, so processes the test starts later do not inherit
    // them.
    for (const auto& [name, value] : environment) {
        SetEnvironmentVariableW(name.c_str(), nullptr);
    }
    if (!ok) {
        throw std::runtime_error("cannot start the front-end");
    }
    CloseHandle(started.hThread);
    process_.reset(started.hProcess);
    processId_ = started.dwProcessId;
    // Polls for up to 20 seconds until the window shows or the process has exited; in that case,
    // or on timeout, nothing is thrown and window_ is not set.
    waitUntil(
        [this] {
            for (HWND candidate : topLevelWindows()) {
                if (processOf(candidate) == processId_ && classOf(candidate) == L"VeradurAzazorariDER"
                    && IsWindowVisible(candidate)) {
                    window_ = candidate;
                    return true;
                }
            }
            return WaitForSingleObject(process_.get(), 0) == WAIT_OBJECT_0;
        },
        20000);
}

FrontEnd::~FrontEnd()
{
    // The program first, so that it starts nothing more; then what it
    // started: a file manager it asked for at the very end (under Wine one
    // of its own) would otherwise show its window in the next test.
    if (WaitForSingleObject(process_.get(), 0) != WAIT_OBJECT_0) {
        // Waits up to five seconds so the program is really gone before its children are searched.
        TerminateProcess(process_.get(), 99);
        WaitForSingleObject(process_.get(), 5000);
    }
    // Needs the program's handle still open: its start time tells real children from processes
    // with a reused parent id.
    endChildrenOf(process_.get(), processId_);
    closeForeignWindows();
    // Catches grandchildren and anything else still running from the copied executables, which
    // endChildrenOf does not reach.
    endProcessesIn(installation_.folder());
}

std::wstring FrontEnd::text(int id) const
{
    return textOf(control(id));
}

std::vector<std::vector<std::wstring>> FrontEnd::queueRows(int columns) const
{
    return queueRowsOf(window_, process(), columns);
}

void FrontEnd::selectQueueRows(const std::vector<int>& rows) const
{
    // 1015 is the queue's list view, the same id queueRowsOf reads.
    HWND list = control(1015);
    // The list reads the record in its own process.
    void* remote = VirtualAllocEx(process(), nullptr, sizeof(LVITEMW), MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
    if (remote == nullptr) {
        return;
    }
    const auto setState = [&](int row, UINT state) {
        LVITEMW item = {};
        item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
        item.state = state;
        WriteProcessMemory(process(), remote, &item, sizeof item, nullptr);
        SendMessageW(list, LVM_SETITEMSTATE, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(remote));
    };
    // Row -1 applies the state to every item: all selection and focus are cleared first.
    setState(-1, 0);
    for (const int row : rows) {
        // The first row listed also gets the focus; with no rows given, nothing stays selected.
        setState(row, LVIS_SELECTED | (row == rows.front() ? LVIS_FOCUSED : 0));
    }
    VirtualFreeEx(process(), remote, 0, MEM_RELEASE);
}

std::vector<std::vector<std::wstring>> queueRowsOf(HWND window, HANDLE process, int columns)
{
    HWND list = GetDlgItem(window, 1015);
    std::vector<std::vector<std::wstring>> rows;
    if (list == nullptr || !IsWindowVisible(list)) {
        return rows;
    }
    // The list reads and writes the record in its own process.
    constexpr size_t UNITS = 1024;
    // One block holds the record and, right after it, a 1024-unit text buffer the list fills.
    void* remote = VirtualAllocEx(process, nullptr, sizeof(LVITEMW) + UNITS * sizeof(wchar_t), MEM_COMMIT | MEM_RESERVE,
        PAGE_READWRITE);
    if (remote == nullptr) {
        return rows;
    }
    auto* remoteText = reinterpret_cast<wchar_t*>(static_cast<BYTE*>(remote) + sizeof(LVITEMW));
    const int count = static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
    for (int row = 0; row < count; ++row) {
        std::vector<std::wstring> cells;
        for (int column = 0; column < columns; ++column) {
            LVITEMW item = {};
            item.iSubItem = column;
            item.pszText = remoteText;
            // Room for 1023 units plus the terminator; longer cell texts come back cut.
            item.cchTextMax = UNITS;
            WriteProcessMemory(process, remote, &item, sizeof item, nullptr);
            // The reply is the number of units copied, terminator excluded, so exactly that many
            // are read back.
            const LRESULT length = SendMessageW(list, LVM_GETITEMTEXTW, row, reinterpret_cast<LPARAM>(remote));
            std::wstring text(static_cast<size_t>(std::max<LRESULT>(length, 0)), L'\0');
            ReadProcessMemory(process, remoteText, text.data(), text.size() * sizeof(wchar_t), nullptr);
            cells.push_back(text);
        }
        rows.push_back(std::move(cells));
    }
    VirtualFreeEx(process, remote, 0, MEM_RELEASE);
    return rows;
}

std::wstring FrontEnd::log() const
{
    return text(1011);
}

std::vector<std::wstring> FrontEnd::logLines() const
{
    return splitLog(log());
}

void FrontEnd::setText(int id, const std::wstring& text)
{
    // SMTO_ABORTIFHUNG with five seconds keeps a hung program from blocking the test; Windows
    // copies the string into the other process for WM_SETTEXT.
    SendMessageTimeoutW(control(id), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()), SMTO_ABORTIFHUNG, 5000,
        nullptr);
}

void FrontEnd::click(int id)
{
    // Posted, not sent: the call returns at once, so a handler that opens a modal box does not
    // hold up the test, which can then wait for that box.
    PostMessageW(window_, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(control(id)));
}

void FrontEnd::close()
{
    PostMessageW(window_, WM_CLOSE, 0, 0);
}

namespace {

// The file name field of a save dialog: the item dialog's edit (1152), or
// the edit inside its file name combo box (1148) as Windows builds it.
HWND fileNameField(HWND dialog)
{
    // The visible edit is preferred; the combo box's edit is searched for only when that one is
    // missing or hidden.
    if (HWND edit = GetDlgItem(dialog, 1152); edit != nullptr && IsWindowVisible(edit)) {
        return edit;
    }
    HWND found = nullptr;
    // EnumChildWindows visits grandchildren too, which reaches the edit inside the combo box.
    EnumChildWindows(
        dialog,
        [](HWND child, LPARAM result) {
            if (GetDlgCtrlID(GetParent(child)) == 1148 && _wcsicmp(classOf(child).c_str(), L"Edit") == 0) {
                *reinterpret_cast<HWND*>(result) = child;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

} // namespace

bool FrontEnd::saveLog(const std::wstring& path)
{
    // Posted so that the modal save dialog, which runs inside the program's handler, does not
    // block this call.
    PostMessageW(window_, WM_COMMAND, MAKEWPARAM(1022, 0), 0); // IDM_SAVE_LOG
    HWND dialog = nullptr;
    HWND field = nullptr;
    const bool shown = waitUntil(
        [&] {
            for (HWND candidate : topLevelWindows()) {
                // #32770 is the dialog class; the assignment inside the condition keeps the field
                // of the dialog that matched.
                if (processOf(candidate) == processId_ && classOf(candidate) == L"#32770" && IsWindowVisible(candidate)
                    && (field = fileNameField(candidate)) != nullptr) {
                    dialog = candidate;
                    return true;
                }
            }
            return false;
        },
        20000);
    if (!shown) {
        return false;
    }
    SendMessageTimeoutW(field, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(path.c_str()), SMTO_ABORTIFHUNG, 5000, nullptr);
    // Posting OK as a button click lets the dialog run its own checks before it closes.
    PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDOK)));
    return waitUntil([&] { return !IsWindow(dialog); }, 20000);
}

bool FrontEnd::waitUntilReadyForKeys() const
{
    const bool active = waitUntil(
        [&] {
            GUITHREADINFO info = {};
            info.cbSize = sizeof info;
            // Keys go to the focused window of the UI thread, so both the active window and a
            // focus must be settled.
            return GetGUIThreadInfo(uiThread(), &info) && info.hwndActive == window_ && info.hwndFocus != nullptr;
        },
        20000);
    // WaitForInputIdle returns zero once the program waits for input with none pending.
    return active && WaitForInputIdle(process_.get(), 20000) == 0;
}

bool FrontEnd::waitForLog(const std::function<bool(const std::vector<std::wstring>&)>& done, DWORD timeoutMs) const
{
    // A run that goes on slowly on a busy machine is no failure, one that
    // stands still is: the time counts from the shown log's last change (up
    // to five times the time given).
    std::pair<size_t, std::wstring> last;
    // The clock starts at the call, so a log that never changes stalls after timeoutMs.
    ULONGLONG changedAt = GetTickCount64();
    bool stalled = false;
    const bool ended = waitUntil(
        [&] {
            const std::vector<std::wstring> lines = logLines();
            if (done(lines)) {
                return true;
            }
            // The line count together with the last line: a change in either resets the clock.
            std::pair<size_t, std::wstring> now{lines.size(), lines.empty() ? std::wstring() : lines.back()};
            if (now != last) {
                last = std::move(now);
                changedAt = GetTickCount64();
            }
            // Example with 10000 ms: a log that grows every 3 s may run up to 50 s, while one
            // unchanged for over 10 s ends the wait as stalled.
            stalled = GetTickCount64() - changedAt > timeoutMs;
            return stalled;
        },
        5 * timeoutMs);
    // A stall also makes the predicate return true, so ended alone does not mean success.
    const bool seen = ended && !stalled;
    if (!seen) {
        describeState();
    }
    return seen;
}

bool FrontEnd::waitForLine(const std::wstring& text, DWORD timeoutMs) const
{
    // Whole-line equality; a line that only contains text does not count.
    return waitForLog(
        [&](const std::vector<std::wstring>& lines) { return std::find(lines.begin(), lines.end(), text) != lines.end(); },
        timeoutMs);
}

// What a test that waited in vain saw, for a failure that comes once in a
// hundred runs: whether the program still runs, its window and what it shows.
void FrontEnd::describeState() const
{
    DWORD code = 0;
    GetExitCodeProcess(process_.get(), &code);
    fwprintf(stderr, L"program %ls (exit code %lu); window %ls, %ls\n",
        code == STILL_ACTIVE ? L"running" : L"ended", code, window_ == nullptr ? L"never found"
            : IsWindow(window_)                                                 ? L"open"
                                                                                : L"gone",
        IsHungAppWindow(window_) ? L"not answering" : L"answering");
    // Its message boxes, and whatever else came up meanwhile (a crash report).
    std::vector<HWND> shown = newForeignWindows();
    for (HWND candidate : topLevelWindows()) {
        if (processOf(candidate) == processId_ && candidate != window_ && IsWindowVisible(candidate)) {
            shown.push_back(candidate);
        }
    }
    for (HWND candidate : shown) {
        fwprintf(stderr, L"also shown: %ls \"%ls\"\n", classOf(candidate).c_str(), textOf(candidate).c_str());
    }
    // What the engine said reaches the run's file even when the window shows nothing.
    WIN32_FIND_DATAW found = {};
    const HANDLE search = FindFirstFileW(installation_.file(L"logs\\*.log").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            const std::string bytes = readBytes(installation_.file(L"logs\\" + std::wstring(found.cFileName)));
            // Only the last 300 bytes of each file, printed as narrow text.
            fwprintf(stderr, L"%ls (%zu bytes) ends with:\n%hs\n", found.cFileName, bytes.size(),
                bytes.substr(bytes.size() > 300 ? bytes.size() - 300 : 0).c_str());
        } while (FindNextFileW(search, &found));
        FindClose(search);
    }
    const std::vector<std::wstring> lines = logLines();
    fwprintf(stderr, L"the log's %zu lines end with:\n", lines.size());
    // The last eight lines, each cut to 120 units, keep the report short.
    for (size_t index = lines.size() > 8 ? lines.size() - 8 : 0; index < lines.size(); ++index) {
        fwprintf(stderr, L"  %ls\n", lines[index].substr(0, 120).c_str());
    }
}

bool FrontEnd::waitForLines(size_t count, DWORD timeoutMs) const
{
    return waitForLog([&](const std::vector<std::wstring>& lines) { return lines.size() >= count; }, timeoutMs);
}

MessageBoxSeen FrontEnd::waitForMessageBox(DWORD timeoutMs) const
{
    return ::waitForMessageBox(processId_, timeoutMs);
}

void FrontEnd::answer(const MessageBoxSeen& box, int button)
{
    answerMessageBox(box, button);
}

long FrontEnd::waitForExit(DWORD timeoutMs)
{
    if (WaitForSingleObject(process_.get(), timeoutMs) != WAIT_OBJECT_0) {
        return -1;
    }
    DWORD code = 0;
    GetExitCodeProcess(process_.get(), &code);
    return static_cast<long>(code);
}

DWORD FrontEnd::uiThread() const
{
    // The thread that created the main window, the one GetGUIThreadInfo must be asked about.
    return GetWindowThreadProcessId(window_, nullptr);
}

std::vector<HWND> FrontEnd::newForeignWindows() const
{
    std::vector<HWND> found;
    for (HWND window : topLevelWindows()) {
        // Leaves out the program's own windows, the test's, invisible ones and any that existed
        // before the program started.
        if (processOf(window) != processId_ && processOf(window) != GetCurrentProcessId() && IsWindowVisible(window)
            && std::find(windowsBefore_.begin(), windowsBefore_.end(), window) == windowsBefore_.end()) {
            found.push_back(window);
        }
    }
    return found;
}

std::vector<HWND> FrontEnd::waitForForeignWindows(size_t count, DWORD timeoutMs) const
{
    // The wait's result is not used: on timeout the current, possibly shorter, list comes back.
    waitUntil([&] { return newForeignWindows().size() >= count; }, timeoutMs);
    return newForeignWindows();
}

void FrontEnd::closeForeignWindows()
{
    for (HWND window : newForeignWindows()) {
        const DWORD owner = processOf(window);
        PostMessageW(window, WM_CLOSE, 0, 0);
        waitUntil([&] { return !IsWindow(window); }, 3000);
        // Still open after three seconds: its owner is ended, except the process that owns the
        // desktop window.
        if (IsWindow(window) && owner != processOf(GetDesktopWindow())) {
            UniqueHandle process(OpenProcess(PROCESS_TERMINATE, FALSE, owner));
            if (process != nullptr) {
                TerminateProcess(process.get(), 0);
            }
        }
    }
}

namespace {

std::vector<PROCESSENTRY32W> runningProcesses()
{
    std::vector<PROCESSENTRY32W> running;
    UniqueHandle snapshot = adoptHandle(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
    if (snapshot == nullptr) {
        return running;
    }
    PROCESSENTRY32W entry = {};
    entry.dwSize = sizeof entry;
    for (BOOL more = Process32FirstW(snapshot.get(), &entry); more; more = Process32NextW(snapshot.get(), &entry)) {
        running.push_back(entry);
    }
    return running;
}

} // namespace

std::vector<DWORD> processesIn(const std::wstring& folder)
{
    std::vector<DWORD> found;
    for (const PROCESSENTRY32W& entry : runningProcesses()) {
        // Limited query rights suffice for the image name; processes that cannot be opened are
        // skipped.
        UniqueHandle process(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, entry.th32ProcessID));
        if (process == nullptr) {
            continue;
        }
        wchar_t image[32768] = {};
        DWORD size = 32768;
        if (QueryFullProcessImageNameW(process.get(), 0, image, &size)
            && _wcsnicmp(image, (folder + L"\\").c_str(), folder.size() + 1) == 0) {
            found.push_back(entry.th32ProcessID);
        }
    }
    return found;
}

// commandLine is taken by value because CreateProcessW may write into its buffer.
long runToExit(std::wstring commandLine, DWORD timeoutMs)
{
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started = {};
    if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &started)) {
        return -1;
    }
    CloseHandle(started.hThread);
    const UniqueHandle process(started.hProcess);
    DWORD code = 0;
    if (WaitForSingleObject(process.get(), timeoutMs) != WAIT_OBJECT_0 || !GetExitCodeProcess(process.get(), &code)) {
        return -1;
    }
    return static_cast<long>(code);
}

void endChildrenOf(HANDLE parent, DWORD parentId)
{
    FILETIME parentStarted = {};
    FILETIME unused[3];
    // The parent's start time can be read even after it exits, as long as its handle stays open.
    if (!GetProcessTimes(parent, &parentStarted, &unused[0], &unused[1], &unused[2])) {
        return;
    }
    for (const PROCESSENTRY32W& entry : runningProcesses()) {
        if (entry.th32ParentProcessID != parentId) {
            continue;
        }
        UniqueHandle child(OpenProcess(PROCESS_TERMINATE | PROCESS_QUERY_LIMITED_INFORMATION | SYNCHRONIZE, FALSE,
            entry.th32ProcessID));
        FILETIME started = {};
        // Younger than the parent: not a process that got a reused id.
        if (child != nullptr && GetProcessTimes(child.get(), &started, &unused[0], &unused[1], &unused[2])
            && CompareFileTime(&started, &parentStarted) >= 0) {
            // Exit code 99, as for the program itself, then up to five seconds for the child to
            // go.
            TerminateProcess(child.get(), 99);
            WaitForSingleObject(child.get(), 5000);
        }
    }
}

void endProcessesIn(const std::wstring& folder)
{
    // Every process whose image lies under folder, subfolders included.
    for (DWORD id : processesIn(folder)) {
        UniqueHandle process(OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, id));
        if (process != nullptr) {
            TerminateProcess(process.get(), 99);
            WaitForSingleObject(process.get(), 5000);
        }
    }
}

std::wstring todayFolder()
{
    SYSTEMTIME now;
    GetLocalTime(&now);
    return dateFolderName(now.wYear, now.wMonth, now.wDay);
}

std::wstring inQuotes(const std::wstring& path)
{
    // No escaping is needed, since a Windows path cannot contain a double quote.
    return L"\"" + path + L"\"";
}
