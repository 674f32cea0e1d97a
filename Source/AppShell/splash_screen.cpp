#include "AppShell/splash_screen.h"

// The branded splash window is not built yet, so no splash screen is ever shown and there is nothing to
// update.
void splash_screen_status(ConstStringPtr, ConstStringPtr) {}
void show_splash_screen() {}
void close_splash_screen() {}
