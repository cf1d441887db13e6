/*
 * Routes folder opening through the replaceable folderOpener, and turns a failed folder handed
 * back to the window into a log line.
 */
#include "app/open_folder.h"

#include "app/log_pane.h"
#include "app/window_state.h"
#include "run/result_folder.h"
#include "text/catalogue.h"

#include <memory>

FolderOpener folderOpener = openResultFolder;

void openFolder(const std::wstring& folder)
{
    folderOpener(folder, mainState.mainWindow, WM_OPEN_FAILED);
}

void tellOpenFailed(std::wstring* folder)
{
    // Takes ownership, so the string is deleted once the line is logged.
    const std::unique_ptr<std::wstring> owned(folder);
    appendLog(fillPlaceholder(uiText(T_MSG_OPEN_FAILED), *owned));
}
