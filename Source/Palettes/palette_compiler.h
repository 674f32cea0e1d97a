#pragma once
// The palette definition compiler: builders that make palettes, pages, radio groups and widgets in memory
// from descriptions of layers (names checked against numbers), and the packer that writes each palette a
// builder touched as one 'P3PA' definition in the stored form the loader reads, into a resource file of
// its own ("CompIntf.rsrc"). Nothing in the program starts it; a front end calls the builders.
#include <cstdint>
#include <string>

#include "Controls/alpha_blit.h"
#include "Platform/DAR32_14/dar_types.h"

struct palette_record;
struct palette_state;
struct radio_group;
class palette_obj;

// A palette or page as described: its window's height and width.
struct palette_description {
    int16_t height = 0, width = 0;
};
// A layer of the describing document: its bounds and name become the widget's; its pixels (a block of
// the bounds' size, may be null) become a picture widget's picture.
struct compiler_layer {
    Rect bounds{};
    const unsigned char* name = nullptr; // length-prefixed, cut to 31
    pixel_handle pixels = nullptr;       // not taken: the widget gets a copy
};

// A palette by name, reused or replaced (current state id 0 drops its widgets and radio groups), or a
// new one with a shown window; id 5 is always new. Null with an alert when the name belongs to another id
// or memory is short.
palette_record* new_palette_record(ConstStringPtr name, const palette_description& description, int16_t id,
                                   int16_t current_state_id, int16_t extra);
// A page by name (reused with its groups and widgets dropped) or a new one; it becomes the palette's
// current page. Null with an alert when the name belongs to another id.
palette_state* new_palette_state(palette_record* palette, ConstStringPtr name,
                                 const palette_description& description, int16_t state_id, int16_t extra);
// A radio group at the front of the page's (or palette's) list.
radio_group* new_radio_group(palette_record* palette, palette_state* state, int16_t value);
// A widget of the type code made from the layer, at the front of the page's (or palette's) ring: picture
// areas, shadows, program areas, flat colours (the colour of the layer's top-left pixel), picture
// buttons, push buttons and browser areas. Other codes: an alert, null.
palette_obj* new_palette_object(palette_record* palette, palette_state* state, int16_t type,
                                const compiler_layer& layer, uint32_t flags, int16_t id);
palette_record* find_palette_record_by_name(ConstStringPtr name);
palette_state* find_palette_state_by_name(palette_record* palette, ConstStringPtr name);

// A widget's picture stored as 'P3PC' in the current file while a palette is packed: id -1 takes the
// next of the packing palette's picture ids (150 x its id, then up); an existing picture of the id is
// replaced. -1 for no picture.
int16_t write_object_picture(pixel_handle picture, int16_t id, ConstStringPtr name);
// The id a picture widget writes for its picture: its own, or while packing, for a picture without one,
// the id its picture was stored under.
int16_t packed_picture_id(pixel_handle picture, int16_t id, ConstStringPtr name);

// The bytes the palette packs into.
int32_t packed_palette_size(const palette_record& palette);
// Writes the palette as 'P3PA' of its id into the file (replacing one there); false, nothing written,
// when the bytes written are not the size worked out.
[[nodiscard]] bool pack_palette(palette_record* palette, int16_t file);
// Every palette a builder touched into a new resource file at the path; false with an alert when the
// file cannot be made.
[[nodiscard]] bool write_compiled_interfaces(const std::string& path);
