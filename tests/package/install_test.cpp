// The per-user MSI in a Wine prefix of its own: install, Explorer's verb
// (its command line and its COM object) feeding the open window, where the
// results go, upgrades in place, uninstall. The packages
// come from the build (INSTALLER_MSI, INSTALLER_NEXT_MSI, and
// INSTALLER_REBUILT_MSI: the first one's version built again).
#include "app/com_verb.h"
#include "app/ids.h"
#include "e2e/frontend_driver.h"
#include "support/message_boxes.h"
#include "support/temp_folder.h"
#include "util/handles.h"
#include "util/paths.h"
#include "util/resource_ids.h"

#include <windows.h>
#include <msi.h>
#include <oleauto.h>
#include <shellapi.h>
#include <shlobj.h>
#include <shobjidl.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>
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

std::wstring guidText(const GUID& id)
{
    wchar_t text[64] = {};
    StringFromGUID2(id, text, 64);
    return text;
}

// Whether another process can call the interface: a proxy is registered.
bool interfaceMarshals(REFIID id)
{
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CLASSES_ROOT, (L"Interface\\" + guidText(id) + L"\\ProxyStubClsid32").c_str(), 0, KEY_READ,
            &key)
        != ERROR_SUCCESS) {
        return false;
    }
    RegCloseKey(key);
    return true;
}

ComOwner<ICreateTypeInfo> newInterface(ICreateTypeLib2* library, const wchar_t* name, REFIID id, ITypeInfo* unknown)
{
    ICreateTypeInfo* info = nullptr;
    if (FAILED(library->CreateTypeInfo(const_cast<LPOLESTR>(name), TKIND_INTERFACE, &info))) {
        return nullptr;
    }
    ComOwner<ICreateTypeInfo> owned(info);
    HREFTYPE base = 0;
    if (FAILED(info->SetGuid(id)) || FAILED(info->AddRefTypeInfo(unknown, &base)) || FAILED(info->AddImplType(0, base))) {
        return nullptr;
    }
    return owned;
}

bool addMethod(ICreateTypeInfo* info, UINT index, const wchar_t* name, std::vector<TYPEDESC> parameters)
{
    std::vector<ELEMDESC> described(parameters.size());
    std::vector<LPOLESTR> names = {const_cast<LPOLESTR>(name)};
    for (size_t at = 0; at < parameters.size(); ++at) {
        described[at].tdesc = parameters[at];
        described[at].paramdesc.wParamFlags = PARAMFLAG_FIN;
        names.push_back(const_cast<LPOLESTR>(L"value"));
    }
    FUNCDESC function = {};
    function.memid = static_cast<MEMBERID>(0x60000000 + index);
    function.funckind = FUNC_PUREVIRTUAL;
    function.invkind = INVOKE_FUNC;
    function.callconv = CC_STDCALL;
    function.cParams = static_cast<SHORT>(described.size());
    function.lprgelemdescParam = described.data();
    function.elemdescFunc.tdesc.vt = VT_HRESULT;
    function.oVft = static_cast<SHORT>((3 + index) * sizeof(void*));
    return SUCCEEDED(info->AddFuncDesc(index, &function))
        && SUCCEEDED(info->SetFuncAndParamNames(index, names.data(), static_cast<UINT>(names.size())));
}

TYPEDESC typeOf(VARTYPE type, TYPEDESC* pointee = nullptr)
{
    TYPEDESC desc = {};
    desc.vt = type;
    desc.lptdesc = pointee;
    return desc;
}

const GUID DESCRIBED_LIBRARY = {0x0C4E8F2B, 0x51A7, 0x4E3D, {0x9B, 0x62, 0x7D, 0x18, 0xA4, 0x3F, 0x05, 0xC9}};

// Removes what describeVerbInterfaces registered (also after a run that
// stopped half-way), and only that: on Windows the interfaces have
// proxies of the system's own.
void forgetDescribedInterfaces()
{
    for (const GUID* id : {&IID_IExecuteCommand, &IID_IObjectWithSelection}) {
        const std::wstring key = L"Software\\Classes\\Interface\\" + guidText(*id);
        wchar_t library[64] = {};
        DWORD size = sizeof library;
        if (RegGetValueW(HKEY_LOCAL_MACHINE, (key + L"\\TypeLib").c_str(), nullptr, RRF_RT_REG_SZ, nullptr, library, &size)
                == ERROR_SUCCESS
            && library == guidText(DESCRIBED_LIBRARY)) {
            RegDeleteTreeW(HKEY_LOCAL_MACHINE, key.c_str());
        }
    }
    RegDeleteTreeW(HKEY_LOCAL_MACHINE, (L"Software\\Classes\\TypeLib\\" + guidText(DESCRIBED_LIBRARY)).c_str());
}

// Wine has no proxy for the verb's two interfaces: the test describes them
// in a type library of its own, in the machine's classes where Wine looks,
// and the type library marshaler carries the calls. POINT goes as the
// 64-bit integer x64 passes it as; the texts of SetParameters and
// SetDirectory, which the test never calls, as one character (Wine's
// marshaler has no LPWSTR).
bool describeVerbInterfaces(const std::wstring& file)
{
    ICreateTypeLib2* created = nullptr;
    ITypeLib* standard = nullptr;
    ITypeInfo* unknown = nullptr;
    if (FAILED(CreateTypeLib2(SYS_WIN64, file.c_str(), &created))) {
        return false;
    }
    const ComOwner<ICreateTypeLib2> library(created);
    if (FAILED(LoadRegTypeLib(IID_StdOle, 2, 0, 0, &standard))) {
        return false;
    }
    const ComOwner<ITypeLib> ownedStandard(standard);
    if (FAILED(standard->GetTypeInfoOfGuid(IID_IUnknown, &unknown))) {
        return false;
    }
    const ComOwner<ITypeInfo> ownedUnknown(unknown);
    library->SetGuid(DESCRIBED_LIBRARY);
    library->SetName(const_cast<LPOLESTR>(L"QueueVerbProxies"));
    library->SetVersion(1, 0);

    const ComOwner<ICreateTypeInfo> array = newInterface(library.get(), L"IShellItemArray", IID_IShellItemArray, unknown);
    ITypeInfo* arrayInfo = nullptr;
    if (array == nullptr || FAILED(array->LayOut()) || FAILED(array->QueryInterface(IID_PPV_ARGS(&arrayInfo)))) {
        return false;
    }
    const ComOwner<ITypeInfo> ownedArrayInfo(arrayInfo);
    const ComOwner<ICreateTypeInfo> selection =
        newInterface(library.get(), L"IObjectWithSelection", IID_IObjectWithSelection, unknown);
    HREFTYPE arrayType = 0;
    if (selection == nullptr || FAILED(selection->AddRefTypeInfo(arrayInfo, &arrayType))) {
        return false;
    }
    TYPEDESC arrayDesc = typeOf(VT_USERDEFINED);
    arrayDesc.hreftype = arrayType;
    TYPEDESC number = typeOf(VT_I4);
    TYPEDESC anything = typeOf(VT_UNKNOWN);
    TYPEDESC character = typeOf(VT_UI2);
    const ComOwner<ICreateTypeInfo> execute = newInterface(library.get(), L"IExecuteCommand", IID_IExecuteCommand, unknown);
    if (!addMethod(selection.get(), 0, L"SetSelection", {typeOf(VT_PTR, &arrayDesc)})
        || !addMethod(selection.get(), 1, L"GetSelection", {typeOf(VT_PTR, &number), typeOf(VT_PTR, &anything)})
        || FAILED(selection->LayOut()) || execute == nullptr
        || !addMethod(execute.get(), 0, L"SetKeyState", {typeOf(VT_UI4)})
        || !addMethod(execute.get(), 1, L"SetParameters", {typeOf(VT_PTR, &character)})
        || !addMethod(execute.get(), 2, L"SetPosition", {typeOf(VT_I8)})
        || !addMethod(execute.get(), 3, L"SetShowWindow", {typeOf(VT_I4)})
        || !addMethod(execute.get(), 4, L"SetNoShowUI", {typeOf(VT_I4)})
        || !addMethod(execute.get(), 5, L"SetDirectory", {typeOf(VT_PTR, &character)})
        || !addMethod(execute.get(), 6, L"Execute", {}) || FAILED(execute->LayOut())
        || FAILED(library->SaveAllChanges())) {
        return false;
    }
    ITypeLib* saved = nullptr;
    if (FAILED(LoadTypeLibEx(file.c_str(), REGKIND_NONE, &saved))) {
        return false;
    }
    const ComOwner<ITypeLib> ownedSaved(saved);
    if (FAILED(RegisterTypeLib(saved, const_cast<LPOLESTR>(file.c_str()), nullptr))) {
        return false;
    }
    const auto set = [](const std::wstring& key, const wchar_t* name, const std::wstring& value) {
        RegSetKeyValueW(HKEY_LOCAL_MACHINE, key.c_str(), name, REG_SZ, value.c_str(),
            static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
    };
    for (const GUID* id : {&IID_IExecuteCommand, &IID_IObjectWithSelection}) {
        const std::wstring key = L"Software\\Classes\\Interface\\" + guidText(*id);
        set(key + L"\\ProxyStubClsid32", nullptr, L"{00020424-0000-0000-C000-000000000046}");
        set(key + L"\\TypeLib", nullptr, guidText(DESCRIBED_LIBRARY));
        set(key + L"\\TypeLib", L"Version", L"1.0");
    }
    return true;
}

// The selection as Explorer hands it to a verb.
IShellItemArray* itemsOf(const std::vector<std::wstring>& paths)
{
    std::vector<PIDLIST_ABSOLUTE> lists;
    for (const std::wstring& path : paths) {
        if (PIDLIST_ABSOLUTE list = ILCreateFromPathW(path.c_str())) {
            lists.push_back(list);
        }
    }
    std::vector<PCIDLIST_ABSOLUTE> constant(lists.begin(), lists.end());
    IShellItemArray* items = nullptr;
    if (lists.size() != paths.size()
        || FAILED(SHCreateShellItemArrayFromIDLists(static_cast<UINT>(constant.size()), constant.data(), &items))) {
        items = nullptr;
    }
    for (PIDLIST_ABSOLUTE list : lists) {
        ILFree(list);
    }
    return items;
}

void removeTree(const std::wstring& path)
{
    SHFILEOPSTRUCTW removal = {};
    const std::wstring doubleNulled = path + std::wstring(2, L'\0');
    removal.wFunc = FO_DELETE;
    removal.pFrom = doubleNulled.c_str();
    removal.fFlags = FOF_NO_UI;
    SHFileOperationW(&removal);
}

// Starts the program as Explorer or the Start menu would, in the working
// folder given, and waits for its window; the process, or none.
UniqueHandle startIn(const std::wstring& program, const std::wstring& arguments, const std::wstring& workingFolder,
    HWND& window)
{
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started = {};
    std::wstring commandLine = inQuotes(program) + arguments;
    if (!CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
            workingFolder.c_str(), &startup, &started)) {
        return nullptr;
    }
    CloseHandle(started.hThread);
    UniqueHandle process(started.hProcess);
    window = nullptr;
    const bool shown = waitUntil([&] {
        const std::vector<HWND> windows = programWindows();
        window = windows.empty() ? nullptr : windows.front();
        return window != nullptr && processOf(window) == started.dwProcessId;
    }, 30000);
    return shown ? std::move(process) : nullptr;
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
    removeTree(folder);
    const std::wstring results = knownFolder(FOLDERID_Documents) + L"\\outputs\\" + todayFolder();
    removeTree(results + L"\\three");
    removeTree(results + L"\\four");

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

    // The program runs from there; files of the user's own sit beside it
    // (the engine is the user's to put there).
    const std::string config = englishConfig();
    writeBytes(folder + L"\\aliyun_config.json", config);
    ASSERT_TRUE(CopyFileW((parentDirectory(executableDirectory()) + L"\\bin\\vuruzuz_odurevazu.exe").c_str(),
        (folder + L"\\vuruzuz_odurevazu.exe").c_str(), FALSE));
    SetEnvironmentVariableW(L"STANDIN_DELAY_MS", L"0");
    TempFolder talks;
    for (const wchar_t* name : {L"one.wav", L"two.mp4", L"three.wav", L"four.wav"}) {
        writeBytes(talks.file(name), "RIFF");
    }
    const std::wstring verbCommand = registryText(
        L"Software\\Classes\\SystemFileAssociations\\.wav\\" + std::wstring(VERB_KEY) + L"\\command", nullptr);
    const std::wstring verbArguments = verbCommand.substr(inQuotes(program).size());

    // The verb with no window open, in the recording's folder as Explorer
    // starts it: the single file joins the (empty) list, not the input
    // field, and its results go to Documents.
    HWND window = nullptr;
    {
        std::wstring arguments = verbArguments;
        arguments.replace(arguments.find(L"%1"), 2, talks.file(L"three.wav"));
        const UniqueHandle started = startIn(program, arguments, talks.path(), window);
        ASSERT_NE(started, nullptr);
        EXPECT_TRUE(waitUntil([&] {
            const std::vector<std::vector<std::wstring>> rows = queueRowsOf(window, started.get());
            return rows.size() == 1 && rows[0][0] == L"three.wav" && rows[0][1] == L"Waiting";
        }, 30000)) << "in the list";
        wchar_t input[MAX_PATH] = {};
        GetWindowTextW(GetDlgItem(window, IDC_EDIT_INPUT), input, MAX_PATH);
        EXPECT_NE(input, talks.file(L"three.wav")) << "never the input field";
        PostMessageW(window, WM_COMMAND, MAKEWPARAM(IDC_BTN_OK, BN_CLICKED), 0);
        EXPECT_TRUE(waitUntil([&] {
            const std::vector<std::vector<std::wstring>> rows = queueRowsOf(window, started.get());
            return rows.size() == 1 && rows[0][1] == L"Done" && IsWindowEnabled(GetDlgItem(window, IDC_BTN_OK));
        }, 30000));
        PostMessageW(window, WM_CLOSE, 0, 0);
        ASSERT_EQ(WaitForSingleObject(started.get(), 30000), WAIT_OBJECT_0);
    }
    // A start in the installation's folder, as the Start menu's shortcut
    // makes it: its results go to the same folder.
    {
        const UniqueHandle started = startIn(program, L" --autostart " + inQuotes(talks.file(L"four.wav")), folder, window);
        ASSERT_NE(started, nullptr);
        EXPECT_TRUE(waitUntil([&] {
            return fileExists(results + L"\\four\\stand-in-result.json") && IsWindowEnabled(GetDlgItem(window, IDC_BTN_OK));
        }, 30000));
        PostMessageW(window, WM_CLOSE, 0, 0);
        ASSERT_EQ(WaitForSingleObject(started.get(), 30000), WAIT_OBJECT_0);
    }
    EXPECT_TRUE(fileExists(results + L"\\three\\stand-in-result.json"));
    EXPECT_FALSE(fileExists(talks.file(L"outputs"))) << "never the working folder";
    EXPECT_FALSE(fileExists(folder + L"\\outputs"));
    removeTree(results + L"\\three");
    removeTree(results + L"\\four");

    // The Start menu's entry, then Explorer's verb on a selection of two
    // while the window is open: one command line (MultiSelectModel=Player),
    // handed to that window.
    const UniqueHandle opened = startIn(program, L"", folder, window);
    ASSERT_NE(opened, nullptr);
    std::wstring verb = verbCommand;
    verb.replace(verb.find(L"%1"), 2, talks.file(L"one.wav"));
    verb += L" " + inQuotes(talks.file(L"two.mp4"));
    EXPECT_EQ(runToExit(verb, 30000), 0);
    EXPECT_TRUE(waitUntil([&] {
        const std::vector<std::vector<std::wstring>> rows = queueRowsOf(window, opened.get());
        return rows.size() == 3 && rows[1][0] == L"one.wav" && rows[2][0] == L"two.mp4" && rows[1][1] == L"Waiting";
    }, 30000)) << "both in the open window, after the one that ran, added and not started";
    EXPECT_EQ(programWindows().size(), 1u) << "no second window";

    // The verb as Explorer calls it: its COM object, started by COM from
    // the registration, gets the whole selection in one call (30, then
    // 150, more than a command-line verb is offered for) and hands it to
    // the open window, in the order Explorer shows the names.
    EXPECT_EQ(registryText(L"Software\\Classes\\CLSID\\" + guidText(CLSID_QUEUE_VERB) + L"\\LocalServer32", nullptr),
        inQuotes(program));
    EXPECT_EQ(registryText(L"Software\\Classes\\Directory\\" + std::wstring(VERB_KEY) + L"\\command",
                  L"DelegateExecute"),
        guidText(CLSID_QUEUE_VERB));
    ASSERT_HRESULT_SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
    // Windows' HKEY_CLASSES_ROOT shows the user's classes over the
    // machine's; Wine's COM reads the machine's only, so there the test
    // puts the class where Wine looks (the prefix is the test's own).
    const std::wstring classKey = L"Software\\Classes\\CLSID\\" + guidText(CLSID_QUEUE_VERB);
    bool mirrored = false;
    forgetDescribedInterfaces();
    const struct Forget {
        ~Forget() { forgetDescribedInterfaces(); }
    } forget;
    if (HKEY visible = nullptr; RegOpenKeyExW(HKEY_CLASSES_ROOT, (L"CLSID\\" + guidText(CLSID_QUEUE_VERB)).c_str(), 0,
                                    KEY_READ, &visible)
        == ERROR_SUCCESS) {
        RegCloseKey(visible);
    } else {
        const std::wstring server = registryText(classKey + L"\\LocalServer32", nullptr);
        mirrored = RegSetKeyValueW(HKEY_LOCAL_MACHINE, (classKey + L"\\LocalServer32").c_str(), nullptr, REG_SZ,
                       server.c_str(), static_cast<DWORD>((server.size() + 1) * sizeof(wchar_t)))
            == ERROR_SUCCESS;
        ASSERT_TRUE(mirrored);
    }
    std::vector<std::wstring> listed = {L"three.wav", L"one.wav", L"two.mp4"};
    for (const auto& [batch, count] : {std::pair{L"a", 30}, std::pair{L"b", 150}}) {
        SCOPED_TRACE(count);
        std::vector<std::wstring> selected;
        for (int number = count; number >= 1; --number) { // Explorer's order is the user's, not the names'
            selected.push_back(talks.file(std::wstring(batch) + L" " + std::to_wstring(number) + L".wav"));
            writeBytes(selected.back(), "RIFF");
        }
        for (int number = 1; number <= count; ++number) {
            listed.push_back(std::wstring(batch) + L" " + std::to_wstring(number) + L".wav");
        }
        IUnknown* server = nullptr;
        ASSERT_HRESULT_SUCCEEDED(
            CoCreateInstance(CLSID_QUEUE_VERB, nullptr, CLSCTX_LOCAL_SERVER, IID_PPV_ARGS(&server)))
            << "COM could not start or reach the verb's server";
        ComOwner<IUnknown> ownedServer(server);
        IExecuteCommand* verb = nullptr;
        const HRESULT asVerb = server->QueryInterface(IID_PPV_ARGS(&verb));
        if (asVerb == E_NOINTERFACE && !interfaceMarshals(IID_IExecuteCommand)) {
            // Wine 8 registers no proxy for IExecuteCommand (nor
            // IObjectWithSelection): the server, let go, ends without a
            // window; with the interfaces described, the call goes through.
            ownedServer.reset();
            EXPECT_TRUE(waitUntil([&] { return processesIn(folder).size() == 1; }, 30000)) << "the server ended";
            ASSERT_TRUE(describeVerbInterfaces(talks.file(L"verb.tlb")));
            ASSERT_HRESULT_SUCCEEDED(
                CoCreateInstance(CLSID_QUEUE_VERB, nullptr, CLSCTX_LOCAL_SERVER, IID_PPV_ARGS(&verb)));
        } else {
            ASSERT_HRESULT_SUCCEEDED(asVerb);
        }
        ComOwner<IExecuteCommand> ownedVerb(verb);
        ComOwner<IObjectWithSelection> withSelection;
        {
            IObjectWithSelection* raw = nullptr;
            ASSERT_HRESULT_SUCCEEDED(verb->QueryInterface(IID_PPV_ARGS(&raw)));
            withSelection.reset(raw);
        }
        const ComOwner<IShellItemArray> items(itemsOf(selected));
        ASSERT_NE(items, nullptr);
        ASSERT_HRESULT_SUCCEEDED(withSelection->SetSelection(items.get()));
        ASSERT_HRESULT_SUCCEEDED(verb->Execute());
        // As Explorer does once the call has returned.
        withSelection.reset();
        ownedVerb.reset();
        ownedServer.reset();
        EXPECT_TRUE(waitUntil([&] {
            const std::vector<std::vector<std::wstring>> rows = queueRowsOf(window, opened.get());
            std::vector<std::wstring> names;
            for (const std::vector<std::wstring>& row : rows) {
                names.push_back(row.empty() ? L"" : row[0]);
            }
            return names == listed;
        }, 60000)) << "all, in name order, in the open window";
        EXPECT_EQ(programWindows().size(), 1u) << "no second window";
    }
    CoUninitialize();
    if (mirrored) {
        RegDeleteTreeW(HKEY_LOCAL_MACHINE, classKey.c_str());
    }
    PostMessageW(window, WM_CLOSE, 0, 0);
    ASSERT_EQ(WaitForSingleObject(opened.get(), 30000), WAIT_OBJECT_0);

    // A rebuild of the same version (another product code) installed over
    // it replaces it: one entry in Apps & features, the user's files kept.
    CreateDirectoryW((folder + L"\\logs").c_str(), nullptr);
    writeBytes(folder + L"\\logs\\a run.log", "x");
    CreateDirectoryW((folder + L"\\outputs").c_str(), nullptr);
    writeBytes(folder + L"\\outputs\\result.txt", "x");
    const std::string configKept = readBytes(folder + L"\\aliyun_config.json"); // as the program left it
    const std::wstring firstProduct = installedProductCode();
    ASSERT_EQ(msiexec(L"/i", rebuilt), 0);
    EXPECT_EQ(installedCount(), 1);
    EXPECT_NE(installedProductCode(), firstProduct) << "the rebuild is the one installed";
    EXPECT_EQ(installed(INSTALLPROPERTY_VERSIONSTRING), versionOf(package));
    EXPECT_TRUE(fileExists(program));
    EXPECT_TRUE(fileExists(shortcut));
    EXPECT_EQ(readBytes(folder + L"\\aliyun_config.json"), configKept);
    EXPECT_TRUE(fileExists(folder + L"\\logs\\a run.log"));

    // A newer version replaces the older in place and keeps the user's files.
    ASSERT_EQ(msiexec(L"/i", next), 0);
    EXPECT_EQ(installedCount(), 1);
    EXPECT_EQ(installed(INSTALLPROPERTY_VERSIONSTRING), versionOf(next));
    EXPECT_NE(versionOf(next), versionOf(package));
    EXPECT_TRUE(fileExists(program));
    EXPECT_EQ(readBytes(folder + L"\\aliyun_config.json"), configKept);
    EXPECT_TRUE(fileExists(folder + L"\\queue.json"));

    // Uninstalling removes what it installed and nothing the program made.
    ASSERT_EQ(msiexec(L"/x", next), 0);
    EXPECT_TRUE(installed(INSTALLPROPERTY_VERSIONSTRING).empty());
    EXPECT_FALSE(fileExists(program));
    EXPECT_FALSE(fileExists(folder + L"\\user-guide.txt"));
    EXPECT_FALSE(fileExists(shortcut));
    EXPECT_TRUE(kindsWithVerb().empty());
    EXPECT_FALSE(registryKeyExists(L"Software\\Classes\\Directory\\" + std::wstring(VERB_KEY)));
    EXPECT_FALSE(registryKeyExists(classKey));
    for (const wchar_t* kept : {L"aliyun_config.json", L"queue.json", L"logs\\a run.log", L"outputs\\result.txt"}) {
        EXPECT_TRUE(fileExists(folder + L"\\" + kept)) << kept;
    }
}
