// The per-user MSI in a Wine prefix of its own: install, Explorer's verb
// feeding the open window, an upgrade in place, uninstall. The packages
// come from the build (INSTALLER_MSI, INSTALLER_NEXT_MSI, and
// INSTALLER_REBUILT_MSI: the first one's version built again).
#include "e2e/frontend_driver.h"
#include "support/message_boxes.h"
#include "support/temp_folder.h"
#include "util/handles.h"
#include "util/paths.h"
#include "util/resource_ids.h"

#include <windows.h>
#include <msi.h>
#include <shellapi.h>
#include <shlobj.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace {

const wchar_t* const UPGRADE_CODE = L"{BBE8A459-2E76-4E90-BD50-C044591DA080}";
const wchar_t* const VERB_KEY = L"shell\\ZozedivUzuvurodazEred.Queue";

std::wstring environment(const wchar_t* name)
{
    wchar_t value[4096] = {};
    const DWORD length = GetEnvironmentVariableW(name, value, 4096);
    return length > 0 && length < 4096 ? std::wstring(value, length) : std::wstring();
}

std::wstring knownFolder(REFKNOWNFOLDERID id)
{
    PWSTR path = nullptr;
    if (FAILED(SHGetKnownFolderPath(id, 0, nullptr, &path))) {
        return {};
    }
    const UniqueTaskMemory<wchar_t> owned(path);
    return path;
}

long msiexec(const wchar_t* action, const std::wstring& package)
{
    return runToExit(L"msiexec.exe " + std::wstring(action) + L" " + inQuotes(package) + L" /qn");
}

std::wstring registryText(const std::wstring& key, const wchar_t* name)
{
    wchar_t value[2048] = {};
    DWORD size = sizeof value;
    if (RegGetValueW(HKEY_CURRENT_USER, key.c_str(), name, RRF_RT_REG_SZ, nullptr, value, &size) != ERROR_SUCCESS) {
        return {};
    }
    return value;
}

bool registryKeyExists(const std::wstring& key)
{
    HKEY opened = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, key.c_str(), 0, KEY_READ, &opened) != ERROR_SUCCESS) {
        return false;
    }
    RegCloseKey(opened);
    return true;
}

// The extensions the queue takes, as the build read them from its source.
std::vector<std::wstring> queueExtensions()
{
    std::vector<std::wstring> extensions;
    std::wstring_view list = QUEUE_EXTENSIONS;
    while (!list.empty()) {
        const size_t end = std::min(list.find(L' '), list.size());
        if (end > 0) {
            extensions.emplace_back(list.substr(0, end));
        }
        list.remove_prefix(std::min(end + 1, list.size()));
    }
    return extensions;
}

// Every kind under the user's SystemFileAssociations that carries the
// verb, in the order the queue's list has them.
std::vector<std::wstring> kindsWithVerb()
{
    std::vector<std::wstring> kinds;
    HKEY associations = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, L"Software\\Classes\\SystemFileAssociations", 0, KEY_READ, &associations)
        != ERROR_SUCCESS) {
        return kinds;
    }
    wchar_t name[256];
    for (DWORD index = 0;; ++index) {
        DWORD length = 256;
        if (RegEnumKeyExW(associations, index, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) {
            break;
        }
        if (registryKeyExists(L"Software\\Classes\\SystemFileAssociations\\" + std::wstring(name) + L"\\" + VERB_KEY)) {
            kinds.push_back(L"SystemFileAssociations\\" + std::wstring(name));
        }
    }
    RegCloseKey(associations);
    const std::vector<std::wstring> order = queueExtensions();
    const auto rank = [&order](const std::wstring& kind) {
        return std::find(order.begin(), order.end(), kind.substr(kind.find(L'.') + 1)) - order.begin();
    };
    std::sort(kinds.begin(), kinds.end(), [&](const std::wstring& a, const std::wstring& b) { return rank(a) < rank(b); });
    return kinds;
}

// What Windows Installer (and so Apps & features) tells of the product
// installed under the upgrade code; empty when none is.
std::wstring installed(const wchar_t* property)
{
    wchar_t product[39] = {};
    if (MsiEnumRelatedProductsW(UPGRADE_CODE, 0, 0, product) != ERROR_SUCCESS) {
        return {};
    }
    wchar_t value[MAX_PATH] = {};
    DWORD length = MAX_PATH;
    return MsiGetProductInfoW(product, property, value, &length) == ERROR_SUCCESS ? value : L"";
}

// Apps & features lists one entry per product installed under the upgrade
// code.
int installedCount()
{
    int count = 0;
    wchar_t product[39] = {};
    while (MsiEnumRelatedProductsW(UPGRADE_CODE, 0, count, product) == ERROR_SUCCESS) {
        ++count;
    }
    return count;
}

std::wstring installedProductCode()
{
    wchar_t product[39] = {};
    return MsiEnumRelatedProductsW(UPGRADE_CODE, 0, 0, product) == ERROR_SUCCESS ? product : L"";
}

// The version a package carries in its name ("...-1.0.0-win64.msi").
std::wstring versionOf(const std::wstring& package)
{
    const size_t end = package.rfind(L"-win64.msi");
    const size_t start = package.rfind(L'-', end - 1);
    return end == std::wstring::npos || start == std::wstring::npos ? L"?" : package.substr(start + 1, end - start - 1);
}

std::vector<HWND> programWindows()
{
    std::vector<HWND> found;
    for (HWND window : topLevelWindows()) {
        if (classOf(window) == L"VeradurAzazorariDER" && IsWindowVisible(window)) {
            found.push_back(window);
        }
    }
    return found;
}

} // namespace

TEST(Installer, InstallsPerUserFeedsTheOpenWindowUpgradesInPlaceAndUninstallsCleanly)
{
    const std::wstring package = environment(L"INSTALLER_MSI");
    const std::wstring next = environment(L"INSTALLER_NEXT_MSI");
    const std::wstring rebuilt = environment(L"INSTALLER_REBUILT_MSI");
    ASSERT_TRUE(fileExists(package)) << "INSTALLER_MSI";
    ASSERT_TRUE(fileExists(next)) << "INSTALLER_NEXT_MSI";
    ASSERT_TRUE(fileExists(rebuilt)) << "INSTALLER_REBUILT_MSI";
    const std::wstring folder = knownFolder(FOLDERID_LocalAppData) + L"\\Programs\\Zozediv Uzuvurodaz Ered";
    const std::wstring program = folder + L"\\zozediv_uzuvurodaz_ered.exe";
    const std::wstring shortcut = knownFolder(FOLDERID_Programs) + L"\\Zozediv Uzuvurodaz Ered.lnk";
    // What an earlier run may have left: the packages, and the files the
    // program made, which uninstalling keeps.
    msiexec(L"/x", next);
    msiexec(L"/x", rebuilt);
    msiexec(L"/x", package);
    SHFILEOPSTRUCTW removal = {};
    const std::wstring doubleNulled = folder + std::wstring(2, L'\0');
    removal.wFunc = FO_DELETE;
    removal.pFrom = doubleNulled.c_str();
    removal.fFlags = FOF_NO_UI;
    SHFileOperationW(&removal);

    // Without administrator rights, into the user's own programs folder.
    ASSERT_EQ(msiexec(L"/i", package), 0);
    EXPECT_EQ(installed(INSTALLPROPERTY_VERSIONSTRING), versionOf(package));
    EXPECT_EQ(installed(INSTALLPROPERTY_PUBLISHER), L"The Zozediv Uzuvurodaz Ered developers");
    EXPECT_FALSE(installed(INSTALLPROPERTY_PRODUCTICON).empty()) << "Apps & features shows the icon";
    EXPECT_TRUE(fileExists(program));
    EXPECT_TRUE(fileExists(folder + L"\\user-guide.txt"));
    EXPECT_FALSE(fileExists(folder + L"\\vuruzuz_odurevazu.exe")) << "never the engine";
    EXPECT_TRUE(fileExists(shortcut));
    // The verb is on exactly the extensions the queue takes, and folders:
    // not on Windows' audio and video kinds, which hold files the queue
    // refuses.
    std::vector<std::wstring> verbOn = {L"Directory"};
    for (const std::wstring& extension : queueExtensions()) {
        verbOn.push_back(L"SystemFileAssociations\\." + extension);
    }
    for (const std::wstring& on : verbOn) {
        SCOPED_TRACE(on);
        const std::wstring verb = L"Software\\Classes\\" + on + L"\\" + VERB_KEY;
        EXPECT_EQ(registryText(verb, L"MUIVerb"), L"@" + program + L",-" + std::to_wstring(IDS_VERB_QUEUE));
        EXPECT_EQ(registryText(verb, L"MultiSelectModel"), L"Player");
        EXPECT_EQ(registryText(verb + L"\\command", nullptr), inQuotes(program) + L" \"%1\"");
    }
    EXPECT_EQ(kindsWithVerb(), std::vector<std::wstring>(verbOn.begin() + 1, verbOn.end()));
    EXPECT_FALSE(registryKeyExists(L"Software\\Classes\\SystemFileAssociations\\audio\\" + std::wstring(VERB_KEY)));

    // The program runs from there; files of the user's own sit beside it.
    writeBytes(folder + L"\\aliyun_config.json", "{\"access_key_id\": \"kept\", \"ui_lang\": \"en\"}");
    TempFolder talks;
    writeBytes(talks.file(L"one.wav"), "RIFF");
    writeBytes(talks.file(L"two.mp4"), "RIFF");
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started = {};
    std::wstring commandLine = inQuotes(program);
    ASSERT_TRUE(CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, folder.c_str(),
        &startup, &started));
    CloseHandle(started.hThread);
    const UniqueHandle opened(started.hProcess);
    HWND window = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        const std::vector<HWND> windows = programWindows();
        window = windows.empty() ? nullptr : windows.front();
        return window != nullptr && processOf(window) == started.dwProcessId;
    }, 30000));

    // Explorer's verb on a selection of two while the window is open: one
    // command line (MultiSelectModel=Player), handed to that window.
    std::wstring verb = registryText(L"Software\\Classes\\SystemFileAssociations\\.wav\\" + std::wstring(VERB_KEY)
            + L"\\command", nullptr);
    verb.replace(verb.find(L"%1"), 2, talks.file(L"one.wav"));
    verb += L" " + inQuotes(talks.file(L"two.mp4"));
    EXPECT_EQ(runToExit(verb, 30000), 0);
    EXPECT_TRUE(waitUntil([&] {
        const std::vector<std::vector<std::wstring>> rows = queueRowsOf(window, opened.get());
        return rows.size() == 2 && rows[0][0] == L"one.wav" && rows[1][0] == L"two.mp4" && rows[0][1] == L"Waiting";
    }, 30000)) << "both in the open window, added and not started";
    EXPECT_EQ(programWindows().size(), 1u) << "no second window";
    PostMessageW(window, WM_CLOSE, 0, 0);
    ASSERT_EQ(WaitForSingleObject(opened.get(), 30000), WAIT_OBJECT_0);

    // A rebuild of the same version (another product code) installed over
    // it replaces it: one entry in Apps & features, the user's files kept.
    CreateDirectoryW((folder + L"\\logs").c_str(), nullptr);
    writeBytes(folder + L"\\logs\\a run.log", "x");
    CreateDirectoryW((folder + L"\\outputs").c_str(), nullptr);
    writeBytes(folder + L"\\outputs\\result.txt", "x");
    const std::wstring firstProduct = installedProductCode();
    ASSERT_EQ(msiexec(L"/i", rebuilt), 0);
    EXPECT_EQ(installedCount(), 1);
    EXPECT_NE(installedProductCode(), firstProduct) << "the rebuild is the one installed";
    EXPECT_EQ(installed(INSTALLPROPERTY_VERSIONSTRING), versionOf(package));
    EXPECT_TRUE(fileExists(program));
    EXPECT_TRUE(fileExists(shortcut));
    EXPECT_EQ(readBytes(folder + L"\\aliyun_config.json"), "{\"access_key_id\": \"kept\", \"ui_lang\": \"en\"}");
    EXPECT_TRUE(fileExists(folder + L"\\logs\\a run.log"));

    // A newer version replaces the older in place and keeps the user's files.
    ASSERT_EQ(msiexec(L"/i", next), 0);
    EXPECT_EQ(installedCount(), 1);
    EXPECT_EQ(installed(INSTALLPROPERTY_VERSIONSTRING), versionOf(next));
    EXPECT_NE(versionOf(next), versionOf(package));
    EXPECT_TRUE(fileExists(program));
    EXPECT_EQ(readBytes(folder + L"\\aliyun_config.json"), "{\"access_key_id\": \"kept\", \"ui_lang\": \"en\"}");
    EXPECT_TRUE(fileExists(folder + L"\\queue.json"));

    // Uninstalling removes what it installed and nothing the program made.
    ASSERT_EQ(msiexec(L"/x", next), 0);
    EXPECT_TRUE(installed(INSTALLPROPERTY_VERSIONSTRING).empty());
    EXPECT_FALSE(fileExists(program));
    EXPECT_FALSE(fileExists(folder + L"\\user-guide.txt"));
    EXPECT_FALSE(fileExists(shortcut));
    EXPECT_FALSE(registryKeyExists(L"Software\\Classes\\SystemFileAssociations\\audio\\" + std::wstring(VERB_KEY)));
    EXPECT_FALSE(registryKeyExists(L"Software\\Classes\\Directory\\" + std::wstring(VERB_KEY)));
    for (const wchar_t* kept : {L"aliyun_config.json", L"queue.json", L"logs\\a run.log", L"outputs\\result.txt"}) {
        EXPECT_TRUE(fileExists(folder + L"\\" + kept)) << kept;
    }
}
