/*
 * Registers the program's resources before the shell, which loads them, starts.
 */
#include "resources/resources.h"
#include "shell/desktop_surface.h"

int main()
{
    HINSTANCE instance = GetModuleHandleA(nullptr);
    RegisterQuorvelResources(instance);
    return QuorvelMain(instance);
}
