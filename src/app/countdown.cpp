/*
 * Keeps the sleep-or-shut-down choice and a flag that a countdown is due. countdownAfterPass sets
 * the flag and posts WM_WHEN_DONE, and countDownWhenDone then opens a task dialog that counts down
 * 60 seconds with a progress bar before calling performWhenDone and logging the outcome.
 * stopCountdown cancels an open box by clicking its Cancel, or drops a countdown still to come.
 * dropCountdown clears the flag and the retry timer. The box's handle lives only between
 * TDN_CREATED and TDN_DESTROYED.
 */
#include "app/countdown.h"

#include "app/log_pane.h"
#include "app/run_state.h"
#include "app/window_state.h"
#include "text/catalogue.h"

#include <commctrl.h>

#include <string>

namespace {

// Read when the box opens, not when the pass ends, so a choice changed in between is the one acted
// on.
WhenDone chosen = WhenDone::Nothing;
// A pass ended as asked and its countdown is still to come: until then,
// work handed over or a box of the window's puts it off or ends it.
bool countdownDue = false;

constexpr int COUNTDOWN_SECONDS = 60;
// The id of the single custom button; the timer clicks it when time runs out, so a timeout ends
// exactly like a press.
constexpr int ACT_NOW = 100;

// The countdown's box while it is open.
HWND countdownBox = nullptr;

// data carries the WhenDone cast to LONG_PTR. countdownBox is set and cleared here so
// stopCountdown can tell whether a box is open.
HRESULT CALLBACK countdownCallback(HWND box, UINT notification, WPARAM wParam, LPARAM, LONG_PTR data)
{
    const WhenDone what = static_cast<WhenDone>(data);
    const auto text = [what](int seconds) {
        return fillPlaceholder(uiText(what == WhenDone::Sleep ? T_COUNTDOWN_SLEEP : T_COUNTDOWN_SHUT_DOWN),
            std::to_wstring(seconds));
    };
    if (notification == TDN_CREATED) {
        countdownBox = box;
        SendMessageW(box, TDM_SET_PROGRESS_BAR_RANGE, 0, MAKELPARAM(0, COUNTDOWN_SECONDS));
    } else if (notification == TDN_DESTROYED) {
        countdownBox = nullptr;
    } else if (notification == TDN_TIMER) {
        // wParam is milliseconds since the box opened, so 12,400 ms gives 12 whole seconds: left
        // is 48, the bar stands at 12 of 60 and the text says 48.
        const int left = COUNTDOWN_SECONDS - static_cast<int>(wParam / 1000);
        if (left <= 0) {
            SendMessageW(box, TDM_CLICK_BUTTON, ACT_NOW, 0);
            return S_OK;
        }
        SendMessageW(box, TDM_SET_PROGRESS_BAR_POS, COUNTDOWN_SECONDS - left, 0);
        SendMessageW(box, TDM_SET_ELEMENT_TEXT, TDE_CONTENT, reinterpret_cast<LPARAM>(text(left).c_str()));
    }
    return S_OK;
}

} // namespace

void chooseWhenDone(WhenDone what)
{
    chosen = what;
}

WhenDone whenDoneChoice()
{
    return chosen;
}

void countdownAfterPass()
{
    if (chosen != WhenDone::Nothing) {
        countdownDue = true;
        PostMessageW(mainState.mainWindow, WM_WHEN_DONE, 0, 0);
    }
}

void dropCountdown()
{
    countdownDue = false;
    KillTimer(mainState.mainWindow, WHEN_DONE_TIMER_ID);
}

void stopCountdown()
{
    if (countdownBox != nullptr) {
        // Posted, so the box handles the click in its own loop; TaskDialogIndirect then returns
        // IDCANCEL and the stays-on line is logged there.
        PostMessageW(countdownBox, TDM_CLICK_BUTTON, IDCANCEL, 0);
    } else if (countdownDue) {
        // Its message is on the way: it finds nothing to do.
        dropCountdown();
        appendLog(uiText(T_LOG_STAYS_ON));
    }
}

void countDownWhenDone()
{
    if (!countdownDue) {
        return;
    }
    // A box of the window's is open (the question before closing, say):
    // the countdown waits for it, never opens over it.
    if (!IsWindowEnabled(mainState.mainWindow)) {
        // The flag stays set, so a later call can still open the box once the other box has gone.
        SetTimer(mainState.mainWindow, WHEN_DONE_TIMER_ID, 250, nullptr);
        return;
    }
    KillTimer(mainState.mainWindow, WHEN_DONE_TIMER_ID);
    // Cleared before the modal box opens, so a repeated message or timer tick while it is up finds
    // nothing to do.
    countdownDue = false;
    const WhenDone what = chosen;
    // Work started since the pass ended drops the countdown without a word.
    if (what == WhenDone::Nothing || runBusy()) {
        return;
    }
    const std::wstring first = fillPlaceholder(
        uiText(what == WhenDone::Sleep ? T_COUNTDOWN_SLEEP : T_COUNTDOWN_SHUT_DOWN), std::to_wstring(COUNTDOWN_SECONDS));
    const TASKDIALOG_BUTTON buttons[] = {{ACT_NOW, uiText(what == WhenDone::Sleep ? T_BTN_SLEEP_NOW : T_BTN_SHUT_DOWN_NOW)}};
    TASKDIALOGCONFIG config = {};
    config.cbSize = sizeof config;
    config.hwndParent = mainState.mainWindow;
    config.hInstance = mainState.instance;
    config.dwFlags = TDF_CALLBACK_TIMER | TDF_SHOW_PROGRESS_BAR | TDF_ALLOW_DIALOG_CANCELLATION
        | TDF_POSITION_RELATIVE_TO_WINDOW;
    config.dwCommonButtons = TDCBF_CANCEL_BUTTON;
    config.pszWindowTitle = uiText(T_APP_TITLE);
    config.pszMainIcon = TD_WARNING_ICON;
    config.pszContent = first.c_str();
    config.cButtons = 1;
    config.pButtons = buttons;
    config.nDefaultButton = IDCANCEL; // a key pressed by chance keeps the computer on
    config.pfCallback = countdownCallback;
    config.lpCallbackData = static_cast<LONG_PTR>(what);
    int pressed = IDCANCEL;
    // A box that could not be shown counts as Cancel: the computer stays on.
    if (FAILED(TaskDialogIndirect(&config, &pressed, nullptr, nullptr)) || pressed != ACT_NOW) {
        appendLog(uiText(T_LOG_STAYS_ON));
        return;
    }
    appendLog(uiText(what == WhenDone::Sleep ? T_LOG_SLEEPING : T_LOG_SHUTTING_DOWN));
    if (performWhenDone(what)) {
        appendLog(uiText(what == WhenDone::Sleep ? T_LOG_ASKED_SLEEP : T_LOG_ASKED_SHUT_DOWN));
        return;
    }
    // What Windows said, in its words and its code.
    const DWORD error = GetLastError();
    wchar_t* reason = nullptr;
    if (error == ERROR_SUCCESS
        || FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
               nullptr, error, 0, reinterpret_cast<wchar_t*>(&reason), 0, nullptr)
            == 0) {
        appendLog(uiText(T_LOG_WHEN_DONE_REFUSED));
        return;
    }
    std::wstring text(reason);
    LocalFree(reason);
    // Trims the system text's line break and final full stop: "Access is denied.\r\n" becomes
    // "Access is denied", so it fits inside the log line's own wording.
    while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r' || text.back() == L' ' || text.back() == L'.')) {
        text.pop_back();
    }
    appendLog(fillPlaceholders(uiText(T_LOG_WHEN_DONE_FAILED), {text, std::to_wstring(error)}));
}

bool countdownIsDue()
{
    return countdownDue;
}
