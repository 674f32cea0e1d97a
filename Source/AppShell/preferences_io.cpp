#include "AppShell/preferences_io.h"

void save_prefs_at_quit() {}
void free_contents_manager() {}
