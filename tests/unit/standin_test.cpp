// The stand-in engine's scripted steps that the queue's outage and silence
// handling is tried against: they must do what they claim, or a green run
// of those tests proves nothing.
#include "support/standin.h"
#include "support/temp_folder.h"
#include "util/paths.h"
#include "util/text.h"

#include <windows.h>

#include <gtest/gtest.h>

namespace {

struct Ended {
    DWORD exitCode = 0;
    std::string output;
};

// Runs the stand-in to its end, reading all it prints: the read ends when
// the engine has closed its output, so nothing here depends on timing.
Ended runStandIn(const std::wstring& script)
{
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE reading = nullptr;
    HANDLE writing = nullptr;
    EXPECT_TRUE(CreatePipe(&reading, &writing, &inherit, 0));
    SetHandleInformation(reading, HANDLE_FLAG_INHERIT, 0);
    const std::wstring engine = parentDirectory(executableDirectory()) + L"\\bin\\vuruzuz_odurevazu.exe";
    const UniqueHandle process = startStandIn(engine, writing, script);
    CloseHandle(writing);
    Ended ended;
    char buffer[4096];
    DWORD got = 0;
    while (ReadFile(reading, buffer, sizeof buffer, &got, nullptr) && got > 0) {
        ended.output.append(buffer, got);
    }
    CloseHandle(reading);
    EXPECT_NE(process, nullptr) << "is the stand-in built?";
    if (process != nullptr) {
        WaitForSingleObject(process.get(), INFINITE);
        GetExitCodeProcess(process.get(), &ended.exitCode);
    }
    return ended;
}

} // namespace

TEST(StandIn, AnOutageFailsWhileItsFileIsThereAndThenTheWorkGoesOn)
{
    TempFolder folder;
    const std::wstring flag = folder.file(L"outage flag");
    const std::wstring outage = L"outage:" + flag;
    writeBytes(flag, "");
    const struct {
        std::wstring script;
        bool flagThere;
        DWORD exitCode;
        const char* printed;
    } cases[] = {
        {outage + L";text:never", true, 7, "network unreachable"},
        {outage + L";text:went on;exit:0", false, 0, "went on"},
        // With nothing after it the normal work follows, which checks the
        // command line ("x" is none) and says so.
        {outage, false, 2, "usage:"},
        {outage + L";", false, 2, "usage:"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(wideToUtf8(test.script));
        if (!test.flagThere) {
            DeleteFileW(flag.c_str());
        }
        const Ended ended = runStandIn(test.script);
        EXPECT_EQ(ended.exitCode, test.exitCode);
        EXPECT_NE(ended.output.find(test.printed), std::string::npos) << ended.output;
        EXPECT_EQ(ended.output.find("never"), std::string::npos);
    }
}
