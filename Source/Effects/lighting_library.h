#pragma once
// The lighting library: named entries of the support file, each a 'LITE' resource (exposure, ambient light
// and lights) and a 'LITP' picture of the same name shown as its thumbnail. The lighting dialog lists the
// first three entries in a one-row list; choosing one replaces the current lights with the entry's. The
// program reads the library and never writes it.
#include <cstdint>

#include "Base/lighting_library_location.h"
#include "Platform/DAR32_14/dar_lists.h"
#include "Platform/DAR32_14/dar_types.h"
#include "Platform/DAR32_14/dar_windows.h"

constexpr int16_t kLightingEntriesShown = 3;
constexpr int32_t kLightingHeaderBytes = 60, kLightingRecordBytes = 80;

// The dialog's list of the library's entries; the file's location is lighting_library_location.
struct lighting_library_state {
    Str255 current_entry_name{}; // the entry loaded last; empty at start
    int16_t current_entry_index = 0;
    int16_t entry_count = 0;
    Str255 entry_names[kLightingEntriesShown]{}; // the listed entries' names, by column
    ListHandle list = nullptr;
    Handle list_definition = nullptr;
    bool turn_drawing_on = false; // the dialog turns the list's drawing on at its next idle pass
};
extern lighting_library_state lighting_library;

// open_lighting_library (Effects/effect_startup.h) opens the library's resource file (read and write, else
// read only), closing the one before unless it is the support file itself; false (message 312) when
// neither opens, the previous library kept.

// The light settings of a 'LITE' in memory order into the lighting setup: its exposure, ambient light and
// the first `count` light records, each through add_light (so the last record ends first in the ring).
// A 'LITE' shorter than its header is refused, changing nothing; its count is held to the records its
// size holds.
bool load_lighting_settings(const uint8_t* data, int32_t size);

// Builds the dialog's list of entries in item 13 with the entry of that name (or, with none, of that
// column) current, and loads it unless load is false; the dialog shows the loaded entry afterwards.
void fill_lighting_library_list(WindowPtr dialog, ConstStringPtr name, int16_t index, bool load = true);
// Loads the entry named by the current entry name; false when the library has no 'LITE' of that name or
// it is damaged (nothing changes then).
bool load_lighting_entry();
void show_lighting_entry_name(WindowPtr dialog);
void select_lighting_entry_cell();
void free_lighting_library_list();

void lighting_list_cell_proc(int16_t message, bool selected, const Rect* cell_rect, Point cell,
                             int16_t data_offset, int16_t data_length, void* list);
void draw_lighting_list_cell(ConstStringPtr name, const Rect& cell, bool selected);
void lighting_list_cell_size(int16_t* width, int16_t* height);
