#pragma once
// Scripts run by key from the zoom and script key menu.
#include <cstdint>

// Runs the script bound to the key of the event being handled.
void run_script_by_key();
