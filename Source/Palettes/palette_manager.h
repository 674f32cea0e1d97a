#pragma once
// The palette manager: every palette of the program in the palette list (creation order) and in the
// palette table (by palette id), the loading of the built-in palettes at start-up, and the function-key
// command texts kept in the preferences file.
#include <cstdint>
#include <vector>

#include "Platform/DAR32_14/dar_types.h"

struct palette_record;
class palette_obj;

// Every palette, in creation order.
std::vector<palette_record*>& palette_list();
// Palettes by id; empty slots are null.
std::vector<palette_record*>& palette_table();
// The palette of that id, or null.
palette_record* palette_by_id(int16_t id);
// Appends the palette to the list and stores it at its id in the table (grown as needed); a later
// palette of the same id takes the slot.
void add_palette_to_list(palette_record* palette);
// Takes the palette out of the list and its table slot.
void remove_palette_from_list(palette_record* palette);
// Frees every palette (tests, quit).
void dispose_all_palettes();

// Builds every palette of the file; false when the file holds no definition. Damaged definitions are
// reported and skipped; the others load.
[[nodiscard]] bool load_all_palettes(int16_t file);

// Snapping a dragged palette: r (global coordinates) is compared with the frame window's client area and
// the monitors (inside) and every shown palette window (outside); an edge within 16 pixels of a
// candidate's edge moves r onto it. Always true.
bool snap_palette_rect(Rect* r);
// One candidate: the horizontal and vertical distance (65535 none) and offset that would align r.
struct snap_result {
    int32_t h_distance = 65535, h_offset = 0;
    int32_t v_distance = 65535, v_offset = 0;
};
snap_result snap_to_rect_edges(const Rect& r, const Rect& candidate, bool inside);

// Docks the property bar (palette 3) across the top of the frame window's client area and its neighbour
// (palette 2) at the top right, when they lie there within 2 pixels, and sizes the bar to the width left;
// an undocked bar is 900 pixels wide.
void arrange_docked_palettes();

constexpr int16_t kPropertyBarHeight = 36;     // one row
constexpr int16_t kPropertyBarWrappedRow = 32; // each row of a page that wraps: tighter, to keep the bar low
constexpr int16_t kPropertyBarWidth = 900;
// Lays out every page of the tool property bar (palette 3) left to right at the width, in one row 36
// pixels high, or, when a page is wider than the bar, in rows 32 pixels high, a group of controls between
// dividers kept to one row where it fits. Every page and the bar take the tallest page's height, and the
// bar's window is sized to it.
void layout_property_bar(int32_t width = kPropertyBarWidth);

// The icons of the plug-in layer kinds, one per kind added to the plug-in layer menu; icon n (from 1) is
// kept as 'FSBI' n in the preferences file.
struct plugin_layer_icon {
    Handle picture = nullptr; // a pixel block
    uint8_t flag = 0;
    unsigned char name[64] = {}; // length-prefixed
};
std::vector<plugin_layer_icon>& plugin_layer_icons();
void init_plugin_layer_icons();
// Adds an icon (without a picture: 'PICH' 1 of the start-up resource file) and writes it to the
// preferences file; stops quietly when memory is short or the picture cannot be had.
void register_plugin_layer_icon(Handle picture, uint8_t flag, ConstStringPtr name);
void register_plugin_layer_icon_in(int16_t preferences_file, Handle picture, uint8_t flag,
                                   ConstStringPtr name);

// Function keys F1 to F12, four command texts of at most 63 characters each.
constexpr int16_t kFunctionKeys = 12;
constexpr int32_t kFunctionKeyBytes = 256; // a 'PFKY' resource: the four texts at 0, 64, 128, 192
extern unsigned char function_key_commands[kFunctionKeys][4][64];
void clear_function_keys();
// Reads 'PFKY' 1 to 12 of the preferences file; a resource of any other size than 256 bytes is not used.
void load_function_keys();
void load_function_keys_from(int16_t preferences_file);
// Writes them back; stops quietly when a block cannot be had.
void save_function_keys();
void save_function_keys_to(int16_t preferences_file);
// 12 x 4 texts of 64 bytes, then a byte set to 1.
void copy_function_keys_out(uint8_t* buffer);
void copy_function_keys_in(const uint8_t* buffer);
