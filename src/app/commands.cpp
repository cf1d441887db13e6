/*
 * Turns the main window's commands into actions: the Browse buttons open the system's item
 * dialogs, OK and dropped or picked recordings either fill the input field or go into the run
 * queue, the queue list's menu acts on its selected items, and the Queue menu writes its night
 * settings into the settings file. The fields are read into a run request by requestFromWindow,
 * which the single run and the queue start share. The inputRestored flag is shared state:
 * restoreFields sets it, any change to the input field clears it, and while set the field's path
 * joins no queue.
 */
#include "app/commands.h"

#include "app/controls.h"
#include "app/countdown.h"
#include "app/folder_reader.h"
#include "app/ids.h"
#include "app/label_dialog.h"
#include "app/log_pane.h"
#include "app/pass_controller.h"
#include "app/pass_starts.h"
#include "app/queue_controller.h"
#include "app/queue_list.h"
#include "app/run_controller.h"
#include "app/window_state.h"
#include "config/config.h"
#include "run/engine_contract.h"
#include "run/result_folder.h"
#include "run/output_root.h"
#include "text/catalogue.h"
#include "util/handles.h"
#include "util/paths.h"
#include "util/text.h"

#include <shellapi.h>
#include <shobjidl.h>

#include <string>
#include <vector>

namespace {

// The input field still holds the path restored from the last session:
// the user did not put it there for a queue, so it does not join one.
bool inputRestored = false;

// The whole text: paths may be far longer than MAX_PATH.
std::wstring fieldText(ControlIndex control)
{
    // Reads the control's whole text by asking its length first, so there is no fixed buffer size.
    HWND field = mainState.controls[control];
    // One more than the length for the terminating null that GetWindowTextW writes.
    std::wstring text(static_cast<size_t>(GetWindowTextLengthW(field)) + 1, L'\0');
    const int length = GetWindowTextW(field, text.data(), static_cast<int>(text.size()));
    // A failed read returns 0, which leaves an empty string rather than a buffer of nulls.
    text.resize(length > 0 ? static_cast<size_t>(length) : 0);
    return text;
}

// The filter names are the same in every UI language.
const COMDLG_FILTERSPEC INPUT_FILTER[] = {
    {L"音频/视频文件 (*.mp3;*.wav;*.mp4;*.mkv;*.mov;*.flv;*.m4a;*.aac;*.wma;*.avi)",
        L"*.mp3;*.wav;*.mp4;*.mkv;*.mov;*.flv;*.m4a;*.aac;*.wma;*.avi"},
    {L"所有文件 (*.*)", L"*.*"},
};

// The nearest folder at or above the path that exists, or nothing.
std::wstring existingFolderAt(std::wstring path)
{
    // Walks upward from the full path: for C:\out\new\sub where only C:\out exists, the loop tries
    // sub, then new, then returns C:\out.
    path = fullPath(path);
    for (;;) {
        if (pathKind(path) == PathKind::Folder) {
            return path;
        }
        const std::wstring parent = parentDirectory(path);
        // Stops when there is no parent or the parent is the path itself, as at a drive root, so
        // the loop always ends.
        if (parent.empty() || parent == path) {
            return {};
        }
        path = parent;
    }
}

std::wstring itemPath(IShellItem* item)
{
    PWSTR path = nullptr;
    if (item == nullptr || FAILED(item->GetDisplayName(SIGDN_FILESYSPATH, &path))) {
        return {};
    }
    // The returned string is built before owned frees the shell's memory, so the copy is taken
    // while path is still valid.
    const UniqueTaskMemory<wchar_t> owned(path);
    return path;
}

// The item-based common dialog: no limit on the length of what it returns.
// Empty when the user cancels or the dialog cannot be shown. Recordings may
// be picked several at a time.
std::vector<std::wstring> pickPaths(bool folder, const std::wstring& startFolder)
{
    IFileOpenDialog* created = nullptr;
    // Without the dialog the caller sees the same empty result as a cancel.
    if (FAILED(CoCreateInstance(CLSID_FileOpenDialog, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&created)))) {
        return {};
    }
    const ComOwner<IFileOpenDialog> dialog(created);
    FILEOPENDIALOGOPTIONS options = 0;
    dialog->GetOptions(&options);
    // Folder mode picks one folder; file mode needs files that exist and allows several at once.
    options |= FOS_FORCEFILESYSTEM | FOS_PATHMUSTEXIST | (folder ? FOS_PICKFOLDERS : FOS_FILEMUSTEXIST | FOS_ALLOWMULTISELECT);
    dialog->SetOptions(options);
    if (folder) {
        dialog->SetTitle(uiText(T_LBL_OUTPUT));
    } else {
        dialog->SetFileTypes(2, INPUT_FILTER);
        // The index is one-based, so the audio/video filter is the one shown first.
        dialog->SetFileTypeIndex(1);
    }
    // An empty start folder leaves the dialog at its own default place.
    if (!startFolder.empty()) {
        IShellItem* start = nullptr;
        if (SUCCEEDED(SHCreateItemFromParsingName(startFolder.c_str(), nullptr, IID_PPV_ARGS(&start)))) {
            const ComOwner<IShellItem> owner(start);
            // The item's reference is released when owner leaves the block, after SetFolder has
            // been given it.
            dialog->SetFolder(start);
        }
    }
    IShellItemArray* chosen = nullptr;
    // Show fails when the user cancels, which returns no paths.
    if (FAILED(dialog->Show(mainState.mainWindow)) || FAILED(dialog->GetResults(&chosen))) {
        return {};
    }
    const ComOwner<IShellItemArray> results(chosen);
    DWORD count = 0;
    results->GetCount(&count);
    std::vector<std::wstring> paths;
    for (DWORD index = 0; index < count; ++index) {
        IShellItem* item = nullptr;
        if (SUCCEEDED(results->GetItemAt(index, &item))) {
            const ComOwner<IShellItem> owner(item);
            // Items without a file-system path are skipped, so the result can be shorter than the
            // number picked.
            if (std::wstring path = itemPath(item); !path.empty()) {
                paths.push_back(std::move(path));
            }
        }
    }
    return paths;
}

// One file goes into the input field as before; several into the queue.
void chooseInputFile()
{
    std::vector<std::wstring> files = pickPaths(false, {});
    // A single file replaces the field's text; the EN_CHANGE this causes clears inputRestored.
    if (files.size() == 1) {
        SetWindowTextW(mainState.controls[CTL_INPUT], files.front().c_str());
    } else if (!files.empty()) {
        // Several files are put in Explorer's order before the queue gets them, since the dialog's
        // order is not that.
        sortLikeExplorer(files);
        takeRecordings(files, true);
    }
}

// Opens at the folder in the output field (or the nearest one above it
// that exists).
void chooseOutputFolder()
{
    // An empty field opens at the default output root; the root is resolved the same way a run
    // resolves it.
    std::wstring current = cleanPathField(fieldText(CTL_OUTPUT));
    const std::vector<std::wstring> folder =
        pickPaths(true, existingFolderAt(resolvedOutputRoot(current.empty() ? DEFAULT_OUTPUT_ROOT : current)));
    // A cancel leaves the field unchanged.
    if (!folder.empty()) {
        SetWindowTextW(mainState.controls[CTL_OUTPUT], folder.front().c_str());
    }
}

// Asks where, with the system's dialog, and writes the whole log there;
// a failure is told and changes nothing.
void saveLog()
{
    IFileSaveDialog* created = nullptr;
    if (FAILED(CoCreateInstance(CLSID_FileSaveDialog, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&created)))) {
        return;
    }
    const ComOwner<IFileSaveDialog> dialog(created);
    FILEOPENDIALOGOPTIONS options = 0;
    dialog->GetOptions(&options);
    dialog->SetOptions(options | FOS_OVERWRITEPROMPT | FOS_FORCEFILESYSTEM | FOS_PATHMUSTEXIST | FOS_NOREADONLYRETURN);
    SYSTEMTIME now;
    GetLocalTime(&now);
    // The proposed name comes from the local time of opening the dialog.
    dialog->SetFileName(logFileName(now).c_str());
    // Adds .txt when the user types a name without an extension.
    dialog->SetDefaultExtension(L"txt");
    IShellItem* chosen = nullptr;
    if (FAILED(dialog->Show(mainState.mainWindow)) || FAILED(dialog->GetResult(&chosen))) {
        return;
    }
    const ComOwner<IShellItem> result(chosen);
    PWSTR path = nullptr;
    if (FAILED(result->GetDisplayName(SIGDN_FILESYSPATH, &path))) {
        return;
    }
    const UniqueTaskMemory<wchar_t> owned(path);
    // The whole kept log is written, not only what the pane shows, to the long-path form of the
    // chosen file.
    if (!saveKeptLog(keptLog(), longPathForm(fullPath(path)))) {
        showMessage(mainState.mainWindow, T_ERR_SAVE_LOG, path, MB_OK | MB_ICONWARNING);
    }
}

void openItemResult(size_t index)
{
    // Out-of-range indices and items that have not finished are ignored, since only a finished
    // item has a result folder.
    if (index < runQueue.items.size() && runQueue.items[index].state == ItemState::Done) {
        openFolder(runQueue.items[index].resultFolder);
    }
}

// Label...: the box starts with the first selected waiting item's own
// label; the items are those selected when it closes (the queue may change
// meanwhile).
void askItemLabel()
{
    std::wstring current;
    // The box opens with an empty label when no selected item is waiting or the first waiting one
    // has no label.
    for (const size_t index : selectedQueueItems()) {
        if (const QueueItem& item = runQueue.items[index]; item.state == ItemState::Waiting) {
            current = item.own.label.value_or(L"");
            break;
        }
    }
    if (const std::optional<std::wstring> label = askForItemLabel(mainState.instance, mainState.mainWindow, current)) {
        // The selection is read again because the list may have changed while the modal box was
        // open.
        setOwnLabel(selectedQueueItems(), *label);
    }
}

// The list's commands, on its selected items.
bool handleQueueCommand(WORD id)
{
    switch (id) {
    case IDM_QUEUE_REMOVE:
        // The indices are taken before the selection is cleared, so they still name the items the
        // user chose.
        if (const std::vector<size_t> selected = selectedQueueItems(); !selected.empty()) {
            clearQueueSelection();
            removeQueueItems(selected);
        }
        return true;
    case IDM_QUEUE_OPEN:
        // Only the first selected finished item is opened, so one command opens at most one
        // folder.
        for (const size_t index : selectedQueueItems()) {
            if (runQueue.items[index].state == ItemState::Done) {
                openItemResult(index);
                break;
            }
        }
        return true;
    case IDM_QUEUE_OPEN_FOCUSED:
        if (const std::optional<size_t> focused = focusedQueueItem()) {
            openItemResult(*focused);
        }
        return true;
    case IDM_QUEUE_OPEN_LOG:
        // With the program Windows opens .log files with.
        for (const size_t index : selectedQueueItems()) {
            // Selected items without a log file are passed over; the first one with a log is
            // opened.
            if (const std::wstring& log = runQueue.items[index].logFile; !log.empty()) {
                openRunLogFile(log, mainState.mainWindow);
                break;
            }
        }
        return true;
    case IDM_QUEUE_RUN_AGAIN:
        runQueueItemsAgain(selectedQueueItems());
        return true;
    case IDM_QUEUE_CLEAR_FINISHED:
        clearQueueSelection();
        clearFinishedQueueItems();
        return true;
    case IDM_QUEUE_CLIPS:
        // A single toggle for the whole selection: every selected item gets the opposite of what
        // selectedItemsMakeClips reports.
        setOwnClips(selectedQueueItems(), !selectedItemsMakeClips());
        return true;
    case IDM_QUEUE_LABEL:
        askItemLabel();
        return true;
    case IDM_QUEUE_WINDOW_CHOICES:
        dropOwnChoices(selectedQueueItems());
        return true;
    case IDM_QUEUE_MOVE_UP:
        // moveQueueItems returns where the items ended up, and those rows get the focus so
        // repeated moves keep acting on them.
        focusQueueItems(moveQueueItems(selectedQueueItems(), MoveTo::Up));
        return true;
    case IDM_QUEUE_MOVE_DOWN:
        focusQueueItems(moveQueueItems(selectedQueueItems(), MoveTo::Down));
        return true;
    case IDM_QUEUE_MOVE_TOP:
        focusQueueItems(moveQueueItems(selectedQueueItems(), MoveTo::Top));
        return true;
    case IDM_QUEUE_MOVE_BOTTOM:
        focusQueueItems(moveQueueItems(selectedQueueItems(), MoveTo::Bottom));
        return true;
    default:
        // Speaker menu ids start two above the base, so the id minus the base is the count: the
        // base plus 3 sets 3 speakers.
        if (id > IDM_QUEUE_SPEAKERS_BASE + 1 && id <= IDM_QUEUE_SPEAKERS_LAST) {
            setOwnSpeakerCount(selectedQueueItems(), id - IDM_QUEUE_SPEAKERS_BASE);
            return true;
        }
        return false;
    }
}

// The Queue menu's tries and silence limit: kept in the settings file. The
// tries count from the next pass (a running one keeps those it started
// with); the silence limit from the next recording.
void chooseNightSetting(WORD id)
{
    // Both tables are scanned in full for the id; a matching retry choice stores a count, and a
    // matching silence choice stores seconds, 0 meaning no limit.
    for (const MenuChoice& choice : RETRY_CHOICES) {
        if (choice.id == id) {
            updateConfig([&](AppConfig& config) { config["queue_retries"] = choice.value; });
        }
    }
    for (const MenuChoice& choice : SILENCE_CHOICES) {
        if (choice.id == id) {
            updateConfig([&](AppConfig& config) { config["item_silence_limit_s"] = choice.value; });
        }
    }
}

} // namespace

void restoreFields(const AppConfig& config)
{
    const std::string lastInput = configText(config, "last_input");
    // The input is restored only when its path still exists; the output is restored whether or not
    // it exists.
    if (!lastInput.empty()) {
        const std::wstring path = utf8ToWide(lastInput);
        if (pathExists(path)) {
            SetWindowTextW(mainState.controls[CTL_INPUT], path.c_str());
            // Set after the text, because setting the text makes the field report a change, which
            // clears the flag.
            inputRestored = true;
        }
    }
    const std::string lastOutput = configText(config, "last_output");
    if (!lastOutput.empty()) {
        SetWindowTextW(mainState.controls[CTL_OUTPUT], utf8ToWide(lastOutput).c_str());
    }
    // The speaker count and clips choice of the last run; members of
    // another type or out of range are left at the defaults.
    if (!config.is_object()) {
        // Looking members up needs an object; any other settings value leaves the speaker count
        // and clips at their defaults.
        return;
    }
    if (const auto speakers = config.find("last_speakers"); speakers != config.end() && speakers->is_number_integer()) {
        const int count = speakers->get<int>();
        if (count >= FIRST_SPEAKER_COUNT && count <= LAST_SPEAKER_COUNT) {
            // The list holds the counts in order from row 0, so the count minus
            // FIRST_SPEAKER_COUNT is its row.
            SendMessageW(mainState.controls[CTL_SPEAKERS], CB_SETCURSEL, count - FIRST_SPEAKER_COUNT, 0);
        }
    }
    if (const auto clips = config.find("last_clips"); clips != config.end() && clips->is_boolean()) {
        SendMessageW(mainState.controls[CTL_CLIPS], BM_SETCHECK, clips->get<bool>() ? BST_CHECKED : BST_UNCHECKED, 0);
    }
}

RunRequest requestFromWindow()
{
    const std::wstring input = fieldText(CTL_INPUT);
    const std::wstring output = fieldText(CTL_OUTPUT);
    const std::wstring label = fieldText(CTL_LABEL);
    const int speakerIndex = static_cast<int>(SendMessageW(mainState.controls[CTL_SPEAKERS], CB_GETCURSEL, 0, 0));
    const int checkState = static_cast<int>(SendMessageW(mainState.controls[CTL_CLIPS], BM_GETCHECK, 0, 0));
    // The raw texts, list row and check state are passed as they stand for makeRunRequest to turn
    // into a request.
    return makeRunRequest(input, output, label, speakerIndex, checkState);
}

void startRunFromWindow()
{
    RunRequest request = requestFromWindow();
    // With the queue empty, OK runs what the input field holds, as it always did.
    if (runQueue.items.empty()) {
        // With an empty queue, the request is launched as it is.
        launchRun(request);
        return;
    }
    if (inputRestored) {
        // A restored path was not chosen for this queue, so the queue starts without the field's
        // recording.
        request.inputPath.clear();
    }
    startQueue(QueueStart{request, false});
}

void startSingleRunFromWindow(const OwnChoices& own)
{
    RunRequest request = requestFromWindow();
    // Only the choices given are used; each one left unset keeps the field's value.
    request.speakerCount = own.speakerCount.value_or(request.speakerCount);
    request.makeClips = own.makeClips.value_or(request.makeClips);
    request.label = own.label.value_or(request.label);
    launchRun(request);
}

void takeRecordings(const std::vector<std::wstring>& paths, bool toQueue, const OwnChoices& own)
{
    // Recordings arriving during a run or a queue, or an empty list, are dropped entirely.
    if (runState.running || queueRunning() || paths.empty()) {
        return;
    }
    const bool ownChoices = own.speakerCount || own.makeClips || own.label;
    // A single file, not a folder, with no own choices and an empty queue, only fills the field; a
    // folder always goes to the queue so its recordings are gathered.
    if (!toQueue && !ownChoices && paths.size() == 1 && runQueue.items.empty() && pathKind(paths.front()) != PathKind::Folder) {
        SetWindowTextW(mainState.controls[CTL_INPUT], paths.front().c_str());
        return;
    }
    // The recording the user put in the input field was the first one: it
    // leads the queue. One restored from the last session was not chosen now.
    std::wstring lead;
    // The field's recording leads only when it exists as a file, was not restored, and the queue
    // is empty, and only when the new recordings carry no own choices.
    if (const std::wstring input = cleanPathField(fieldText(CTL_INPUT));
        !ownChoices && runQueue.items.empty() && !inputRestored && !input.empty() && pathKind(input) == PathKind::File) {
        lead = input;
    }
    addToRunQueueLater(paths, std::move(lead), {}, own);
}

bool handleCommand(WORD id, WORD notification)
{
    switch (id) {
    case IDC_BTN_BROWSE_INPUT:
        chooseInputFile();
        return true;
    case IDC_BTN_BROWSE_OUTPUT:
        chooseOutputFolder();
        return true;
    case IDC_BTN_OK:
        startRunFromWindow();
        return true;
    case IDC_BTN_CANCEL:
        cancelOrClose();
        return true;
    case IDM_LOG_COPY:
        // Copy and Select all are sent to the log pane, whose edit control does the work.
        SendMessageW(mainState.controls[CTL_LOG], WM_COPY, 0, 0);
        return true;
    case IDM_LOG_SELECT_ALL:
        SendMessageW(mainState.controls[CTL_LOG], EM_SETSEL, 0, -1);
        return true;
    case IDM_SAVE_LOG:
        saveLog();
        return true;
    case IDM_CLEAR_LOG:
        // The same condition that grays Clear log in the log menu, checked again for the command
        // itself.
        if (!runState.running) {
            clearLog();
        }
        return true;
    case IDM_QUEUE_REMOVE:
    case IDM_QUEUE_OPEN:
    case IDM_QUEUE_OPEN_LOG:
    case IDM_QUEUE_RUN_AGAIN:
    case IDM_QUEUE_CLEAR_FINISHED:
    case IDM_QUEUE_OPEN_FOCUSED:
    case IDM_QUEUE_CLIPS:
    case IDM_QUEUE_LABEL:
    case IDM_QUEUE_WINDOW_CHOICES:
    case IDM_QUEUE_MOVE_UP:
    case IDM_QUEUE_MOVE_DOWN:
    case IDM_QUEUE_MOVE_TOP:
    case IDM_QUEUE_MOVE_BOTTOM:
        return handleQueueCommand(id);
    // Returns false so these controls' notifications are still treated as unhandled after the
    // queue's display is refreshed.
    case IDC_CMB_SPEAKERS:
    case IDC_CHK_CLIPS:
    case IDC_EDIT_LABEL:
        // Waiting items without choices of their own show the window's.
        showQueueChoicesAgain();
        return false;
    case IDM_OPEN_PROGRAM_FOLDER:
        openFolder(executableDirectory());
        return true;
    case IDM_STOP_AFTER:
        toggleStopAfterThis();
        return true;
    case IDM_TRY_NOW:
        tryNow();
        return true;
    // The speaker menu's ids from the base plus 2 to the base plus 10 go to the queue list's
    // handler, which turns them into counts.
    case IDM_QUEUE_SPEAKERS_BASE + 2:
    case IDM_QUEUE_SPEAKERS_BASE + 3:
    case IDM_QUEUE_SPEAKERS_BASE + 4:
    case IDM_QUEUE_SPEAKERS_BASE + 5:
    case IDM_QUEUE_SPEAKERS_BASE + 6:
    case IDM_QUEUE_SPEAKERS_BASE + 7:
    case IDM_QUEUE_SPEAKERS_BASE + 8:
    case IDM_QUEUE_SPEAKERS_BASE + 9:
    case IDM_QUEUE_SPEAKERS_BASE + 10:
        return handleQueueCommand(id);
    case IDM_WHEN_DONE_NOTHING:
        chooseWhenDone(WhenDone::Nothing);
        return true;
    case IDM_WHEN_DONE_SLEEP:
        chooseWhenDone(WhenDone::Sleep);
        return true;
    case IDM_WHEN_DONE_SHUT_DOWN:
        chooseWhenDone(WhenDone::ShutDown);
        return true;
    case IDM_RETRIES_0:
    case IDM_RETRIES_1:
    case IDM_RETRIES_2:
    case IDM_RETRIES_3:
    case IDM_RETRIES_5:
    case IDM_SILENCE_NEVER:
    case IDM_SILENCE_30_MIN:
    case IDM_SILENCE_1_H:
    case IDM_SILENCE_2_H:
        chooseNightSetting(id);
        return true;
    case IDC_EDIT_INPUT:
        if (notification == EN_CHANGE) {
            // Any change to the field means the user has a path of their own there, so it may join
            // a queue again.
            inputRestored = false; // typed, pasted, picked or dropped
        }
        return false;
    case IDC_LINK_OFFICIAL:
        // Other notifications from the link are ignored; a click, or Enter or Space through the
        // link's subclass, opens the page.
        if (notification == STN_CLICKED) {
            ShellExecuteW(nullptr, L"open", OFFICIAL_PAGE_URL, nullptr, nullptr, SW_SHOWNORMAL);
        }
        return true;
    default:
        return false;
    }
}

void showLogMenu(POINT screen)
{
    const UniqueMenu menu(CreatePopupMenu());
    // Without a menu there is nothing to show.
    if (menu == nullptr) {
        return;
    }
    DWORD start = 0;
    DWORD end = 0;
    SendMessageW(mainState.controls[CTL_LOG], EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    // EM_GETSEL gives equal start and end when nothing is selected, and then Copy is grayed.
    AppendMenuW(menu.get(), MF_STRING | (start == end ? MF_GRAYED : 0), IDM_LOG_COPY, uiText(T_MENU_COPY));
    AppendMenuW(menu.get(), MF_STRING, IDM_LOG_SELECT_ALL, uiText(T_MENU_SELECT_ALL));
    AppendMenuW(menu.get(), MF_SEPARATOR, 0, nullptr);
    AppendMenuW(menu.get(), MF_STRING, IDM_SAVE_LOG, uiText(T_MENU_SAVE_LOG));
    // Clear log is grayed during a run, matching the check in handleCommand.
    AppendMenuW(menu.get(), MF_STRING | (runState.running ? MF_GRAYED : 0), IDM_CLEAR_LOG, uiText(T_MENU_CLEAR_LOG));
    // The chosen item comes back as a WM_COMMAND to the main window, which handleCommand handles;
    // the menu is destroyed when menu leaves scope.
    TrackPopupMenu(menu.get(), TPM_RIGHTBUTTON, screen.x, screen.y, 0, mainState.mainWindow, nullptr);
}

HACCEL mainAccelerators()
{
    // Built on first use and kept for the life of the program, so the message loop can ask each
    // time for the same table.
    static const UniqueAccelerators table = [] {
        ACCEL keys[] = {{FVIRTKEY | FCONTROL, 'S', IDM_SAVE_LOG}};
        return UniqueAccelerators(CreateAcceleratorTableW(keys, 1));
    }();
    return table.get();
}
