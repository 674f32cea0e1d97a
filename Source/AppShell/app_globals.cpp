#include "AppShell/app_globals.h"

shell_globals g_shell{};
app_state g_app{};
