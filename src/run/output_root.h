// Where a relative output folder lies. The installed program is started
// from anywhere (Explorer's verb in the recording's folder, the Start menu
// in its own), so it keeps its results in the user's Documents folder,
// whatever the start; a portable copy keeps them relative to the folder it
// was started in, as it always did.
#pragma once

#include <string>
#include <string_view>

// The output folder against base: unchanged when base is empty or the
// folder names its drive or root itself (a drive-relative "D:x" or a rooted
// "\x" keeps its meaning too).
std::wstring outputRootAgainst(std::wstring_view outputRoot, std::wstring_view base);

// The base for this program: the user's Documents folder when this copy is
// the installed one (its folder is the one the installer's registry value
// names), else empty. Read once.
const std::wstring& outputRootBase();

// The output folder as this program uses it.
std::wstring resolvedOutputRoot(std::wstring_view outputRoot);
