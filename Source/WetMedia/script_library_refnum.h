#pragma once
// The resource file of the current script library, where recorded scripts are kept as 'RECS'/'RECC' chains.
#include <cstdint>

int16_t script_library_refnum();
// The look saver points scripts at the look library's file and back.
void set_script_library_refnum(int16_t ref);
