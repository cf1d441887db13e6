// The list's Label... box: asks for the name label of the selected
// recordings. A label that cannot be a folder name is refused there and
// then, while the user is at the keyboard, never when the recording's turn
// comes in the night.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

// The label typed (empty: the recordings go back to the window's label),
// or nothing when the user cancelled.
std::optional<std::wstring> askForItemLabel(HINSTANCE instance, HWND owner, const std::wstring& current);
