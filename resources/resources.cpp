#include "resources/resources.h"

#include "resources/dialog_templates.h"

namespace {

const QUOR_RESOURCE kResources[] = {
    {RT_DIALOG, "ConfAppBox", &ConfAppBoxTemplate},
    {RT_DIALOG, "ConfDirBox", &ConfDirBoxTemplate},
    {RT_DIALOG, "ArrangeFloatersBox", &ArrangeFloatersBoxTemplate},
};

} // namespace

BOOL RegisterQuorvelResources(HINSTANCE instance)
{
    return QuorRegisterResources(instance, kResources, UINT(sizeof kResources / sizeof kResources[0]));
}
