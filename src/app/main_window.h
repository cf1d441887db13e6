// The main window's life: class, creation, closing, destruction, message loop;
// it owns mainState (window_state.h) and listens to what the controllers
// change (changes.h), refreshing its views.
#pragma once

#include <windows.h>

LRESULT CALLBACK mainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

bool registerMainWindowClass(HINSTANCE instance);

// The 730 x 610 main window, built and filled in the current language; not yet shown.
HWND createMainWindow(HINSTANCE instance);

// One message of the loop: the dialog keys first, then the usual way.
void processMessage(MSG& message);

// Runs until WM_QUIT and returns its exit code.
int runMessageLoop();

// The whole program after the module instance is known: returns the exit code.
int runApplication(HINSTANCE instance, const wchar_t* commandLine);

// Loads the settings before the window is made, so the language is known
// before any text is chosen; what went wrong with the file (a reset, a lock)
// is told in the log once the window is there.
void loadStartingConfig();

// Puts every control where the layout wants it for the window's DPI, size
// and language (the queue's list too, while it is shown).
void layoutMainWindow();

// Title, captions, menu bar and tooltip window in the current language; the
// menu and the tooltip window are rebuilt whole, and the controls laid out
// for the captions. Fields, selection, check box and log are left as they are.
void applyUiLanguage();
