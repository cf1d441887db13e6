/*
 * Shows the state of a run or of a queue's pass on the window's taskbar button, and a
 * notification-area icon with a balloon for a queue's end. What is shown is also kept in
 * file-scope variables, so it can be drawn again: connectTaskbar draws the last remembered
 * progress once the taskbar interface is obtained, and showQueueNoticeAgain adds the remembered
 * icon back. showQueueOnTaskbar stores the counts and then goes through showRunOnTaskbar, which
 * records the state and draws it only while the taskbar interface is held. Clicking the icon or
 * its balloon brings the window forward and removes the icon.
 */
#include "app/taskbar.h"

#include "app/window_state.h"
#include "util/handles.h"

#include <shellapi.h>

#include <shobjidl.h>

namespace {

// Empty until connectTaskbar succeeds; showProgress calls it without checking, so each caller
// checks or has just set it.
ComOwner<ITaskbarList3> taskbar;
// Recorded even without a taskbar interface, so that a later connect can draw it.
RunProgress shownProgress = RunProgress::Done;
// A queue's items: finished of all, and whether one failed.
size_t shownFinished = 0;
size_t shownTotal = 0;
bool shownFailure = false;
bool shownStopping = false;

// The notification area icon of a queue's end, while it is there, and
// what it says, to show it again after Explorer restarts.
constexpr UINT NOTICE_ID = 1;
// True only after a successful add; hiding and re-adding act only then.
bool noticeShown = false;
struct Notice {
    HICON icon = nullptr;
    std::wstring title;
    std::wstring text;
    bool warning = false;
};
Notice shownNotice;

bool addNotice(HWND window, const Notice& shown)
{
    NOTIFYICONDATAW notice = {};
    notice.cbSize = sizeof notice;
    notice.hWnd = window;
    notice.uID = NOTICE_ID;
    notice.uFlags = NIF_ICON | NIF_MESSAGE | NIF_TIP | NIF_INFO;
    notice.uCallbackMessage = WM_NOTICE_ICON;
    notice.hIcon = shown.icon;
    // lstrcpynW cuts each string to its field's size and keeps the terminator, so a long title or
    // text is shortened.
    lstrcpynW(notice.szTip, shown.title.c_str(), ARRAYSIZE(notice.szTip));
    lstrcpynW(notice.szInfoTitle, shown.title.c_str(), ARRAYSIZE(notice.szInfoTitle));
    lstrcpynW(notice.szInfo, shown.text.c_str(), ARRAYSIZE(notice.szInfo));
    notice.dwInfoFlags = shown.warning ? NIIF_WARNING : NIIF_INFO;
    // On failure noticeShown stays false, so nothing later deletes or re-adds an icon that is not
    // there.
    if (!Shell_NotifyIconW(NIM_ADD, &notice)) {
        return false;
    }
    // Events as Windows Vista and later give them: the balloon's own.
    notice.uVersion = NOTIFYICON_VERSION_4;
    Shell_NotifyIconW(NIM_SETVERSION, &notice);
    return true;
}

void showProgress(HWND window, RunProgress progress)
{
    switch (progress) {
    case RunProgress::Active:
        taskbar->SetProgressState(window, TBPF_INDETERMINATE);
        break;
    case RunProgress::Counting:
        // Yellow while it stops, as Windows shows a paused copy.
        taskbar->SetProgressState(window, shownFailure ? TBPF_ERROR : shownStopping ? TBPF_PAUSED : TBPF_NORMAL);
        // A total of 0 would give no range, so 1 stands in: 0 of 0 shows an empty bar, while 3 of
        // 5 fills 60%.
        taskbar->SetProgressValue(window, shownFinished, shownTotal == 0 ? 1 : shownTotal);
        break;
    case RunProgress::Failed:
        taskbar->SetProgressState(window, TBPF_ERROR);
        taskbar->SetProgressValue(window, 1, 1);
        break;
    case RunProgress::Done:
        taskbar->SetProgressState(window, TBPF_NOPROGRESS);
        break;
    }
}

} // namespace

UINT taskbarButtonCreatedMessage()
{
    // Registered on the first call only and kept in the static.
    static const UINT message = RegisterWindowMessageW(L"TaskbarButtonCreated");
    return message;
}

void connectTaskbar(HWND window)
{
    ITaskbarList3* list = nullptr;
    if (FAILED(CoCreateInstance(CLSID_TaskbarList, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&list)))) {
        return;
    }
    taskbar.reset(list);
    if (FAILED(taskbar->HrInit())) {
        taskbar.reset();
        return;
    }
    showProgress(window, shownProgress);
}

void disconnectTaskbar()
{
    taskbar.reset();
    // The next connect then shows no progress until a new state is set.
    shownProgress = RunProgress::Done;
}

void showRunOnTaskbar(HWND window, RunProgress progress)
{
    shownProgress = progress;
    if (taskbar != nullptr) {
        showProgress(window, progress);
    }
    // Only Failed and Done flash, and only when the window is in the background; FLASHW_TIMERNOFG
    // keeps the button flashing until the window comes forward.
    if (progress != RunProgress::Active && progress != RunProgress::Counting && GetForegroundWindow() != window) {
        FLASHWINFO flash = {sizeof flash, window, FLASHW_TRAY | FLASHW_TIMERNOFG, 0, 0};
        FlashWindowEx(&flash);
    }
}

void showQueueOnTaskbar(HWND window, size_t finished, size_t total, bool failure, bool stopping)
{
    shownFinished = finished;
    shownTotal = total;
    shownFailure = failure;
    shownStopping = stopping;
    showRunOnTaskbar(window, RunProgress::Counting);
}

UINT taskbarCreatedMessage()
{
    static const UINT message = RegisterWindowMessageW(L"TaskbarCreated");
    return message;
}

void showQueueNotice(HWND window, HICON icon, const wchar_t* title, const std::wstring& text, bool warning)
{
    // Removes any earlier notice first, so only one icon with NOTICE_ID exists.
    hideQueueNotice(window);
    shownNotice = Notice{icon, title, text, warning};
    noticeShown = addNotice(window, shownNotice);
}

void showQueueNoticeAgain(HWND window)
{
    // Explorer restarted (a crash, an update) and took its icons with it.
    if (noticeShown) {
        // Its result is ignored: noticeShown stays true either way.
        addNotice(window, shownNotice);
    }
}

void onNoticeIcon(HWND window, LPARAM event)
{
    // With NOTIFYICON_VERSION_4 the event sits in the low word of lParam.
    switch (LOWORD(event)) {
    case NIN_BALLOONUSERCLICK:
    case NIN_SELECT:
    case NIN_KEYSELECT:
    case WM_LBUTTONUP:
        // Seen: the window comes forward.
        if (IsIconic(window)) {
            ShowWindow(window, SW_RESTORE);
        }
        SetForegroundWindow(window);
        hideQueueNotice(window);
        break;
    default:
        break;
    }
}

void hideQueueNotice(HWND window)
{
    if (!noticeShown) {
        return;
    }
    NOTIFYICONDATAW notice = {};
    notice.cbSize = sizeof notice;
    notice.hWnd = window;
    notice.uID = NOTICE_ID;
    Shell_NotifyIconW(NIM_DELETE, &notice);
    noticeShown = false;
    shownNotice = Notice{};
}
