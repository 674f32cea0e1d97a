#pragma once
// Small services of the picture code: the memory figures of the tile library shown as a menu command,
// and the scratch tiles that the sampling code keeps grabbed from the tile manager.
#include <cstdint>

class ITile;

constexpr int kSamplingTileSlots = 3;

// The four numbers of the memory information alert: the tile library's three tile counts in its
// order, and the memory it holds for the program in KB.
struct memory_info {
    int64_t numbers[4];
};
memory_info get_memory_info();
// Sets the four numbers as decimal parameter texts ^0 to ^3 of the memory information alert (109),
// which the alert code then shows.
void set_memory_info_texts();
// The menu command: the four numbers shown in alert 109.
void show_memory_info();

// The scratch tile of a slot (0..2), grabbed from the tile manager on first need and kept; null for a
// slot out of range or when no tile is free.
ITile* grab_sampling_tile(int slot);
// Gives the grabbed tiles back to the tile manager and clears their pointers (run at quit).
void release_sampling_tiles();
