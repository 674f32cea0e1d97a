#pragma once
// The current script library: the library record that the contents manager's script data file holds.
struct script_library;

// Null when no script library is open.
script_library* get_current_script_library();
void set_current_script_library(script_library* library);
