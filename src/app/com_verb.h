// Explorer's verb as a COM object (DelegateExecute): Explorer starts the
// installed program with -Embedding and hands it the whole selection in one
// call, where a command-line verb gets one start per item and is not
// offered at all for more than 100. The program then goes on as a start
// with those paths: it hands them to the open window, or opens one.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

// The verb's class, as the installer registers it under
// HKCU\Software\Classes\CLSID (LocalServer32) and the verb's DelegateExecute.
extern const CLSID CLSID_QUEUE_VERB;

// COM starts a local server with -Embedding (or /Embedding) after the
// program's name.
bool isComServerStart(const wchar_t* commandLine);

// Registers the verb's class object (single use), before any turn-taking
// or window, and serves it until Explorer has executed the verb: the
// selection's file system paths in the order Explorer shows them, or none
// when no call came in time.
std::vector<std::wstring> receiveVerbSelection();
