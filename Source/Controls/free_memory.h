#pragma once
// Making memory available after an allocation was refused.

// Asks the tile library for 10000 bytes of room outside its tile pool, then the memory savers in turn
// until one gives memory back; true when the room was made or a saver released memory. Callers whose
// allocation failed try it once more when this answers true. No memory saver registers yet.
bool ensure_free_memory();
