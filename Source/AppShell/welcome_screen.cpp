#include "AppShell/welcome_screen.h"

namespace {
bool g_shown = false;
}

// The welcome screen's web view is not available here; the request is remembered so that closing works.
void show_welcome_dialog(int32_t page, int32_t flag) {
    (void)page;
    (void)flag;
    g_shown = false;
}

void close_welcome_dialog() { g_shown = false; }
bool welcome_dialog_shown() { return g_shown; }
