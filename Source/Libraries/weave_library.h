#pragma once
// The weave library: weaves kept as 'WEAV' resources of a resource file of type 'FSWZ' (each with its
// 'FSWI' icon), one of them the current weave. A weave is a cloth of warp threads (its columns) and weft
// threads (its rows), each thread of one of the weave's colours, a draft telling at each crossing which
// thread lies on top, a fiber type and the horizontal and vertical scale and thickness its threads are laid
// out at. The weave selector lists the library's weaves; Edit Weave makes the current weave editable, Get
// Weave Color Set makes a colour set of its colours and Put Color Set In Weave gives it the colour set's.
#include <cstdint>
#include <vector>

#include "Libraries/library_item_selector.h"
#include "Platform/DAR32_14/dar_types.h"

constexpr OSType kWeaveType = 0x57454156;            // 'WEAV'
constexpr OSType kWeaveIconType = 0x46535749;        // 'FSWI'
constexpr OSType kWeaveLibraryFileType = 0x4653575A; // 'FSWZ'
constexpr int32_t kWeaveMostColors = 256;
constexpr int32_t kWeaveMostThreads = 1024;
constexpr uint8_t kWeaveMostFiberType = 4;

// One weave as its resource keeps it (all numbers big-endian): version 1 (16 bits), fiber type (8 bits,
// 1..4), a byte 0, the horizontal and vertical scale and thickness (16.16 each: h scale, v scale, h
// thickness, v thickness), then the counts of colours, warp and weft threads (16 bits each), the colours
// (0x00RRGGBB), a colour index for each warp thread, then each weft thread, and the draft: a byte for each
// crossing, weft row by weft row, 1 where the warp lies on top.
struct weave_record {
    uint8_t fiber_type = 1;
    int32_t h_scale = 4 << 16, v_scale = 4 << 16;
    int32_t h_thickness = 0xC000, v_thickness = 0xC000; // 0.75
    std::vector<uint32_t> colors;
    std::vector<uint8_t> warp;  // colour index of each column's thread
    std::vector<uint8_t> weft;  // colour index of each row's thread
    std::vector<uint8_t> draft; // weft.size() x warp.size()
};
// The record from its bytes; false when they do not hold one whole (counts past the bytes or past the
// limits, an index past the colours, a fiber type outside 1..4, a scale or thickness not above 0).
bool parse_weave_record(const uint8_t* bytes, int32_t size, weave_record* weave);
std::vector<uint8_t> weave_record_bytes(const weave_record& weave);

// A thread layout along one direction: a whole period, the thread's width in it and the gap after it.
struct weave_thread_layout {
    int32_t period = 0, width = 0, gap = 0;
};
// The whole scale is the 16.16 scale rounded to a whole number (at least 1); the width is the scale times
// the thickness, rounded, at least 1 and at most the period; the gap what is left.
weave_thread_layout weave_layout_of(int32_t scale, int32_t thickness);

// The current weave library: its open resource file (-1 for none), volume, folder and name.
int16_t weave_library_refnum();
int16_t weave_library_volume();
int32_t weave_library_folder();
ConstStringPtr weave_library_name();
// Makes the named resource file in the folder the weave library (the one before closed), then loads its
// first weave when the current one is not in it; false, with message 313, when it cannot be opened.
bool open_weave_library(ConstStringPtr name, int16_t volume, int32_t folder);
// Start-up's opener: the library file is made when it is not in the folder, and a library without weaves is
// given the generated ones (the first of them current); false, with message 313, when it cannot be made or
// opened.
bool open_weave_library_at_start(ConstStringPtr name, int16_t volume, int32_t folder);
// Loads the named weave of the library as the current weave; false, the current one kept, when the library
// lacks it or its resource is damaged (message 19).
bool load_weave(ConstStringPtr name);
// Whether the library holds a weave of the name (its record not read).
bool weave_library_holds(ConstStringPtr name);
// Forgets the current weave and closes the library (at exit, and for tests).
void release_weave_library();

// The current weave, null for none; its name; its thread layouts as the scale commits left them.
const weave_record* current_weave();
ConstStringPtr current_weave_name();
weave_thread_layout current_weave_h_layout();
weave_thread_layout current_weave_v_layout();
// Whether Edit Weave made the current weave editable.
bool current_weave_editable();
void set_current_weave_editable(bool editable);
// The current weave's colours become these (1 to 256 of them): a thread keeps its colour's place, one
// past the new colours taking the place its index wraps to; nothing without a weave or colours.
void set_current_weave_colors(const std::vector<uint32_t>& colors);
// Rebuilds the horizontal or vertical thread layout from the material scales and shows it; with
// keep_whole_scale the scale becomes the whole scale it was rounded to.
void rebuild_weave_layout(bool horizontal, bool keep_whole_scale);

// Stores the current weave in the library under the name (a weave of that name replaced, keeping its id),
// with its icon; the weave then goes by that name. False without a weave or library, for a name empty or
// longer than 31, or when the file cannot be written (it is locked).
bool store_current_weave(ConstStringPtr name);

// The weave as fills and previews paint it: the warp threads run down, laid out across by the horizontal
// layout, the weft threads across, laid out down by the vertical one; where they cross the draft tells
// which lies on top, between them the cloth shows white. Fiber types past 1 shade each thread rounder
// towards its edges. The colour (0x00RRGGBB) at a place of the plane, or white without a weave.
uint32_t weave_pixel(int32_t x, int32_t y);
// A row of the current weave as a fill paints it: count pixels from (h, v) of the canvas.
void weave_fill_row(int32_t v, int32_t h, int32_t count, uint32_t* pixels);

// The weave selector: the library's weaves with their icons, in resource order; a choice makes the weave
// current (the fill then takes it when a weave was current before). Made on first use.
CLibraryItemSelector* get_weave_selector();
void delete_weave_selector();
void reload_weave_selector();
// Selects the named weave in the selector and loads it; false when the selector lacks it.
bool select_weave_by_name(ConstStringPtr name);
