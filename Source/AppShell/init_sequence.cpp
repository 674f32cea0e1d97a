#include "AppShell/app_startup.h"

bool init_application() { return true; }
