// How a controller tells the window what it changed: at once, on the
// window's thread (not posted, so that what the user sees never lags behind
// the state and no message changes the order of events). The main window
// listens and refreshes its views; controllers include no view.
#pragma once

enum Change : unsigned {
    CHANGE_LIST = 1u << 0,            // the queue's items: the list shows them again
    CHANGE_ROWS_SHIFTING = 1u << 1,   // before a change that moves rows under the selection
    CHANGE_SELECTION_KEPT = 1u << 2,  // with CHANGE_LIST: the selection stays on its items
    CHANGE_PASS_EDITED = 1u << 3,     // items of a running pass went or came: its count follows
    CHANGE_PROGRESS = 1u << 4,        // a pass's progress: the title, the taskbar
    CHANGE_BUSY = 1u << 5,            // the run inputs' state and the menus
    CHANGE_RUN_STARTED = 1u << 6,     // a single run started: the taskbar
    CHANGE_RUN_ENDED = 1u << 7,       // a single run ended (runState.lastExitCode): the taskbar
    CHANGE_PASS_ENDED = 1u << 8,      // a pass ended (its summary): the title, the taskbar, the notice
};

using ChangeListener = void (*)(unsigned changes);

// The main window's listener; null: nobody listens (no window).
void listenForChanges(ChangeListener listener);
void reflectChange(unsigned changes);
