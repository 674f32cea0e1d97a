#include "AppShell/app_globals.h"

namespace {
shell_globals make_shell_globals() {
    shell_globals s{};
    s.layer_options = 0x909; // MDI mode and the layer's own option bits
    return s;
}
} // namespace

shell_globals g_shell = make_shell_globals();
app_state g_app{};
