// What stops a pass over the queue before its first item starts, free of
// windows: the run controller tells it in a message box at OK, or in the
// log when a command line started the pass.
#pragma once

#include "run/launch.h"
#include "run/queue.h"

#include <optional>
#include <string>
#include <vector>

// Result folders go below the output folder's date folder: one that cannot
// be made there (the output folder is a file, on a drive that has gone, or
// read-only) would fail every item for the same reason. Tried by making
// the date folder and a folder in it (removed again).
std::optional<Refusal> checkOutputRoot(const std::wstring& outputRoot);

// The items whose result folder names cannot be used, all of them named in
// one refusal: the first few, and how many more.
Refusal unusableNames(const std::vector<std::wstring>& recordings, bool labelTyped);

// The checks before a pass of the waiting items (with their labels
// assigned), run with the typed label into the output root. At OK every
// unusable name is told at once; unattended, each item's name is checked
// when its turn comes (and only that item fails).
std::optional<Refusal> checkPassStart(const std::vector<QueueItem>& items, const std::wstring& typedLabel,
    const std::wstring& outputRoot, bool unattended);
