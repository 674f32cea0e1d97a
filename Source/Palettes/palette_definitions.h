#pragma once
// Palette definitions ('P3PA' resources): the palette record, its pages (states) and radio groups, the
// objects common to every page and each page's own, and the loader that turns one definition into a
// live palette with its window. Every field is read and written one at a time from the stored bytes,
// each read checked against the bytes left, so that a damaged definition is refused whole.
#include <cstdint>
#include <string>
#include <vector>

#include "Palettes/palette_obj.h"
#include "Palettes/radio_group.h"
#include "Platform/DAR32_14/dar_types.h"
#include "Platform/DAR32_14/dar_windows.h"

constexpr uint32_t kPaletteDefinitionType = 0x50335041; // 'P3PA'
constexpr int32_t kPaletteRecordSize = 146;
constexpr int32_t kStateRecordSize = 120;
constexpr int32_t kRadioGroupRecordSize = 154;

// Palette flags.
constexpr uint32_t kPaletteCards = 0x1;       // card palette: dragging the background scrolls the cards
constexpr uint32_t kPaletteScrollBar = 0x2;   // a card palette showing its scroll bar
constexpr uint32_t kPaletteGrowBox = 0x4;     // a grow box in the bottom-right corner
constexpr uint32_t kPaletteCollapsible = 0x8; // may be collapsed to its compact size
constexpr uint32_t kPaletteCardOpen = 0x10;   // a card of a card palette is open
constexpr uint32_t kPaletteShiftedUp = 0x20;  // moved up by its upward shift to fit the screen

using Str55 = unsigned char[56];

struct palette_state {
    int16_t state_id = 0;
    std::vector<radio_group*> radio_groups;
    std::vector<palette_obj*> objects; // drawing order: later ones above, hit first
    palette_record* palette = nullptr;
    Str55 name = {};
    int16_t compact_width = 0, width = 0, compact_height = 0, full_height = 0;
    uint8_t compact = 0;
    int16_t spare = 0; // converted, not otherwise read
};

struct palette_record {
    int16_t palette_id = 0;
    uint8_t modified = 0;
    uint8_t shown = 0;
    uint8_t compact = 0;
    int16_t spare = 0; // converted, not otherwise read; -1 in palettes made by code
    uint32_t flags = 0;
    std::vector<palette_obj*> objects; // common to every page
    std::vector<palette_state*> states;
    std::vector<radio_group*> radio_groups;
    int16_t current_state_id = 0;
    palette_state* current_state = nullptr;
    WindowPtr window = nullptr;
    Str55 name = {};
    int16_t scroll_offset = 0, compact_width = 0, width = 0, compact_height = 0, full_height = 0;
    int16_t upward_shift = 0;
    int16_t resource_file = -1;
};

// The page of that id, or null.
palette_state* find_palette_state(const palette_record* palette, int16_t id);

// A definition parsed into records, not linked anywhere and without a window; null when the bytes are
// damaged or memory is short, with the reason in *error (empty when memory ran short).
palette_record* parse_palette_definition(const uint8_t* bytes, int32_t size, std::string* error);
// Unregisters and frees every object, group and page of the palette, then the record; its window is
// disposed of when it has one.
void free_palette_record(palette_record* palette);

// Writes the palette as a definition, field by field (big-endian, host-order fields as stored); the
// bytes appended to out.
void write_palette_definition(const palette_record& palette, std::vector<uint8_t>* out);

// Builds the object of the record at the cursor by its type code (the header is read without moving
// the cursor; the class's constructor takes it and its class part). Null for a refused type code or
// too few bytes left (*damaged set), or when memory is short.
// A class part whose numbers no widget can work with (a slider's range or step, a notched slider's notch
// count) is damage too, said in *reason.
palette_obj* build_palette_object(record_cursor* cursor, palette_record* palette,
                                  std::vector<radio_group*>* groups, bool* damaged,
                                  std::string* reason = nullptr);
// Bytes of the class part the widget class of a type code reads after the header (flags for the
// numeric form of a slider record); 0 for the classes that read none.
int32_t class_part_size(int16_t type, uint32_t flags);
// Once the palette has its window: every widget is pointed at it and the widgets of each ring are
// linked in ring order, radio members knowing their ring and window.
void link_palette_objects(palette_record* palette);

// Loads the n-th 'P3PA' resource (from 1) of the file and builds the palette with its window, linked
// into the palette list and table. A damaged definition is reported and nothing of it is kept; null
// then, and for a missing resource or another file than the start-up resource file.
palette_record* load_palette_definition(int16_t file, int16_t n);
// The message of the last definition refused as damaged (empty when none was).
const std::string& last_palette_load_message();

// The file that holds the built-in palette definitions: the current resource file once the window layer
// has started (set by start-up; tests set their own).
extern int16_t startup_resource_file;
