#include "app/pass_waits.h"

#include "app/changes.h"
#include "app/log_pane.h"
#include "app/window_state.h"
#include "text/catalogue.h"

#include <algorithm>

namespace {

PassWait theWait;
bool wokenEarly = false;
// The Internet was reported back: the pause ends if it still holds then.
bool internetReported = false;
constexpr UINT NETWORK_SETTLE_MS = 5000;

// What NotifyNetworkConnectivityHintChange hands its callback (netioapi.h,
// Windows 10 2004), declared here since the function is looked up by name.
struct ConnectivityHint {
    int level; // 3: Internet access
    int cost;
    BOOLEAN approachingDataLimit;
    BOOLEAN overDataLimit;
    BOOLEAN roaming;
};
constexpr int INTERNET_ACCESS = 3;
using HintCallback = void(WINAPI*)(void* context, ConnectivityHint hint);
using NotifyHints = DWORD(WINAPI*)(HintCallback callback, void* context, BOOLEAN initial, HANDLE* handle);
using CancelNotify = DWORD(WINAPI*)(HANDLE handle);
HANDLE hintHandle = nullptr;

void WINAPI hintArrived(void* context, ConnectivityHint hint)
{
    // On a thread of Windows': the window hears of it, nothing more.
    PostMessageW(static_cast<HWND>(context), WM_NETWORK_HINT, hint.level == INTERNET_ACCESS ? 1 : 0, 0);
}

void armTimer()
{
    const UtcTime left = std::max<UtcTime>(0, theWait.until - utcNow());
    // Whole minutes at most at a time: a clock that changes (sleep, a time
    // sync) is looked at again soon.
    const UtcTime milliseconds = std::min<UtcTime>(left * 1000 + 200, 60000);
    SetTimer(mainState.mainWindow, PASS_WAIT_TIMER_ID, static_cast<UINT>(milliseconds), nullptr);
}

void wake()
{
    KillTimer(mainState.mainWindow, PASS_WAIT_TIMER_ID);
    KillTimer(mainState.mainWindow, NETWORK_SETTLE_TIMER_ID);
    theWait.kind = PassWait::None;
    PostMessageW(mainState.mainWindow, WM_NEXT_ITEM, 0, 0);
}

} // namespace

const PassWait& passWait = theWait;

void waitForPass(PassWait::Kind kind, UtcTime until)
{
    const bool newPause = kind == PassWait::Pause && (theWait.kind != PassWait::Pause || theWait.until != until);
    theWait.kind = kind;
    theWait.until = until;
    if (newPause) {
        theWait.endedEarly = false;
    }
    armTimer();
}

void passWaitDue()
{
    if (theWait.kind == PassWait::None) {
        KillTimer(mainState.mainWindow, PASS_WAIT_TIMER_ID);
        return;
    }
    if (utcNow() < theWait.until) {
        armTimer();
        return;
    }
    if (theWait.kind == PassWait::Pause) {
        appendLog(uiText(T_LOG_PAUSE_OVER));
    }
    wake();
}

void endPassWait()
{
    if (theWait.kind == PassWait::None) {
        return;
    }
    wokenEarly = true;
    wake();
}

void stopPassWait()
{
    KillTimer(mainState.mainWindow, PASS_WAIT_TIMER_ID);
    KillTimer(mainState.mainWindow, NETWORK_SETTLE_TIMER_ID);
    theWait = PassWait{};
    wokenEarly = false;
    internetReported = false;
}

bool takeEarlyWake()
{
    return std::exchange(wokenEarly, false);
}

void networkReported(bool internet)
{
    internetReported = internet;
    if (!internet) {
        KillTimer(mainState.mainWindow, NETWORK_SETTLE_TIMER_ID);
        return;
    }
    if (theWait.kind == PassWait::Pause && !theWait.endedEarly) {
        SetTimer(mainState.mainWindow, NETWORK_SETTLE_TIMER_ID, NETWORK_SETTLE_MS, nullptr);
    }
}

void networkSettled()
{
    KillTimer(mainState.mainWindow, NETWORK_SETTLE_TIMER_ID);
    // Once per pause; and never a reason to hold a start back: a proxy can
    // make Windows say "no Internet" while the engine gets through.
    if (!internetReported || theWait.kind != PassWait::Pause || theWait.endedEarly) {
        return;
    }
    theWait.endedEarly = true;
    appendLog(uiText(T_LOG_NETWORK_BACK));
    wokenEarly = true;
    wake();
}

void watchNetwork()
{
    const HMODULE helper = GetModuleHandleW(L"iphlpapi.dll") != nullptr ? GetModuleHandleW(L"iphlpapi.dll")
                                                                       : LoadLibraryW(L"iphlpapi.dll");
    const auto notify = helper == nullptr ? nullptr
        : reinterpret_cast<NotifyHints>(reinterpret_cast<void*>(GetProcAddress(helper, "NotifyNetworkConnectivityHintChange")));
    if (notify != nullptr && hintHandle == nullptr) {
        notify(hintArrived, mainState.mainWindow, FALSE, &hintHandle);
    }
}

void stopWatchingNetwork()
{
    if (hintHandle == nullptr) {
        return;
    }
    const HMODULE helper = GetModuleHandleW(L"iphlpapi.dll");
    const auto cancel = helper == nullptr ? nullptr
        : reinterpret_cast<CancelNotify>(reinterpret_cast<void*>(GetProcAddress(helper, "CancelMibChangeNotify2")));
    if (cancel != nullptr) {
        cancel(hintHandle);
    }
    hintHandle = nullptr;
}
