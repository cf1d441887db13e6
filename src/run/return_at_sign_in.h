// The queue's return after the session ended during it (a log-off, a
// restart the user chose, an update): an HKCU RunOnce value that starts
// this installation with --resume at the next sign-in. Windows deletes the
// value before it runs the command, so a resumed queue writes it again at
// the next session's end. A crash or a power cut brings nothing back: the
// value is written only when Windows asks to end the session.
#pragma once

#include "run/when_done.h"

#include <optional>
#include <string>

// One value name per installation, so that two copies of the program do not
// take each other's place.
std::wstring returnValueName();

// "\"<program>\" --resume", with --when-done when a choice was made; the
// program's short name when the long one would pass the 260 characters a
// RunOnce command may have; empty when even that would.
std::wstring returnCommandLine(const std::wstring& program, std::optional<WhenDone> whenDone);

// Writes the value for this program; false when it could not.
bool registerReturnAtSignIn(std::optional<WhenDone> whenDone);
// Deletes it (nothing is told when it was not there).
void unregisterReturnAtSignIn();
// The command the value holds now, or empty.
std::wstring registeredReturn();
