/*
 * Turns the executable folder's file-system identity into sixteen hex digits, upper-casing it
 * first so that spellings differing only in case hash alike.
 */
#include "util/installation.h"

#include "util/files.h"
#include "util/paths.h"

#include <windows.h>

#include <cwchar>

std::wstring installationKey()
{
    // FNV-1a over the folder's identity, in upper case as Windows compares names.
    const std::wstring spelt = fileIdentity(executableDirectory());
    std::wstring identity = spelt;
    // Maps into a copy of the same length; should the call fail, the copy keeps the original
    // spelling.
    LCMapStringEx(LOCALE_NAME_INVARIANT, LCMAP_UPPERCASE, spelt.c_str(), static_cast<int>(spelt.size()), identity.data(),
        static_cast<int>(identity.size()), nullptr, nullptr, 0);
    unsigned long long hash = 14695981039346656037ull;
    for (const wchar_t unit : identity) {
        hash = (hash ^ unit) * 1099511628211ull;
    }
    wchar_t key[20];
    swprintf(key, 20, L"%016llx", hash);
    return key;
}
