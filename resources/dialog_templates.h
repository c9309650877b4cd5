// The dialog templates of the program, registered by RegisterQuorvelResources.
#pragma once

#include <windows.h>

extern const QUOR_DLGTEMPLATE ConfAppBoxTemplate;
extern const QUOR_DLGTEMPLATE ConfDirBoxTemplate;
extern const QUOR_DLGTEMPLATE ArrangeFloatersBoxTemplate;
