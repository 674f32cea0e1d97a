#pragma once
// Palette layouts: where every palette window was and how it showed (the 'PLOC' 2 record written at quit
// and read at the next start, the named 'PLYT' layouts of the layouts menu), the default layout of a first
// start, and the card palettes a layout builds. A layout is a 34-byte header and one 112-byte entry per
// palette window, in the byte order the program sees (the resource layer converts them).
#include <cstdint>
#include <vector>

#include "Palettes/card_palettes.h"
#include "Palettes/layouts_menu.h"
#include "Platform/DAR32_14/dar_types.h"

constexpr int16_t kLayoutVersion = 6;
constexpr int32_t kLayoutHeaderBytes = 34;
constexpr int32_t kLayoutEntryBytes = 112;
constexpr int kLayoutCardSlots = 9;                    // the 90 bytes of an entry's card list
constexpr uint32_t kPaletteLocationsType = 0x504C4F43; // 'PLOC'
constexpr int16_t kPaletteLocationsId = 2;
constexpr uint32_t kNamedLayoutType = 0x504C5954; // 'PLYT'

struct layout_entry {
    int16_t id = 0;
    int16_t card_palette = 0;
    int16_t compact = 0;
    uint8_t visible = 0, remembered = 0;
    int16_t state = 0;
    Rect bounds{}; // the window's content, global
    card_description cards[kLayoutCardSlots] = {};
    int16_t scroll = 0;
    int16_t edges = 0; // 1 left, 2 top, 4 right, 8 bottom edge on its monitor's edge
};

struct palette_layout {
    int16_t version = kLayoutVersion;
    Rect frame{};     // bottom above top: the frame was maximised
    Rect color_set{}; // the colour set window
    int16_t color_set_visible = 0;
    Rect frame_stack{}; // the frame-stack panel
    uint8_t hidden = 0; // palettes hidden
    uint8_t standard_colors = 0;
    std::vector<layout_entry> entries;
};

// Reads a layout from its bytes; false (out left empty) unless the version is 6 and the entries the
// header counts lie within the bytes. A card list stops at its ninth slot.
bool read_palette_layout(const uint8_t* bytes, int32_t size, palette_layout* out);
std::vector<uint8_t> write_palette_layout(const palette_layout& layout);
// The layout of the live windows.
palette_layout fill_palette_layout();
// Writes the live layout into the preferences file under type and id; nothing without a palette.
void save_palette_layout(int16_t prefs_file, uint32_t type, int16_t id, ConstStringPtr name);
// The layout of a first start: palettes 1 to 3 and two card palettes (cards 7, 1, 4 and 5, 8, 6).
palette_layout build_default_palette_layout();
// A layout saved before a card of the default layout existed lacks that card, and the Window menu could
// never show it: each such card joins, hidden, the last card palette with a free slot. True when any was
// added.
bool add_missing_default_cards(palette_layout* layout);
bool is_palette_layout_valid(Handle layout);

// The layout being read (start-up and while one is applied); null otherwise.
void set_current_palette_layout(const palette_layout* layout);
const palette_layout* current_palette_layout();
bool layout_palette_location(int16_t palette_id, Rect* out);
bool layout_palette_entry(int16_t palette_id, layout_entry* out);
// The first entry of the palette or, when it has none, an entry of zeros with the palette and page ids;
// false, nothing written, without a current layout.
bool layout_palette_entry_or_default(int16_t palette_id, int16_t state_id, layout_entry* out);
// The header fields of the current layout (the entries left out); false, nothing written, without one.
bool layout_header(palette_layout* out);
// The frame, colour set window (with its visible flag) and frame-stack panel rectangles of the current
// layout; nothing happens without one.
void layout_frame_window_rect(Rect* out);
void layout_color_set_window_rect(Rect* out, int16_t* visible);
void layout_frame_stack_panel_rect(Rect* out);

uint16_t monitor_edge_flags(const Rect& r);
void snap_rect_to_monitor(int16_t flags, Rect* r);

// Builds the card palettes of the current layout (those with cards), and shows the palettes whose cards
// show; the card palettes of the default layout when there is none.
void open_layout_cards();
// Places every palette window of the layout, builds its card palettes and restores what shows.
void apply_palette_layout(const palette_layout& layout);
// The layout resource of that type and id of the preferences file; false when it is missing or damaged.
bool apply_layout_resource(int16_t prefs_file, uint32_t type, int16_t id);
// A palette window that lies wholly off the desktop after a display change comes back onto it.
void replace_palettes_on_monitors();

// Rewrites the palette background of the resource file from its 'P3BP' 1000 (1001 with the display flag)
// as a tile of the system button face, 32-bit pixels, under 'P3BP' 0 (1); the first 14 bytes are kept.
// The new block holds 4 bytes for every pixel whatever the source held. False, nothing written, without
// a usable source or memory.
bool write_button_face_background(int16_t file, bool display_flag);
