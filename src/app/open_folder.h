// Opening a result folder (or the program's folder) in the file manager,
// without holding up the window.
#pragma once

#include <windows.h>

#include <string>

// Creates the folder if it is missing and opens it; a failure comes back
// to the window as WM_OPEN_FAILED.
void openFolder(const std::wstring& folder);

// How folders are opened (openResultFolder); replaceable so that tests in
// this program's own desktop open no file manager.
using FolderOpener = void (*)(const std::wstring& folder, HWND window, UINT failedMessage);
extern FolderOpener folderOpener;

// The log line for a folder that could not be opened; takes over the folder
// that came with WM_OPEN_FAILED.
void tellOpenFailed(std::wstring* folder);
