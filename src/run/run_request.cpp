/*
 * Turns the window's fields into a RunRequest and a LaunchPlan: fields are trimmed and unquoted,
 * the output root is made full, and planLaunch builds the engine's quoted command line, derives
 * the output folder as root, then date folder, then label or input stem, and checks the label and
 * the line's length. Path handling follows Windows rules without touching the disk: drive letters,
 * "\\server" prefixes, drive-relative and rooted parts, alternate data streams and reserved device
 * names. The helpers in the anonymous namespace only parse text; nothing here keeps state between
 * calls.
 */
#include "run/run_request.h"

#include "run/engine_contract.h"
#include "run/output_root.h"

#include <cwchar>
#include <cwctype>

namespace {

bool isSeparator(wchar_t unit)
{
    return unit == L'\\' || unit == L'/';
}

bool isDriveLetter(wchar_t unit)
{
    return (unit >= L'A' && unit <= L'Z') || (unit >= L'a' && unit <= L'z');
}

// A drive ("C:") or a network prefix ("\\server"); 0 when there is none.
size_t rootNameLength(std::wstring_view path)
{
    if (path.size() >= 2 && isDriveLetter(path[0]) && path[1] == L':') {
        return 2;
    }
    // A network prefix runs up to the next separator: "\\srv\share\a" gives 5, covering "\\srv".
    // Three leading separators give no root name.
    if (path.size() >= 3 && isSeparator(path[0]) && isSeparator(path[1]) && !isSeparator(path[2])) {
        size_t end = 2;
        while (end < path.size() && !isSeparator(path[end])) {
            ++end;
        }
        return end;
    }
    return 0;
}

bool hasDrive(std::wstring_view path)
{
    return path.size() >= 2 && isDriveLetter(path[0]) && path[1] == L':';
}

bool sameDrive(std::wstring_view left, std::wstring_view right)
{
    return hasDrive(left) && hasDrive(right) && towupper(left[0]) == towupper(right[0]);
}

bool isBlank(wchar_t unit)
{
    return unit == L' ' || unit == L'\t';
}

} // namespace

// Blanks go first, then one pair of surrounding quotes, so a pasted `  "C:\a b"  ` becomes `C:\a
// b`; blanks inside the quotes stay, and a lone `"` is left as it is.
std::wstring cleanPathField(std::wstring_view text)
{
    while (!text.empty() && isBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isBlank(text.back())) {
        text.remove_suffix(1);
    }
    if (text.size() >= 2 && text.front() == L'"' && text.back() == L'"') {
        text = text.substr(1, text.size() - 2);
    }
    return std::wstring(text);
}

bool isValidFolderName(std::wstring_view name)
{
    if (name.empty() || name.size() > 255 || name == L"." || name == L"..") {
        return false;
    }
    for (const wchar_t unit : name) {
        if (unit < 32 || std::wstring_view(L"<>:\"/\\|?*").find(unit) != std::wstring_view::npos) {
            return false;
        }
    }
    // Windows drops a trailing dot or space from a name, so such a label would not name the folder
    // it spells.
    if (name.back() == L'.' || name.back() == L' ') {
        return false;
    }
    return !isDeviceName(name);
}

bool isDeviceName(std::wstring_view name)
{
    // Device names stay devices whatever extension follows them.
    std::wstring base(name.substr(0, name.find(L'.')));
    while (!base.empty() && base.back() == L' ') {
        base.pop_back();
    }
    for (wchar_t& unit : base) {
        unit = towupper(unit);
    }
    static constexpr std::wstring_view DEVICES[] = {L"CON", L"PRN", L"AUX", L"NUL", L"CONIN$", L"CONOUT$"};
    for (const std::wstring_view device : DEVICES) {
        if (base == device) {
            return true;
        }
    }
    // COM and LPT are devices only with one following digit, the superscripts ¹²³ included:
    // "com¹.txt" trims to the base "COM¹" and counts, while "COM10" has five characters and does
    // not.
    const bool numbered = base.size() == 4 && (base.compare(0, 3, L"COM") == 0 || base.compare(0, 3, L"LPT") == 0);
    const wchar_t digit = numbered ? base[3] : 0;
    return numbered && ((digit >= L'0' && digit <= L'9') || digit == L'\u00B9' || digit == L'\u00B2' || digit == L'\u00B3');
}

bool namesDevice(std::wstring_view path)
{
    size_t start = 0;
    // Using <= also visits the empty part after a trailing separator. Every part is checked, so
    // "C:\out\nul\x" is caught at "nul".
    while (start <= path.size()) {
        size_t end = start;
        while (end < path.size() && !isSeparator(path[end])) {
            ++end;
        }
        if (end > start && isDeviceName(path.substr(start, end - start))) {
            return true;
        }
        start = end + 1;
    }
    return false;
}

std::wstring exitCodeText(unsigned exitCode)
{
    std::wstring text = std::to_wstring(exitCode);
    // Codes with the top bit set also show in hex, which reads better for such values: 0x80000001
    // gives "2147483649 (0x80000001)".
    if (exitCode >= 0x80000000u) {
        wchar_t hex[16];
        swprintf(hex, 16, L"0x%08X", exitCode);
        text += L" (" + std::wstring(hex) + L")";
    }
    return text;
}

RunRequest makeRunRequest(std::wstring_view inputText, std::wstring_view outputText, std::wstring_view labelText,
    int speakerIndex, int checkState)
{
    RunRequest request;
    request.inputPath = cleanPathField(inputText);
    request.outputRoot = cleanPathField(outputText);
    if (request.outputRoot.empty()) {
        request.outputRoot = DEFAULT_OUTPUT_ROOT;
    }
    // Made full here, where the field becomes a request, so that the run,
    // the queue and its file all use the one folder.
    request.outputRoot = resolvedOutputRoot(request.outputRoot);
    request.label = labelText;
    // The list's first entry stands for two speakers: index 0 gives 2.
    request.speakerCount = speakerIndex + 2;
    request.makeClips = checkState == 1; // BST_CHECKED
    return request;
}

// Backslashes count only before a quote: those before a `"` are doubled and one more escapes the
// quote, so `a\"b` becomes `"a\\\"b"`. Trailing ones are doubled because the closing quote
// follows: `C:\dir\` becomes `"C:\dir\\"`. Anywhere else they are copied unchanged.
std::wstring quoteArgument(std::wstring_view value)
{
    std::wstring quoted;
    quoted.reserve(value.size() + 2);
    quoted += L'"';
    size_t backslashes = 0;
    for (const wchar_t unit : value) {
        if (unit == L'\\') {
            ++backslashes;
            continue;
        }
        if (unit == L'"') {
            quoted.append(backslashes * 2 + 1, L'\\');
        } else {
            quoted.append(backslashes, L'\\');
        }
        backslashes = 0;
        quoted += unit;
    }
    quoted.append(backslashes * 2, L'\\');
    quoted += L'"';
    return quoted;
}

std::wstring buildCommandLine(std::wstring_view enginePath, const RunRequest& request)
{
    std::wstring line = quoteArgument(enginePath);
    line += L' ';
    line += quoteArgument(request.inputPath);
    line += ARG_OUT_ROOT;
    line += quoteArgument(request.outputRoot);
    line += ARG_LABEL;
    line += quoteArgument(request.label);
    line += ARG_SPEAKERS;
    line += std::to_wstring(request.speakerCount);
    if (request.makeClips) {
        line += ARG_CLIPS;
    }
    return line;
}

// The account is complete only when none of the five values is empty.
bool accountComplete(const std::array<std::string, 5>& values)
{
    for (const std::string& value : values) {
        if (value.empty()) {
            return false;
        }
    }
    return true;
}

std::wstring fileStem(std::wstring_view path)
{
    // Skipping the root name keeps a drive's colon from being read as a stream name: "C:name.mp3"
    // gives "name".
    const size_t root = rootNameLength(path);
    size_t nameStart = root;
    for (size_t at = root; at < path.size(); ++at) {
        if (isSeparator(path[at])) {
            nameStart = at + 1;
        }
    }
    std::wstring_view name = path.substr(nameStart);
    // An alternate data stream name is not part of the file name.
    if (const size_t colon = name.find(L':'); colon != std::wstring_view::npos) {
        name = name.substr(0, colon);
    }
    // "." and ".." stay whole, and so does a name with only a leading dot: ".profile" keeps its
    // name. "name." loses the dot, "a.b.c" gives "a.b" and "x.mp3:s" gives "x".
    if (name.size() <= 1 || name == L"..") {
        return std::wstring(name);
    }
    if (name.back() == L'.') {
        return std::wstring(name.substr(0, name.size() - 1));
    }
    const size_t dot = name.rfind(L'.');
    if (dot == std::wstring_view::npos || dot == 0) {
        return std::wstring(name);
    }
    return std::wstring(name.substr(0, dot));
}

std::wstring joinPath(std::wstring_view left, std::wstring_view right)
{
    const bool rightHasDrive = hasDrive(right);
    // A relative right part is appended after one separator, but never after a bare drive:
    // ("C:\out", "x") gives "C:\out\x" and ("C:", "x") gives "C:x", which stays relative to that
    // drive.
    if (!right.empty() && !isSeparator(right[0]) && !rightHasDrive) {
        std::wstring joined(left);
        const bool bareDrive = left.size() == 2 && hasDrive(left);
        if (!left.empty() && !isSeparator(left.back()) && !bareDrive) {
            joined += L'\\';
        }
        joined += right;
        return joined;
    }
    // An absolute right part (a drive and a separator, or a network name)
    // replaces the left part, as does one on another drive.
    const bool network = right.size() >= 2 && isSeparator(right[0]) && isSeparator(right[1]);
    if (network || (rightHasDrive && right.size() > 2 && isSeparator(right[2]))) {
        return std::wstring(right);
    }
    if (rightHasDrive) {
        if (!sameDrive(left, right)) {
            return std::wstring(right);
        }
        // On the same drive, a drive-relative part joins the left path: ("C:\out", "C:x") gives
        // "C:\out\x". On another drive, "D:x" comes back unchanged.
        return joinPath(left, right.substr(2));
    }
    // ("C:\out", "\x") gives "C:\x".
    if (!right.empty()) {
        // Rooted: the left part's drive or network name, then the right part.
        return std::wstring(left.substr(0, rootNameLength(left))) + std::wstring(right);
    }
    const bool bareDrive = left.size() == 2 && hasDrive(left);
    // An empty right part only makes sure the left ends in a separator, except after a bare drive
    // or an empty left.
    if (left.empty() || bareDrive || isSeparator(left.back())) {
        return std::wstring(left);
    }
    return std::wstring(left) + L'\\';
}

std::wstring runFolderName(const RunRequest& request)
{
    return request.label.empty() ? fileStem(request.inputPath) : request.label;
}

std::wstring dateFolderName(int year, int month, int day)
{
    wchar_t buffer[32];
    swprintf(buffer, 32, L"%04d-%02d-%02d", year, month, day);
    return buffer;
}

std::wstring deriveOutputFolder(std::wstring_view outputRoot, std::wstring_view dateFolder,
    std::wstring_view runFolder)
{
    return joinPath(joinPath(outputRoot, dateFolder), runFolder);
}

LaunchPlan planLaunch(const RunRequest& request, std::wstring_view enginePath, std::wstring_view dateFolder)
{
    LaunchPlan plan;
    plan.commandLine = buildCommandLine(enginePath, request);
    plan.outputFolder = deriveOutputFolder(request.outputRoot, dateFolder, runFolderName(request));
    // The label names one folder below the date; anything else would put
    // the results outside the output root or nowhere at all.
    plan.labelValid = request.label.empty() || isValidFolderName(request.label);
    // The limit itself does not fit; the line must stay strictly shorter than it.
    plan.fits = plan.commandLine.size() < COMMAND_LINE_LIMIT;
    return plan;
}
