/*
 * Checks how startPathsFrom splits a program's arguments. The argument after each --autostart is a
 * path to run at once, and other paths are only added. The options --when-done, --speakers and
 * --label consume their values, so those values never become paths. An unusable value fills
 * refusal with the text to show and the value it names, and the first problem found is the one
 * reported. The last test sends a StartPaths through handedOverText and startPathsFromHandedOver
 * and back, and feeds malformed hand-over text to be refused.
 */
#include "app/command_line.h"

#include <gtest/gtest.h>

using Paths = std::vector<std::wstring>;

// Whatever follows --autostart is its path, even "--weird". A final --autostart with nothing after
// it is dropped. Options match only in exact lower case, and the unknown options and the empty
// argument shown here are neither run nor added. Argument 0 is skipped even when it looks like an
// option.
TEST(CommandLine, AutostartPairsRunAndOtherPathsAreOnlyAdded)
{
    const struct {
        Paths arguments;
        Paths autostart;
        Paths added;
    } cases[] = {
        {{L"app.exe", L"--autostart", L"--weird"}, {L"--weird"}, {}},
        // Twice in a row: the second occurrence is the path.
        {{L"app.exe", L"--autostart", L"--autostart", L"x.wav"}, {L"--autostart"}, {L"x.wav"}},
        {{L"app.exe", L"--autostart", L"a.wav", L"--autostart", L"D:\\b"}, {L"a.wav", L"D:\\b"}, {}},
        {{L"app.exe", L"C:\\x.wav", L"--autostart", L"a.wav", L"D:\\talks"}, {L"a.wav"}, {L"C:\\x.wav", L"D:\\talks"}},
        {{L"app.exe"}, {}, {}},
        {{L"app.exe", L"--autostart"}, {}, {}},
        {{L"app.exe", L"--AUTOSTART", L"a.wav"}, {}, {L"a.wav"}},
        {{L"app.exe", L"--autostart=a.wav", L"-autostart", L""}, {}, {}},
        {{L"--autostart", L"a.wav"}, {}, {L"a.wav"}}, // argument 0 is the program
    };
    for (const auto& one : cases) {
        const StartPaths paths = startPathsFrom(one.arguments);
        EXPECT_EQ(paths.autostart, one.autostart) << one.arguments.back();
        EXPECT_EQ(paths.added, one.added) << one.arguments.back();
    }
    // The whole-line form splits like a command line: a quoted path with spaces stays one
    // argument, without its quotes.
    const StartPaths split = startPathsFromCommandLine(L"app.exe --autostart \"D:\\my recordings\\talk.mp4\"");
    EXPECT_EQ(split.autostart, Paths{L"D:\\my recordings\\talk.mp4"});
}

// --when-done takes the next argument in any case, so "Shutdown" gives ShutDown. --resume and
// --new-window are flags. Only the path directly after --autostart runs; b.wav is only added.
TEST(CommandLine, OptionsForAnUnattendedNight)
{
    const StartPaths paths = startPathsFrom(
        {L"app.exe", L"--when-done", L"Shutdown", L"--resume", L"--new-window", L"--autostart", L"a.wav", L"b.wav"});
    EXPECT_EQ(paths.whenDone, WhenDone::ShutDown) << "any case";
    EXPECT_TRUE(paths.resume);
    EXPECT_TRUE(paths.newWindow);
    EXPECT_EQ(paths.autostart, Paths{L"a.wav"});
    EXPECT_EQ(paths.added, Paths{L"b.wav"});
    EXPECT_EQ(startPathsFrom({L"app.exe", L"--when-done", L"sleep"}).whenDone, WhenDone::Sleep);
    // An unknown choice is none: nothing happens at the end.
    const StartPaths unknown = startPathsFrom({L"app.exe", L"--when-done", L"hibernate", L"c.wav"});
    // An unknown choice still consumes its value: "hibernate" is not taken as a path, while c.wav
    // is.
    EXPECT_FALSE(unknown.whenDone.has_value());
    EXPECT_EQ(unknown.added, Paths{L"c.wav"});
    EXPECT_FALSE(unknown.resume || unknown.newWindow);
}

// --speakers accepts only ASCII digits from 2 to 10. A sign, a full-width digit, a number out of
// range or a following option is refused. 4294967299 is 2^32 + 3, so a count that wrapped at 32
// bits would wrongly pass as 3. A value missing at the end, or an empty --label, is refused as
// missing. Of --clips and --no-clips the later one wins. A label is refused for a path separator,
// a reserved device name, a trailing dot or a length of 256.
TEST(CommandLine, OwnChoicesApplyWhereverTheyStandAndAnImpossibleOneRefusesTheStart)
{
    const struct {
        Paths arguments;
        std::optional<int> speakers;
        std::optional<bool> clips;
        std::optional<std::wstring> label;
        std::optional<TextId> refusal;
        std::wstring refused; // the value the refusal names
    } cases[] = {
        {{L"app.exe", L"a.wav", L"--speakers", L"10", L"--autostart", L"b.wav", L"--clips", L"--label", L"会议 1"},
            10, true, L"会议 1", {}, L""},
        {{L"app.exe", L"--clips", L"--speakers", L"2", L"a.wav", L"--no-clips"}, 2, false, {}, {}, L""},
        {{L"app.exe", L"a.wav"}, {}, {}, {}, {}, L""},
        {{L"app.exe", L"--speakers", L"1", L"a.wav"}, {}, {}, {}, T_ERR_ARG_SPEAKERS, L"1"},
        {{L"app.exe", L"--speakers", L"11"}, {}, {}, {}, T_ERR_ARG_SPEAKERS, L"11"},
        {{L"app.exe", L"--speakers", L"+3"}, {}, {}, {}, T_ERR_ARG_SPEAKERS, L"+3"},
        {{L"app.exe", L"--speakers", L"３"}, {}, {}, {}, T_ERR_ARG_SPEAKERS, L"３"}, // a full-width digit
        {{L"app.exe", L"--speakers", L"4294967299"}, {}, {}, {}, T_ERR_ARG_SPEAKERS, L"4294967299"},
        {{L"app.exe", L"--speakers", L"--clips", L"a.wav"}, {}, {}, {}, T_ERR_ARG_SPEAKERS, L"--clips"},
        {{L"app.exe", L"a.wav", L"--speakers"}, {}, {}, {}, T_ERR_ARG_MISSING, L"--speakers"},
        {{L"app.exe", L"--label", L"", L"a.wav"}, {}, {}, {}, T_ERR_ARG_MISSING, L"--label"},
        {{L"app.exe", L"--label", L"a/b"}, {}, {}, {}, T_ERR_ARG_LABEL, L"a/b"},
        {{L"app.exe", L"--label", L"nul.txt"}, {}, {}, {}, T_ERR_ARG_LABEL, L"nul.txt"},
        {{L"app.exe", L"--label", L"x."}, {}, {}, {}, T_ERR_ARG_LABEL, L"x."},
        {{L"app.exe", L"--label", std::wstring(256, L'x')}, {}, {}, {}, T_ERR_ARG_LABEL, std::wstring(256, L'x')},
        // The first problem is the one told.
        {{L"app.exe", L"--label", L"a:b", L"--speakers", L"0"}, {}, {}, {}, T_ERR_ARG_LABEL, L"a:b"},
    };
    for (const auto& one : cases) {
        const StartPaths paths = startPathsFrom(one.arguments);
        SCOPED_TRACE(one.arguments.back());
        // A refused start is checked only for its text and value; its choices are not looked at.
        if (one.refusal) {
            ASSERT_TRUE(paths.refusal.has_value());
            EXPECT_EQ(paths.refusal->text, *one.refusal);
            EXPECT_EQ(paths.refusal->value, one.refused);
            continue;
        }
        EXPECT_FALSE(paths.refusal.has_value());
        EXPECT_EQ(paths.own.speakerCount, one.speakers);
        EXPECT_EQ(paths.own.makeClips, one.clips);
        EXPECT_EQ(paths.own.label, one.label);
    }
    // Values consumed by options are not paths: "3" is neither added nor run, while a.wav before
    // the options is still added.
    const StartPaths first = startPathsFrom({L"app.exe", L"a.wav", L"--speakers", L"3", L"--autostart", L"b.wav"});
    EXPECT_EQ(first.added, Paths{L"a.wav"}) << "the options' values are no paths";
    EXPECT_EQ(first.autostart, Paths{L"b.wav"});
}

// A filled StartPaths must come back whole from its own text, including a tab inside a path,
// non-ASCII text, the own choices and the hand-over id.
TEST(CommandLine, WhatAStartHandsTheOpenWindowComesBackWholeAndJunkIsRefused)
{
    StartPaths paths;
    paths.autostart = {L"D:\\talks\\a\tb.wav"}; // a tab inside a path stays inside it
    paths.added = {L"D:\\会议\\c.mp3", L"E:\\folder"};
    paths.whenDone = WhenDone::Sleep;
    paths.resume = true;
    paths.own = OwnChoices{7, false, L"会议 a.b"};
    paths.handOverId = L"4242-99";
    const std::optional<StartPaths> back = startPathsFromHandedOver(handedOverText(paths));
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->autostart, paths.autostart);
    EXPECT_EQ(back->added, paths.added);
    EXPECT_EQ(back->whenDone, WhenDone::Sleep);
    EXPECT_TRUE(back->resume);
    EXPECT_EQ(back->own.speakerCount, 7);
    EXPECT_EQ(back->own.makeClips, false);
    EXPECT_EQ(back->own.label, paths.own.label);
    // Text with only an "A" line, as a start without own choices would send, reads back with
    // speakers, clips and label all unset.
    const std::optional<StartPaths> older = startPathsFromHandedOver(L"A\tC:\\x.wav\n");
    ASSERT_TRUE(older.has_value());
    EXPECT_FALSE(older->own.speakerCount || older->own.makeClips || older->own.label) << "a start without them";
    EXPECT_EQ(back->handOverId, paths.handOverId);
    // Empty text is a valid hand-over with nothing in it, not a refusal.
    EXPECT_TRUE(startPathsFromHandedOver(L"").has_value()) << "nothing to do is no junk";
    // Each junk text is refused as a whole. The cases are a line without its newline, an unknown
    // letter, a space in place of the tab, an empty line, a letter with no tab, and S, C or L
    // values that are not accepted.
    for (const wchar_t* junk : {L"A\tx.wav", L"X\tx.wav\n", L"A x.wav\n", L"\n", L"A\n", L"S\t11\n", L"S\tx\n",
             L"C\tyes\n", L"L\tCON\n", L"L\ta|b\n"}) {
        EXPECT_FALSE(startPathsFromHandedOver(junk).has_value()) << junk;
    }
}
