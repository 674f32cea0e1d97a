#pragma once
// The current look library: the resource file where brush looks are kept as 'BLKS'/'BLKC' chains.
#include <cstdint>

// -1 while no look library is open.
int16_t look_library_refnum();
int16_t look_library_volume();
// Called by the code that opens and closes the look library.
void set_look_library(int16_t refnum, int16_t volume);
