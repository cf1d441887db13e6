// What tells this installation apart from another copy of the program on
// the same computer: its folder, however it is spelt.
#pragma once

#include <string>

// Sixteen hex digits from the identity of the executable's folder (the
// volume and file index, so a short name or another drive letter for the
// same folder give the same key).
std::wstring installationKey();
