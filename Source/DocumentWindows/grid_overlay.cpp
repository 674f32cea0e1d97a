#include "DocumentWindows/grid_overlay.h"

#include <cmath>

#include "Base/current_document.h"
#include "CommandRegistry/command_state.h"
#include "DocumentWindows/document_frame.h"
#include "DocumentWindows/vanishing_point_grid.h"
#include "DocumentWindows/tracing_paper.h"
#include "DocumentWindows/view_command_services.h"
#include "Palettes/tool_selection.h"
#include "Pictures/picture.h"
#include "Platform/DAR32_14/dar_windows.h"

grid_settings g_grid{0.0f, 0.0f, 12.0f, 12.0f, 1.0f, 0x008080ff, 0x00ffffff, 1, 1, 1, 1, 0, 0};
uint8_t grid_shown = 0;

namespace {

int32_t to_fixed(float c) {
    return static_cast<int32_t>(c * 65536.0f + 0.5f);
}

// The first line at or before edge: the floor is taken to a 16-bit whole number of spacings.
float first_line(int16_t edge, float offset, float spacing) {
    const auto n = static_cast<int16_t>(std::floor((edge - offset) / spacing));
    return n * spacing + offset;
}

// Lines stop when the next one would not move (a spacing lost in the float's precision).
bool next_line(float* at, float spacing) {
    const float next = *at + spacing;
    if (!(next > *at)) return false;
    *at = next;
    return true;
}

void horizontal_lines(void* context, const Rect& area, grid_line_proc line, float fv) {
    for (float v = fv; v < area.bottom;) {
        line(context, FixedPoint{area.left * 65536, to_fixed(v)},
             FixedPoint{area.right * 65536, to_fixed(v)});
        if (!next_line(&v, g_grid.spacing_v)) break;
    }
}

void vertical_lines(void* context, const Rect& area, grid_line_proc line, float fh) {
    for (float h = fh; h < area.right;) {
        line(context, FixedPoint{to_fixed(h), area.top * 65536},
             FixedPoint{to_fixed(h), area.bottom * 65536});
        if (!next_line(&h, g_grid.spacing_h)) break;
    }
}

// Spacings come from scripts and palettes. One that is not above zero never reaches the far edge, and
// one so fine that the whole number of spacings to the area leaves 16 bits, or that puts more than 65536
// lines across the area, is not drawn in that direction.
bool drawable(float spacing, float offset, int16_t near_edge, int16_t far_edge) {
    if (!(spacing > 0.0f)) return false;
    const float before = std::floor((near_edge - offset) / spacing);
    return before >= -32768.0f && before <= 32767.0f && (far_edge - near_edge) / spacing <= 65536.0f;
}

} // namespace

void walk_grid_lines(void* context, const Rect& area, grid_line_proc line) {
    if (g_grid.perspective_shown) {
        if (const canvas* c = current_canvas) {
            const Rect& b = c->bounds;
            draw_perspective_grid(context, int16_t(b.bottom - b.top), int16_t(b.right - b.left), line);
        }
        return;
    }
    const bool rows = drawable(g_grid.spacing_v, g_grid.offset_v, area.top, area.bottom);
    const bool columns = drawable(g_grid.spacing_h, g_grid.offset_h, area.left, area.right);
    const float fv = rows ? first_line(area.top, g_grid.offset_v, g_grid.spacing_v) : 0.0f;
    const float fh = columns ? first_line(area.left, g_grid.offset_h, g_grid.spacing_h) : 0.0f;
    switch (g_grid.kind) {
    case 1:
        if (rows) horizontal_lines(context, area, line, fv);
        if (columns) vertical_lines(context, area, line, fh);
        break;
    case 2:
        if (columns) vertical_lines(context, area, line, fh);
        break;
    case 3:
        if (rows) horizontal_lines(context, area, line, fv);
        break;
    case 4:
        if (!rows || !columns) break;
        for (float v = fv; v < area.bottom;) {
            for (float h = fh; h < area.right;) {
                const FixedPoint dot{to_fixed(h), to_fixed(v)};
                line(context, dot, dot);
                if (!next_line(&h, g_grid.spacing_h)) break;
            }
            if (!next_line(&v, g_grid.spacing_v)) break;
        }
        break;
    default:
        break;
    }
}

namespace {

// The nearest line of offset + n spacing to x (picture pixels), halves toward zero; 16.16.
int32_t snap_axis(int32_t x, float offset, float spacing) {
    if (!(spacing > 0)) return x;
    const double t = (x / 65536.0 - offset) / spacing;
    double n = std::trunc(t);
    if (n < t - 0.5) n += 1;
    if (t + 0.5 < n) n -= 1;
    return static_cast<int32_t>((offset + n * spacing) * 65536.0 + 0.5);
}

constexpr int16_t kGridCommandGroups[] = {command_group_grid_shown, command_group_perspective_grid_shown};

// What follows a change of the grid's switches.
void grid_switched() {
    for (int16_t group : kGridCommandGroups)
        set_command_enabled(group, grid_shown ? 1 : 0);
    invalidate_all_document_windows();
    if (grid_shown && tracing_paper_on) {
        tracing_paper_on = 0;
        set_command_enabled(command_group_document_tracing_paper, 0);
    }
    canvas* c = current_canvas;
    if (auto* w = c ? static_cast<layer_window*>(c->window) : nullptr)
        invalidate_window_rect(w, &c->picture_window_rect);
}

} // namespace

void snap_point_to_grid(FixedPoint* point) {
    if (!point || !grid_shown || !snap_to_grid_on) return;
    const int16_t kind = g_grid.kind;
    if (kind == 1 || kind == 2 || kind == 4)
        point->h = snap_axis(point->h, g_grid.offset_h, g_grid.spacing_h);
    if (kind == 1 || kind == 3 || kind == 4)
        point->v = snap_axis(point->v, g_grid.offset_v, g_grid.spacing_v);
}

void toggle_grid() {
    if (!current_canvas) return;
    if (g_grid.perspective_shown) {
        // The rectangular grid takes the perspective grid's place.
        g_grid.perspective_shown = 0;
        grid_shown = 1;
    } else {
        grid_shown = grid_shown ? 0 : 1;
    }
    grid_switched();
}

void toggle_perspective_grid() {
    if (current_canvas) {
        if (!g_grid.perspective_shown) {
            g_grid.perspective_shown = 1;
            grid_shown = 1;
        } else {
            g_grid.perspective_shown = 0;
            grid_shown = 0;
        }
        grid_switched();
    }
    if (grid_shown) select_tool(tool_kind_perspective_grid);
}
