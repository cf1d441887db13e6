/*
 * Checks the pure helpers that turn the window's fields into an engine run. makeRunRequest cleans
 * and defaults the typed fields, buildCommandLine and quoteArgument produce the quoted command
 * line, and fileStem, joinPath, runFolderName and deriveOutputFolder decide the output folder as
 * root, then date, then label or stem. isValidFolderName and namesDevice decide which names may be
 * used. A round-trip test splits built command lines with CommandLineToArgvW and expects every
 * value back unchanged. Exit-code text and the five-field account check are covered too.
 */
#include "run/run_request.h"

#include "run/output_root.h"
#include "util/handles.h"

#include <gtest/gtest.h>
#include <windows.h>
#include <shellapi.h>

#include <random>
#include <vector>

namespace {

// The arguments are copied into owned strings while UniqueLocal still holds the array that
// CommandLineToArgvW returned; element 0 is the program path.
std::vector<std::wstring> splitLikeTheEngine(const std::wstring& commandLine)
{
    int count = 0;
    UniqueLocal<LPWSTR> split(CommandLineToArgvW(commandLine.c_str(), &count));
    return std::vector<std::wstring>(split.get(), split.get() + count);
}

// Aggregate order is input, output root, label, speaker count, clips flag, the same order the
// round-trip test reads back through inputPath, outputRoot, label and makeClips.
RunRequest request(std::wstring input, std::wstring root, std::wstring label, int speakers, bool clips)
{
    return RunRequest{std::move(input), std::move(root), std::move(label), speakers, clips};
}

} // namespace

TEST(CommandLine, MatchesTheEngineContract)
{
    // The program and every value are quoted, an empty label still fills its slot as a pair of
    // quotes, the count is a bare number, and --clips is appended only when asked for.
    EXPECT_EQ(buildCommandLine(L"D:\\tool\\vuruzuz_odurevazu.exe",
                  request(L"D:\\rec\\talk.mp4", L"outputs", L"", 3, true)),
        L"\"D:\\tool\\vuruzuz_odurevazu.exe\" \"D:\\rec\\talk.mp4\" --out-root \"outputs\" --label \"\" "
        L"--spk-num 3 --clips");
    EXPECT_EQ(buildCommandLine(L"C:\\e.exe", request(L"a", L"b", L"c", 10, false)),
        L"\"C:\\e.exe\" \"a\" --out-root \"b\" --label \"c\" --spk-num 10");
    EXPECT_EQ(buildCommandLine(L"C:\\e.exe", request(L"a", L"b", L"", 1, false)),
        L"\"C:\\e.exe\" \"a\" --out-root \"b\" --label \"\" --spk-num 1");
    // buildCommandLine passes the count through as given, so -5 goes out unchanged; clamping
    // happens only in makeRunRequest.
    EXPECT_EQ(buildCommandLine(L"C:\\e.exe", request(L"a", L"b", L"", -5, false)),
        L"\"C:\\e.exe\" \"a\" --out-root \"b\" --label \"\" --spk-num -5");
}

TEST(Quoting, PlainValuesAreQuotedUnchanged)
{
    // An empty value becomes a pair of quotes, so it is still one argument after splitting.
    EXPECT_EQ(quoteArgument(L""), L"\"\"");
    EXPECT_EQ(quoteArgument(L"D:\\rec\\my talk.mp4"), L"\"D:\\rec\\my talk.mp4\"");
    // Backslashes that do not stand before a quote, such as a network path's leading pair, are
    // copied unchanged.
    EXPECT_EQ(quoteArgument(L"\\\\server\\share\\x"), L"\"\\\\server\\share\\x\"");
    // Each embedded quote is written as backslash plus quote, so the splitter keeps it as text.
    EXPECT_EQ(quoteArgument(L"say \"hi\""), L"\"say \\\"hi\\\"\"");
}

TEST(Quoting, BackslashesBeforeQuotesAreDoubled)
{
    EXPECT_EQ(quoteArgument(L"E:\\"), L"\"E:\\\\\"");
    // In a\"b the one backslash before the quote becomes two, followed by the escaped quote, which
    // gives three backslashes and a quote.
    EXPECT_EQ(quoteArgument(L"a\\\"b"), L"\"a\\\\\\\"b\"");
    // Two trailing backslashes become four before the closing quote.
    EXPECT_EQ(quoteArgument(L"x\\\\"), L"\"x\\\\\\\\\"");
}

TEST(Quoting, AnyArgumentsSurviveTheRoundTripThroughTheEngineParser)
{
    // The fixed cases cover trailing backslashes, a lone quote, a value that looks like a flag,
    // blanks, a tab and text outside Latin script.
    const std::vector<std::wstring> awkward = {
        L"E:\\", L"label \"with\" quotes\\", L"\\", L"\"", L"\\\"", L"--clips", L" ", L"\t", L"录音 テスト 녹음",
        L"a\\\\b\\\\\\", L"ends with \\\\\"\\",
    };
    // A fixed seed makes all 500 generated values the same on every run, so any failure repeats.
    std::mt19937 random(12345);
    // The alphabet holds the characters the quoting rules depend on: blank, backslash, quote, tab,
    // dash, plus units outside ASCII.
    const wchar_t alphabet[] = L"ab \\\"\t-é漢";
    std::vector<std::wstring> values = awkward;
    for (int round = 0; round < 500; ++round) {
        std::wstring value;
        // Lengths run from 0 to 11, so empty values are among those tried.
        const int length = static_cast<int>(random() % 12);
        for (int unit = 0; unit < length; ++unit) {
            // The minus one keeps the array's terminating null out of the choices.
            value += alphabet[random() % (sizeof alphabet / sizeof alphabet[0] - 1)];
        }
        values.push_back(value);
    }
    // With 11 fixed and 500 random values, indexes 0 to 508 give 509 runs, and each value is tried
    // as input, output root and label in turn.
    for (size_t index = 0; index + 2 < values.size(); ++index) {
        // Alternating the clips flag checks both the eight- and nine-argument forms.
        const RunRequest run = request(values[index], values[index + 1], values[index + 2], 4, index % 2 == 0);
        const std::vector<std::wstring> arguments = splitLikeTheEngine(buildCommandLine(L"C:\\e\\engine.exe", run));
        // A value that split or merged would change the count; ASSERT stops the iteration before
        // the indexes below could run past the end.
        ASSERT_EQ(arguments.size(), run.makeClips ? 9u : 8u) << buildCommandLine(L"C:\\e\\engine.exe", run);
        EXPECT_EQ(arguments[0], L"C:\\e\\engine.exe");
        EXPECT_EQ(arguments[1], run.inputPath);
        EXPECT_EQ(arguments[2], L"--out-root");
        EXPECT_EQ(arguments[3], run.outputRoot);
        EXPECT_EQ(arguments[4], L"--label");
        EXPECT_EQ(arguments[5], run.label);
        EXPECT_EQ(arguments[6], L"--spk-num");
        EXPECT_EQ(arguments[7], L"4");
    }
}

TEST(RunRequestFromFields, AppliesTheFieldRules)
{
    // The fourth argument is a list position and the count is that position plus two: 0 gives 2, 8
    // gives 10 and -1 gives 1. An empty root falls back to outputs.
    const RunRequest empty = makeRunRequest(L"D:\\a.wav", L"", L"", 0, BST_UNCHECKED);
    EXPECT_EQ(empty.outputRoot, L"outputs");
    EXPECT_EQ(empty.speakerCount, 2);
    EXPECT_FALSE(empty.makeClips);
    // The input and the output root are trimmed of blanks and tabs; the label is not.
    const RunRequest blank = makeRunRequest(L" D:\\a.wav\t", L" ", L" x ", 8, BST_CHECKED);
    EXPECT_EQ(blank.inputPath, L"D:\\a.wav");
    EXPECT_EQ(blank.outputRoot, L"outputs") << "blanks alone are no folder";
    EXPECT_EQ(blank.label, L" x ") << "the label is taken as typed";
    EXPECT_EQ(blank.speakerCount, 10);
    EXPECT_TRUE(blank.makeClips);
    // An indeterminate check state counts as unchecked, and -1 still yields a count of 1.
    EXPECT_EQ(makeRunRequest(L"", L"o", L"", -1, BST_INDETERMINATE).speakerCount, 1);
    EXPECT_FALSE(makeRunRequest(L"", L"o", L"", 0, BST_INDETERMINATE).makeClips);
}

TEST(RunRequestFromFields, ARelativeOutputFolderLiesInTheBaseAndOneThatNamesItsDriveOrRootStays)
{
    const wchar_t* const documents = L"C:\\Users\\u\\Documents";
    const struct {
        const wchar_t* root;
        const wchar_t* base;
        const wchar_t* used;
    } cases[] = {
        {L"outputs", documents, L"C:\\Users\\u\\Documents\\outputs"},
        {L"a\\b", L"C:\\Users\\u\\Documents\\", L"C:\\Users\\u\\Documents\\a\\b"},
        {L"..\\up", documents, L"C:\\Users\\u\\Documents\\..\\up"},
        {L"E:\\results", documents, L"E:\\results"},
        {L"E:results", documents, L"E:results"},
        {L"\\results", documents, L"\\results"},
        {L"\\\\server\\share\\r", documents, L"\\\\server\\share\\r"},
        {L"outputs", L"", L"outputs"}, // the portable copy: its working folder, as before
    };
    // A relative root is joined onto the base, and .. is kept rather than collapsed. A root that
    // names a drive (even without a backslash), a rooted path or a network path is kept as typed.
    // An empty base leaves a relative root relative.
    for (const auto& rule : cases) {
        EXPECT_EQ(outputRootAgainst(rule.root, rule.base), rule.used) << rule.root << L" in " << rule.base;
    }
}

TEST(RunRequestFromFields, PastedPathsLoseTheirQuotesAndBlanks)
{
    const struct {
        const wchar_t* typed;
        const wchar_t* used;
    } cases[] = {
        {L"\"C:\\rec\\talk.wav\"", L"C:\\rec\\talk.wav"},
        {L"  \"D:\\out dir\"  ", L"D:\\out dir"},
        {L"\"\"", L""},
        {L"\"", L"\""},
        {L"\"a\" \"b\"", L"a\" \"b"},
        {L"C:\\x\"", L"C:\\x\""},
    };
    // Blanks are trimmed first, then one pair of quotes is removed only when the value both starts
    // and ends with one, so a lone quote or a trailing one stays, and the inner quotes of "a" "b"
    // remain.
    for (const auto& field : cases) {
        EXPECT_EQ(cleanPathField(field.typed), field.used) << field.typed;
    }
    // Quotes are stripped before the empty check, so a typed pair of quotes counts as empty and
    // the default root applies.
    EXPECT_EQ(makeRunRequest(L"\"C:\\a.wav\"", L"\"\"", L"", 0, BST_UNCHECKED).outputRoot, L"outputs");
}

TEST(FolderName, OnlyASingleValidNameIsALabel)
{
    // Names that only begin like a device (CONSOLE, COM10, LPT) are allowed, as are a leading
    // blank and inner dots.
    for (const wchar_t* valid : {L"meeting", L"会议 2026-12-08", L" leading blank", L"a.b", L"CONSOLE", L"COM10",
             L"LPT", L"x..y", L"name with 'quotes' (1)"}) {
        EXPECT_TRUE(isValidFolderName(valid)) << valid;
    }
    // These are refused: separators, drive colons, reserved characters, a tab, a trailing dot or
    // blank, and device names in any case or with any extension, including COM with a superscript
    // digit and CONIN$.
    for (const wchar_t* invalid : {L"", L".", L"..", L"..\\..\\escaped", L"a\\b", L"a/b", L"C:\\evil", L"\\rooted",
             L"a:b", L"a*", L"a?", L"a\"b", L"a<b", L"a>b", L"a|b", L"tab\there", L"dot.", L"blank ", L"CON", L"con",
             L"Nul.txt", L"aux.tar.gz", L"PRN", L"COM1", L"lpt9", L"COM\u00B9", L"CONIN$"}) {
        EXPECT_FALSE(isValidFolderName(invalid)) << invalid;
    }
    // The limit is 255 units: 255 passes and 256 fails.
    EXPECT_TRUE(isValidFolderName(std::wstring(255, L'n')));
    EXPECT_FALSE(isValidFolderName(std::wstring(256, L'n')));

    // Without a label the recording's name is the folder: "...wav" would be
    // "..", the output root itself, and "..wav" the date folder.
    for (const auto& [input, valid] : {std::pair{L"D:\\rec\\...wav", false}, std::pair{L"D:\\rec\\..wav", false},
             std::pair{L"D:\\rec\\con.wav", false}, std::pair{L"D:\\rec\\talk.wav", true}}) {
        // planLaunch is expected to report fits for all four inputs, valid folder name or not, so
        // the name check stays a separate step.
        const LaunchPlan plan = planLaunch(RunRequest{input, L"outputs", L"", 2, false}, L"e.exe", L"2026-12-09");
        EXPECT_EQ(isValidFolderName(runFolderName(RunRequest{input})), valid) << input;
        EXPECT_TRUE(plan.fits);
    }
}

TEST(FolderName, AnOutputFolderNamingADeviceAnywhereIsRefused)
{
    // Every path component is checked, not only the last, through extensions, either separator, a
    // trailing blank and the device namespace prefix.
    for (const wchar_t* device : {L"NUL", L"D:\\out\\con", L"D:\\out\\CON\\inner", L"\\\\.\\con", L"aux.txt\\x",
             L"D:/out/lpt1.log", L"\\\\server\\share\\COM9", L"C:\\x\\nul "}) {
        EXPECT_TRUE(namesDevice(device)) << device;
    }
    // A device prefix alone is not enough: console and COM10 pass, as do the extended-length
    // prefix, a network share and a drive root.
    for (const wchar_t* folder : {L"outputs", L"D:\\out\\console", L"\\\\?\\Y:\\newroot", L"\\\\server\\share\\out",
             L"C:\\", L"COM10"}) {
        EXPECT_FALSE(namesDevice(folder)) << folder;
    }
}

TEST(ExitCode, LargeCodesAreAlsoShownInHexadecimal)
{
    // Codes up to 0x7FFFFFFF are shown in decimal only; from 0x80000000 upward the hexadecimal
    // form is added in parentheses.
    EXPECT_EQ(exitCodeText(0), L"0");
    EXPECT_EQ(exitCodeText(3), L"3");
    EXPECT_EQ(exitCodeText(0x7FFFFFFF), L"2147483647");
    EXPECT_EQ(exitCodeText(0x80000000), L"2147483648 (0x80000000)");
    EXPECT_EQ(exitCodeText(3221225477u), L"3221225477 (0xC0000005)");
}

TEST(AccountCheck, AllFiveMustHoldSomething)
{
    // A value made only of blanks still counts as present; only an empty string makes the set
    // incomplete.
    EXPECT_TRUE(accountComplete({"id", "secret", "key", "cn-shanghai", "bucket"}));
    EXPECT_TRUE(accountComplete({" ", " ", " ", " ", " "}));
    // Each of the five positions is emptied in turn, so every one is shown to be required.
    for (int missing = 0; missing < 5; ++missing) {
        std::array<std::string, 5> values = {"a", "b", "c", "d", "e"};
        values[missing].clear();
        EXPECT_FALSE(accountComplete(values)) << missing;
    }
}

TEST(FileStem, FollowsTheWindowsPathGrammar)
{
    // The stem is the last component after a backslash, slash or drive colon, cut at the last dot.
    // A name whose only dot leads, like .mp3, is kept whole, as is .. itself. A trailing dot is
    // dropped, a stream suffix after a colon is cut off, and a server name alone has no stem.
    EXPECT_EQ(fileStem(L"D:\\rec\\talk.final.mp4"), L"talk.final");
    EXPECT_EQ(fileStem(L"D:\\rec\\talk"), L"talk");
    EXPECT_EQ(fileStem(L"D:\\rec\\.mp3"), L".mp3");
    EXPECT_EQ(fileStem(L"D:/rec/talk.wav"), L"talk");
    EXPECT_EQ(fileStem(L"D:talk.wav"), L"talk");
    EXPECT_EQ(fileStem(L"D:\\rec\\"), L"");
    EXPECT_EQ(fileStem(L"D:\\rec\\x"), L"x");
    EXPECT_EQ(fileStem(L"D:\\rec\\.."), L"..");
    EXPECT_EQ(fileStem(L"D:\\rec\\talk."), L"talk");
    EXPECT_EQ(fileStem(L"D:\\rec\\talk.wav:stream"), L"talk");
    EXPECT_EQ(fileStem(L"\\\\server\\share\\会议.mp4"), L"会议");
    EXPECT_EQ(fileStem(L"\\\\server"), L"");
    EXPECT_EQ(fileStem(L"talk.mp4"), L"talk");
}

TEST(JoinPath, FollowsTheWindowsAppendRules)
{
    // A separator is added only when the base lacks one and is not a bare drive. An absolute
    // second part replaces the base, and a rooted one keeps only the base's drive. A
    // drive-relative part appends when its letter matches in any case and replaces otherwise. An
    // empty part adds a trailing separator, except after a bare drive.
    EXPECT_EQ(joinPath(L"outputs", L"2026-12-07"), L"outputs\\2026-12-07");
    EXPECT_EQ(joinPath(L"D:\\out\\", L"2026-12-07"), L"D:\\out\\2026-12-07");
    EXPECT_EQ(joinPath(L"D:/out/", L"x"), L"D:/out/x");
    EXPECT_EQ(joinPath(L"D:", L"x"), L"D:x");
    EXPECT_EQ(joinPath(L"", L"x"), L"x");
    EXPECT_EQ(joinPath(L"D:\\out\\2026-12-07", L"E:\\x"), L"E:\\x");
    EXPECT_EQ(joinPath(L"D:\\out\\2026-12-07", L"\\x"), L"D:\\x");
    EXPECT_EQ(joinPath(L"D:\\out\\2026-12-07", L"D:x"), L"D:\\out\\2026-12-07\\x");
    EXPECT_EQ(joinPath(L"outputs\\2026-12-07", L""), L"outputs\\2026-12-07\\");
    EXPECT_EQ(joinPath(L"D:", L""), L"D:");
    EXPECT_EQ(joinPath(L"C:\\a", L"\\\\srv\\s"), L"\\\\srv\\s") << "a network name is absolute";
    EXPECT_EQ(joinPath(L"\\\\server\\share\\d", L"\\x"), L"\\\\server\\x") << "rooted keeps the network name";
    EXPECT_EQ(joinPath(L"\\\\server\\share", L"x"), L"\\\\server\\share\\x");
    EXPECT_EQ(joinPath(L"C:\\a", L"c:x"), L"C:\\a\\x") << "drive letters compare without case";
    EXPECT_EQ(joinPath(L"outputs", L"D:x"), L"D:x");
}

TEST(OutputFolder, IsRootThenDateThenLabelOrStem)
{
    // The year is padded to four digits and the month and day to two, so year 987 is written as
    // 0987.
    EXPECT_EQ(dateFolderName(2026, 12, 7), L"2026-12-07");
    EXPECT_EQ(dateFolderName(987, 1, 2), L"0987-01-02");
    const RunRequest unlabelled = request(L"D:\\rec\\talk.mp4", L"outputs", L"", 2, false);
    EXPECT_EQ(runFolderName(unlabelled), L"talk");
    EXPECT_EQ(deriveOutputFolder(L"outputs", L"2026-12-07", runFolderName(unlabelled)), L"outputs\\2026-12-07\\talk");
    // With a label, runFolderName returns it as typed, backslash included; refusing such names is
    // left to isValidFolderName.
    EXPECT_EQ(runFolderName(request(L"D:\\rec\\talk.mp4", L"o", L"a\\b", 2, false)), L"a\\b");
    EXPECT_EQ(deriveOutputFolder(L"D:\\out", L"2026-12-07", L"a\\b"), L"D:\\out\\2026-12-07\\a\\b");
    // deriveOutputFolder follows joinPath, so an absolute name replaces both the root and the date
    // part.
    EXPECT_EQ(deriveOutputFolder(L"D:\\out", L"2026-12-07", L"E:\\x"), L"E:\\x");
    EXPECT_EQ(deriveOutputFolder(L"E:\\", L"2026-12-07", L"talk"), L"E:\\2026-12-07\\talk");
}
