#include "Palettes/brush_lab_palette.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <new>

#include "BrushLab/brush_lab_switching_palette.h"
#include "DocumentWindows/pixel_handles.h"
#include "Palettes/palette_definitions.h"
#include "Palettes/palette_hosting.h"
#include "Palettes/palette_obj.h"
#include "Palettes/palette_window_drawing.h"
#include "Palettes/palette_windows.h"
#include "Palettes/picture_areas.h"
#include "Palettes/tooltip_windows.h"
#include "Platform/DAR32_14/dar_drawing.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_ports.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Platform/Win32/win32.h"
#include "Platform/Win32/win32_constants.h"

namespace {

const char* const kVariantCommands[] = {"Save Variant", "Copy Variant", "Restore Default Variant",
                                        "Delete Variant", nullptr};
const char* const kCanvasCommands[] = {
    "Canvas Checkered Box", "Canvas Color",  "Canvas None", "Canvas Pattern",
    "Canvas Select Color",  "Tracing Paper", nullptr};

constexpr uint32_t kLabButtonFlags = 0x8000a00;
constexpr int16_t kShadeMask = 1022, kShadeHeight = 3;
constexpr int16_t kButtonHeight = 20, kButtonWidth = 164, kButtonStep = 34, kButtonInset = 8;
constexpr int32_t kLabBlockHeader = int32_t(sizeof(Rect));

// The block of one drawing, from its shadow pass to the pass that copies it to the window.
pixel_handle g_lab_block = nullptr;
Rect g_lab_block_area{};

uint32_t button_face() {
    const uint32_t bgr = GetSysColor(COLOR_BTNFACE);
    return (bgr & 0xFF) << 16 | (bgr & 0xFF00) | (bgr >> 16 & 0xFF);
}

template <typename F> void each_lab_object(palette_record* p, F f) {
    for (palette_obj* o : p->objects)
        f(o);
    if (p->current_state)
        for (palette_obj* o : p->current_state->objects)
            f(o);
}

// The shadow's mask from the program's palette resources; null (no shadow) without them.
Handle shade_mask(const palette_record* p) {
    if (p->resource_file == -1) return nullptr;
    const int16_t previous = get_current_resource_file();
    set_current_resource_file(p->resource_file);
    set_resource_load(false);
    Handle mask = get_current_file_resource(kPaletteMaskType, kShadeMask);
    set_resource_load(true);
    set_current_resource_file(previous);
    return mask;
}

// A button a command, two to a row; under each a shadow that shows past its lower right edge.
bool add_page(palette_record* p, int16_t id, const brush_lab_palette_page& page) {
    auto* s = new (std::nothrow) palette_state;
    if (!s) return false;
    s->state_id = id;
    s->palette = p;
    set_pstring(s->name, page.name);
    p->states.push_back(s);
    for (int16_t i = 0; page.commands[i]; ++i) {
        const auto top = int16_t(kButtonInset + (i / 2) * kButtonStep);
        const auto left = int16_t(kButtonInset + (i % 2) * (kButtonWidth + kButtonInset));
        const Rect button{top, left, int16_t(top + kButtonHeight), int16_t(left + kButtonWidth)};
        // A soft edge as wide as the button along its lower side, darkest next to it.
        const Rect shade{int16_t(top + kButtonHeight), left, int16_t(top + kButtonHeight + kShadeHeight),
                         int16_t(left + kButtonWidth)};
        if (Handle mask = shade_mask(p)) {
            auto* shadow = new (std::nothrow) shaped_shadow_object(-1, 0xA00, p, s, &shade, mask);
            if (!shadow) return false;
            shadow->shadow_id = kShadeMask;
            s->objects.push_back(shadow);
        }
        unsigned char name[64] = {};
        set_pstring(name, page.commands[i]);
        auto* b = new (std::nothrow) push_btn_object(int16_t(i + 1), kLabButtonFlags, p, s, &button, name);
        if (!b) return false;
        std::memcpy(b->command_name, name, size_t(name[0]) + 1);
        s->objects.push_back(b);
    }
    return true;
}

palette_record* make_lab_palette() {
    auto* p = new (std::nothrow) palette_record;
    if (!p) return nullptr;
    p->spare = -1;
    // Its shadows' masks are the palettes' own.
    p->resource_file = startup_resource_file;
    set_pstring(p->name, "Brush Lab");
    for (int16_t i = 0; i < int16_t(std::size(kBrushLabPalettePages)); ++i)
        if (!add_page(p, int16_t(i + 1), kBrushLabPalettePages[i])) {
            free_palette_record(p);
            return nullptr;
        }
    return p;
}

void free_lab_palette(palette_record* p) {
    if (!p) return;
    // The window is the lab's, not the palette's.
    p->window = nullptr;
    free_palette_record(p);
}

void host_lab_palette(palette_record* p, layer_window* window, Point offset) {
    host_palette_in_window(p, window, offset);
}

int16_t lab_page_count(const palette_record* p) {
    return p ? int16_t(p->states.size()) : 0;
}

void lab_page_name(const palette_record* p, int16_t index, StringPtr out) {
    out[0] = 0;
    if (!p || index < 0 || index >= int16_t(p->states.size())) return;
    std::memcpy(out, p->states[size_t(index)]->name,
                size_t(std::min<int>(p->states[size_t(index)]->name[0], 63)) + 1);
    out[0] = uint8_t(std::min<int>(out[0], 63));
}

// Not the palette windows' page switch: that would size and bring forward the window, which is the lab's.
void show_lab_page(palette_record* p, int16_t index) {
    if (!p || index < 0 || index >= int16_t(p->states.size())) return;
    if (p->current_state)
        for (palette_obj* o : p->current_state->objects)
            o->show(false);
    p->current_state = p->states[size_t(index)];
    p->current_state_id = p->current_state->state_id;
    for (palette_obj* o : p->current_state->objects)
        o->show(true);
}

void set_lab_background_origin(int16_t vertical) {
    palette_tile_offset = vertical;
}

bool draw_lab_pass(palette_record* p, const Rect& area, int16_t phase) {
    if (!p || !p->window) return false;
    const auto height = int16_t(area.bottom - area.top), width = int16_t(area.right - area.left);
    if (phase == kPhaseShadows) {
        g_lab_block = get_scratch_pixel_handle(height, width);
        if (!g_lab_block) return false;
        g_lab_block_area = area;
        fill_pixel_handle_rect(g_lab_block, Rect{0, 0, height, width}, button_face());
        fill_palette_background(g_lab_block, area.top, area.left);
        each_lab_object(p, [&](palette_obj* o) { (void)o->draw(g_lab_block, area, kPhaseShadows); });
        return true;
    }
    if (phase == kPhaseOffscreen) {
        if (!g_lab_block) return false;
        each_lab_object(
            p, [&](palette_obj* o) { (void)o->draw(g_lab_block, g_lab_block_area, kPhaseOffscreen); });
        set_port(p->window);
        set_clip_rect(&g_lab_block_area);
        copy_pixels_to_port(reinterpret_cast<uint32_t*>(*g_lab_block + kLabBlockHeader), height, width,
                            g_lab_block_area.left, g_lab_block_area.top);
        g_lab_block = nullptr;
        release_scratch_pixel_handle();
        return true;
    }
    if (phase != kPhaseWindow) return false;
    each_lab_object(p, [&](palette_obj* o) {
        Rect clip{std::max(o->extent.top, area.top), std::max(o->extent.left, area.left),
                  std::min(o->extent.bottom, area.bottom), std::min(o->extent.right, area.right)};
        if (clip.top >= clip.bottom || clip.left >= clip.right) return;
        set_port(p->window);
        set_clip_rect(&clip);
        (void)o->draw(nullptr, clip, kPhaseWindow);
    });
    return true;
}

bool click_lab_palette(palette_record* p, const event_record& event) {
    if (!p || !p->window) return false;
    const Point origin = port_global_origin(p->window);
    const Point at{int16_t(event.where.v - origin.v), int16_t(event.where.h - origin.h)};
    auto take = [&](const std::vector<palette_obj*>& ring) {
        for (auto it = ring.rbegin(); it != ring.rend(); ++it) {
            palette_obj* o = *it;
            if (!(o->flags & kObjTakesClicks) || !o->contains_point(at)) continue;
            set_port(p->window);
            set_clip_rect(&o->extent);
            if (o->click(event)) return true;
        }
        return false;
    };
    return (p->current_state && take(p->current_state->objects)) || take(p->objects);
}

layer_window* lab_palette_tooltip(palette_record* p, const event_record& event) {
    return p && palette_tooltips_on() ? palette_tooltip(p, event) : nullptr;
}

} // namespace

const brush_lab_palette_page kBrushLabPalettePages[2] = {{"Variant", kVariantCommands},
                                                         {"Canvas", kCanvasCommands}};

void install_brush_lab_palette_services() {
    set_switching_palette_services({.make_palette = make_lab_palette,
                                    .free_palette = free_lab_palette,
                                    .host = host_lab_palette,
                                    .page_count = lab_page_count,
                                    .page_name = lab_page_name,
                                    .show_page = show_lab_page,
                                    .set_background_origin = set_lab_background_origin,
                                    .draw_pass = draw_lab_pass,
                                    .click = click_lab_palette,
                                    .tooltip = lab_palette_tooltip});
}
