#pragma once
// Volume queries: sizes and free space (asked before a file is written), the locked flag.
#include <cstdint>

// Bytes of the volume, and free bytes of it; 0 when the volume is unknown.
int64_t get_volume_size(int16_t volume);
int64_t get_volume_free_space(int16_t volume);
// True when the volume cannot be written (its attributes' bit 0x80).
bool is_volume_locked(int16_t volume);
// Writing a volume's pending data to disk is the window layer's flush_volume (dar_volumes.h).
