/*
 * Decides whether a pass may start and, if not, gives the Refusal to show. checkPassStart collects
 * each item's label and path and refuses an empty list. It then either names every unusable item
 * label in one refusal (unusableNames) or hands the typed label and folder names to
 * checkRunConditions. Only when that finds nothing does it try the output root, by making the date
 * folder and a probe folder inside it.
 */
#include "run/pass_checks.h"

#include "util/files.h"
#include "util/paths.h"

#include <windows.h>

std::optional<Refusal> checkOutputRoot(const std::wstring& outputRoot)
{
    const std::wstring date = fullPath(joinPath(outputRoot, todayFolderName()));
    // The date folder may be there already in a folder that has become
    // read-only: a folder is made in it, and removed again.
    const std::wstring probe = joinPath(date, L"~" + std::to_wstring(GetCurrentProcessId()) + L".probe");
    // The probe's name carries this process's id, so two copies probing the same date folder at
    // once use different names. A probe folder that already exists (ERROR_ALREADY_EXISTS) still
    // counts as a usable date folder.
    if (!createFolderPath(date)
        || (!CreateDirectoryW(longPathForm(probe).c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS)) {
        return Refusal{T_ERR_OUTPUT_UNUSABLE, {outputRoot}};
    }
    // A failed removal does not refuse the pass: making the probe was the test.
    RemoveDirectoryW(longPathForm(probe).c_str());
    return std::nullopt;
}

Refusal unusableNames(const std::vector<std::wstring>& recordings, bool labelTyped)
{
    // At most this many paths are listed, one per line, followed by T_MORE_ITEMS filled with the
    // rest's count. With 8 bad names, five are listed and "3" fills the placeholder.
    constexpr size_t NAMED = 5;
    // One item gets the singular message with just its path; labelTyped chooses the wording that
    // mentions the typed label.
    if (recordings.size() == 1) {
        return Refusal{labelTyped ? T_ERR_ITEM_NAME : T_ERR_ITEM_NAME_NO_LABEL, {recordings.front()}};
    }
    std::wstring list;
    for (size_t index = 0; index < recordings.size() && index < NAMED; ++index) {
        list += L"\n" + recordings[index];
    }
    if (recordings.size() > NAMED) {
        list += L"\n" + fillPlaceholder(uiText(T_MORE_ITEMS), std::to_wstring(recordings.size() - NAMED));
    }
    return Refusal{labelTyped ? T_ERR_ITEM_NAMES : T_ERR_ITEM_NAMES_NO_LABEL, {std::to_wstring(recordings.size()), list}};
}

std::optional<Refusal> checkPassStart(const std::vector<QueueItem>& items, const std::wstring& typedLabel,
    const std::wstring& outputRoot, bool unattended)
{
    std::vector<RunFolderName> folders;
    std::vector<std::wstring> badNames;
    for (const QueueItem& item : items) {
        folders.push_back(RunFolderName{item.label, item.path});
        if (!isValidFolderName(item.label)) {
            badNames.push_back(item.path);
        }
    }
    if (folders.empty()) {
        return Refusal{T_ERR_NOTHING_WAITS};
    }
    // A typed label that is wrong itself is told as such, not as every
    // item's name.
    std::optional<Refusal> refusal;
    // At OK, bad item names are reported together. If the typed label is itself invalid or longer
    // than 255 units, checkRunConditions reports the label instead. Unattended, it receives no
    // folder names, so only the typed label and the output root are checked here.
    if (!unattended && !badNames.empty() && (typedLabel.empty() || isValidFolderName(typedLabel))
        && typedLabel.size() <= 255) {
        refusal = unusableNames(badNames, !typedLabel.empty());
    } else {
        refusal = checkRunConditions(typedLabel, unattended ? std::vector<RunFolderName>{} : folders, outputRoot);
    }
    // The output root is tried only after every other check has passed.
    if (!refusal) {
        refusal = checkOutputRoot(outputRoot);
    }
    return refusal;
}
