// Modal dialogs: the owner disabled, the dialog's own message loop, and
// EndDialog.
#include "user/dialog_create.h"
#include "user/dialog_modal.h"
#include "user/dialog_record.h"
#include "user/hooks.h"
#include "user/message_delivery.h"
#include "user/modal_loop.h"

namespace user::dialog {

namespace {

// The field is cleared before the call, so a later or nested call finds nothing to do. That lets
// end_here and run_modal both call it.
void enable_owner(ModalRun& run)
{
    if (HWND owner = run.disabled_owner) {
        run.disabled_owner = nullptr;
        EnableWindow(owner, TRUE);
    }
}

BOOL end_here(HWND dialog, INT_PTR result)
{
    DialogRecord* record = record_of(dialog);
    if (!record) {
        SetLastError(ERROR_WINDOW_NOT_DIALOG);
        return FALSE;
    }
    // Kept in the record as well as in the run, because EndDialog may come during WM_INITDIALOG,
    // before run_modal has attached a run.
    record->ended = true;
    record->result = result;
    if (ModalRun* run = record->modal) {
        run->ended = true;
        run->result = result;
        // Enabled first, so that the owner is the one activated when the
        // dialog goes.
        enable_owner(*run);
    }
    ShowWindow(dialog, SW_HIDE);
    // The loop may be waiting in GetMessageA, having answered this as a
    // message sent from another thread.
    PostMessageA(dialog, WM_NULL, 0, 0);
    return TRUE;
}

} // namespace

INT_PTR run_modal(HWND dialog, int filter)
{
    DialogRecord* record = record_of(dialog);
    if (!record)
        return -1;
    ModalRun run;
    record->modal = &run;
    // A dialog that ended during WM_INITDIALOG is not shown, its owner is not disabled and the
    // loop is skipped.
    run.ended = record->ended;
    run.result = record->result;

    if (!run.ended) {
        HWND owner = GetWindow(dialog, GW_OWNER);
        // An owner that was already disabled is not noted, so it stays disabled when the dialog
        // ends.
        if (owner && IsWindowEnabled(owner)) {
            EnableWindow(owner, FALSE);
            run.disabled_owner = owner;
        }
        // Disabling the owner runs window procedures, and one of them may have destroyed the
        // dialog.
        if (!run.destroyed) {
            ShowWindow(dialog, SW_SHOWNORMAL);
            if (GetWindowLongA(dialog, GWL_STYLE) & DS_SETFOREGROUND)
                SetForegroundWindow(dialog);
        }
    }
    while (!run.ended && !run.destroyed) {
        MSG msg {};
        if (!wait_modal_message(msg))
            break;
        if (filter_message(filter, &msg))
            continue;
        // FALSE here means a message for a window outside the dialog, which still needs its
        // dispatch while this loop runs.
        if (!IsDialogMessageA(dialog, &msg)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    }
    // Needed when the loop stopped without EndDialog; after EndDialog the owner is already
    // enabled.
    enable_owner(run);
    INT_PTR result = run.ended ? run.result : 0;
    if (!run.destroyed) {
        // The run is a local of this call, so the record must let go of it before the window is
        // destroyed.
        if (DialogRecord* still = record_of(dialog))
            still->modal = nullptr;
        DestroyWindow(dialog);
    }
    return result;
}

} // namespace user::dialog

using namespace user::dialog;

QAPI INT_PTR DialogBoxIndirectParamA(HINSTANCE instance, const QUOR_DLGTEMPLATE* dialogTemplate, HWND owner,
                                     DLGPROC proc, LPARAM param)
{
    if (!dialogTemplate) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return -1;
    }
    HWND dialog = create_dialog(instance, *dialogTemplate, owner, proc, param);
    return dialog ? run_modal(dialog) : -1;
}

QAPI INT_PTR DialogBoxParamA(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC proc, LPARAM param)
{
    const QUOR_DLGTEMPLATE* found = find_template(instance, templateName);
    return found ? DialogBoxIndirectParamA(instance, found, owner, proc, param) : -1;
}

QAPI BOOL EndDialog(HWND dialog, INT_PTR result)
{
    if (!record_of(dialog)) {
        SetLastError(IsWindow(dialog) ? ERROR_WINDOW_NOT_DIALOG : ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    // The record belongs to the dialog's thread, so end_here runs there. It looks the record up
    // again, as the dialog may have gone in the meantime.
    return BOOL(user::run_on_window_thread(dialog, [=] { return LRESULT(end_here(dialog, result)); }, FALSE));
}
