// The command line: recordings to run at once (--autostart PATH, each pair
// adding PATH) and recordings only to add (what Explorer passes for files
// dropped on the program's icon or sent to it). --speakers N, --clips or
// --no-clips and --label TEXT give every recording of the start its own
// choices, wherever they stand on the line.
#pragma once

#include "run/queue.h"
#include "run/when_done.h"
#include "text/catalogue.h"

#include <windows.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct StartPaths {
    std::vector<std::wstring> autostart; // after each exact, case-sensitive "--autostart", verbatim
    std::vector<std::wstring> added;     // the other arguments that are no options
    // --resume: Windows restarted the program after it ended the session
    // during a queue (an update): the interrupted item runs again, then the
    // waiting ones.
    bool resume = false;
    // --when-done sleep|shutdown: what the computer does when the queue is done.
    std::optional<WhenDone> whenDone;
    // --new-window: a window of its own even while another is open.
    bool newWindow = false;
    // --speakers, --clips / --no-clips (the last one counts), --label: the
    // choices of every recording of this start. Invariants as OwnChoices'.
    OwnChoices own;
    // Why the start is refused, when a choice's value is missing or cannot
    // be: the first such problem on the line. Nothing of a refused start
    // is to run or be added; the app logs the text and ends with a non-zero
    // exit code.
    struct Refusal {
        TextId text;       // T_ERR_ARG_SPEAKERS, T_ERR_ARG_LABEL or T_ERR_ARG_MISSING
        std::wstring value; // what fills its "{0}": the value given, or the option lacking one
    };
    std::optional<Refusal> refusal;
    // Names one hand-over, so that a window takes it once however often it
    // is sent (a send that timed out may still be delivered).
    std::wstring handOverId;
};

// Arguments as the platform splits them, argument 0 being the program. An
// "--autostart" always takes the argument after it (even one that looks like
// an option); one in last place is ignored, as is anything else starting
// with "-".
StartPaths startPathsFrom(const std::vector<std::wstring>& arguments);

// Splits a whole command line with CommandLineToArgvW and applies the rule above.
StartPaths startPathsFromCommandLine(const wchar_t* commandLine);

// What a start hands the open window of its installation (WM_COPYDATA with
// HANDED_OVER_DATA): one record a line, a letter, a tab and a value: A
// --autostart path, P a path only to add, W the --when-done choice, R
// --resume, S the own speaker count, C own clips ("on" or "off"), L the own
// label, I the hand-over's id. Paths
// are made full by the sender: the window's current folder is another.
constexpr ULONG_PTR HANDED_OVER_DATA = 0x5A554531; // "ZUE1"
std::wstring handedOverText(const StartPaths& paths);
// Nothing when the text is no such record list (it comes from another
// program), own choices that cannot be included.
std::optional<StartPaths> startPathsFromHandedOver(std::wstring_view text);
