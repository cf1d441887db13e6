#include "run/output_root.h"

#include "util/files.h"
#include "util/handles.h"
#include "util/paths.h"

#include <windows.h>
#include <shlobj.h>

#include <filesystem>

namespace {

// Written by the installer, naming the folder it put the program in.
constexpr const wchar_t* INSTALL_KEY = L"Software\\Zozediv Uzuvurodaz Ered";
constexpr const wchar_t* INSTALL_VALUE = L"Program";

bool isInstalledCopy()
{
    wchar_t folder[32768] = {};
    DWORD size = sizeof folder;
    if (RegGetValueW(HKEY_CURRENT_USER, INSTALL_KEY, INSTALL_VALUE, RRF_RT_REG_SZ, nullptr, folder, &size)
            != ERROR_SUCCESS
        || folder[0] == L'\0') {
        return false;
    }
    // The same folder however either is spelt, never by its working folder.
    return fileIdentity(folder) == fileIdentity(executableDirectory());
}

std::wstring documentsFolder()
{
    PWSTR path = nullptr;
    if (FAILED(SHGetKnownFolderPath(FOLDERID_Documents, KF_FLAG_DEFAULT, nullptr, &path))) {
        return {};
    }
    const UniqueTaskMemory<wchar_t> owned(path);
    return path;
}

} // namespace

std::wstring outputRootAgainst(std::wstring_view outputRoot, std::wstring_view base)
{
    const std::filesystem::path root(outputRoot);
    if (base.empty() || outputRoot.empty() || root.has_root_name() || root.has_root_directory()) {
        return std::wstring(outputRoot);
    }
    // Relative here: it goes below the base.
    return (std::filesystem::path(base) / root).wstring();
}

const std::wstring& outputRootBase()
{
    static const std::wstring base = isInstalledCopy() ? documentsFolder() : std::wstring();
    return base;
}

std::wstring resolvedOutputRoot(std::wstring_view outputRoot)
{
    return outputRootAgainst(outputRoot, outputRootBase());
}
