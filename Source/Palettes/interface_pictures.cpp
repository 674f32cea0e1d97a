/*
 * Loads the interface's picture pieces into a table of handles, builds bars from them and makes
 * the palette background tile. Loading fills the table in order and stops at the first bad piece,
 * so the entries after it stay null and the bar routines, which need three neighbouring entries,
 * draw nothing. The table owns its handles; the narrow knob global is a second pointer to one of
 * them and is set and cleared along with it.
 */
#include "Palettes/interface_pictures.h"

#include <cstring>
#include <string>

#include "DocumentWindows/pixel_handles.h"
#include "Palettes/palette_window_drawing.h"
#include "Palettes/program_widgets.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Platform/Win32/win32.h"
#include "Platform/Win32/win32_constants.h"

namespace {

constexpr uint32_t kBarType = 0x50334242;        // 'P3BB'
constexpr uint32_t kMaskType = 0x50334253;       // 'P3BS'
constexpr uint32_t kBackgroundType = 0x50334250; // 'P3BP'
constexpr uint32_t kStringType = 0x53545220;     // 'STR '
constexpr int16_t kBackgroundSetting = 5555;
constexpr int32_t kBackgroundHeader = 14;
constexpr int kKnob = 3; // 'P3BB' 4

struct piece {
    uint32_t type;
    int16_t id;
    int32_t bytes_per_pixel;
};
// The order matters: draw_bar takes three neighbours as left end, right end and middle, starting
// at place 0 for the pixels and place 4 for the masks, and kKnob is the place between the two
// groups.
constexpr piece kPieces[kInterfacePictures] = {{kBarType, 1, 4}, {kBarType, 2, 4},  {kBarType, 3, 4},
                                               {kBarType, 4, 4}, {kMaskType, 4, 1}, {kMaskType, 5, 1},
                                               {kMaskType, 6, 1}};

pixel_handle g_pictures[kInterfacePictures] = {};
// Both bytes are 1, so the default reads the same in either byte order.
uint16_t g_background_setting = 0x0101;

// The piece's Rect when its bytes hold every pixel of it.
bool piece_bounds(Handle h, int32_t bytes_per_pixel, Rect* out) {
    const int32_t size = get_handle_size(h);
    if (size < int32_t(sizeof(Rect))) return false;
    Rect r{};
    std::memcpy(&r, *h, sizeof r);
    // The products are taken in 64 bits because the sides come from the file and could overflow
    // 32. A piece of 10 rows by 20 columns at 4 bytes a pixel needs its Rect plus 800 bytes.
    const int64_t rows = int64_t(r.bottom) - r.top, columns = int64_t(r.right) - r.left;
    if (rows <= 0 || columns <= 0 || size < int64_t(sizeof(Rect)) + rows * columns * bytes_per_pixel)
        return false;
    *out = r;
    return true;
}

// A null or too short handle gives an empty Rect rather than a read past its end.
Rect rect_of(Handle h) {
    Rect r{};
    if (h && get_handle_size(h) >= int32_t(sizeof r)) std::memcpy(&r, *h, sizeof r);
    return r;
}

// The bar from three pieces; copy places nothing that does not fit the destination.
template <typename Copy> void draw_bar(Handle destination, int first, Copy copy) {
    Handle left = g_pictures[first], right = g_pictures[first + 1], middle = g_pictures[first + 2];
    if (!destination || !left || !right || !middle) return;
    const Rect d = rect_of(destination), l = rect_of(left), r = rect_of(right), m = rect_of(middle);
    if (d.bottom != l.bottom) return;
    const int16_t w1 = int16_t(l.right - l.left), w2 = int16_t(r.right - r.left);
    copy(left, l, destination, l);
    copy(right, r, destination, Rect{d.top, int16_t(d.right - w2), d.bottom, d.right});
    // Fills the columns the two ends leave free. With a destination from 0 to 100, a left end 10
    // wide and a right end 8 wide, i runs from 0 to 81 and h from 10 to 91, and the right end
    // starts at 92. When the ends already meet or overlap, the loop does not run.
    for (int32_t i = 0; i <= int32_t(d.right) - w1 - w2 - 1 - d.left; ++i) {
        const int16_t h = int16_t(d.left + w1 + i);
        copy(middle, m, destination, Rect{d.top, h, d.bottom, int16_t(h + 1)});
    }
}

} // namespace

void draw_bar_from_pieces(pixel_handle destination) {
    draw_bar(destination, 0, copy_pixel_handle_rect);
}

void draw_bar_mask_from_pieces(Handle destination) {
    draw_bar(destination, 4, copy_byte_handle_rect);
}

void release_interface_pictures() {
    for (pixel_handle& h : g_pictures) {
        // The knob global points at the same block as the table, so it is cleared before that
        // block is freed.
        if (h == narrow_knob_picture) narrow_knob_picture = nullptr;
        free_handle(h);
        h = nullptr;
    }
}

void load_interface_pictures(int16_t file) {
    // Released before the file is checked, so a file that cannot be found leaves no pictures at
    // all rather than the former ones.
    release_interface_pictures();
    std::string path;
    if (!get_resource_file_path(file, path)) return;
    const int16_t saved = get_current_resource_file();
    set_current_resource_file(file);
    for (int i = 0; i < kInterfacePictures; ++i) {
        Handle h = get_current_file_resource(kPieces[i].type, kPieces[i].id);
        if (!h) break;
        Rect r{};
        if (!piece_bounds(h, kPieces[i].bytes_per_pixel, &r)) {
            release_resource(h);
            break;
        }
        // Detached, the block no longer belongs to the resource file; the table owns it until
        // release_interface_pictures frees it.
        detach_resource(h);
        g_pictures[i] = h;
        if (i == kKnob) {
            narrow_knob_picture = h;
            narrow_knob_height = int16_t(r.bottom - r.top);
            narrow_knob_width = int16_t(r.right - r.left);
        }
    }
    if (saved != -1) set_current_resource_file(saved);
}

pixel_handle interface_picture(int index) {
    return index >= 0 && index < kInterfacePictures ? g_pictures[index] : nullptr;
}

void load_palette_background(int16_t file, bool display_flag) {
    std::string path;
    if (!get_resource_file_path(file, path)) return;
    const int16_t saved = get_current_resource_file();
    set_current_resource_file(file);
    // Reset on each load, so a file without the string does not inherit the setting of the one
    // before. It is updated even when no tile can be made.
    g_background_setting = 0x0101;
    if (Handle s = get_current_file_resource(kStringType, kBackgroundSetting)) {
        if (get_handle_size(s) >= 2) std::memcpy(&g_background_setting, *s, 2);
        release_resource(s);
    }
    Handle source = get_current_file_resource(kBackgroundType, display_flag ? 1 : 0);
    int16_t rows = 0, columns = 0;
    if (source) {
        if (get_handle_size(source) >= kBackgroundHeader) {
            std::memcpy(&rows, *source + 10, 2);
            std::memcpy(&columns, *source + 12, 2);
        }
        release_resource(source);
    }
    if (saved != -1) set_current_resource_file(saved);
    // The resource has been released by now: source serves only as a sign that it was found.
    if (!source || rows <= 0 || columns <= 0) return;
    // A tile of the button face: the resource's own pixels are not used.
    const Rect bounds{0, 0, rows, columns};
    const int32_t bytes = pixel_block_bytes(bounds);
    Handle tile = bytes > 0 ? NewHandle(bytes) : nullptr;
    if (!tile) return;
    std::memcpy(*tile, &bounds, sizeof bounds);
    const uint32_t bgr = GetSysColor(COLOR_BTNFACE);
    // GetSysColor answers 0x00BBGGRR while the tile holds 0x00RRGGBB, so red and blue change
    // places: 0x00C0B0A0 becomes 0x00A0B0C0.
    const uint32_t face = (bgr & 0xFF) << 16 | (bgr & 0xFF00) | (bgr >> 16 & 0xFF);
    uint8_t* px = reinterpret_cast<uint8_t*>(*tile) + sizeof bounds;
    for (int32_t i = 0; i < int32_t(rows) * columns; ++i)
        std::memcpy(px + 4 * i, &face, 4);
    // The old tile goes only once the new one is complete, so that a failed allocation leaves the
    // palettes with the tile they had.
    free_handle(palette_background_tile);
    palette_background_tile = tile;
    palette_tile_is_grey = false;
}

uint16_t system_background_setting() {
    return g_background_setting;
}
