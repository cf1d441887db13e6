/*
 * Describes the main window's controls, their startup captions and their tooltips as tables in
 * ControlIndex order, and builds them, scaled to the window's DPI. Also builds the menu bar, whose
 * check marks and grayed items updateMenuStates sets again from the run, queue and chosen
 * settings. The link label is subclassed so the keyboard can open it and see its focus.
 * showRunInputs disables the inputs while a run is busy and parks the focus in the log, returning
 * it afterwards through the shared focusBeforeRun; forgetRunInputsFocus drops that stored control.
 */
#include "app/controls.h"

#include "app/ids.h"
#include "app/log_pane.h"
#include "app/run_state.h"
#include "util/dpi.h"
#include "util/tooltips.h"

#include <commctrl.h>

#include <algorithm>
#include <string>

namespace {

// Labels are no tab stops; the log and the link are, so the keyboard
// reaches everything a mouse can.
constexpr DWORD LABEL = WS_CHILD | WS_VISIBLE;
// Fields scroll sideways, so paths longer than the box can be typed.
constexpr DWORD FIELD = WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL;
constexpr DWORD PUSH = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;

} // namespace

// Rows must stay in ControlIndex order, because createMainControls compares the row index with
// CTL_ constants. Each row gives the id, window class, style, extended style, position and size in
// unscaled units, a text id (-1 for none) and a fixed text. Labels have id 0 and no text here;
// their captions come from CAPTION_TABLE.
const ControlRow CONTROL_TABLE[CONTROL_COUNT] = {
    {0, L"STATIC", LABEL, 0, 14, 17, 110, 20, -1, nullptr},
    {IDC_EDIT_INPUT, L"EDIT", FIELD, 0, 126, 14, 480, 24, -1, nullptr},
    {IDC_BTN_BROWSE_INPUT, L"BUTTON", PUSH, 0, 616, 13, 84, 26, T_BTN_BROWSE, nullptr},
    {0, L"STATIC", LABEL, 0, 14, 49, 110, 20, -1, nullptr},
    {IDC_EDIT_OUTPUT, L"EDIT", FIELD, 0, 126, 46, 480, 24, -1, L"outputs"},
    {IDC_BTN_BROWSE_OUTPUT, L"BUTTON", PUSH, 0, 616, 46, 84, 26, T_BTN_BROWSE, nullptr},
    {0, L"STATIC", LABEL, 0, 14, 81, 110, 20, -1, nullptr},
    {IDC_EDIT_LABEL, L"EDIT", FIELD, 0, 126, 78, 260, 24, -1, nullptr},
    {IDC_CHK_CLIPS, L"BUTTON", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, 0, 400, 80, 250, 22, -1, nullptr},
    {0, L"STATIC", LABEL, 0, 14, 113, 110, 20, -1, nullptr},
    {IDC_CMB_SPEAKERS, L"COMBOBOX", WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | CBS_DROPDOWNLIST, 0,
        126, 110, 70, 200, -1, nullptr},
    {IDC_BTN_SETTINGS, L"BUTTON", PUSH, 0, 210, 110, 90, 26, T_BTN_SETTINGS, nullptr},
    {0, L"STATIC", LABEL, 0, 14, 150, 90, 20, -1, nullptr},
    {IDC_EDIT_LOG, L"EDIT", WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | ES_MULTILINE | ES_AUTOVSCROLL | ES_READONLY,
        WS_EX_CLIENTEDGE, 14, 172, 686, 330, -1, nullptr},
    {IDC_BTN_CANCEL, L"BUTTON", PUSH, 0, 490, 518, 100, 34, T_BTN_CANCEL, nullptr},
    {IDC_BTN_OK, L"BUTTON", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, 600, 518, 100, 34, T_BTN_OK,
        nullptr},
    {IDC_LINK_OFFICIAL, L"STATIC", WS_CHILD | WS_VISIBLE | WS_TABSTOP | SS_NOTIFY, 0, 14, 520, 250, 22, -1, nullptr},
};

// Each control paired with the text id of its caption; the labels appear here only, since their
// rows in CONTROL_TABLE carry no text.
const CaptionRow CAPTION_TABLE[CAPTION_COUNT] = {
    {CTL_INPUT_LABEL, T_LBL_INPUT},
    {CTL_OUTPUT_LABEL, T_LBL_OUTPUT},
    {CTL_LABEL_LABEL, T_LBL_LABEL},
    {CTL_SPEAKERS_LABEL, T_LBL_SPEAKERS},
    {CTL_LOG_LABEL, T_LBL_LOG},
    {CTL_BROWSE_INPUT, T_BTN_BROWSE},
    {CTL_BROWSE_OUTPUT, T_BTN_BROWSE},
    {CTL_SETTINGS, T_BTN_SETTINGS},
    {CTL_CLIPS, T_CHK_CLIPS},
    {CTL_OK, T_BTN_OK},
    {CTL_CANCEL, T_BTN_CANCEL},
    {CTL_LINK, T_LINK_OFFICIAL},
};

// A label and its field share one tip, so hovering over either shows it; the output Browse button
// shares the output tip, and the input Browse button has none.
const TooltipRow TOOLTIP_TABLE[MAIN_TOOLTIP_COUNT] = {
    {CTL_INPUT_LABEL, TIP_INPUT},
    {CTL_INPUT, TIP_INPUT},
    {CTL_OUTPUT_LABEL, TIP_OUTPUT},
    {CTL_OUTPUT, TIP_OUTPUT},
    {CTL_BROWSE_OUTPUT, TIP_OUTPUT},
    {CTL_LABEL_LABEL, TIP_LABEL},
    {CTL_LABEL, TIP_LABEL},
    {CTL_SPEAKERS_LABEL, TIP_SPEAKERS},
    {CTL_SPEAKERS, TIP_SPEAKERS},
    {CTL_CLIPS, TIP_CLIPS},
    {CTL_OK, TIP_OK},
    {CTL_CANCEL, TIP_CANCEL},
    {CTL_SETTINGS, TIP_SETTINGS},
};

namespace {

const wchar_t* initialText(const ControlRow& row)
{
    // A fixed text wins over the text id, which is how the output field starts with its folder
    // name.
    if (row.fixedText != nullptr) {
        return row.fixedText;
    }
    // Text ids are read in language 0; rows with -1 start empty.
    return row.chineseTextId >= 0 ? uiTextIn(0, static_cast<TextId>(row.chineseTextId)) : L"";
}

void fillSpeakersList(HWND list)
{
    // One row per count from FIRST_SPEAKER_COUNT to LAST_SPEAKER_COUNT, so row 0 is the smallest
    // count.
    for (int count = FIRST_SPEAKER_COUNT; count <= LAST_SPEAKER_COUNT; ++count) {
        SendMessageW(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(std::to_wstring(count).c_str()));
    }
    // Selects the first row until restoreFields picks the last session's count.
    SendMessageW(list, CB_SETCURSEL, 0, 0);
}

} // namespace

// Menu ids with the number of tries each stands for; 0 means no retries.
const MenuChoice RETRY_CHOICES[RETRY_CHOICE_COUNT] = {
    {IDM_RETRIES_0, 0}, {IDM_RETRIES_1, 1}, {IDM_RETRIES_2, 2}, {IDM_RETRIES_3, 3}, {IDM_RETRIES_5, 5}};
// Menu ids with the silence limit in seconds; 0 means the limit never applies.
const MenuChoice SILENCE_CHOICES[SILENCE_CHOICE_COUNT] = {
    {IDM_SILENCE_NEVER, 0}, {IDM_SILENCE_30_MIN, 1800}, {IDM_SILENCE_1_H, 3600}, {IDM_SILENCE_2_H, 7200}};

HMENU buildMenuBar(const MenuStates& chosen)
{
    HMENU bar = CreateMenu();
    HMENU dropDown = CreatePopupMenu();
    AppendMenuW(dropDown, MF_STRING, IDM_ACCOUNT_SETTINGS, uiText(T_MENU_ACCOUNT));
    // Where the engine goes, and the settings, queue and log files are.
    AppendMenuW(dropDown, MF_STRING, IDM_OPEN_PROGRAM_FOLDER, uiText(T_MENU_OPEN_PROGRAM_FOLDER));
    AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(dropDown), uiText(T_MENU_SETTINGS));
    // The queue's: stop after the running recording, and what the computer
    // does when the queue is done. Their states are set as they open.
    HMENU queue = CreatePopupMenu();
    HMENU whenDone = CreatePopupMenu();
    AppendMenuW(whenDone, MF_STRING, IDM_WHEN_DONE_NOTHING, uiText(T_MENU_DO_NOTHING));
    AppendMenuW(whenDone, MF_STRING, IDM_WHEN_DONE_SLEEP, uiText(T_MENU_SLEEP));
    AppendMenuW(whenDone, MF_STRING, IDM_WHEN_DONE_SHUT_DOWN, uiText(T_MENU_SHUT_DOWN));
    // How a night rides out what goes wrong: the tries after a failure,
    // and how long an engine may say nothing.
    HMENU retries = CreatePopupMenu();
    for (const MenuChoice& choice : RETRY_CHOICES) {
        AppendMenuW(retries, MF_STRING, choice.id,
            choice.value == 0 ? uiText(T_MENU_NO_RETRIES) : (L"&" + std::to_wstring(choice.value)).c_str());
    }
    HMENU silence = CreatePopupMenu();
    for (const MenuChoice& choice : SILENCE_CHOICES) {
        // Values under an hour are shown in minutes and the rest in hours: 1800 gives 30 minutes,
        // 7200 gives 2 hours.
        const std::wstring text = choice.value == 0 ? uiText(T_MENU_SILENCE_NEVER)
            : choice.value < 3600 ? fillPlaceholder(uiText(T_MENU_MINUTES), std::to_wstring(choice.value / 60))
                                  : fillPlaceholder(uiText(T_MENU_HOURS), std::to_wstring(choice.value / 3600));
        AppendMenuW(silence, MF_STRING, choice.id, text.c_str());
    }
    AppendMenuW(queue, MF_STRING, IDM_STOP_AFTER, uiText(T_MENU_STOP_AFTER));
    AppendMenuW(queue, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(queue, MF_POPUP, reinterpret_cast<UINT_PTR>(whenDone), uiText(T_MENU_WHEN_DONE));
    AppendMenuW(queue, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(queue, MF_STRING, IDM_TRY_NOW, uiText(T_MENU_TRY_NOW));
    AppendMenuW(queue, MF_POPUP, reinterpret_cast<UINT_PTR>(retries), uiText(T_MENU_RETRIES));
    AppendMenuW(queue, MF_POPUP, reinterpret_cast<UINT_PTR>(silence), uiText(T_MENU_SILENCE));
    AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(queue), uiText(T_MENU_QUEUE));
    // States are set once here and again as the menus open, so a new bar starts correct.
    updateMenuStates(bar, chosen);
    return bar;
}

void updateMenuStates(HMENU menu, const MenuStates& chosen)
{
    // A missing menu is ignored, so callers need no check.
    if (menu == nullptr) {
        return;
    }
    // Account settings are grayed while a run is busy.
    EnableMenuItem(menu, IDM_ACCOUNT_SETTINGS, MF_BYCOMMAND | (runBusy() ? MF_GRAYED : MF_ENABLED));
    EnableMenuItem(menu, IDM_STOP_AFTER, MF_BYCOMMAND | (queueRunning() ? MF_ENABLED : MF_GRAYED));
    CheckMenuItem(menu, IDM_STOP_AFTER, MF_BYCOMMAND | (passState.queue.stopAfterThis ? MF_CHECKED : MF_UNCHECKED));
    // Try now is usable only while the pass is waiting for something.
    EnableMenuItem(menu, IDM_TRY_NOW, MF_BYCOMMAND | (passWait.kind != PassWait::None ? MF_ENABLED : MF_GRAYED));
    const UINT whenDone = chosen.whenDone == WhenDone::Sleep ? IDM_WHEN_DONE_SLEEP
        : chosen.whenDone == WhenDone::ShutDown             ? IDM_WHEN_DONE_SHUT_DOWN
                                                            : IDM_WHEN_DONE_NOTHING;
    // The three When done ids are treated as a range from Nothing to Shut down, with one radio
    // check among them.
    CheckMenuRadioItem(menu, IDM_WHEN_DONE_NOTHING, IDM_WHEN_DONE_SHUT_DOWN, whenDone, MF_BYCOMMAND);
    // A value set by hand that no item names checks none.
    const auto check = [menu](const MenuChoice* choices, size_t count, int value) {
        for (size_t index = 0; index < count; ++index) {
            CheckMenuItem(menu, choices[index].id, MF_BYCOMMAND | (choices[index].value == value ? MF_CHECKED : MF_UNCHECKED));
        }
    };
    check(RETRY_CHOICES, RETRY_CHOICE_COUNT, chosen.retries);
    check(SILENCE_CHOICES, SILENCE_CHOICE_COUNT, chosen.silenceSeconds);
}

HWND buildTooltips()
{
    HWND tooltip = createTooltipWindow(mainState.mainWindow, mainState.instance);
    if (tooltip == nullptr) {
        // No tooltip window means no tips, and the caller gets null.
        return nullptr;
    }
    for (const TooltipRow& tool : TOOLTIP_TABLE) {
        addTooltip(tooltip, mainState.mainWindow, mainState.controls[tool.control], tipText(tool.tip));
    }
    return tooltip;
}

namespace {

std::wstring controlText(HWND control)
{
    std::wstring text(static_cast<size_t>(GetWindowTextLengthW(control)) + 1, L'\0');
    // Resizes to what was actually read, which drops the extra slot kept for the terminating null.
    text.resize(static_cast<size_t>(GetWindowTextW(control, text.data(), static_cast<int>(text.size()))));
    return text;
}

} // namespace

namespace {

// The link label works from the keyboard like a link: Enter or Space opens
// it, and a focus rectangle shows where the focus is.
LRESULT CALLBACK linkProc(HWND link, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR)
{
    const auto opensLink = [](WPARAM key) { return key == VK_RETURN || key == VK_SPACE; };
    switch (message) {
    case WM_GETDLGCODE:
        // The dialog manager asks which keys the control wants; claiming Enter and Space keeps
        // them from going to the default button or being ignored.
        if (const MSG* pending = reinterpret_cast<const MSG*>(lParam);
            pending != nullptr && pending->message == WM_KEYDOWN && opensLink(pending->wParam)) {
            return DLGC_WANTMESSAGE;
        }
        break;
    case WM_KEYDOWN:
        if (opensLink(wParam)) {
            // The same notification a click sends, so the parent's handleCommand opens the page
            // either way.
            SendMessageW(GetParent(link), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(link), STN_CLICKED),
                reinterpret_cast<LPARAM>(link));
            return 0;
        }
        break;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        // The whole label is repainted so the focus rectangle is drawn on focus and erased when it
        // leaves.
        InvalidateRect(link, nullptr, TRUE);
        break;
    case WM_PAINT: {
        // The label draws its text first; the focus rectangle goes on top.
        const LRESULT painted = DefSubclassProc(link, message, wParam, lParam);
        // The rectangle is skipped while the window hides keyboard cues, as until the keyboard is
        // used.
        if (GetFocus() == link && (SendMessageW(link, WM_QUERYUISTATE, 0, 0) & UISF_HIDEFOCUS) == 0) {
            HDC dc = GetDC(link);
            RECT text = {};
            GetClientRect(link, &text);
            const HGDIOBJ previous = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(link, WM_GETFONT, 0, 0)));
            const std::wstring caption = controlText(link);
            SIZE size = {};
            // The rectangle fits the caption's measured extent in the label's font, a couple of
            // pixels wider and one taller, but never outside the client area.
            GetTextExtentPoint32W(dc, caption.c_str(), static_cast<int>(caption.size()), &size);
            text.right = std::min<LONG>(text.right, size.cx + 2);
            text.bottom = std::min<LONG>(text.bottom, size.cy + 1);
            DrawFocusRect(dc, &text);
            // The previous font is put back before the device context is released.
            SelectObject(dc, previous);
            ReleaseDC(link, dc);
        }
        return painted;
    }
    case WM_NCDESTROY:
        // The subclass is removed as the window goes away, so the callback is not left registered
        // on a destroyed window.
        RemoveWindowSubclass(link, linkProc, 0);
        break;
    default:
        break;
    }
    return DefSubclassProc(link, message, wParam, lParam);
}

} // namespace

HFONT createUiFont(unsigned dpi)
{
    // A negative height asks for the character height, not the cell height, scaled from 12 at the
    // given DPI.
    return CreateFontW(scaled(-12, dpi), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, 0, 0, 0, 0,
        L"Microsoft YaHei UI");
}

void applyFont(HFONT font)
{
    for (int index = 0; index < CONTROL_COUNT; ++index) {
        // Controls that failed to be created are skipped.
        if (HWND control = mainState.controls[index]; control != nullptr) {
            SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
        }
    }
}

void createMainControls(HWND (&controls)[CONTROL_COUNT])
{
    for (int index = 0; index < CONTROL_COUNT; ++index) {
        const ControlRow& row = CONTROL_TABLE[index];
        // Table positions are in unscaled units and are scaled to the window's DPI here.
        const int x = scaled(row.x, mainState.dpi);
        const int y = scaled(row.y, mainState.dpi);
        const int width = scaled(row.width, mainState.dpi);
        const int height = scaled(row.height, mainState.dpi);
        HWND control = nullptr;
        if (index == CTL_LOG) {
            // With no text limit, and the whole log kept beside it.
            const RECT place = {x, y, x + width, y + height};
            // The log pane is created through createLogPane, which receives the same style, place
            // and id as the other rows.
            control = createLogPane(mainState.mainWindow, mainState.instance, row.exStyle, row.style, place, row.id);
        } else {
            control = CreateWindowExW(row.exStyle, row.className, initialText(row), row.style, x, y, width, height,
                mainState.mainWindow, reinterpret_cast<HMENU>(static_cast<INT_PTR>(row.id)), mainState.instance,
                nullptr);
        }
        controls[index] = control;
        // Placing the link just after the log in z-order makes it the next tab stop after the log,
        // before Cancel and OK, which the table puts ahead of it.
        if (control != nullptr && index == CTL_LINK && controls[CTL_LOG] != nullptr) {
            // Reading order: the link at the bottom left comes before Cancel and OK.
            SetWindowPos(control, controls[CTL_LOG], 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        }
        // At creation the font may not exist yet; applyFont sets it later on every control.
        if (control != nullptr && mainState.font != nullptr) {
            SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(mainState.font.get()), TRUE);
        }
        if (control != nullptr && index == CTL_SPEAKERS) {
            fillSpeakersList(control);
        }
        if (control != nullptr && index == CTL_LINK) {
            // The subclass gives the link its keyboard handling and focus rectangle.
            SetWindowSubclass(control, linkProc, 0, 0);
        }
    }
}

namespace {

// A control a run disabled while it had the focus.
HWND focusBeforeRun = nullptr;

} // namespace

void showRunInputs(bool busy)
{
    // The output folder's Browse too: a run's root is fixed when it starts.
    static constexpr ControlIndex RUN_INPUTS[] = {
        CTL_OK, CTL_BROWSE_INPUT, CTL_BROWSE_OUTPUT, CTL_SETTINGS, CTL_INPUT, CTL_OUTPUT, CTL_LABEL, CTL_SPEAKERS,
        CTL_CLIPS,
    };
    // A control that is disabled with the focus would leave the keyboard
    // nowhere: the focus waits in the log, where Enter and Esc do nothing,
    // and returns after the run.
    const HWND focus = GetFocus();
    if (busy) {
        for (const ControlIndex control : RUN_INPUTS) {
            // Only a run input that holds the focus is remembered, and the focus moves to the log
            // before the input is disabled.
            if (focus != nullptr && focus == mainState.controls[control]) {
                focusBeforeRun = focus;
                SetFocus(mainState.controls[CTL_LOG]);
            }
        }
    }
    for (const ControlIndex control : RUN_INPUTS) {
        EnableWindow(mainState.controls[control], busy ? FALSE : TRUE);
    }
    if (!busy && focusBeforeRun != nullptr) {
        // The focus returns only when it is still in the log or nowhere, so a control the user
        // moved to during the run keeps it.
        if (focus == nullptr || focus == mainState.controls[CTL_LOG]) {
            SetFocus(focusBeforeRun);
        }
        // Cleared in every case, so a later run ending does not restore an old control.
        focusBeforeRun = nullptr;
    }
}

void forgetRunInputsFocus()
{
    // Drops the stored control, so the next time the inputs are enabled the focus is not moved.
    focusBeforeRun = nullptr;
}
