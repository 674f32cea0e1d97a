/*
 * Draws a floor and a wall of grid cells by stepping into the depth and drawing each coordinate
 * toward the vanishing point, and keeps the settings as named resources. Drawing, loading and
 * saving share the global g_perspective, while the line colours live with the grid colours. A
 * preset is a flat block of 32-bit values, so its reader and its writer must agree on every
 * offset. Loading and deleting make the given resource file current for the lookup and then put
 * the former one back.
 */
#include "DocumentWindows/vanishing_point_grid.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "Controls/named_resources.h"
#include "Effects/grid_line_colors.h"
#include "Platform/DAR32_14/dar_files.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_resources.h"

// These points last only until the first drawing, because reset_to_document starts at 1 and
// replaces them; the cell size of 100 and both planes shown remain.
perspective_grid_settings g_perspective{100, 400, 400, 100, 1, 1, 100, 1};

namespace {

constexpr ResType kPresetType = four_cc("PGPS");
constexpr int16_t kReplaceAlert = 538;

Fixed to_fixed(double c) {
    return static_cast<Fixed>(c * 65536.0 + 0.5);
}

void line_to_callback(void* context, grid_line_proc line, double h0, double v0, double h1, double v1) {
    line(context, FixedPoint{to_fixed(h0), to_fixed(v0)}, FixedPoint{to_fixed(h1), to_fixed(v1)});
}

// Copied bytewise, so p needs no alignment; the value is in the machine's own byte order.
int32_t get32(const uint8_t* p) {
    int32_t v;
    std::memcpy(&v, p, 4);
    return v;
}
void put32(uint8_t* p, int32_t v) {
    std::memcpy(p, &v, 4);
}

// The resource file made current for the time of a call.
struct current_file {
    int16_t saved;
    explicit current_file(int16_t file) : saved(get_current_resource_file()) {
        set_current_resource_file(file);
    }
    // Runs on each way out of the scope, early returns included.
    ~current_file() { set_current_resource_file(saved); }
};

} // namespace

int32_t perspective_depth_steps(int32_t height, int32_t cell_size) {
    if (cell_size < 1) return 0;
    // Only whole cells count: a height of 400 with cells of 100 gives 4 and so 14 steps. The
    // factor drops above 10 cells, so 10 give 35 steps and 12 give 30.
    const int32_t n = height / cell_size;
    return n <= 10 ? int32_t(n * 3.5) : int32_t(n * 2.5);
}

void draw_perspective_grid(void* context, int16_t height, int16_t width, grid_line_proc line) {
    perspective_grid_settings& g = g_perspective;
    const int32_t H = height, W = width;
    if (g.reset_to_document) {
        // Cleared at once, so later drawings keep points that were set since. A height of 400 puts
        // the vanishing point at 100 and the front at 300.
        g.reset_to_document = 0;
        g.vanishing_v = int16_t(H / 4);
        g.vanishing_h = int16_t(W / 4);
        g.front_v = int16_t(3 * g.vanishing_v);
        g.front_h = int16_t(3 * g.vanishing_h);
    }
    // A cell of no size never ends the walk; without depth steps there is nothing to join.
    const int32_t s = g.cell_size;
    const int32_t k = perspective_depth_steps(H, s);
    if (s < 1 || k < 1 || W <= 0) return;
    const int32_t A = g.vanishing_v, B = g.vanishing_h, C = g.front_v, D = g.front_h;
    // Three picture widths of columns go to each side, since cells narrow with depth. A cell wider
    // than the picture gives 0, and then neither plane draws a line.
    int32_t m = (W / s) * 3;
    const int32_t half = W / 2;
    // d is the depth of step i, with the front at half the width, and X pulls a front position
    // toward B by half / d(i). With W = 400, s = 100 and B = 100, x = 300 stays at 300 at step 0
    // and reaches 200 at step 2.
    auto d = [&](int32_t i) { return half + i * s; };
    auto X = [&](int32_t x, int32_t i) { return d(i) ? B - int32_t(int64_t(half) * (B - x) / d(i)) : B; };
    // The callback is given no colour, so each plane's colour is passed through the grid's global
    // setting, which is restored at the end.
    const uint32_t saved_color = g_grid.color;
    if (g.horizontal_shown) {
        g_grid.color = grid_horizontal_color();
        for (int32_t j = -m; j < m; ++j) {
            const int32_t xa = j * s + (W - s) / 2, xb = j * s + (W + s) / 2;
            // A height above the picture's bottom: H - row(i) is C at step 0 and nears A with
            // depth. With half = 200, s = 100, A = 100 and C = 300, step 2 gives 200.
            auto row = [&](int32_t i) {
                return d(i) ? int32_t(int64_t(i) * s * (C - A) / d(i)) + (H - C) : H - C;
            };
            for (int32_t i = 0; i < k; ++i)
                line_to_callback(context, line, X(xa, i), H - row(i), X(xb, i), H - row(i));
            // Each column draws its right edge and only the first its left one, so a shared edge
            // is drawn once.
            line_to_callback(context, line, X(xb, k - 1), H - row(k - 1), X(xb, 0), H - row(0));
            if (j == -m) line_to_callback(context, line, X(xa, k - 1), H - row(k - 1), X(xa, 0), H - row(0));
        }
    }
    if (g.vertical_shown) {
        g_grid.color = grid_vertical_color();
        int32_t dir = 1;
        // The wall is built from C toward the vanishing point's side, so the rows run the other
        // way when A lies below C. The loop compares absolute values, so the sign of m does not
        // matter.
        if (A > C) {
            dir = -1;
            m = -m;
        }
        for (int32_t j = 0; std::abs(j) < std::abs(m); j += dir) {
            // y1 and y2 bound one row of the wall. At step 0, H - y1 is C - s * j: with C = 300
            // and s = 100, row 0 spans 300 to 200 when dir is 1.
            auto y1 = [&](int32_t i) { return (A - C + s * j) * double(half) / d(i) + (H - A); };
            auto y2 = [&](int32_t i) { return (A - C + s * j + s * dir) * double(half) / d(i) + (H - A); };
            auto x = [&](int32_t i) { return double(B - int32_t(int64_t(half) * (B - D) / d(i))); };
            for (int32_t i = 0; i < k; ++i)
                line_to_callback(context, line, x(i), H - y1(i), x(i), H - y2(i));
            if (j == 0) line_to_callback(context, line, x(k - 1), H - y1(k - 1), x(0), H - y1(0));
            line_to_callback(context, line, x(k - 1), H - y2(k - 1), x(0), H - y2(0));
        }
    }
    g_grid.color = saved_color;
}

bool apply_perspective_preset(Handle preset) {
    if (!preset || !*preset || get_handle_size(preset) < perspective_preset_size) return false;
    const auto* p = reinterpret_cast<const uint8_t*>(*preset);
    perspective_grid_settings& g = g_perspective;
    // The block holds h before v, the reverse of the struct. Values are narrowed to 16 bits, and
    // the cell size is limited after that, so one that wraps to zero or below also becomes 1.
    g.vanishing_h = int16_t(get32(p + 0));
    g.vanishing_v = int16_t(get32(p + 4));
    g.front_h = int16_t(get32(p + 8));
    g.front_v = int16_t(get32(p + 12));
    g.horizontal_shown = get32(p + 16) != 0;
    g.vertical_shown = get32(p + 20) != 0;
    // A stored cell size below 1 would never end the drawing's walk.
    g.cell_size = std::max<int16_t>(int16_t(get32(p + 24)), 1);
    set_grid_horizontal_color(uint32_t(get32(p + 28)));
    set_grid_vertical_color(uint32_t(get32(p + 32)));
    return true;
}

// A block that is too small is left untouched, and the caller is not told.
void fill_perspective_preset(Handle block) {
    if (!block || !*block || get_handle_size(block) < perspective_preset_size) return;
    auto* p = reinterpret_cast<uint8_t*>(*block);
    const perspective_grid_settings& g = g_perspective;
    put32(p + 0, g.vanishing_h);
    put32(p + 4, g.vanishing_v);
    put32(p + 8, g.front_h);
    put32(p + 12, g.front_v);
    put32(p + 16, g.horizontal_shown);
    put32(p + 20, g.vertical_shown);
    put32(p + 24, g.cell_size);
    put32(p + 28, int32_t(grid_horizontal_color()));
    put32(p + 32, int32_t(grid_vertical_color()));
}

bool load_named_preset(const unsigned char* name, int16_t file) {
    Handle h;
    {
        current_file use(file);
        h = get_current_file_named_resource(kPresetType, name);
    }
    if (!h) return false;
    const bool applied = apply_perspective_preset(h);
    // The settings hold copies of the values by now, so the resource is released whether or not it
    // was accepted.
    release_resource(h);
    return applied;
}

bool save_named_preset(const unsigned char* name, int16_t file) {
    return save_named_resource(kPresetType, name, file, perspective_preset_size, fill_perspective_preset,
                               kReplaceAlert, new_grid_preset_id);
}

bool delete_named_preset(const unsigned char* name, int16_t file) {
    // Stays in force until the return, so the file is current for the lookup, the deletion and the
    // update.
    current_file use(file);
    Handle h = get_current_file_named_resource(kPresetType, name);
    if (!h) return false;
    delete_resource(h);
    // Written as a save is, so that the preset does not come back at the next start; the file stays open.
    update_resource_file(file);
    return true;
}
