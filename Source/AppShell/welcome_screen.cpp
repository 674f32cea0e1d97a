#include "AppShell/welcome_screen.h"

// The welcome screen needs the embedded web view, which this build does not have yet: it is never shown,
// so there is nothing to close.
void show_welcome_dialog(int32_t page, int32_t flag) {
    (void)page;
    (void)flag;
}

void close_welcome_dialog() {}
bool welcome_dialog_shown() {
    return false;
}
void install_welcome_folder() {}
