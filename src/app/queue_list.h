// The queue's list: a report-style list view between the options row and
// the log, shown while the queue holds anything. A thin view on runQueue:
// it holds no data of its own (the list asks for each text it shows).
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <optional>
#include <string>
#include <vector>

// The list, or null while it has not been made.
HWND queueListWindow();
// The main window has gone, and the list with it.
void forgetQueueList();

// Shows the queue as it is now: makes the list when it is first needed,
// and shows or hides it. True when that changed (the window lays itself out
// again then).
bool refreshQueueList();

// The selected items by path, and selecting them again after the list
// changed under the selection (the rows move, the items stay selected).
std::vector<std::wstring> selectedQueuePaths();
void selectQueuePaths(const std::vector<std::wstring>& paths);
// The selected items' indexes, top to bottom; the focused one (a double
// click's); nothing selected any more (indexes shift when items go).
std::vector<size_t> selectedQueueItems();
std::optional<size_t> focusedQueueItem();
void clearQueueSelection();

// Column captions in the current language; column widths and font for the
// window's DPI.
void relabelQueueList();
void scaleQueueList();

// The list's notifications: texts, the full path as tooltip; Delete and a
// double click (which opens a done item's result folder) go to the
// window's commands.
LRESULT onQueueListNotify(const NMHDR* header);

// Remove, Open result folder, Run again and Clear finished, at a point on
// the screen (or at the focused item from the keyboard, when at is -1, -1);
// the chosen item goes to the window's commands.
// With the choices of waiting items (Speakers, Clips, Label..., the
// window's choices) and the moves.
void showQueueMenu(POINT at);

// Every selected waiting item makes clips (the menu's check).
bool selectedItemsMakeClips();
// The window's choices changed: the rows that follow them show them.
void showQueueChoicesAgain();
// After a move: the focus on the first moved item, and the moved ones in view.
void focusQueueItems(const std::vector<size_t>& indexes);

// Dragging selected rows within the list (begun by the list, which gives
// the mouse to the main window): the drop target follows the mouse, given
// in the main window's client coordinates; the end gives the row the
// selected items go before (the item count: the end), nothing when the
// drop is outside the list or the drag was called off (no point).
bool queueDragging();
void trackQueueDrag(POINT client);
std::optional<size_t> endQueueDrag(std::optional<POINT> client);
