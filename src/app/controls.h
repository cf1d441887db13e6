// What the main window shows: the control table, the captions and tooltips
// each language puts on it, and the operations that build and re-label it.
#pragma once

#include "app/window_state.h"
#include "run/when_done.h"
#include "text/catalogue.h"

#include <windows.h>

struct ControlRow {
    int id;                  // 0 for the labels
    const wchar_t* className;
    DWORD style;
    DWORD exStyle;
    int x, y, width, height; // client pixels; the list's height includes its drop-down
    int chineseTextId;       // a TextId shown until the first re-labelling, or -1
    const wchar_t* fixedText; // text that no language replaces, or null
};

struct CaptionRow {
    ControlIndex control;
    TextId text;
};

struct TooltipRow {
    ControlIndex control;
    TipId tip;
};

extern const ControlRow CONTROL_TABLE[CONTROL_COUNT];
constexpr int CAPTION_COUNT = 12;
extern const CaptionRow CAPTION_TABLE[CAPTION_COUNT];
constexpr int MAIN_TOOLTIP_COUNT = 13;
extern const TooltipRow TOOLTIP_TABLE[MAIN_TOOLTIP_COUNT];

constexpr int MAIN_WINDOW_WIDTH = 730;
constexpr int MAIN_WINDOW_HEIGHT = 610;
constexpr int FIRST_SPEAKER_COUNT = 2;
constexpr int LAST_SPEAKER_COUNT = 10;
constexpr COLORREF LINK_COLOUR = RGB(0, 102, 204);

// The UI font at a DPI: -12 pixels at 96 DPI.
HFONT createUiFont(unsigned dpi);

// The 17 controls at the window's DPI in the window's font, into the
// window's table, the speakers list filled with 2..10 and "2" selected.
void createMainControls(HWND (&controls)[CONTROL_COUNT]);

// The choices the Queue menu shows checked: what the computer does when
// the queue is done, the tries after a failure and the silence limit.
struct MenuStates {
    WhenDone whenDone = WhenDone::Nothing;
    int retries = 2;
    int silenceSeconds = 0;
};
// The Queue menu's items for the tries and the silence limit, with the
// value each sets.
struct MenuChoice {
    UINT id;
    int value;
};
constexpr size_t RETRY_CHOICE_COUNT = 5;
constexpr size_t SILENCE_CHOICE_COUNT = 4;
extern const MenuChoice RETRY_CHOICES[RETRY_CHOICE_COUNT];
extern const MenuChoice SILENCE_CHOICES[SILENCE_CHOICE_COUNT];

// The menu bar in the current language, its items' states as the run, the
// queue and the choices stand now.
HMENU buildMenuBar(const MenuStates& chosen);
// The menu items' states as the run and the queue stand now (grey, checked).
void updateMenuStates(HMENU menu, const MenuStates& chosen);

// A tooltip window with the controls' tips in the current language.
HWND buildTooltips();

// Gives every control the font.
void applyFont(HFONT font);

// The run inputs disabled while a run or a pass is busy (Cancel stays
// enabled); the focus waits in the log meanwhile and comes back after.
void showRunInputs(bool busy);
// The window has gone, and the control that had the focus with it.
void forgetRunInputsFocus();
