/*
 * Shows the run queue as a virtual report list view that keeps no item data of its own.
 * refreshQueueList makes the list on first need and shows or hides it. Each cell's text is fetched
 * from runQueue through LVN_GETDISPINFOW and cellText, and while folders are being read an extra
 * last row shows the count found so far. Selection is saved by path before the queue changes and
 * restored after. A row drag starts at LVN_BEGINDRAG, follows the mouse through trackQueueDrag and
 * finishes in endQueueDrag, with the main window holding the mouse meanwhile. forgetQueueList must
 * run when the main window goes, so no stale handle or drag state is used.
 */
#include "app/queue_list.h"

#include "app/controls.h"
#include "app/ids.h"
#include "app/queue_state.h"
#include "app/run_history_keeper.h"
#include "app/run_state.h"
#include "app/window_state.h"
#include "run/run_history.h"
#include "run/run_request.h"
#include "text/catalogue.h"
#include "util/dpi.h"
#include "util/handles.h"

#include <string>
#include <unordered_set>
#include <vector>

namespace {

// Made when the queue first holds something; goes with the main window.
HWND queueList = nullptr;

// Selected rows are being dragged (the main window holds the mouse); the
// row shown as the drop target, or -1.
bool dragging = false;
// Kept so showDropTarget can remove the old highlight before it sets the new one.
int dropTarget = -1;

// Column widths at 96 DPI: the recording's name, its state, its result,
// then the choices it runs with (the label beside the result folder it
// names) and the estimate. New columns go at the end, so a column's index
// stays what it was for anyone reading the list.
enum Column { COL_NAME, COL_STATE, COL_RESULT, COL_LABEL, COL_SPEAKERS, COL_CLIPS, COL_TIME_LEFT, COLUMN_COUNT };
// Indexed by Column, so the order here must match the enum. Each width goes through scaled() with
// the window's DPI, both at creation and in scaleQueueList.
constexpr int COLUMN_WIDTHS[COLUMN_COUNT] = {260, 100, 170, 150, 70, 60, 190};
// Also indexed by Column. relabelQueueList reads these again when the language changes.
constexpr TextId COLUMN_TEXTS[COLUMN_COUNT] = {
    T_COL_RECORDING, T_COL_STATE, T_COL_RESULT, T_COL_LABEL, T_COL_SPEAKERS, T_COL_CLIPS, T_COL_TIME_LEFT};

// A list cell cannot be bold: an item's own choice (not the window's)
// carries this mark, which the list's tooltip explains.
constexpr const wchar_t* OWN_MARK = L" *";

// Interrupted breaks out to the return after the switch, so it and any value not listed get the
// interrupted text.
TextId stateText(ItemState state)
{
    switch (state) {
    case ItemState::Waiting:
        return T_STATE_WAITING;
    case ItemState::Running:
        return T_STATE_RUNNING;
    case ItemState::Done:
        return T_STATE_DONE;
    case ItemState::Failed:
        return T_STATE_FAILED;
    case ItemState::Cancelled:
        return T_STATE_CANCELLED;
    case ItemState::Interrupted:
        break;
    }
    return T_STATE_INTERRUPTED;
}

// Keeps what follows the last backslash or slash, so "C:\rec\a.wav" gives "a.wav". A path with
// neither is returned whole.
std::wstring fileName(const std::wstring& path)
{
    const size_t separator = path.find_last_of(L"\\/");
    return separator == std::wstring::npos ? path : path.substr(separator + 1);
}

std::wstring windowLabel()
{
    HWND field = mainState.controls[CTL_LABEL];
    // Allows one extra character for the terminator that GetWindowTextW writes. The string is then
    // cut to the count actually copied, and a failed read (0) leaves it empty.
    std::wstring text(static_cast<size_t>(GetWindowTextLengthW(field)) + 1, L'\0');
    text.resize(static_cast<size_t>(std::max(GetWindowTextW(field, text.data(), static_cast<int>(text.size())), 0)));
    return text;
}

// What a waiting item without a choice of its own runs with is what the
// window shows at OK; an item that ran or runs shows what it ran with.
ItemChoices shownChoices(const QueueItem& item)
{
    // choicesFor gives the stored choices. For a waiting item, each value it does not set itself
    // is replaced by the window's live control below.
    ItemChoices choices = choicesFor(runQueue, item);
    if (item.state == ItemState::Waiting) {
        if (!item.own.speakerCount) {
            // The combo's selection index is offset by FIRST_SPEAKER_COUNT, so index 0 means
            // FIRST_SPEAKER_COUNT speakers.
            choices.speakerCount = static_cast<int>(SendMessageW(mainState.controls[CTL_SPEAKERS], CB_GETCURSEL, 0, 0)) + FIRST_SPEAKER_COUNT;
        }
        if (!item.own.makeClips) {
            choices.makeClips = SendMessageW(mainState.controls[CTL_CLIPS], BM_GETCHECK, 0, 0) == BST_CHECKED;
        }
    }
    return choices;
}

// Appends OWN_MARK for an item's own value, so "3" becomes "3 *".
std::wstring marked(std::wstring value, bool own)
{
    return own ? value + OWN_MARK : value;
}

// Its folder's name: as it ran, or as the running pass named it (numbered
// where two would clash); before that, as it will be named.
std::wstring labelText(const QueueItem& item)
{
    // The stored label is used once the item has left Waiting, or while a running pass includes
    // it, but only when that label is not empty. Otherwise the item's own label is used, or else
    // one is built from the window's label field and the path.
    if ((item.state != ItemState::Waiting || (queueRunning() && item.inPass)) && !item.label.empty()) {
        return marked(item.label, item.own.label.has_value());
    }
    if (item.own.label) {
        return marked(*item.own.label, true);
    }
    return itemLabel(windowLabel(), item.path);
}

// The index must be a valid item; onQueueListNotify checks this before calling. The default branch
// fills COL_RESULT, and its tests run in order, so a done item with an incomplete log gets the
// suffix form.
std::wstring cellText(size_t index, int column)
{
    const QueueItem& item = runQueue.items[index];
    switch (column) {
    case COL_NAME:
        return fileName(item.path);
    case COL_STATE:
        // Failed in this pass with tries left: it waits for its next one.
        if (item.state == ItemState::Waiting && item.inPass && item.failures > 0 && passState.queue.active) {
            // The second number is retries + 1, the total number of tries; for example 3 when the
            // rules allow 2 retries.
            return fillPlaceholders(uiText(T_STATE_AGAIN_LATER),
                {std::to_wstring(triesShown(item.failures, passState.queue.rules)),
                    std::to_wstring(passState.queue.rules.retries + 1)});
        }
        return uiText(stateText(item.state));
    case COL_LABEL:
        return labelText(item);
    case COL_SPEAKERS:
        return marked(std::to_wstring(shownChoices(item).speakerCount), item.own.speakerCount.has_value());
    case COL_CLIPS:
        return marked(uiText(shownChoices(item).makeClips ? T_CLIPS_YES : T_CLIPS_NO), item.own.makeClips.has_value());
    case COL_TIME_LEFT: {
        // An empty cell is shown when no estimate is available.
        const std::optional<double> seconds = secondsUntilDone(index);
        return seconds ? timeLeftText(*seconds) : std::wstring();
    }
    default:
        if (item.state == ItemState::Done && item.logIncomplete) {
            return fileName(item.resultFolder) + L" (" + uiText(T_RESULT_LOG_INCOMPLETE) + L")";
        }
        if (item.state == ItemState::Done) {
            return fileName(item.resultFolder);
        }
        if (item.state == ItemState::Failed && item.notFound) {
            return uiText(T_RESULT_NOT_FOUND);
        }
        if (item.state == ItemState::Failed && item.exitCode != 0) {
            return fillPlaceholder(uiText(T_RESULT_EXIT_CODE), exitCodeText(item.exitCode));
        }
        // The engine succeeded, but the folder was gone at the end.
        if (item.state == ItemState::Failed && !item.resultFolder.empty()) {
            return uiText(T_RESULT_GONE);
        }
        return {};
    }
}

// lstrcpynW truncates to size - 1 characters plus a terminator. A null buffer or a size of zero or
// less is left untouched.
void copyInto(wchar_t* buffer, int size, const std::wstring& text)
{
    if (buffer != nullptr && size > 0) {
        lstrcpynW(buffer, text.c_str(), size);
    }
}

} // namespace

// Each LVM_GETNEXTITEM call starts after the previous index; -1 starts at the top. The walk ends
// at -1 or at the progress row past the items, so the result is in ascending order and holds only
// real items.
std::vector<size_t> selectedQueueItems()
{
    std::vector<size_t> indexes;
    for (int index = -1;;) {
        index = static_cast<int>(SendMessageW(queueList, LVM_GETNEXTITEM, index, LVNI_SELECTED));
        if (index < 0 || static_cast<size_t>(index) >= runQueue.items.size()) {
            return indexes;
        }
        indexes.push_back(static_cast<size_t>(index));
    }
}

void clearQueueSelection()
{
    if (queueList != nullptr) {
        // Index -1 applies the state change to every row.
        ListView_SetItemState(queueList, -1, 0, LVIS_SELECTED | LVIS_FOCUSED);
    }
}

std::optional<size_t> focusedQueueItem()
{
    // A missing list gives -1, and a focus on the progress row counts as none.
    const int focused = queueList == nullptr ? -1 : static_cast<int>(SendMessageW(queueList, LVM_GETNEXTITEM, -1, LVNI_FOCUSED));
    if (focused < 0 || static_cast<size_t>(focused) >= runQueue.items.size()) {
        return std::nullopt;
    }
    return static_cast<size_t>(focused);
}

namespace {

HWND createQueueList()
{
    // LVS_OWNERDATA makes the list ask for every text. Without WS_VISIBLE the list starts hidden,
    // and refreshQueueList shows it.
    constexpr DWORD STYLE = WS_CHILD | WS_TABSTOP | LVS_REPORT | LVS_OWNERDATA | LVS_SHOWSELALWAYS;
    HWND list = CreateWindowExW(WS_EX_CLIENTEDGE, WC_LISTVIEWW, L"", STYLE, 0, 0, 0, 0, mainState.mainWindow,
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(IDC_LIST_QUEUE)), mainState.instance, nullptr);
    if (list == nullptr) {
        return nullptr;
    }
    // LVS_EX_INFOTIP is what makes the list send LVN_GETINFOTIPW.
    ListView_SetExtendedListViewStyle(list, LVS_EX_FULLROWSELECT | LVS_EX_INFOTIP | LVS_EX_DOUBLEBUFFER);
    for (int column = 0; column < COLUMN_COUNT; ++column) {
        LVCOLUMNW added = {};
        added.mask = LVCF_TEXT | LVCF_WIDTH;
        added.cx = scaled(COLUMN_WIDTHS[column], mainState.dpi);
        // pszText is a non-const pointer in the struct, but inserting a column only reads it.
        added.pszText = const_cast<wchar_t*>(uiText(COLUMN_TEXTS[column]));
        SendMessageW(list, LVM_INSERTCOLUMNW, column, reinterpret_cast<LPARAM>(&added));
    }
    SendMessageW(list, WM_SETFONT, reinterpret_cast<WPARAM>(mainState.font.get()), FALSE);
    // Reading order: after the options row, before the log.
    SetWindowPos(list, mainState.controls[CTL_SETTINGS], 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    return list;
}

} // namespace

HWND queueListWindow()
{
    return queueList;
}

void forgetQueueList()
{
    // Only the handle is dropped: the child window was destroyed along with its parent.
    queueList = nullptr;
    dragging = false;
    dropTarget = -1;
}

// The rows: the items, and while folders are being read one more, last,
// with the count of recordings found so far.
size_t rowCount()
{
    return runQueue.items.size() + (recordingsBeingRead() ? 1 : 0);
}

// Returns true only when the list's visibility flipped. A newly made list is hidden, so its first
// showing also returns true.
bool refreshQueueList()
{
    const bool wanted = rowCount() > 0;
    if (queueList == nullptr) {
        if (!wanted || mainState.mainWindow == nullptr) {
            return false;
        }
        queueList = createQueueList();
        if (queueList == nullptr) {
            return false;
        }
    }
    HWND list = queueList;
    // The list is invalidated in full on the next line, because existing rows' texts may have
    // changed too, not just the count.
    SendMessageW(list, LVM_SETITEMCOUNT, rowCount(), LVSICF_NOINVALIDATEALL | LVSICF_NOSCROLL);
    InvalidateRect(list, nullptr, FALSE);
    if ((IsWindowVisible(list) != FALSE) != wanted) {
        // Focus moves off the list before it is hidden: to the input field when enabled, else to
        // the log.
        if (!wanted && GetFocus() == list) {
            SetFocus(IsWindowEnabled(mainState.controls[CTL_INPUT]) ? mainState.controls[CTL_INPUT] : mainState.controls[CTL_LOG]);
        }
        ShowWindow(list, wanted ? SW_SHOWNA : SW_HIDE);
        return true;
    }
    return false;
}

// Used with selectQueuePaths: take the paths before the queue is reordered or changed, then select
// them again by path after.
std::vector<std::wstring> selectedQueuePaths()
{
    std::vector<std::wstring> paths;
    if (queueList != nullptr) {
        for (const size_t index : selectedQueueItems()) {
            paths.push_back(runQueue.items[index].path);
        }
    }
    return paths;
}

void selectQueuePaths(const std::vector<std::wstring>& paths)
{
    if (queueList == nullptr) {
        return;
    }
    clearQueueSelection();
    std::unordered_set<std::wstring> wanted;
    for (const std::wstring& path : paths) {
        // Matching is done on pathKey, not on the raw text.
        wanted.insert(pathKey(path));
    }
    for (size_t index = 0; index < runQueue.items.size() && !wanted.empty(); ++index) {
        // Each key is erased on its first match, so when the same path is queued twice only its
        // first row is selected. The loop stops once every key is found.
        if (wanted.erase(pathKey(runQueue.items[index].path)) > 0) {
            ListView_SetItemState(queueList, static_cast<int>(index), LVIS_SELECTED, LVIS_SELECTED);
        }
    }
}

void relabelQueueList()
{
    // The null check sits in the loop condition, so with no list nothing is sent.
    for (int column = 0; column < COLUMN_COUNT && queueList != nullptr; ++column) {
        LVCOLUMNW changed = {};
        changed.mask = LVCF_TEXT;
        changed.pszText = const_cast<wchar_t*>(uiText(COLUMN_TEXTS[column]));
        SendMessageW(queueList, LVM_SETCOLUMNW, column, reinterpret_cast<LPARAM>(&changed));
    }
    if (queueList != nullptr) {
        InvalidateRect(queueList, nullptr, FALSE);
    }
}

void scaleQueueList()
{
    if (queueList == nullptr) {
        return;
    }
    // TRUE makes the list redraw with the new font at once.
    SendMessageW(queueList, WM_SETFONT, reinterpret_cast<WPARAM>(mainState.font.get()), TRUE);
    for (int column = 0; column < COLUMN_COUNT; ++column) {
        ListView_SetColumnWidth(queueList, column, scaled(COLUMN_WIDTHS[column], mainState.dpi));
    }
}

LRESULT onQueueListNotify(const NMHDR* header)
{
    switch (header->code) {
    case LVN_GETDISPINFOW: {
        LVITEMW& item = reinterpret_cast<NMLVDISPINFOW*>(const_cast<NMHDR*>(header))->item;
        if ((item.mask & LVIF_TEXT) != 0 && item.iItem >= 0 && static_cast<size_t>(item.iItem) < runQueue.items.size()) {
            // Rows that are queue items take their text from cellText.
            copyInto(item.pszText, item.cchTextMax, cellText(static_cast<size_t>(item.iItem), item.iSubItem));
        } else if ((item.mask & LVIF_TEXT) != 0 && static_cast<size_t>(item.iItem) == runQueue.items.size()) {
            const std::optional<size_t> found = recordingsBeingRead();
            copyInto(item.pszText, item.cchTextMax,
                found && item.iSubItem == 0 ? fillPlaceholder(uiText(T_LIST_ADDING), std::to_wstring(*found)) : L"");
        }
        return 0;
    }
    case LVN_GETINFOTIPW: {
        auto* tip = reinterpret_cast<NMLVGETINFOTIPW*>(const_cast<NMHDR*>(header));
        if (tip->iItem >= 0 && static_cast<size_t>(tip->iItem) < runQueue.items.size()) {
            const QueueItem& item = runQueue.items[tip->iItem];
            // When any own choice is set, a second line with the legend explains the " *" mark.
            const bool own = item.own.speakerCount || item.own.makeClips || item.own.label;
            copyInto(tip->pszText, tip->cchTextMax, own ? item.path + L"\r\n" + uiText(T_OWN_LEGEND) : item.path);
        }
        return 0;
    }
    // The window's commands do what the list asks for.
    case LVN_KEYDOWN:
        if (reinterpret_cast<const NMLVKEYDOWN*>(header)->wVKey == VK_DELETE) {
            // Delete goes through the same command as the menu's Remove, so both follow one path.
            SendMessageW(mainState.mainWindow, WM_COMMAND, MAKEWPARAM(IDM_QUEUE_REMOVE, 0), 0);
        }
        return 0;
    case LVN_BEGINDRAG:
        // Rows from the list itself; a drop from Explorer comes as
        // WM_DROPFILES and keeps adding at the end.
        if (!selectedQueueItems().empty()) {
            dragging = true;
            dropTarget = -1;
            // With the mouse captured, the main window receives the moves and the release, and
            // passes them to trackQueueDrag and endQueueDrag.
            SetCapture(mainState.mainWindow);
        }
        return 0;
    case NM_DBLCLK:
        // A double click on empty space reports iItem -1 and is ignored.
        if (reinterpret_cast<const NMITEMACTIVATE*>(header)->iItem >= 0) {
            SendMessageW(mainState.mainWindow, WM_COMMAND, MAKEWPARAM(IDM_QUEUE_OPEN_FOCUSED, 0), 0);
        }
        return 0;
    default:
        return 0;
    }
}

void showQueueMenu(POINT at)
{
    HWND list = queueList;
    if (at.x == -1 && at.y == -1) {
        // From the keyboard: at the focused item, or the list's corner.
        RECT place = {LVIR_LABEL, 0, 0, 0};
        const int focused = static_cast<int>(SendMessageW(list, LVM_GETNEXTITEM, -1, LVNI_FOCUSED));
        if (focused < 0 || !SendMessageW(list, LVM_GETITEMRECT, focused, reinterpret_cast<LPARAM>(&place))) {
            place = RECT{};
        }
        at = POINT{place.left, place.bottom};
        ClientToScreen(list, &at);
    }
    const std::vector<size_t> selected = selectedQueueItems();
    bool waiting = false;
    bool ownChoices = false;
    std::optional<int> speakers; // shared by every selected waiting item, else none
    bool speakersShared = true;
    for (const size_t index : selected) {
        const QueueItem& item = runQueue.items[index];
        if (item.state != ItemState::Waiting) {
            continue;
        }
        const int count = shownChoices(item).speakerCount;
        // With waiting items having 2, 2 and 3 speakers: the first sets speakers to 2, the second
        // matches, the third does not, so no count gets a check mark.
        speakersShared = speakersShared && (!waiting || speakers == count);
        speakers = count;
        waiting = true;
        ownChoices = ownChoices || item.own.speakerCount || item.own.makeClips || item.own.label;
    }
    bool removable = false;
    bool openable = false;
    bool again = false;
    bool logged = false;
    for (const size_t index : selected) {
        const ItemState state = runQueue.items[index].state;
        // Each flag is true if any selected item qualifies. The move commands use the same test as
        // Remove.
        removable = removable || state != ItemState::Running;
        openable = openable || state == ItemState::Done;
        again = again || state == ItemState::Failed || state == ItemState::Cancelled || state == ItemState::Interrupted;
        logged = logged || !runQueue.items[index].logFile.empty();
    }
    const UniqueMenu menu(CreatePopupMenu());
    if (menu == nullptr) {
        return;
    }
    // TrackPopupMenu has no TPM_RETURNCMD, so the chosen command reaches the main window as
    // WM_COMMAND.
    const auto add = [&](UINT id, TextId text, bool enabled) {
        AppendMenuW(menu.get(), MF_STRING | (enabled ? 0 : MF_GRAYED), id, uiText(text));
    };
    // The choices of waiting items; running and finished ones show what
    // they ran with and keep it.
    UniqueMenu speakerMenu(CreatePopupMenu());
    for (int count = FIRST_SPEAKER_COUNT; count <= LAST_SPEAKER_COUNT && speakerMenu != nullptr; ++count) {
        // Command ids are IDM_QUEUE_SPEAKERS_BASE + count, so count 3 becomes base + 3.
        AppendMenuW(speakerMenu.get(), MF_STRING | (waiting && speakersShared && speakers == count ? MF_CHECKED : 0),
            IDM_QUEUE_SPEAKERS_BASE + count, std::to_wstring(count).c_str());
    }
    if (speakerMenu != nullptr
        && AppendMenuW(menu.get(), MF_POPUP | (waiting ? 0 : MF_GRAYED), reinterpret_cast<UINT_PTR>(speakerMenu.get()),
            uiText(T_MENU_SPEAKERS))) {
        // Released only after AppendMenuW succeeds; on failure, UniqueMenu still destroys the
        // submenu.
        speakerMenu.release(); // the menu destroys it with itself
    }
    add(IDM_QUEUE_CLIPS, T_MENU_CLIPS, waiting);
    CheckMenuItem(menu.get(), IDM_QUEUE_CLIPS, MF_BYCOMMAND | (waiting && selectedItemsMakeClips() ? MF_CHECKED : 0));
    add(IDM_QUEUE_LABEL, T_MENU_LABEL, waiting);
    add(IDM_QUEUE_WINDOW_CHOICES, T_MENU_WINDOW_CHOICES, ownChoices);
    AppendMenuW(menu.get(), MF_SEPARATOR, 0, nullptr);
    add(IDM_QUEUE_MOVE_UP, T_MENU_MOVE_UP, removable);
    add(IDM_QUEUE_MOVE_DOWN, T_MENU_MOVE_DOWN, removable);
    add(IDM_QUEUE_MOVE_TOP, T_MENU_MOVE_TOP, removable);
    add(IDM_QUEUE_MOVE_BOTTOM, T_MENU_MOVE_BOTTOM, removable);
    AppendMenuW(menu.get(), MF_SEPARATOR, 0, nullptr);
    add(IDM_QUEUE_OPEN, T_MENU_OPEN_RESULT, openable);
    add(IDM_QUEUE_OPEN_LOG, T_MENU_OPEN_LOG, logged);
    // Run again is disabled while the queue runs.
    add(IDM_QUEUE_RUN_AGAIN, T_MENU_RUN_AGAIN, again && !queueRunning());
    if (queueRunning()) {
        add(IDM_STOP_AFTER, T_MENU_STOP_AFTER, true);
        CheckMenuItem(menu.get(), IDM_STOP_AFTER, MF_BYCOMMAND | (passState.queue.stopAfterThis ? MF_CHECKED : 0));
    }
    AppendMenuW(menu.get(), MF_SEPARATOR, 0, nullptr);
    add(IDM_QUEUE_REMOVE, T_MENU_REMOVE, removable);
    // Enabled when the notRun count is below the item count.
    add(IDM_QUEUE_CLEAR_FINISHED, T_MENU_CLEAR_FINISHED, summarize(runQueue).notRun < runQueue.items.size());
    TrackPopupMenu(menu.get(), TPM_RIGHTBUTTON, at.x, at.y, 0, mainState.mainWindow, nullptr);
}

// Returns false as soon as one selected waiting item does not make clips. It also returns false
// when no waiting item is selected.
bool selectedItemsMakeClips()
{
    bool any = false;
    for (const size_t index : selectedQueueItems()) {
        if (runQueue.items[index].state == ItemState::Waiting) {
            if (!shownChoices(runQueue.items[index]).makeClips) {
                return false;
            }
            any = true;
        }
    }
    return any;
}

void showQueueChoicesAgain()
{
    // A repaint is enough: the list asks for every text again.
    if (queueList != nullptr) {
        InvalidateRect(queueList, nullptr, FALSE);
    }
}

void focusQueueItems(const std::vector<size_t>& indexes)
{
    if (queueList == nullptr || indexes.empty()) {
        return;
    }
    const int first = static_cast<int>(indexes.front());
    ListView_SetItemState(queueList, first, LVIS_FOCUSED, LVIS_FOCUSED);
    // The last item is made visible before the first, so that when both cannot fit, the first one
    // stays in view. The selection is left as it is.
    ListView_EnsureVisible(queueList, static_cast<int>(indexes.back()), FALSE);
    ListView_EnsureVisible(queueList, first, FALSE);
}

namespace {

// The row a drop at a point of the main window's client area goes before:
// the row under it, or the one after when the point is in its lower half;
// below the last row, the end.
std::optional<size_t> dropRowAt(POINT client, int& shownRow)
{
    shownRow = -1;
    MapWindowPoints(mainState.mainWindow, queueList, &client, 1);
    RECT area = {};
    GetClientRect(queueList, &area);
    // Outside the list's client area there is no drop at all.
    if (!PtInRect(&area, client)) {
        return std::nullopt;
    }
    LVHITTESTINFO hit = {};
    hit.pt = client;
    const int row = static_cast<int>(SendMessageW(queueList, LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)));
    if (row < 0 || static_cast<size_t>(row) >= runQueue.items.size()) {
        return runQueue.items.size();
    }
    shownRow = row;
    RECT place = {LVIR_BOUNDS, 0, 0, 0};
    SendMessageW(queueList, LVM_GETITEMRECT, row, reinterpret_cast<LPARAM>(&place));
    return static_cast<size_t>(row) + (client.y >= (place.top + place.bottom) / 2 ? 1 : 0);
}

// Clears the old highlight, then sets the new one. The caller must make sure queueList exists.
void showDropTarget(int row)
{
    if (row == dropTarget) {
        return;
    }
    if (dropTarget >= 0) {
        ListView_SetItemState(queueList, dropTarget, 0, LVIS_DROPHILITED);
    }
    dropTarget = row;
    if (row >= 0) {
        ListView_SetItemState(queueList, row, LVIS_DROPHILITED, LVIS_DROPHILITED);
    }
}

} // namespace

bool queueDragging()
{
    return dragging;
}

void trackQueueDrag(POINT client)
{
    if (!dragging || queueList == nullptr) {
        return;
    }
    int shown = -1;
    const std::optional<size_t> row = dropRowAt(client, shown);
    showDropTarget(row ? shown : -1);
    // The no-entry cursor is shown when the point is outside the list.
    SetCursor(LoadCursorW(nullptr, row ? IDC_ARROW : IDC_NO));
}

std::optional<size_t> endQueueDrag(std::optional<POINT> client)
{
    if (!dragging) {
        return std::nullopt;
    }
    // Cleared first, so the drag ends even without a list. Without a point (a called-off drag),
    // row stays empty.
    dragging = false;
    std::optional<size_t> row;
    if (queueList != nullptr) {
        int shown = -1;
        if (client) {
            row = dropRowAt(*client, shown);
        }
        showDropTarget(-1);
    }
    // Capture is released only if the main window still holds it.
    if (GetCapture() == mainState.mainWindow) {
        ReleaseCapture();
    }
    return row;
}
