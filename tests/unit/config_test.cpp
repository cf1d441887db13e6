/*
 * Drives loading, saving and updating of the configuration file against real files in a temporary
 * folder through the Windows file API. A usable file is read as it is, odd member types and
 * unknown members included. An unusable file is copied to the next free numbered backup and
 * replaced by the defaults, unless the backup fails or the file cannot be written; then it is left
 * untouched. updateConfigFile applies one change to the file as it is on disk and writes sorted,
 * two-space-indented UTF-8 through a temporary that never remains. It fails instead of losing
 * members when the file is held. The fixture makes each test start in ko and end in zh, so a load
 * that sets the language is visible.
 */
#include "config/config.h"
#include "util/files.h"
#include "run/retry.h"

#include "support/temp_folder.h"
#include "text/catalogue.h"
#include "util/handles.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>

namespace {

// The exact bytes of the default file: nine members in key order, a two-space indent, LF line ends
// and no final newline, which come to 193 bytes with 10 line feeds.
const std::string DEFAULT_FILE = "{\n"
                                 "  \"access_key_id\": \"\",\n"
                                 "  \"access_key_secret\": \"\",\n"
                                 "  \"appkey\": \"\",\n"
                                 "  \"ffmpeg_path\": \"embedded\",\n"
                                 "  \"last_input\": \"\",\n"
                                 "  \"last_output\": \"\",\n"
                                 "  \"oss_bucket\": \"\",\n"
                                 "  \"region\": \"\",\n"
                                 "  \"ui_lang\": \"zh\"\n"
                                 "}";

class ConfigFile : public ::testing::Test {
protected:
    // ko (3) is not the defaults' language, so a test that later finds zh (0) knows that the load
    // set it.
    void SetUp() override { setUiLanguage(3); }
    void TearDown() override { setUiLanguage(0); }
    std::wstring path() const { return folder.file(L"aliyun_config.json"); }
    // As the program starts: the file is read and its language taken.
    AppConfig loadAtStart() const
    {
        // Only a load that yields a language changes the current one. loadConfigFileReport alone
        // leaves it as it is, as the end of LanguageComesFromUiLangExactly shows.
        const LoadedConfig loaded = loadConfigFileReport(path());
        if (loaded.language) {
            setUiLanguage(*loaded.language);
        }
        return loaded.config;
    }
    // Number 1 gives aliyun_config.json.bak; number 3 gives aliyun_config.json.3.bak.
    std::wstring backup(int number = 1) const
    {
        return folder.file(number == 1 ? L"aliyun_config.json.bak"
                                       : L"aliyun_config.json." + std::to_wstring(number) + L".bak");
    }
    TempFolder folder;
};

} // namespace

TEST(ConfigDefaults, SerialiseToTheKnown193ByteFile)
{
    const std::string text = serializeConfig(defaultConfig());
    EXPECT_EQ(text, DEFAULT_FILE);
    // Size and line count pin the file's shape independently of DEFAULT_FILE, so editing both the
    // serializer and that string still fails here.
    EXPECT_EQ(text.size(), 193u);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 10);
}

TEST(ConfigDefaults, FileLivesBesideTheExecutable)
{
    // Only the file name and the backslash before it are checked, since the folder depends on
    // where the test runs.
    const std::wstring path = configFilePath();
    const std::wstring suffix = L"\\aliyun_config.json";
    ASSERT_GT(path.size(), suffix.size());
    EXPECT_EQ(path.substr(path.size() - suffix.size()), suffix);
}

// With no file, the defaults are written and the language moves from the fixture's ko to zh. No
// backup is made, since no contents were lost.
TEST_F(ConfigFile, MissingFileIsCreatedWithTheDefaults)
{
    const AppConfig config = loadAtStart();
    EXPECT_EQ(readBytes(path()), DEFAULT_FILE);
    EXPECT_EQ(config, defaultConfig());
    EXPECT_EQ(currentLanguage, 0);
    EXPECT_FALSE(fileExists(backup()));
}

TEST_F(ConfigFile, EmptyObjectLoadsWithoutBeingRewritten)
{
    // "{}" is usable: it stays byte for byte, missing members read as empty text without being
    // added, and it saves back as "{}". The language still falls to zh.
    writeBytes(path(), "{}");
    const AppConfig config = loadAtStart();
    EXPECT_EQ(readBytes(path()), "{}");
    EXPECT_EQ(currentLanguage, 0);
    EXPECT_EQ(configText(config, "access_key_id"), "");
    EXPECT_FALSE(config.contains("ffmpeg_path"));
    EXPECT_EQ(serializeConfig(config), "{}");
}

TEST_F(ConfigFile, UnusableFileIsBackedUpThenReplacedByTheDefaults)
{
    const std::string broken[] = {
        "{\"access_key_id\": \"AK-123\", ",           // cut off mid-way
        "",                                            // empty
        "[1, 2, 3]",                                   // wrong top level
        "\"text\"",                                    // wrong top level
        "{\"appkey\": \"x\"} // note",                 // comment
        "{\"appkey\": \"x\"} {}",                      // trailing text
        "{\"appkey\": \"\xC3\"}",                      // ill-formed UTF-8
    };
    // Counts the backups made so far. Each broken file in turn must land under the next number, so
    // the earlier backups stay as they are.
    int number = 0;
    for (const std::string& bytes : broken) {
        SCOPED_TRACE(bytes);
        writeBytes(path(), bytes);
        // Sets ja (2) before each load, so that zh afterwards shows the defaults' language was
        // taken for every kind of breakage.
        setUiLanguage(2);
        const AppConfig config = loadAtStart();
        EXPECT_EQ(config, defaultConfig());
        EXPECT_EQ(currentLanguage, 0);
        EXPECT_EQ(readBytes(path()), DEFAULT_FILE);
        EXPECT_EQ(readBytes(backup(++number)), bytes) << "each breakage under a name of its own";
        EXPECT_EQ(folder.filesNamed(L"*.tmp"), std::vector<std::wstring>{}) << "no temporary file is left";
    }
    EXPECT_EQ(readBytes(backup(1)), broken[0]) << "an older backup is never overwritten";
}

// Encodes ASCII text as UTF-16 behind a byte order mark. For example, "{}" gives FF FE 7B 00 7D 00
// when little-endian and FE FF 00 7B 00 7D otherwise.
std::string utf16(const std::string& ascii, bool little)
{
    std::string bytes = little ? "\xFF\xFE" : "\xFE\xFF";
    for (const char unit : ascii) {
        bytes += little ? std::string{unit, '\0'} : std::string{'\0', unit};
    }
    return bytes;
}

// Some files parse but hold an unusable value. A wrong ui_lang type resets the file yet keeps
// appkey, while a trailing comma or bytes that are not UTF-8 lose it. UTF-16 files with a byte
// order mark load as they are and report nothing.
TEST_F(ConfigFile, WhatCanBeKeptIsKeptAndEveryResetIsTold)
{
    const std::string account = "\"appkey\": \"kept\"";
    const struct {
        std::string bytes;
        ConfigProblem problem;
        const char* appkey;
        LanguageIndex language;
        bool rewritten; // backed up and written again at load
    } cases[] = {
        {"{\"ui_lang\": 5, " + account + "}", ConfigProblem::Reset, "kept", 0, true},
        {"{\"ui_lang\": [\"en\"], " + account + "}", ConfigProblem::Reset, "kept", 0, true},
        {utf16("{\"ui_lang\": \"ja\", " + account + "}", true), ConfigProblem::None, "kept", 2, false},
        {utf16("{\"ui_lang\": \"ko\", " + account + "}", false), ConfigProblem::None, "kept", 3, false},
        {"{" + account + ",}", ConfigProblem::Reset, "", 0, true}, // a trailing comma
        {"{\"appkey\": \"\xB2\xE2\"}", ConfigProblem::Reset, "", 0, true}, // the local code page
    };
    // Backups run on across the cases. A case that is not reset makes its backup at the update
    // below, so every case takes the next number.
    int number = 0;
    for (const auto& one : cases) {
        SCOPED_TRACE(one.bytes);
        writeBytes(path(), one.bytes);
        const LoadedConfig loaded = loadConfigFileReport(path());
        EXPECT_EQ(loaded.problem, one.problem);
        EXPECT_EQ(configText(loaded.config, "appkey"), one.appkey);
        EXPECT_EQ(loaded.language.value_or(-1), one.language);
        if (one.rewritten) {
            EXPECT_EQ(loaded.backup, backup(++number)) << "told with the backup's name";
            EXPECT_EQ(readBytes(backup(number)), one.bytes);
        } else {
            // UTF-16 is read as it is, and becomes UTF-8 at the next save, after a backup.
            EXPECT_EQ(readBytes(path()), one.bytes);
            // The update rewrites the UTF-16 file as UTF-8, so its old bytes go to the next backup
            // first.
            ASSERT_TRUE(updateConfigFile(path(), [](AppConfig& config) { config["region"] = "r"; }));
            EXPECT_EQ(readBytes(backup(++number)), one.bytes);
        }
        // The file is now rewritten, so a second load finds nothing left to report.
        const LoadedConfig again = loadConfigFileReport(path());
        EXPECT_EQ(again.problem, ConfigProblem::None) << "told once";
        EXPECT_EQ(configText(again.config, "appkey"), one.appkey);
    }
    DeleteFileW(path().c_str());
    // The load creates the missing file but reports no problem.
    EXPECT_EQ(loadConfigFileReport(path()).problem, ConfigProblem::None) << "a first start has nothing to tell";
}

TEST_F(ConfigFile, ABrokenFileWhoseBackupFailsIsLeftAsItIs)
{
    // When no backup can be made, the broken file is the only copy of its contents. Neither the
    // load nor a later update may write over it, and the update returns nothing.
    const std::string broken = "{\"access_key_id\": \"AK-only-copy\", ";
    writeBytes(path(), broken);
    CreateDirectoryW(backup().c_str(), nullptr); // the backup's name is taken by a folder
    EXPECT_EQ(loadConfigFile(path()), defaultConfig());
    EXPECT_EQ(readBytes(path()), broken);
    EXPECT_FALSE(updateConfigFile(path(), [](AppConfig& config) { config["appkey"] = "k"; }).has_value());
    EXPECT_EQ(readBytes(path()), broken) << "a save does not write over it either";
}

TEST_F(ConfigFile, ASaveChangesOnlyItsOwnMembersOnTheFileAsItIsNow)
{
    writeBytes(path(), "{\"access_key_id\": \"AK\", \"last_input\": \"D:\\\\a.wav\", \"zz\": [1]}");
    // The update reads the file again and changes only last_output, keeping the unknown member zz.
    // It returns the saved config, which must equal what is on disk.
    const std::optional<AppConfig> saved =
        updateConfigFile(path(), [](AppConfig& config) { config["last_output"] = "E:\\out"; });
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(readBytes(path()), serializeConfig(*saved));
    EXPECT_EQ(*saved, AppConfig::parse("{\"access_key_id\": \"AK\", \"last_input\": \"D:\\\\a.wav\", "
                                       "\"last_output\": \"E:\\\\out\", \"zz\": [1]}"));

    // Held by another program while a save comes: the save fails and the
    // file keeps every member; once free, the next save keeps them too.
    {
        UniqueHandle holder = adoptHandle(CreateFileW(path().c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0,
            nullptr));
        ASSERT_NE(holder, nullptr);
        // With the file unreadable, the update fails instead of saving the change onto the
        // defaults.
        EXPECT_FALSE(updateConfigFile(path(), [](AppConfig& config) { config["appkey"] = "k"; }).has_value());
    }
    // With the handle closed, the update reads the real file, so last_input and zz survive beside
    // the new appkey.
    ASSERT_TRUE(updateConfigFile(path(), [](AppConfig& config) { config["appkey"] = "k"; }).has_value());
    const AppConfig after = AppConfig::parse(readBytes(path()));
    EXPECT_EQ(after["last_input"], "D:\\a.wav");
    EXPECT_EQ(after["zz"], AppConfig::array({1}));
    EXPECT_EQ(after["appkey"], "k");

    // A missing file starts from the defaults; a broken one too, after its backup.
    DeleteFileW(path().c_str());
    // A missing file: the change is applied to the defaults.
    ASSERT_TRUE(updateConfigFile(path(), [](AppConfig& config) { config["appkey"] = "k"; }).has_value());
    AppConfig expected = defaultConfig();
    expected["appkey"] = "k";
    EXPECT_EQ(AppConfig::parse(readBytes(path())), expected);
    writeBytes(path(), "{broken");
    // A broken file is backed up first and then treated like a missing one.
    ASSERT_TRUE(updateConfigFile(path(), [](AppConfig& config) { config["appkey"] = "k"; }).has_value());
    EXPECT_EQ(AppConfig::parse(readBytes(path())), expected);
    EXPECT_EQ(readBytes(backup()), "{broken");
}

TEST_F(ConfigFile, LanguageComesFromUiLangExactly)
{
    writeBytes(path(), "{\"ui_lang\": \"en\"}");
    loadAtStart();
    EXPECT_EQ(currentLanguage, 1);

    // Only an exact code sets the language. "EN" and "zh-CN" fall back to zh, yet the file and the
    // loaded config keep them unchanged, with no reset.
    for (const char* code : {"EN", "zh-CN"}) {
        const std::string bytes = std::string("{\"ui_lang\": \"") + code + "\"}";
        writeBytes(path(), bytes);
        setUiLanguage(4);
        const AppConfig config = loadAtStart();
        EXPECT_EQ(currentLanguage, 0) << code;
        EXPECT_EQ(readBytes(path()), bytes) << "the file keeps its member";
        EXPECT_EQ(configText(config, "ui_lang"), code);
    }

    // Read while the program runs (a run checks the account values, another
    // window's Settings changed ui_lang): the window keeps its language.
    setUiLanguage(1);
    writeBytes(path(), "{\"ui_lang\": \"ja\"}");
    // The report names ja, but only a start applies it; loadConfigFile leaves the window in en.
    EXPECT_EQ(loadConfigFileReport(path()).language, 2);
    loadConfigFile(path());
    EXPECT_EQ(currentLanguage, 1);
}

TEST_F(ConfigFile, SaveKeepsUnknownMembersSortedAndReindented)
{
    // Of duplicate keys the last one wins. The save sorts members at every level, indents nested
    // objects and arrays by two spaces per level, and writes non-ASCII text as UTF-8 with
    // backslashes escaped.
    writeBytes(path(), "{\"zeta\": {\"b\": 1, \"a\": [true, null]}, \"appkey\": \"k\", \"appkey\": \"last\"}");
    AppConfig config = loadConfigFile(path());
    EXPECT_EQ(configText(config, "appkey"), "last");
    config["last_input"] = "D:\\录音\\talk.mp4";
    ASSERT_TRUE(saveConfigFile(config, path()));
    EXPECT_EQ(readBytes(path()), "{\n"
                                 "  \"appkey\": \"last\",\n"
                                 "  \"last_input\": \"D:\\\\录音\\\\talk.mp4\",\n"
                                 "  \"zeta\": {\n"
                                 "    \"a\": [\n"
                                 "      true,\n"
                                 "      null\n"
                                 "    ],\n"
                                 "    \"b\": 1\n"
                                 "  }\n"
                                 "}");
    EXPECT_EQ(folder.filesNamed(L"*.tmp"), std::vector<std::wstring>{}) << "no temporary file is left";
}

TEST_F(ConfigFile, ByteOrderMarkAndCrLfAreAcceptedAndNotWrittenBack)
{
    // A UTF-8 byte order mark and CRLF line ends are read, and fr (5) is taken. The save writes
    // neither and puts region before ui_lang.
    writeBytes(path(), "\xEF\xBB\xBF{\r\n  \"ui_lang\": \"fr\",\r\n  \"region\": \"cn-shanghai\"\r\n}\r\n");
    const AppConfig config = loadAtStart();
    EXPECT_EQ(currentLanguage, 5);
    ASSERT_TRUE(saveConfigFile(config, path()));
    EXPECT_EQ(readBytes(path()), "{\n  \"region\": \"cn-shanghai\",\n  \"ui_lang\": \"fr\"\n}");
}

TEST_F(ConfigFile, MembersOfAnotherTypeReadAsEmptyText)
{
    // configText gives "" for a member of a non-string type, for an absent member and for a config
    // that is not an object. None of these makes the file broken.
    writeBytes(path(), "{\"appkey\": 42, \"region\": null, \"oss_bucket\": {\"x\": 1}, \"last_input\": [\"a\"]}");
    const AppConfig config = loadConfigFile(path());
    for (const char* key : {"appkey", "region", "oss_bucket", "last_input", "absent"}) {
        EXPECT_EQ(configText(config, key), "") << key;
    }
    EXPECT_EQ(configText(AppConfig(), "appkey"), "");
    EXPECT_EQ(configText(AppConfig::array(), "appkey"), "");
    EXPECT_FALSE(fileExists(backup())) << "a usable file is not replaced";
}

TEST_F(ConfigFile, RetryValuesOutOfRangeReadAsTheirDefaultsAndAreNamed)
{
    // Ranges are queue_retries 0 to 10, queue_retry_wait_s 1 to 3600, queue_pause_after_failures 1
    // to 100 and item_silence_limit_s 0 to 86400, with defaults 2, 60, 3 and 0. A value outside
    // its range, of another type or fractional reads as its default and is named in rule order.
    // 4294967298 is 2^32 + 2, so a 32-bit wrap would wrongly pass it as 2. An absent member takes
    // its default without being named.
    const struct {
        std::string bytes;
        RetryRules rules;
        std::vector<std::string> outOfRange;
    } cases[] = {
        {"{}", {2, 60, 3, 0}, {}},
        {R"({"queue_retries": 0, "queue_retry_wait_s": 3600, "queue_pause_after_failures": 100, "item_silence_limit_s": 86400})",
            {0, 3600, 100, 86400}, {}},
        {R"({"queue_retries": 10, "queue_retry_wait_s": 1, "queue_pause_after_failures": 1, "item_silence_limit_s": 1})",
            {10, 1, 1, 1}, {}},
        {R"({"queue_retries": 11, "queue_retry_wait_s": 0, "queue_pause_after_failures": 101, "item_silence_limit_s": 86401})",
            {2, 60, 3, 0}, {"queue_retries", "queue_retry_wait_s", "queue_pause_after_failures", "item_silence_limit_s"}},
        {R"({"queue_retries": -1, "queue_retry_wait_s": 2.5, "queue_pause_after_failures": "3", "item_silence_limit_s": null})",
            {2, 60, 3, 0}, {"queue_retries", "queue_retry_wait_s", "queue_pause_after_failures", "item_silence_limit_s"}},
        {R"({"queue_retries": 4294967298, "queue_retry_wait_s": 18446744073709551615, "item_silence_limit_s": 0})",
            {2, 60, 3, 0}, {"queue_retries", "queue_retry_wait_s"}},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.bytes);
        writeBytes(path(), test.bytes);
        const ReadRetryRules read = retryRulesFrom(loadConfigFile(path()));
        EXPECT_EQ(read.rules.retries, test.rules.retries);
        EXPECT_EQ(read.rules.waitSeconds, test.rules.waitSeconds);
        EXPECT_EQ(read.rules.pauseAfterFailures, test.rules.pauseAfterFailures);
        EXPECT_EQ(read.rules.silenceLimitSeconds, test.rules.silenceLimitSeconds);
        EXPECT_EQ(read.outOfRange, test.outOfRange);
        EXPECT_EQ(readBytes(path()), test.bytes) << "the user's values stay as written";
    }
}

TEST_F(ConfigFile, SaveSurvivesAReaderThatForbidsReplacingTheFile)
{
    writeBytes(path(), "{}");
    // Open for reading and writing, but without delete sharing: the file
    // cannot be replaced, only rewritten.
    UniqueHandle holder = adoptHandle(CreateFileW(path().c_str(), GENERIC_READ,
        FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr));
    ASSERT_NE(holder, nullptr);
    AppConfig config = AppConfig::object();
    config["appkey"] = "new";
    // The save must succeed while the handle is open, and it must leave no temporary behind.
    EXPECT_TRUE(saveConfigFile(config, path()));
    holder.reset();
    EXPECT_EQ(readBytes(path()), "{\n  \"appkey\": \"new\"\n}");
    EXPECT_EQ(folder.filesNamed(L"*.tmp"), std::vector<std::wstring>{}) << "no temporary file is left";
}

TEST_F(ConfigFile, FileThatCannotBeReadIsNeitherOverwrittenNorFatal)
{
    // A file held exclusively is reported as InUse, not as broken. The config falls back to the
    // defaults in memory, no language is given and no backup is made. The update refuses, and the
    // account stays on disk.
    const std::string account = "{\"access_key_id\": \"AK\"}";
    writeBytes(path(), account);
    {
        // Held exclusively by another program: in use, not empty.
        UniqueHandle holder = adoptHandle(CreateFileW(path().c_str(), GENERIC_READ, 0, nullptr,
            OPEN_EXISTING, 0, nullptr));
        ASSERT_NE(holder, nullptr);
        setUiLanguage(1);
        const LoadedConfig loaded = loadConfigFileReport(path());
        EXPECT_EQ(loaded.problem, ConfigProblem::InUse);
        EXPECT_EQ(loaded.config, defaultConfig());
        EXPECT_FALSE(loaded.language.has_value()) << "the window keeps its language";
        EXPECT_FALSE(updateConfigFile(path(), [](AppConfig& config) { config["appkey"] = "x"; }));
    }
    EXPECT_EQ(readBytes(path()), account);

    // A folder where the file should be.
    const std::wstring folderPath = folder.file(L"sub");
    CreateDirectoryW(folderPath.c_str(), nullptr);
    const std::wstring inner = folderPath + L"\\aliyun_config.json";
    CreateDirectoryW(inner.c_str(), nullptr);
    // A folder in the file's place loads as the defaults, cannot be saved to, and leaves no
    // temporary in its parent.
    EXPECT_EQ(loadConfigFile(inner), defaultConfig());
    EXPECT_FALSE(saveConfigFile(defaultConfig(), inner));
    EXPECT_EQ(folder.filesNamed(L"sub\\*.tmp"), std::vector<std::wstring>{});
}

TEST_F(ConfigFile, NoBadFileCrashesOrLosesTheAccountWithoutABackup)
{
    std::string binary;
    for (int byte = 0; byte < 4096; ++byte) {
        // 37 is odd, so each run of 256 bytes takes every byte value once, sixteen times over.
        binary += static_cast<char>((byte * 37) & 0xFF);
    }
    const std::string account = "{\"access_key_id\": \"AK-keep-me\", ";
    const std::string corpus[] = {
        account,                                                     // truncated
        binary,                                                      // binary
        std::string(100000, '[') + std::string(100000, ']'),         // deep nesting
        "{\"x\": " + std::string(300, '[') + std::string(300, ']') + ", \"access_key_id\": \"AK-keep-me\"}",
        "\xEF\xBB\xBF garbage",                                       // BOM and garbage
    };
    int number = 0;
    // Every input here is unusable, and each must come back as the defaults while its exact bytes
    // sit in a new backup.
    for (const std::string& bytes : corpus) {
        SCOPED_TRACE(bytes.substr(0, 40));
        writeBytes(path(), bytes);
        EXPECT_EQ(loadConfigFile(path()), defaultConfig());
        EXPECT_EQ(readBytes(backup(++number)), bytes);
        EXPECT_EQ(readBytes(path()), DEFAULT_FILE);
    }

    // 256 levels are kept, and save again; 257 are not.
    const std::string deepButFine = "{\"x\": " + std::string(255, '[') + std::string(255, ']') + "}";
    const std::string tooDeep = "{\"x\": " + std::string(256, '[') + std::string(256, ']') + "}";
    writeBytes(path(), tooDeep);
    EXPECT_EQ(loadConfigFile(path()), defaultConfig());
    EXPECT_EQ(readBytes(backup(++number)), tooDeep);
    writeBytes(path(), deepButFine);
    const AppConfig kept = loadConfigFile(path());
    EXPECT_TRUE(kept.contains("x"));
    EXPECT_TRUE(saveConfigFile(kept, path()));

    // Huge values and wrong types for every known member load as they are.
    AppConfig huge = {{"access_key_id", std::string(5000000, 'k')}, {"access_key_secret", 1}, {"appkey", true},
        {"region", nullptr}, {"oss_bucket", 2.5}, {"ffmpeg_path", {1}}, {"last_input", {{"a", 1}}},
        {"last_output", -1}, {"ui_lang", "de"}};
    writeBytes(path(), huge.dump());
    EXPECT_EQ(loadAtStart(), huge);
    EXPECT_EQ(currentLanguage, 4);
}

TEST_F(ConfigFile, AReadOnlyFileIsBackedUpAndLeftAlone)
{
    writeBytes(path(), "{broken");
    SetFileAttributesW(path().c_str(), FILE_ATTRIBUTE_READONLY);
    // Read-only: the load makes its backup but cannot replace the file, and the update then fails
    // without touching it.
    EXPECT_EQ(loadConfigFile(path()), defaultConfig());
    EXPECT_EQ(readBytes(backup()), "{broken");
    EXPECT_EQ(readBytes(path()), "{broken");
    EXPECT_FALSE(updateConfigFile(path(), [](AppConfig& config) { config["appkey"] = "k"; }).has_value());
    EXPECT_EQ(readBytes(path()), "{broken");
    EXPECT_FALSE(fileExists(backup(2))) << "the same breakage is kept once";
    EXPECT_EQ(folder.filesNamed(L"*.tmp"), std::vector<std::wstring>{}) << "no temporary file is left";
    SetFileAttributesW(path().c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST_F(ConfigFile, TemporariesLeftByASaveCutShortGoAtTheNextStart)
{
    // Temporaries are named "~", a process id, "-", a number and ".tmp". Only those whose process
    // is no longer running are removed; this process's own file and names not in that form stay.
    const std::wstring mine = L"~" + std::to_wstring(GetCurrentProcessId()) + L"-7.tmp";
    for (const wchar_t* name : {L"~4000000001-1.tmp", L"~other.tmp", mine.c_str()}) {
        writeBytes(folder.file(name), "{}");
    }
    removeLeftTemporaries(folder.path());
    EXPECT_EQ(folder.filesNamed(L"*.tmp"), (std::vector<std::wstring>{mine, L"~other.tmp"}))
        << "only those of a writer that has gone";
}
