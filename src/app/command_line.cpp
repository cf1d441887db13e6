/*
 * Turns a program start's arguments into StartPaths and carries them to another instance as text.
 * startPathsFromCommandLine splits the raw command line and hands the pieces to startPathsFrom,
 * which reads options and takes every other non-empty argument not starting with a dash as a path
 * to add. A bad --speakers or --label value does not stop the parse; only the first such problem
 * is kept as the refusal. handedOverText writes the fields as one-letter records, and
 * startPathsFromHandedOver reads them back, rejecting the whole text on any malformed record;
 * newWindow and the refusal are not written.
 */
#include "app/command_line.h"

#include "run/run_request.h"
#include "util/handles.h"
#include "util/paths.h"

#include <windows.h>
#include <shellapi.h>

namespace {

// A speaker count exactly as written: decimal digits only, 2 to 10.
std::optional<int> speakerCountFrom(std::wstring_view text)
{
    // Allowing at most two digits keeps std::stoi from overflowing: "07" gives 7, while "010" and
    // "100" are rejected before any conversion.
    if (text.empty() || text.size() > 2 || text.find_first_not_of(L"0123456789") != std::wstring_view::npos) {
        return std::nullopt;
    }
    const int count = std::stoi(std::wstring(text));
    return count >= 2 && count <= 10 ? std::optional<int>(count) : std::nullopt;
}

void refuse(StartPaths& paths, TextId text, const std::wstring& value)
{
    // Later problems never replace the first one, so the user is told about the earliest bad
    // argument.
    if (!paths.refusal) {
        paths.refusal = StartPaths::Refusal{text, value};
    }
}

} // namespace

StartPaths startPathsFrom(const std::vector<std::wstring>& arguments)
{
    StartPaths paths;
    // Index 0 is the program's name.
    for (size_t index = 1; index < arguments.size(); ++index) {
        const std::wstring& argument = arguments[index];
        if (argument == L"--autostart") {
            // A trailing --autostart with nothing after it is dropped without a refusal.
            if (index + 1 < arguments.size()) {
                paths.autostart.push_back(arguments[++index]);
            }
        } else if (argument == L"--when-done") {
            if (index + 1 < arguments.size()) {
                paths.whenDone = whenDoneFromText(arguments[++index]);
            }
        } else if (argument == L"--resume") {
            paths.resume = true;
        } else if (argument == L"--new-window") {
            paths.newWindow = true;
        } else if (argument == L"--clips" || argument == L"--no-clips") {
            // When both are given, the last of --clips and --no-clips wins.
            paths.own.makeClips = argument == L"--clips";
        } else if (argument == L"--speakers" || argument == L"--label") {
            // Takes the argument after it whatever it looks like, as
            // --autostart does: a value that is no value is told, never
            // taken for the next option.
            if (index + 1 >= arguments.size() || arguments[index + 1].empty()) {
                refuse(paths, T_ERR_ARG_MISSING, argument);
                // This also steps over an empty value; at the end of the arguments it moves the
                // index past the last one, which ends the loop.
                ++index;
                continue;
            }
            const std::wstring& value = arguments[++index];
            if (argument == L"--speakers") {
                // A bad value clears the speaker count, so an earlier valid --speakers is lost as
                // well.
                paths.own.speakerCount = speakerCountFrom(value);
                if (!paths.own.speakerCount) {
                    refuse(paths, T_ERR_ARG_SPEAKERS, value);
                }
            } else if (isValidFolderName(value)) {
                paths.own.label = value;
            } else {
                refuse(paths, T_ERR_ARG_LABEL, value);
            }
        } else if (!argument.empty() && argument[0] != L'-') {
            paths.added.push_back(argument);
        }
    }
    return paths;
}

std::wstring handedOverText(const StartPaths& paths)
{
    std::wstring text;
    // Each record is a kind letter, a tab, the value and a line feed, for example "S\t4\n".
    const auto add = [&text](wchar_t kind, const std::wstring& value) {
        text += kind;
        text += L'\t';
        text += value;
        text += L'\n';
    };
    for (const std::wstring& path : paths.autostart) {
        add(L'A', fullPath(path));
    }
    for (const std::wstring& path : paths.added) {
        add(L'P', fullPath(path));
    }
    if (paths.whenDone) {
        add(L'W', *paths.whenDone == WhenDone::Sleep ? L"sleep" : *paths.whenDone == WhenDone::ShutDown ? L"shutdown" : L"nothing");
    }
    if (paths.resume) {
        add(L'R', L"resume");
    }
    if (paths.own.speakerCount) {
        add(L'S', std::to_wstring(*paths.own.speakerCount));
    }
    if (paths.own.makeClips) {
        // This is written only when set, so the receiving side can tell a choice that was not made
        // from "off".
        add(L'C', *paths.own.makeClips ? L"on" : L"off");
    }
    if (paths.own.label) {
        add(L'L', *paths.own.label); // one folder name: never a line feed in it
    }
    if (!paths.handOverId.empty()) {
        add(L'I', paths.handOverId);
    }
    return text;
}

std::optional<StartPaths> startPathsFromHandedOver(std::wstring_view text)
{
    StartPaths paths;
    while (!text.empty()) {
        const size_t end = text.find(L'\n');
        if (end == std::wstring_view::npos) {
            // A final record with no line feed makes the whole text invalid.
            return std::nullopt; // every record ends its line
        }
        const std::wstring_view record = text.substr(0, end);
        text.remove_prefix(end + 1);
        // Fewer than three characters means an empty value, so "R\t" is rejected; this is why
        // resume is written as "R\tresume".
        if (record.size() < 3 || record[1] != L'\t') {
            return std::nullopt;
        }
        const std::wstring value(record.substr(2));
        switch (record[0]) {
        case L'A':
            paths.autostart.push_back(value);
            break;
        case L'P':
            paths.added.push_back(value);
            break;
        case L'W':
            paths.whenDone = whenDoneFromText(value);
            break;
        case L'R':
            paths.resume = true;
            break;
        case L'S':
            // The same checks as on the command line apply, but here a bad value rejects the whole
            // hand-over rather than recording a refusal.
            paths.own.speakerCount = speakerCountFrom(value);
            if (!paths.own.speakerCount) {
                return std::nullopt;
            }
            break;
        case L'C':
            if (value != L"on" && value != L"off") {
                return std::nullopt;
            }
            paths.own.makeClips = value == L"on";
            break;
        case L'L':
            if (!isValidFolderName(value)) {
                return std::nullopt;
            }
            paths.own.label = value;
            break;
        case L'I':
            paths.handOverId = value;
            break;
        default:
            return std::nullopt;
        }
    }
    return paths;
}

StartPaths startPathsFromCommandLine(const wchar_t* commandLine)
{
    int count = 0;
    UniqueLocal<LPWSTR> split(CommandLineToArgvW(commandLine, &count));
    if (split == nullptr) {
        // If the command line cannot be split, the result is an empty StartPaths: no paths and no
        // refusal.
        return {};
    }
    return startPathsFrom(std::vector<std::wstring>(split.get(), split.get() + count));
}
