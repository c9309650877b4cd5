/*
 * Borrows the dialog's own title, up to 127 characters, as the box's caption, and returns once the
 * user has answered.
 */
#include "comdlg/dialog_message.h"

namespace comdlg {

void tell_user(HWND dialog, const std::string& text)
{
    char caption[128] = {};
    GetWindowTextA(dialog, caption, int(sizeof(caption)));
    MessageBoxA(dialog, text.c_str(), caption, MB_OK | MB_ICONEXCLAMATION);
}

} // namespace comdlg
