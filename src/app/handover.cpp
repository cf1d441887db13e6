#include "app/handover.h"

#include "app/command_line.h"
#include "app/commands.h"
#include "app/countdown.h"
#include "app/folder_reader.h"
#include "app/pass_controller.h"
#include "app/session_end.h"
#include "app/window_state.h"
#include "run/queue.h"
#include "run/queue_file.h"
#include "util/files.h"
#include "util/paths.h"

#include <sddl.h>

#include <algorithm>
#include <cwchar>
#include <deque>
#include <string>
#include <vector>

namespace {

// What other starts handed over, waiting for the window to be free.
std::vector<StartPaths> handedOver;

// Far more than any selection of paths; a bigger record is no start's.
constexpr DWORD LARGEST_HANDED_OVER = 64 * 1024 * 1024;

// A start waits this long for its turn, and for the open window to answer
// each time it sends.
constexpr DWORD TURN_WAIT_MS = 15000;
constexpr UINT ANSWER_WAIT_MS = 10000;
constexpr DWORD RESEND_PAUSE_MS = 250;

// The ids of the hand-overs this window took lately: a send that timed out
// was still delivered, and its start sends the same id again.
std::deque<std::wstring> takenIds;
constexpr size_t TAKEN_IDS_KEPT = 64;

// A security descriptor for the start-up mutex: the user's own account may
// do anything with it, and its Medium label keeps an elevated start (whose
// objects are High) from locking a normal one out. Null when it cannot be
// made; the mutex then gets the default one.
UniqueLocal<void> startTurnSecurity()
{
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) {
        return nullptr;
    }
    const UniqueHandle ownedToken(token);
    DWORD size = 0;
    GetTokenInformation(token, TokenUser, nullptr, 0, &size);
    std::vector<BYTE> user(size);
    if (size == 0 || !GetTokenInformation(token, TokenUser, user.data(), size, &size)) {
        return nullptr;
    }
    LPWSTR sid = nullptr;
    if (!ConvertSidToStringSidW(reinterpret_cast<TOKEN_USER*>(user.data())->User.Sid, &sid)) {
        return nullptr;
    }
    const UniqueLocal<wchar_t> ownedSid(sid);
    const std::wstring text = L"D:(A;;GA;;;" + std::wstring(sid) + L")(A;;GA;;;SY)S:(ML;;NW;;;ME)";
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(text.c_str(), SDDL_REVISION_1, &descriptor, nullptr)) {
        return nullptr;
    }
    return UniqueLocal<void>(descriptor);
}

// A hand-over's id: this process and the moment, unique among the starts
// one window can see.
std::wstring newHandOverId()
{
    return std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(GetTickCount64());
}

// The test of a window that answers late: while the named file exists, the
// window answers a hand-over it takes only after the start stopped waiting.
void answerLateIfAsked()
{
    wchar_t flag[MAX_PATH] = {};
    const DWORD length = GetEnvironmentVariableW(L"ZUE_TEST_LATE_ANSWER_WHILE", flag, MAX_PATH);
    if (length > 0 && length < MAX_PATH && GetFileAttributesW(flag) != INVALID_FILE_ATTRIBUTES) {
        Sleep(ANSWER_WAIT_MS + 1500);
    }
}

} // namespace

UniqueHandle waitForStartTurn()
{
    // One name per installation, however its folder is spelt (a short name,
    // a drive letter of its own): the folder's identity, hashed (FNV-1a).
    unsigned long long hash = 14695981039346656037ull;
    for (const wchar_t unit : pathKey(fileIdentity(executableDirectory()))) {
        hash = (hash ^ unit) * 1099511628211ull;
    }
    wchar_t name[96];
    swprintf(name, 96, L"Local\\%ls-start-%016llx", MAIN_WINDOW_CLASS, hash);
    const UniqueLocal<void> security = startTurnSecurity();
    SECURITY_ATTRIBUTES attributes = {sizeof attributes, security.get(), FALSE};
    const ULONGLONG deadline = GetTickCount64() + TURN_WAIT_MS;
    UniqueHandle turn;
    for (;;) {
        turn.reset(CreateMutexW(security != nullptr ? &attributes : nullptr, FALSE, name));
        if (turn == nullptr && security != nullptr && GetLastError() != ERROR_ACCESS_DENIED) {
            // A label this start may not set (a Low one's): the default
            // security still lets the starts of its own level take turns.
            turn.reset(CreateMutexW(nullptr, FALSE, name));
        }
        // Denied: a start of another integrity (an elevated one, or one
        // from before the mutex had its label) holds it. It is held all
        // the same, and goes once that start has its window or has ended.
        if (turn != nullptr || GetLastError() != ERROR_ACCESS_DENIED) {
            break;
        }
        if (GetTickCount64() >= deadline) {
            return turn;
        }
        Sleep(RESEND_PAUSE_MS);
    }
    if (turn == nullptr) {
        return turn; // no turns to be had: the start goes on alone
    }
    const ULONGLONG now = GetTickCount64();
    const DWORD waited = WaitForSingleObject(turn.get(), now < deadline ? static_cast<DWORD>(deadline - now) : 0);
    if (waited != WAIT_OBJECT_0 && waited != WAIT_ABANDONED) {
        turn.reset(); // a start that hangs does not hold up the others
    }
    return turn;
}

namespace {

// The window that keeps queue.json, when the lock names one that is there.
std::optional<QueueOwner> liveQueueOwner()
{
    const std::optional<QueueOwner> owner = queueFileOwner();
    if (!owner || owner->window == nullptr || !IsWindow(owner->window)) {
        return std::nullopt;
    }
    DWORD processId = 0;
    wchar_t className[64] = {};
    GetWindowThreadProcessId(owner->window, &processId);
    GetClassNameW(owner->window, className, 64);
    if (processId != owner->processId || std::wcscmp(className, MAIN_WINDOW_CLASS) != 0) {
        return std::nullopt; // the lock names a window that has gone
    }
    return owner;
}

} // namespace

bool openWindowOfInstallation()
{
    return liveQueueOwner().has_value();
}

bool handOverToOpenWindow(const StartPaths& paths)
{
    const std::optional<QueueOwner> owner = liveQueueOwner();
    if (!owner) {
        return false;
    }
    const DWORD processId = owner->processId;
    // The process, held open, so that its id cannot pass to another.
    const UniqueHandle windowProcess(OpenProcess(SYNCHRONIZE, FALSE, processId));
    if (windowProcess == nullptr) {
        return false;
    }
    StartPaths named = paths;
    named.handOverId = newHandOverId();
    const std::wstring text = handedOverText(named);
    COPYDATASTRUCT data = {};
    data.dwData = HANDED_OVER_DATA;
    data.cbData = static_cast<DWORD>(text.size() * sizeof(wchar_t));
    data.lpData = const_cast<wchar_t*>(text.data());
    // This start was the user's doing: the window may come to the front.
    AllowSetForegroundWindow(processId);
    for (;;) {
        DWORD_PTR taken = FALSE;
        if (SendMessageTimeoutW(owner->window, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data),
                SMTO_ABORTIFHUNG | SMTO_BLOCK, ANSWER_WAIT_MS, &taken)) {
            return taken == TRUE;
        }
        // No answer in time, and yet the window may take it later: a window
        // of this start's own would then do the work a second time. Only
        // the same hand-over goes again, which the window takes once, for
        // as long as its process lives.
        if (WaitForSingleObject(windowProcess.get(), 0) == WAIT_OBJECT_0) {
            return false;
        }
        if (!IsWindow(owner->window)) {
            // Closing: what it took is in queue.json when it has gone.
            WaitForSingleObject(windowProcess.get(), INFINITE);
            return false;
        }
        Sleep(RESEND_PAUSE_MS);
    }
}

LRESULT takeHandedOver(HWND window, const COPYDATASTRUCT* data)
{
    if (data == nullptr || data->dwData != HANDED_OVER_DATA || data->cbData % sizeof(wchar_t) != 0
        || data->cbData > LARGEST_HANDED_OVER || (data->cbData > 0 && data->lpData == nullptr)) {
        return FALSE;
    }
    // A start without work sends nothing at all (and Windows may pass no
    // pointer for it).
    const std::wstring_view text = data->cbData == 0
        ? std::wstring_view()
        : std::wstring_view(static_cast<const wchar_t*>(data->lpData), data->cbData / sizeof(wchar_t));
    std::optional<StartPaths> paths = startPathsFromHandedOver(text);
    if (!paths) {
        return FALSE;
    }
    if (!paths->handOverId.empty()) {
        if (std::find(takenIds.begin(), takenIds.end(), paths->handOverId) != takenIds.end()) {
            return TRUE; // sent again after a late answer: taken already
        }
        takenIds.push_back(paths->handOverId);
        if (takenIds.size() > TAKEN_IDS_KEPT) {
            takenIds.pop_front();
        }
    }
    // Not while the other start waits for the answer: the work may open a
    // message box.
    handedOver.push_back(std::move(*paths));
    PostMessageW(window, WM_HANDED_OVER, 0, 0);
    answerLateIfAsked();
    return TRUE;
}

void keepHandedOverWork(bool sessionEnds)
{
    for (StartPaths& work : handedOver) {
        std::vector<std::wstring> paths = work.added;
        paths.insert(paths.end(), work.autostart.begin(), work.autostart.end());
        const bool ownChoices = work.own.speakerCount || work.own.makeClips || work.own.label;
        if (paths.empty()) {
            continue;
        }
        if (sessionEnds && !ownChoices) {
            keepPathsToRead(paths); // read at the next start: no time to list folders now
        } else {
            addPathsNow(paths, work.own);
        }
    }
    handedOver.clear();
}

void doHandedOverWork(HWND window)
{
    // Someone is there: the countdown after a queue ends, whether it is
    // still to come, waits for a box, or is the box that holds this work up.
    if (!handedOver.empty()) {
        stopCountdown();
    }
    // A box of the window's is open (it disables its owner): the work waits
    // until it has gone.
    if (!IsWindowEnabled(window)) {
        SetTimer(window, HANDED_OVER_TIMER_ID, 250, nullptr);
        return;
    }
    KillTimer(window, HANDED_OVER_TIMER_ID);
    std::vector<StartPaths> work = std::move(handedOver);
    handedOver.clear();
    for (const StartPaths& paths : work) {
        if (paths.whenDone) {
            chooseWhenDone(*paths.whenDone);
        }
        if (paths.resume && !runBusy()) {
            resumeQueue(); // Windows restarted the program while the window was open again
        }
        if (!paths.autostart.empty()) {
            // The window's fields, but not its input: that is no part of
            // what the start asked for. Its other paths are read with it,
            // in the command line's order, and only added.
            QueueStart start{requestFromWindow(), true, true};
            start.fields.inputPath.clear();
            start.alsoAdded = paths.added;
            start.handedOver = true;
            addToRunQueueLater(paths.autostart, {}, start, paths.own);
        } else if (!paths.added.empty()) {
            // Into the list, never the input field: what the user typed
            // there stays.
            if (runBusy()) {
                addToRunQueueLater(paths.added, {}, {}, paths.own); // they wait for the next OK
            } else {
                takeRecordings(paths.added, true, paths.own);
            }
        }
    }
    // Also for a start that brought nothing: the user asked for the window.
    if (!work.empty()) {
        if (IsIconic(window)) {
            ShowWindow(window, SW_RESTORE);
        }
        SetForegroundWindow(window);
    }
}
