// The platform API: everything the shell and QuorLib call.
#pragma once

#include "win/types.h"
#include "win/kernel.h"
#include "win/registry.h"
#include "win/user.h"
#include "win/gdi.h"
#include "win/resources.h"
#include "win/controls.h"
#include "win/menus.h"
#include "win/dialogs.h"
#include "win/commdlg.h"
#include "win/shellapi.h"
