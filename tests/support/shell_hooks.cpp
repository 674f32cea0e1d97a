// Built into every test executable of the program's folders: the shell's hooks are installed before the
// tests run, as WinMain installs them before the program's start-up, so that a folder's tests see the
// menus follow the program's state as they do in the program.
#include "AppShell/shell_hooks.h"

namespace {
const bool shell_hooks_installed = (install_shell_hooks(), true);
} // namespace
