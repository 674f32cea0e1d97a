#include "Base/app_globals.h"

namespace {
shell_globals make_shell_globals() {
    shell_globals s{};
    s.layer_options = 0x909; // MDI mode and the layer's own option bits
    return s;
}

app_state make_app_state() {
    app_state a{};
    // Until start-up saves the real one: every floating-point exception masked, full precision.
    a.saved_fpu_control = 0x037F;
    return a;
}
} // namespace

shell_globals g_shell = make_shell_globals();
app_state g_app = make_app_state();
