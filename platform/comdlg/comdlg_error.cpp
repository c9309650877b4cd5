/*
 * Keeps one error code per thread, written by set_error and read by CommDlgExtendedError.
 */
#include "comdlg/comdlg_error.h"

namespace comdlg {

namespace {

thread_local DWORD t_error = 0;

} // namespace

void set_error(DWORD code)
{
    t_error = code;
}

} // namespace comdlg

QAPI DWORD CommDlgExtendedError(void)
{
    return comdlg::t_error;
}
