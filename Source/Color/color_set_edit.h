#pragma once
// Building and editing the current colour set in memory: making it empty, adding colours (the current
// colour, a given one, a named one, the distinct colours of a 256-colour table), storing the current
// colour into an entry, renaming, sorting, and the look-ups that find a colour in it. The interactive
// changes refuse with message 287 while the set is locked (not while a script plays); every change marks
// the set modified.
#include <cstdint>
#include <string>

#include "Color/current_color_set.h"

// The brush's colour variability (hue, saturation, value) that goes with a colour set entry: read when a
// colour is added or stored, written when a swatch is picked. The brushes lie above this folder and
// install the access; without it the variability reads as none and is not written.
struct color_variability {
    float hue = 0, saturation = 0, value = 0;
};
struct color_variability_access {
    color_variability (*get)() = nullptr;
    void (*set)(const color_variability& v) = nullptr;
};
void set_color_variability_access(const color_variability_access& access);
// The access installed now (empty while none is).
color_variability_access installed_color_variability_access();
color_variability current_color_variability();
// The brush's colour variability becomes v (nothing while no access is installed).
void set_current_color_variability(const color_variability& v);

// A whole entry as its seven words say it.
struct color_set_entry {
    uint32_t position = 0;
    uint32_t color = 0;
    uint32_t alternate = 0;
    uint32_t name_offset = 0;
    int32_t hue = 0, saturation = 0, value = 0; // 16.16
};
// The entry's words, or false when the block does not hold entry i.
bool color_set_entry_at(int32_t i, color_set_entry* out);
// The entry's name; empty when it does not lie in the block.
std::string color_set_entry_name(int32_t i);

// Appends one entry (the name zero-terminated, the colour's low 24 bits): its variability 0 without
// with_variability, else the given values when variability_given, else the brush's settings. False,
// after message 11, when the block cannot grow; nothing without an entry block.
bool color_set_add_entry(const char* name, uint32_t color, uint32_t alternate, bool with_variability,
                         bool variability_given, int32_t hue, int32_t saturation, int32_t value);
// The first entry whose colour is the colour's low 24 bits.
bool color_set_find_color(uint32_t color, color_set_entry* out);
// The entry nearest the colour by the sum of the squared differences of red, green and blue; the earlier
// of equals. exact: the distance is 0. False (empty name, colour 0) with no entries.
bool find_nearest_named_color(uint32_t color, bool* exact, uint32_t* out_color, std::string* out_name);
int32_t find_nearest_color_index(uint32_t color, bool* exact);

// Makes the set empty, with the empty set's layout; a modified set is first saved into the working copy
// (not while a script plays), and false when that fails or no block can be had (message 11: the old set
// stays). Records "new_color_set".
bool new_color_set();
// Add the current (or a given) colour with the brush's colour variability: nothing without a set; 287
// when locked; a beep when the colour is already there. Records "add_color".
void add_current_color_to_color_set();
void add_color_to_color_set(uint32_t color);
// Adds a colour with its name (length-prefixed) and no variability, without lock or duplicate test and
// without a token: the weave editor's thread colours.
void add_named_color_to_color_set(uint32_t color, const unsigned char* name);
// A new set of the distinct colours of the table (such as the mixer's reduced palette), 8 x 8 swatches.
void set_color_set_from_table(const uint32_t colors[256]);
// The played-back store of the current colour and the brush's variability into entry i (an index
// outside the set is passed over); records "color_set_square_store".
void store_current_color_in_entry(int32_t index);
// The interactive store (a swatch clicked to store): refused with 287 while locked.
void store_current_color_in_entry_by_click(int32_t index);
// Asks for a new name for entry i (dialog 115); 287 when locked. The name is cut at 63 characters.
void rename_color_set_entry(int32_t index);
// The name of entry i becomes the text (at most 63 characters kept): the block grows by the name, the
// old name stays in the pool unreached. False, after message 11, when it cannot grow.
bool set_color_set_entry_name(int32_t index, const std::string& name);
// Sorts by type (0 the file's order, 1 hue-luminance-lightness, 2 luminance-hue-saturation, 3
// saturation-hue-luminance; other types leave the order) and shows it on element 122; 287 when locked.
void sort_color_set(int16_t type);
// Fits rows and columns to the count after colours were added and shows them on elements 121 and 116:
// one row grows its columns, one column its rows, else rows grow until the count fits.
void fit_color_set_layout_to_count();

void record_color_set_square_store(int16_t index);
void record_add_color();
void record_new_color_set();
