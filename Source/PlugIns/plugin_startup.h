#pragma once
// Start-up of the plug-ins: finding them and keeping the colour plug-in loaded.
#include <cstdint>

void load_plugins();
void lock_ai_plugin();
