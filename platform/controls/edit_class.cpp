/*
 * Declares the "Edit" class during static initialisation, with room for one object pointer per
 * window.
 */
#include "controls/edit_control.h"

#include "user/window_class.h"

namespace controls {

namespace {

const user::SystemClassRegistration registration("Edit", EditControl::window_proc, CS_DBLCLKS,
                                                  sizeof(LONG_PTR));

} // namespace

} // namespace controls
