#include "app/main_window.h"

#include "app/changes.h"
#include "app/command_line.h"
#include "app/commands.h"
#include "app/controls.h"
#include "app/countdown.h"
#include "app/handover.h"
#include "app/folder_reader.h"
#include "app/ids.h"
#include "app/layout.h"
#include "app/log_pane.h"
#include "app/pass_controller.h"
#include "app/pass_starts.h"
#include "app/pass_waits.h"
#include "app/progress_view.h"
#include "app/queue_controller.h"
#include "app/queue_list.h"
#include "app/run_controller.h"
#include "app/session_end.h"
#include "app/taskbar.h"
#include "app/window_state.h"
#include "config/config.h"
#include "run/queue_file.h"
#include "settings/settings_dialog.h"
#include "text/catalogue.h"
#include "util/dpi.h"
#include "util/resource_ids.h"
#include "util/paths.h"
#include "util/text.h"

#include <commctrl.h>
#include <shellapi.h>
#include <ole2.h>

#include <windowsx.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

MainWindowState mainState;
StartPaths startPaths;

namespace {

// What loading the settings at start has to tell, for the log once the window is there.
std::wstring startNotice;

// The command line was refused (a choice out of range): the window said so
// in its log, added nothing, and the program ends with this code.
constexpr int REFUSED_START_EXIT_CODE = 2;
bool startRefused = false;

// Caption widths in the window's font, for the layout.
std::array<int, CONTROL_COUNT> captionWidths()
{
    std::array<int, CONTROL_COUNT> widths = {};
    HDC dc = GetDC(mainState.mainWindow);
    const HGDIOBJ previous = SelectObject(dc, mainState.font.get());
    for (const CaptionRow& caption : CAPTION_TABLE) {
        const std::wstring_view text = uiText(caption.text);
        SIZE size = {};
        GetTextExtentPoint32W(dc, text.data(), static_cast<int>(text.size()), &size);
        widths[caption.control] = size.cx;
    }
    SelectObject(dc, previous);
    ReleaseDC(mainState.mainWindow, dc);
    return widths;
}

// The client size at the window's first size for its DPI, with the frame it
// has now.
SIZE baseClientSize()
{
    // The non-client frame is what it is now; the first size is the DPI's.
    RECT outer = {};
    RECT client = {};
    GetWindowRect(mainState.mainWindow, &outer);
    GetClientRect(mainState.mainWindow, &client);
    const SIZE first = firstWindowSize(mainState.dpi);
    return SIZE{first.cx - ((outer.right - outer.left) - client.right),
        first.cy - ((outer.bottom - outer.top) - client.bottom)};
}

// The choices the Queue menu shows: the tries and the silence limit as the
// settings file has them now (another window may have changed them).
MenuStates menuStates()
{
    const RetryRules rules = retryRulesFrom(loadConfig()).rules;
    return MenuStates{whenDoneChoice(), rules.retries, rules.silenceLimitSeconds};
}

// The queue's selection by item, while a change moves its rows.
std::vector<std::wstring> selectionBeforeShift;

// What a controller changed, shown at once.
void showChanges(unsigned changes)
{
    if ((changes & CHANGE_ROWS_SHIFTING) != 0) {
        selectionBeforeShift = selectedQueuePaths();
    }
    if ((changes & CHANGE_PASS_EDITED) != 0) {
        recountPass();
    }
    if ((changes & CHANGE_LIST) != 0) {
        if (refreshQueueList()) {
            layoutMainWindow();
        }
        if ((changes & CHANGE_SELECTION_KEPT) != 0) {
            selectQueuePaths(selectionBeforeShift);
            selectionBeforeShift.clear();
        }
    }
    if ((changes & CHANGE_BUSY) != 0) {
        showRunInputs(runState.inputsDisabled);
        // The menu's way to the settings, as the button's.
        updateMenuStates(mainState.menu, menuStates());
    }
    if ((changes & CHANGE_PROGRESS) != 0) {
        showPassProgress();
        followPassProgress();
    }
    if ((changes & CHANGE_RUN_STARTED) != 0) {
        showRunStarted();
    }
    if ((changes & CHANGE_RUN_ENDED) != 0) {
        showRunEnded();
    }
    if ((changes & CHANGE_PASS_ENDED) != 0) {
        showPassEnded();
    }
}

void loadWindowIcons(HWND window)
{
    AppIcons icons = loadAppIcons(mainState.instance, mainState.dpi);
    setWindowIcons(window, icons);
    // The window no longer uses the old ones.
    mainState.icons = std::move(icons);
}

// The work area of the monitor the window is on (the screen less the taskbar).
RECT workAreaOf(HWND window)
{
    MONITORINFO monitor = {sizeof monitor};
    if (!GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &monitor)) {
        SystemParametersInfoW(SPI_GETWORKAREA, 0, &monitor.rcWork, 0);
    }
    return monitor.rcWork;
}

// The first size at the window's DPI, but never larger than the work area:
// at 125 % on a 1366 x 768 screen the window would reach under the taskbar,
// with OK and Cancel out of reach and no way to make it smaller.
SIZE fittingWindowSize(HWND window, unsigned dpi)
{
    const SIZE first = firstWindowSize(dpi);
    const RECT work = workAreaOf(window);
    return SIZE{std::min<LONG>(first.cx, work.right - work.left), std::min<LONG>(first.cy, work.bottom - work.top)};
}

// Elevated, the window would not hear from the (unelevated) shell: the
// taskbar's announcement of its button and dropped files are let through.
void allowShellMessages(HWND window)
{
    for (const UINT message : {taskbarButtonCreatedMessage(), taskbarCreatedMessage(), UINT(WM_DROPFILES), UINT(WM_COPYDATA),
             UINT(0x0049)}) {
        if (message != 0) {
            ChangeWindowMessageFilterEx(window, message, MSGFLT_ALLOW, nullptr); // 0x0049: WM_COPYGLOBALDATA
        }
    }
}

LRESULT onCreate(HWND window)
{
    mainState.mainWindow = window;
    listenForChanges(showChanges);
    // The table's figures are for 96 DPI; the window and everything in it
    // are scaled to the DPI of the monitor it opens on.
    mainState.dpi = dpiOf(window);
    const SIZE size = fittingWindowSize(window, mainState.dpi);
    RECT now = {};
    GetWindowRect(window, &now);
    if (size.cx != now.right - now.left || size.cy != now.bottom - now.top) {
        SetWindowPos(window, nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    // Kept inside the work area when it would reach beyond it.
    GetWindowRect(window, &now);
    const RECT work = workAreaOf(window);
    const LONG left = std::max(work.left, std::min(now.left, work.right - size.cx));
    const LONG top = std::max(work.top, std::min(now.top, work.bottom - size.cy));
    if (left != now.left || top != now.top) {
        SetWindowPos(window, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    allowShellMessages(window);
    loadWindowIcons(window);
    mainState.font.reset(createUiFont(mainState.dpi));
    createMainControls(mainState.controls);
    applyUiLanguage();
    restoreFields(loadConfig());
    appendLog(uiText(T_MSG_HINT));
    if (!startNotice.empty()) {
        appendLog(startNotice);
        startNotice.clear();
    }
    loadSavedQueue();
    // What was still being read when the last session ended is read now.
    if (std::vector<std::wstring> toRead = takePathsToRead(); !toRead.empty()) {
        addToRunQueueLater(std::move(toRead));
    }
    DragAcceptFiles(window, TRUE);
    watchNetwork();
    if (startPaths.refusal) {
        // Nobody may be there to answer a box: the log says why, and none
        // of the start's work is done.
        appendLog(fillPlaceholder(uiText(startPaths.refusal->text), startPaths.refusal->value));
        startPaths = StartPaths{};
        startRefused = true;
    }
    if (startPaths.whenDone) {
        chooseWhenDone(*startPaths.whenDone);
    }
    if (!startPaths.autostart.empty() || !startPaths.added.empty() || startPaths.resume) {
        PostMessageW(window, WM_AUTOSTART, 0, 0);
    }
    return 0;
}

// Files and folders dropped from the file manager: one file goes into the
// input field, as the input Browse button would put it; more go into the
// queue. While a run is active drops are ignored, like typing.
LRESULT onDropFiles(HDROP drop)
{
    std::vector<std::wstring> paths;
    const UINT count = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
    for (UINT index = 0; index < count && !runState.running && !queueRunning(); ++index) {
        const UINT length = DragQueryFileW(drop, index, nullptr, 0);
        std::wstring path(length + 1, L'\0');
        path.resize(DragQueryFileW(drop, index, path.data(), length + 1));
        paths.push_back(std::move(path));
    }
    DragFinish(drop);
    // Explorer hands over a selection in its own order; the queue keeps that.
    takeRecordings(paths, false);
    return 0;
}

LRESULT onPathsExpanded(PathsArrived* arrived)
{
    takeArrivedPaths(arrived);
    return 0;
}

// The command line's recordings: a single --autostart file runs as it always
// did; several, or a folder, go into the queue, which then starts. Paths
// without --autostart are only added.
LRESULT onAutostart()
{
    const StartPaths paths = std::move(startPaths);
    startPaths = StartPaths{};
    if (paths.resume) {
        // Windows brought the program back after ending the session during
        // a queue: it goes on; a command line beside it adds its paths.
        resumeQueue();
        if (!paths.added.empty() || !paths.autostart.empty()) {
            std::vector<std::wstring> all = paths.autostart;
            all.insert(all.end(), paths.added.begin(), paths.added.end());
            addToRunQueueLater(std::move(all), {}, {}, paths.own);
        }
        return 0;
    }
    if (paths.autostart.empty()) {
        // Into the list, a single file too, as when a window was open to
        // take them: Explorer's verb says it queues them.
        takeRecordings(paths.added, true, paths.own);
        return 0;
    }
    if (paths.autostart.size() == 1 && paths.added.empty() && pathKind(paths.autostart.front()) != PathKind::Folder) {
        // Exactly the single run it always was, whatever the queue holds.
        SetWindowTextW(mainState.controls[CTL_INPUT], paths.autostart.front().c_str());
        startSingleRunFromWindow(paths.own);
        return 0;
    }
    // The field's restored path is no part of what the command line asked for.
    SetWindowTextW(mainState.controls[CTL_INPUT], L"");
    // Folders are read on a thread of their own; the queue starts once they
    // are in and runs exactly the --autostart recordings. The others are
    // only added.
    QueueStart start{requestFromWindow(), true, true};
    start.alsoAdded = paths.added;
    beginPendingStart();
    addToRunQueueLater(paths.autostart, {}, start, paths.own);
    return 0;
}

// Moved to a monitor of another DPI: Windows suggests the new place; the
// font, the icons and every control follow.
LRESULT onDpiChanged(HWND window, unsigned dpi, const RECT& suggested)
{
    mainState.dpi = dpi;
    setPaneTextAside();
    // Every control takes the new font before the old one is deleted.
    UniqueFont previous = std::move(mainState.font);
    mainState.font.reset(createUiFont(dpi));
    applyFont(mainState.font.get());
    scaleQueueList();
    previous.reset();
    loadWindowIcons(window);
    SetWindowPos(window, nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
        suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
    applyUiLanguage(); // tooltips as wide as the DPI wants, captions measured in the new font
    restorePaneText();
    return 0;
}

LRESULT onGetMinMaxInfo(HWND window, MINMAXINFO* info)
{
    // Also asked while the window is being created, before it knows its DPI.
    const SIZE first = fittingWindowSize(window, window == mainState.mainWindow ? mainState.dpi : dpiOf(window));
    info->ptMinTrackSize = POINT{first.cx, first.cy};
    return 0;
}

LRESULT onSize(WPARAM kind)
{
    if (kind != SIZE_MINIMIZED) {
        layoutMainWindow();
    }
    return 0;
}

// Like a dialog, the window gives the focus back to the control that had it
// (at the start: the input field).
LRESULT onActivate(HWND window, WPARAM state)
{
    if (LOWORD(state) == WA_INACTIVE) {
        const HWND focus = GetFocus();
        if (focus != nullptr && IsChild(window, focus)) {
            mainState.lastFocus = focus;
        }
        return 0;
    }
    hideQueueNotice(window); // seen
    const auto usable = [&](HWND control) {
        return control != nullptr && IsWindow(control) && IsWindowEnabled(control) && IsChild(window, control);
    };
    // During a run the input field is disabled; the log takes the focus then.
    const HWND fallback = usable(mainState.controls[CTL_INPUT]) ? mainState.controls[CTL_INPUT] : mainState.controls[CTL_LOG];
    SetFocus(usable(mainState.lastFocus) ? mainState.lastFocus : fallback);
    return 0;
}

// The log pane (a multi-line edit control) asks for the next control when
// Tab is pressed in it; from the window's thread the focus may not be seen
// in the log's, so that is where the move starts.
LRESULT onNextDialogControl(HWND window, WPARAM wParam, LPARAM lParam)
{
    HWND next = nullptr;
    if (LOWORD(lParam) != 0) {
        next = reinterpret_cast<HWND>(wParam);
    } else {
        HWND from = GetFocus();
        if (from == nullptr || !IsChild(window, from)) {
            from = mainState.controls[CTL_LOG];
        }
        next = GetNextDlgTabItem(window, from, wParam != 0);
    }
    if (next != nullptr) {
        SetFocus(next);
    }
    return 0;
}

// Enter presses the focused button, and otherwise OK (which does nothing
// while a run is active: it is disabled then).
LRESULT onGetDefId()
{
    static constexpr ControlIndex BUTTONS[] = {CTL_BROWSE_INPUT, CTL_BROWSE_OUTPUT, CTL_SETTINGS, CTL_CANCEL, CTL_OK};
    const HWND focus = GetFocus();
    for (const ControlIndex button : BUTTONS) {
        if (focus != nullptr && focus == mainState.controls[button] && !runState.running) {
            return MAKELRESULT(GetDlgCtrlID(focus), DC_HASDEFID);
        }
    }
    return MAKELRESULT(IDC_BTN_OK, DC_HASDEFID);
}

LRESULT onClose(HWND window)
{
    if (runState.running && showMessage(window, T_ASK_EXIT, MB_OKCANCEL | MB_ICONQUESTION) != IDOK) {
        return 0;
    }
    // A window that does not keep queue.json loses its list when it closes,
    // unless the window that kept the file has gone meanwhile.
    if (!queueFileKept() && !runQueue.items.empty()) {
        claimQueueFileAgain();
        if (!queueFileKept()
            && showMessage(window, T_ASK_QUEUE_NOT_KEPT, {queueFilePath(), std::to_wstring(runQueue.items.size())},
                   MB_OKCANCEL | MB_ICONQUESTION)
                != IDOK) {
            return 0;
        }
    }
    endRunForClose();
    // queue.json must not lag behind what ran: a save still owed (the disk
    // full or the file held since) is tried once more, and a failure said.
    keepWhatIsBeingRead();
    if (queueFileKept() && !settleQueueSave()) {
        showMessage(window, T_LOG_QUEUE_NOT_SAVED, queueFilePath(), MB_OK | MB_ICONWARNING);
    }
    DestroyWindow(window);
    return 0;
}

// Windows ends the session (or the Restart Manager closes the program for
// an update): within its few seconds the work is saved, and the window
// closes, since the process may be ended at any moment after this returns.
// With a queue, Windows starts the program again with --resume.
LRESULT onEndSession(HWND window, bool ending)
{
    if (!ending) {
        sessionGoesOn(true);
        return 0;
    }
    // No folder is listed now: what is still being read or waits for a box
    // is kept as given, and read at the next start.
    keepHandedOverWork(true);
    keepWhatIsBeingRead(true);
    endSession();
    DestroyWindow(window);
    return 0;
}

// The power source changed: on battery the log says once that the
// computer may sleep during the queue.
LRESULT onPowerBroadcast(WPARAM event)
{
    if (event == PBT_APMPOWERSTATUSCHANGE) {
        tellIfOnBattery();
    }
    return TRUE;
}

LRESULT onDestroy()
{
    hideQueueNotice(mainState.mainWindow);
    stopWatchingNetwork();
    endRunForClose();
    closeLogPane(); // the pump stops too
    keepHandedOverWork();
    keepWhatIsBeingRead();
    forgetStarts();
    closeQueue();
    disconnectTaskbar();
    PostQuitMessage(0);
    return 0;
}

// The controls have gone by now, so nothing paints with the font any more.
LRESULT onNcDestroy(HWND window)
{
    mainState.font.reset();
    mainState.icons = AppIcons{};
    // The controls, menu and tooltip window went with the window.
    mainState.mainWindow = nullptr;
    mainState.lastFocus = nullptr;
    mainState.menu = nullptr;
    mainState.tooltip = nullptr;
    forgetQueueList();
    forgetRunInputsFocus();
    for (HWND& control : mainState.controls) {
        control = nullptr;
    }
    return DefWindowProcW(window, WM_NCDESTROY, 0, 0);
}

LRESULT onCtlColorStatic(HWND window, HDC dc, HWND control)
{
    if (control != nullptr && control == mainState.controls[CTL_LINK]) {
        SetTextColor(dc, LINK_COLOUR);
        SetBkMode(dc, TRANSPARENT);
        return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
    }
    return DefWindowProcW(window, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(control));
}

LRESULT onSetCursor(HWND window, WPARAM wParam, LPARAM lParam)
{
    if (reinterpret_cast<HWND>(wParam) != nullptr && reinterpret_cast<HWND>(wParam) == mainState.controls[CTL_LINK]) {
        SetCursor(LoadCursorW(nullptr, IDC_HAND));
        return TRUE;
    }
    // Folders are being read: working in the background, the window usable.
    if (recordingsBeingRead() && LOWORD(lParam) == HTCLIENT) {
        SetCursor(LoadCursorW(nullptr, IDC_APPSTARTING));
        return TRUE;
    }
    return DefWindowProcW(window, WM_SETCURSOR, wParam, lParam);
}

// Output waits, or the log has more to show: one slice of it. The run ends
// once every line of it is shown.
LRESULT onRunOutput(HWND window, bool byTimer)
{
    if (byTimer) {
        KillTimer(window, LOG_TIMER_ID);
    }
    if (const std::optional<unsigned> exitCode = showSomeOutput()) {
        runShown(*exitCode);
    }
    return 0;
}

LRESULT onTimer(HWND window, WPARAM id)
{
    switch (id) {
    case LOG_TIMER_ID:
        return onRunOutput(window, true);
    case NEXT_ITEM_TIMER_ID:
        startNextItem();
        return 0;
    case QUEUE_SAVE_TIMER_ID:
        saveQueueNow();
        return 0;
    case QUEUE_OWED_TIMER_ID:
        saveQueueIfPending();
        return 0;
    case QUEUE_CLAIM_TIMER_ID:
        claimQueueFileAgain();
        return 0;
    case QUEUE_PROGRESS_TIMER_ID:
        showChanges(CHANGE_LIST);
        return 0;
    case HANDED_OVER_TIMER_ID:
        doHandedOverWork(window);
        return 0;
    case WHEN_DONE_TIMER_ID:
        countDownWhenDone();
        return 0;
    case PASS_WAIT_TIMER_ID:
        passWaitDue();
        return 0;
    case NETWORK_SETTLE_TIMER_ID:
        networkSettled();
        return 0;
    case FAILURE_CONFIRM_TIMER_ID:
        confirmFailure();
        return 0;
    case SESSION_HOLD_TIMER_ID:
        sessionGoesOn(false);
        return 0;
    case SILENCE_TIMER_ID:
        checkSilence();
        return 0;
    default:
        return DefWindowProcW(window, WM_TIMER, id, 0);
    }
}

LRESULT onContextMenu(HWND window, HWND from, LPARAM lParam)
{
    if (from != nullptr && from == queueListWindow()) {
        showQueueMenu(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        return 0;
    }
    if (from == nullptr || from != mainState.controls[CTL_LOG]) {
        return DefWindowProcW(window, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(from), lParam);
    }
    POINT at = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    if (lParam == -1) {
        // From the keyboard: at the caret, or the pane's corner.
        const LRESULT caret = SendMessageW(from, EM_POSFROMCHAR, HIWORD(SendMessageW(from, EM_GETSEL, 0, 0)), 0);
        RECT client = {};
        GetClientRect(from, &client);
        at = caret == -1 ? POINT{client.left, client.top} : POINT{LOWORD(caret), HIWORD(caret)};
        at.x = std::clamp<LONG>(at.x, 0, client.right);
        at.y = std::clamp<LONG>(at.y, 0, client.bottom);
        ClientToScreen(from, &at);
    }
    showLogMenu(at);
    return 0;
}

// Rows of the queue's list dragged within it (the list gave the mouse to
// the window): the drop target follows; the drop moves the selected items.
LRESULT onMouseMove(HWND window, WPARAM wParam, LPARAM lParam)
{
    if (queueDragging()) {
        trackQueueDrag(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        return 0;
    }
    return DefWindowProcW(window, WM_MOUSEMOVE, wParam, lParam);
}

LRESULT onLeftButtonUp(HWND window, WPARAM wParam, LPARAM lParam)
{
    if (!queueDragging()) {
        return DefWindowProcW(window, WM_LBUTTONUP, wParam, lParam);
    }
    if (const std::optional<size_t> row = endQueueDrag(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)})) {
        focusQueueItems(moveQueueItemsBefore(selectedQueueItems(), *row));
    }
    return 0;
}

// Another window took the mouse (Esc, a box): the drag is called off.
LRESULT onCaptureChanged()
{
    endQueueDrag(std::nullopt);
    return 0;
}

// The settings change the window's language: the window's own to do; the
// rest goes to the commands.
bool onCommand(WORD id, WORD notification)
{
    if (id == IDC_BTN_SETTINGS || id == IDM_ACCOUNT_SETTINGS) {
        if (!runBusy()) {
            openSettingsDialog(mainState.instance, mainState.mainWindow, applyUiLanguage);
        }
        return true;
    }
    return handleCommand(id, notification);
}

} // namespace

void layoutMainWindow()
{
    if (mainState.mainWindow == nullptr) {
        return;
    }
    LayoutInput input;
    input.dpi = mainState.dpi;
    RECT client = {};
    GetClientRect(mainState.mainWindow, &client);
    input.client = SIZE{client.right, client.bottom};
    input.baseClient = baseClientSize();
    input.captionWidth = captionWidths();
    input.checkMarkWidth = systemMetric(SM_CXMENUCHECK, mainState.dpi) + scaled(LABEL_GAP, mainState.dpi);
    ControlPlaces places = layoutControls(input);
    if (HWND queueList = queueListWindow(); queueList != nullptr && IsWindowVisible(queueList)) {
        const RECT list = placeQueueList(places, mainState.dpi);
        SetWindowPos(queueList, nullptr, list.left, list.top, list.right - list.left, list.bottom - list.top,
            SWP_NOZORDER | SWP_NOACTIVATE);
    }
    for (int index = 0; index < CONTROL_COUNT; ++index) {
        HWND control = mainState.controls[index];
        if (control == nullptr) {
            continue;
        }
        const RECT& place = places[index];
        SetWindowPos(control, nullptr, place.left, place.top, place.right - place.left, place.bottom - place.top,
            SWP_NOZORDER | SWP_NOACTIVATE);
    }
    InvalidateRect(mainState.mainWindow, nullptr, TRUE);
}

void applyUiLanguage()
{
    SetWindowTextW(mainState.mainWindow, (queueTitlePrefix() + uiText(T_APP_TITLE)).c_str());
    for (const CaptionRow& caption : CAPTION_TABLE) {
        if (HWND control = mainState.controls[caption.control]; control != nullptr) {
            SetWindowTextW(control, uiText(caption.text));
        }
    }
    HMENU bar = buildMenuBar(menuStates());
    SetMenu(mainState.mainWindow, bar);
    if (mainState.menu != nullptr) {
        DestroyMenu(mainState.menu);
    }
    mainState.menu = bar;
    DrawMenuBar(mainState.mainWindow);
    if (mainState.tooltip != nullptr) {
        DestroyWindow(mainState.tooltip);
        mainState.tooltip = nullptr;
    }
    mainState.tooltip = buildTooltips();
    relabelQueueList();
    layoutMainWindow();
}

LRESULT CALLBACK mainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != 0 && message == taskbarButtonCreatedMessage()) {
        connectTaskbar(window);
        return 0;
    }
    if (message != 0 && message == taskbarCreatedMessage()) {
        showQueueNoticeAgain(window);
        return DefWindowProcW(window, message, wParam, lParam);
    }
    switch (message) {
    case WM_CREATE:
        return onCreate(window);
    case WM_CLOSE:
        return onClose(window);
    case WM_DESTROY:
        return onDestroy();
    case WM_NCDESTROY:
        return onNcDestroy(window);
    case WM_COMMAND:
        if (onCommand(LOWORD(wParam), HIWORD(wParam))) {
            return 0;
        }
        break;
    case WM_CTLCOLORSTATIC:
        return onCtlColorStatic(window, reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam));
    case WM_SETCURSOR:
        return onSetCursor(window, wParam, lParam);
    case WM_RUN_OUTPUT:
        return onRunOutput(window, false);
    case WM_TIMER:
        return onTimer(window, wParam);
    case WM_NOTIFY:
        if (const auto* header = reinterpret_cast<const NMHDR*>(lParam);
            header->hwndFrom != nullptr && header->hwndFrom == queueListWindow()) {
            return onQueueListNotify(header);
        }
        break;
    case WM_CONTEXTMENU:
        return onContextMenu(window, reinterpret_cast<HWND>(wParam), lParam);
    case WM_AUTOSTART:
        return onAutostart();
    case WM_SIZE:
        return onSize(wParam);
    case WM_GETMINMAXINFO:
        return onGetMinMaxInfo(window, reinterpret_cast<MINMAXINFO*>(lParam));
    case WM_DPICHANGED:
        return onDpiChanged(window, HIWORD(wParam), *reinterpret_cast<const RECT*>(lParam));
    case WM_ACTIVATE:
        return onActivate(window, wParam);
    case DM_GETDEFID:
        return onGetDefId();
    case WM_NEXTDLGCTL:
        return onNextDialogControl(window, wParam, lParam);
    case WM_PATHS_EXPANDED:
        return onPathsExpanded(reinterpret_cast<PathsArrived*>(lParam));
    case WM_NEXT_ITEM:
        startNextItem();
        return 0;
    case WM_COPYDATA:
        return takeHandedOver(window, reinterpret_cast<const COPYDATASTRUCT*>(lParam));
    case WM_START_LATER:
        startWhatWaited();
        return 0;
    case WM_MEDIA_DURATIONS:
        showQueueChoicesAgain(); // the estimates follow
        return 0;
    case WM_HANDED_OVER:
        doHandedOverWork(window);
        return 0;
    case WM_WHEN_DONE:
        countDownWhenDone();
        return 0;
    case WM_NOTICE_ICON:
        onNoticeIcon(window, lParam);
        return 0;
    case WM_INITMENUPOPUP:
        updateMenuStates(reinterpret_cast<HMENU>(wParam), menuStates());
        return 0;
    case WM_QUERYENDSESSION:
        sessionMayEnd();
        return TRUE;
    case WM_NETWORK_HINT:
        networkReported(wParam != 0);
        return 0;
    case WM_POWERBROADCAST:
        return onPowerBroadcast(wParam);
    case WM_ENDSESSION:
        return onEndSession(window, wParam != FALSE);
    case WM_OPEN_FAILED:
        tellOpenFailed(reinterpret_cast<std::wstring*>(lParam));
        return 0;
    case WM_DROPFILES:
        return onDropFiles(reinterpret_cast<HDROP>(wParam));
    case WM_MOUSEMOVE:
        return onMouseMove(window, wParam, lParam);
    case WM_LBUTTONUP:
        return onLeftButtonUp(window, wParam, lParam);
    case WM_CAPTURECHANGED:
        return onCaptureChanged();
    default:
        break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

bool registerMainWindowClass(HINSTANCE instance)
{
    WNDCLASSEXW windowClass = {};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = mainWindowProc;
    windowClass.hInstance = instance;
    windowClass.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(IDI_APP));
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1));
    windowClass.lpszClassName = MAIN_WINDOW_CLASS;
    return RegisterClassExW(&windowClass) != 0;
}

HWND createMainWindow(HINSTANCE instance)
{
    return CreateWindowExW(0, MAIN_WINDOW_CLASS, L"", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT,
        MAIN_WINDOW_WIDTH, MAIN_WINDOW_HEIGHT, nullptr, nullptr, instance, nullptr);
}

namespace {

// Alt+Up and Alt+Down move the list's selected items. Only on the list:
// elsewhere Alt+Down opens a drop-down. Alt is read from the message
// itself (bit 29), so a posted key counts as a typed one.
bool takeListMoveKey(const MSG& message)
{
    if (message.message != WM_SYSKEYDOWN || message.hwnd == nullptr || message.hwnd != queueListWindow()
        || (message.lParam & (1 << 29)) == 0 || (message.wParam != VK_UP && message.wParam != VK_DOWN)) {
        return false;
    }
    SendMessageW(mainState.mainWindow, WM_COMMAND,
        MAKEWPARAM(message.wParam == VK_UP ? IDM_QUEUE_MOVE_UP : IDM_QUEUE_MOVE_DOWN, 0), 0);
    return true;
}

} // namespace

void processMessage(MSG& message)
{
    if (takeListMoveKey(message)) {
        return;
    }
    // Ctrl+S saves the log from anywhere in the window; Tab, Shift+Tab,
    // Enter and Esc work as in a dialog.
    if (mainState.mainWindow != nullptr
        && (TranslateAcceleratorW(mainState.mainWindow, mainAccelerators(), &message)
            || IsDialogMessageW(mainState.mainWindow, &message))) {
        return;
    }
    TranslateMessage(&message);
    DispatchMessageW(&message);
}

int runMessageLoop()
{
    MSG message = {};
    for (;;) {
        const BOOL got = GetMessageW(&message, nullptr, 0, 0);
        if (got == 0) {
            return static_cast<int>(message.wParam); // WM_QUIT
        }
        if (got < 0) {
            return 1; // the loop cannot go on; the message holds nothing
        }
        processMessage(message);
    }
}

void loadStartingConfig()
{
    const LoadedConfig loaded = loadConfigReport();
    if (loaded.language) {
        setUiLanguage(*loaded.language);
    }
    if (loaded.problem == ConfigProblem::Reset) {
        startNotice = fillPlaceholder(uiText(T_LOG_CONFIG_RESET), loaded.backup);
    } else if (loaded.problem == ConfigProblem::InUse) {
        startNotice = fillPlaceholder(uiText(T_ERR_CONFIG_IN_USE), configFilePath());
    }
}

int runApplication(HINSTANCE instance, const wchar_t* commandLine)
{
    mainState.instance = instance;
    startPaths = startPathsFromCommandLine(commandLine);
    // When the session ends, Windows asks this program before the engine
    // (which stays at the default 0x280): the window learns of the end
    // before the engine is ended, as far as Windows keeps the order.
    SetProcessShutdownParameters(0x300, 0);

    // The tooltip class must exist before the first re-labelling; the
    // folder dialog's new style and the shell want COM on this thread.
    INITCOMMONCONTROLSEX commonControls = {sizeof commonControls, ICC_WIN95_CLASSES};
    InitCommonControlsEx(&commonControls);
    OleInitialize(nullptr);

    if (!registerMainWindowClass(instance)) {
        return 1;
    }
    // One window per installation: work goes to the open one, and a start
    // without work (the Start menu entry, say) brings it to the front.
    UniqueHandle startTurn;
    if (!startPaths.newWindow) {
        startTurn = waitForStartTurn();
        // A refused start hands nothing over: the open window's work goes
        // on undisturbed, and this start says no with its exit code.
        if (startPaths.refusal && openWindowOfInstallation()) {
            OleUninitialize();
            return REFUSED_START_EXIT_CODE;
        }
        if (!startPaths.refusal && handOverToOpenWindow(startPaths)) {
            OleUninitialize();
            return 0;
        }
    }
    loadStartingConfig();
    HWND window = createMainWindow(instance);
    if (startTurn != nullptr) {
        ReleaseMutex(startTurn.get()); // the window keeps queue.json by now
        startTurn.reset();
    }
    if (window == nullptr) {
        return 1;
    }
    ShowWindow(window, SW_SHOW);
    UpdateWindow(window);
    const int exitCode = runMessageLoop();
    // The last lines of runs that ended a moment ago reach their files.
    waitForRunLogs(3000);
    OleUninitialize();
    return startRefused && exitCode == 0 ? REFUSED_START_EXIT_CODE : exitCode;
}
