#pragma once
// The woodcut's dialog (530): the live preview (item 3), the presets pop-up (item 5, menu 531: the 'WCPS'
// presets of the support file), the black and colour check boxes (7, 8), six sliders (9 to 12, 15, 16), the
// colour table's swatches (17), whose fill colour a click picks up as the primary colour and a change of
// the primary colour sets, and Save Preset (item 6: the parameters stored in the support file under a
// name asked for with dialog 539, alert 538 before one of that name is replaced).
#include <cstdint>

#include "Effects/woodcut.h"
#include "Platform/DAR32_14/dar_types.h"

struct event_record;

// Runs the dialog on the working copy; true on OK.
bool woodcut_dialog_run(void* params);
// The runner's hooks of the bound dialog.
void woodcut_dialog_opened(void* dialog, void* params);
bool woodcut_dialog_item_hit(void* dialog, int16_t item, void* params);
bool woodcut_dialog_event(void* dialog, event_record* event, int16_t* item, void* params);

// A 'WCPS' preset: 24 bytes (two flags, three 16-bit values, four floats), big-endian in the file and in
// memory order once loaded.
constexpr int32_t kWoodcutPresetSize = 24;
constexpr uint32_t kWoodcutPresetType = 0x57435053; // 'WCPS'
// The preset's values into p; false (p unchanged) for data of another size or a float that is no number.
bool read_woodcut_preset(const uint8_t* data, int32_t size, woodcut_parameters* p);
void write_woodcut_preset(const woodcut_parameters& p, uint8_t out[kWoodcutPresetSize]);
// Loads the support file's preset of that name into p (clamped to the sliders' ranges); false when there
// is none or it is damaged.
bool load_woodcut_preset(ConstStringPtr name, woodcut_parameters* p);
// Stores p as the preset of that name in the support file, replacing one of that name after alert 538.
bool save_woodcut_preset(ConstStringPtr name, const woodcut_parameters& p);

// The swatch layout of a rectangle of width by height for n colours: s (a swatch is s - 1 square at a
// pitch of s + 1), columns and rows.
struct woodcut_swatch_layout {
    int16_t size = 0, pitch = 0, columns = 0, rows = 0;
};
woodcut_swatch_layout woodcut_swatches_for(int16_t width, int16_t height, int16_t n);
