/*
 * Asks for an item label in a modal dialog. askForItemLabel passes a LabelAsked with the current
 * text through DialogBoxParamW. WM_INITDIALOG stores its pointer in DWLP_USER and fills the edit
 * field. OK reads that pointer back, checks the typed text and writes it into the struct before
 * ending with IDOK; Cancel leaves the struct alone.
 */
#include "app/label_dialog.h"

#include "run/run_request.h"
#include "text/catalogue.h"
#include "util/resource_ids.h"

namespace {

// A folder name has at most this many characters.
constexpr size_t LONGEST_LABEL = 255;

struct LabelAsked {
    std::wstring text;
};

std::wstring editText(HWND edit)
{
    // One extra character makes room for the terminating null that GetWindowTextW writes.
    std::wstring text(static_cast<size_t>(GetWindowTextLengthW(edit)) + 1, L'\0');
    // Trimmed to the count actually copied; a negative result is taken as zero, giving an empty
    // string.
    text.resize(static_cast<size_t>(std::max(GetWindowTextW(edit, text.data(), static_cast<int>(text.size())), 0)));
    return text;
}

INT_PTR onInitLabelDialog(HWND dialog, LabelAsked* asked)
{
    // Kept so that onLabelOk can find the struct again; it lives on askForItemLabel's stack for as
    // long as the dialog is open.
    SetWindowLongPtrW(dialog, DWLP_USER, reinterpret_cast<LONG_PTR>(asked));
    SetWindowTextW(dialog, uiText(T_DLG_LABEL_TITLE));
    SetDlgItemTextW(dialog, IDC_ITEM_LABEL_PROMPT, uiText(T_DLG_LABEL_PROMPT));
    SetDlgItemTextW(dialog, IDOK, uiText(T_DLG_OK));
    SetDlgItemTextW(dialog, IDCANCEL, uiText(T_DLG_CANCEL));
    HWND edit = GetDlgItem(dialog, IDC_ITEM_LABEL_EDIT);
    SetWindowTextW(edit, asked->text.c_str());
    // Selecting the whole text lets typing replace the current label at once.
    SendMessageW(edit, EM_SETSEL, 0, -1);
    SetFocus(edit);
    return FALSE; // the focus is set
}

INT_PTR onLabelOk(HWND dialog)
{
    auto* asked = reinterpret_cast<LabelAsked*>(GetWindowLongPtrW(dialog, DWLP_USER));
    const std::wstring label = editText(GetDlgItem(dialog, IDC_ITEM_LABEL_EDIT));
    // Returning TRUE without EndDialog keeps the dialog open, so the user can correct the text.
    if (label.size() > LONGEST_LABEL) {
        showMessage(dialog, T_ERR_LABEL_TOO_LONG, MB_OK | MB_ICONWARNING);
        return TRUE;
    }
    // An empty label is accepted without the folder-name check.
    if (!label.empty() && !isValidFolderName(label)) {
        showMessage(dialog, T_ERR_BAD_LABEL, MB_OK | MB_ICONWARNING);
        return TRUE;
    }
    asked->text = label;
    EndDialog(dialog, IDOK);
    return TRUE;
}

INT_PTR CALLBACK labelDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG:
        return onInitLabelDialog(dialog, reinterpret_cast<LabelAsked*>(lParam));
    case WM_COMMAND:
        if (LOWORD(wParam) == IDOK) {
            return onLabelOk(dialog);
        }
        if (LOWORD(wParam) == IDCANCEL) {
            EndDialog(dialog, IDCANCEL);
            return TRUE;
        }
        return FALSE;
    default:
        return FALSE;
    }
}

} // namespace

std::optional<std::wstring> askForItemLabel(HINSTANCE instance, HWND owner, const std::wstring& current)
{
    LabelAsked asked{current};
    // Any result but IDOK, including a dialog that failed to open, gives nullopt.
    if (DialogBoxParamW(instance, MAKEINTRESOURCEW(IDD_ITEM_LABEL), owner, labelDialogProc, reinterpret_cast<LPARAM>(&asked))
        != IDOK) {
        return std::nullopt;
    }
    return asked.text;
}
