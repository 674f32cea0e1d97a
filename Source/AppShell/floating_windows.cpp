#include "AppShell/floating_windows.h"

#include <algorithm>

#include "Controls/window_record.h"
#include "Base/app_globals.h"
#include "Controls/alerts.h"
#include "CommandRegistry/command_state.h"
#include "Network/network_session.h"
#include "Palettes/layout_growing.h"
#include "Palettes/palette_definitions.h"
#include "Palettes/palette_commands.h"
#include "Palettes/palette_manager.h"
#include "Palettes/palette_windows.h"
#include "Palettes/tool_selection.h"
#include "Platform/DAR32_14/dar_rect_ops.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Platform/Win32/win32.h"

namespace {

// Definition palettes from this id on (the brush controls, the Info palette) and the Selections palette
// take a place after the card palettes when palettes are arranged.
constexpr int16_t kFirstFollowingPalette = 5;

bool is_floating(window_record* r) {
    return (r->kind_flags & wr_kind_toggle) != 0;
}

void hide_step(bool remember) {
    window_record* head = window_list_head();
    if (!head) return;
    for (window_record* r = head->next; r != head; r = r->next) {
        if (!is_floating(r)) continue;
        if (remember) r->kind_data.toggle.menu_shown = r->shown;
        if (r->shown) {
            r->set_visible(r, false);
            if (remember) r->shown = 0;
        }
    }
    quick_guide_hide();
}

void show_step(bool remember) {
    window_record* head = window_list_head();
    if (!head) return;
    for (window_record* r = head->prev; r != head; r = r->prev) {
        if (!is_floating(r)) continue;
        bool show =
            remember ? (r->kind_data.toggle.menu_shown && r->kind_data.toggle.toggles) : r->shown != 0;
        if (!show) continue;
        r->set_visible(r, true);
        if (remember) r->shown = 1;
    }
    quick_guide_show();
}

void set_palette_command_groups(int16_t status) {
    for (int16_t group : {59, 60, 61})
        set_command_enabled(group, status);
}

} // namespace

void hide_all_floating_windows() {
    hide_step(true);
    g_app.floating_windows_hidden = 1;
    refresh_palette_layout_state();
    set_palette_command_groups(0);
}

void show_all_floating_windows() {
    show_step(true);
    g_app.floating_windows_hidden = 0;
    refresh_palette_layout_state();
    set_palette_command_groups(0);
}

void toggle_floating_windows() {
    if (g_app.floating_windows_hidden)
        show_all_floating_windows();
    else
        hide_all_floating_windows();
    set_command_enabled(command_group_palettes_shown, g_app.floating_windows_hidden ? 0 : 1);
    update_palette_menus();
}

void leave_hidden_mode() {
    g_app.floating_windows_hidden = 0;
    set_command_enabled(command_group_palettes_shown, 0);
    window_record* head = window_list_head();
    if (head) {
        for (window_record* r = head->next; r != head; r = r->next)
            if (is_floating(r) && r->kind_data.toggle.menu_shown && !r->shown) r->close(r);
    }
    session_window();
}

void update_hidden_mode() {
    bool any_shown = false;
    window_record* head = window_list_head();
    if (head) {
        for (window_record* r = head->next; r != head; r = r->next)
            if (is_floating(r) && r->shown) any_shown = true;
    }
    g_app.floating_windows_hidden = any_shown ? 0 : 1;
    set_command_enabled(command_group_palettes_shown, g_app.floating_windows_hidden ? 0 : 1);
}

void floating_windows_menu_text(unsigned char* buffer) {
    get_indexed_pstring(buffer, kMessageList, g_app.floating_windows_hidden ? 194 : 193);
}

void arrange_palettes(int16_t layout, const Rect* area) {
    if (layout > 0) {
        load_palette_layout(layout);
        refresh_palette_layout_state();
        return;
    }
    prepare_palette_list();
    Rect bounds{};
    if (area) {
        bounds = *area;
    } else {
        RECT client{};
        GetClientRect(g_shell.frame_window, &client);
        POINT top_left{client.left, client.top}, bottom_right{client.right, client.bottom};
        ClientToScreen(g_shell.frame_window, &top_left);
        ClientToScreen(g_shell.frame_window, &bottom_right);
        bounds = {int16_t(top_left.y), int16_t(top_left.x), int16_t(bottom_right.y), int16_t(bottom_right.x)};
    }

    auto whole_bounds = [](int16_t index, Rect* out) {
        WindowPtr w = palette_list_window(index);
        if (w) get_window_bounds(w, window_bounds_with_frame, out);
        return w != nullptr;
    };

    Rect r{};
    if (whole_bounds(3, &r)) place_palette(3, bounds.left, bounds.top);
    if (whole_bounds(2, &r)) place_palette(2, int16_t(bounds.right - (r.right - r.left)), bounds.top);
    // Docked there, the bar takes the width left beside the colours, and with it the rows its pages wrap
    // into: the strip below is measured at that height.
    refit_palettes_to_frame();
    update_palette_menus();

    // The top strip: palette 3 extended to the right edge, or the area's top 38 pixels.
    int16_t strip_bottom = int16_t(bounds.top + 38);
    if (whole_bounds(3, &r)) strip_bottom = r.bottom;

    // The toolbox stands at the left below the strip; no column is laid over it.
    int16_t columns_left = bounds.left;
    if (whole_bounds(1, &r)) {
        place_palette(1, bounds.left, int16_t(strip_bottom + 1));
        if (whole_bounds(1, &r)) columns_left = int16_t(r.right + 1);
    }
    hide_second_list_palette(2);

    // The card palettes in columns from the right edge down, each column left of the one before with a
    // pixel between them. A palette taller than the room below the strip is cut to it (its cards
    // scroll), so that every palette lies within the area. The definition palettes from id 5 on (the
    // brush controls, the Info palette) follow them in the columns, each shown or hidden as it was.
    const int16_t column_top = int16_t(strip_bottom + 1);
    int16_t column_right = bounds.right;
    int16_t y = column_top;
    int16_t widest = 0;
    for (const bool cards : {true, false})
        for (int16_t i = 1; i <= palette_list_count(); ++i) {
            palette_record* p = palette_list()[size_t(i - 1)];
            const bool listed = cards
                                    ? (p->flags & kPaletteCards) != 0
                                    : !(p->flags & kPaletteCards) && (p->palette_id >= kFirstFollowingPalette ||
                                                                        p->palette_id == kSelectionsPaletteId);
            if (!listed || !whole_bounds(i, &r)) continue;
            if (cards) {
                limit_card_palette_height(p, int16_t(bounds.bottom - column_top));
                whole_bounds(i, &r);
            }
            int16_t width = int16_t(r.right - r.left), height = int16_t(r.bottom - r.top);
            if (y + height > bounds.bottom && y > column_top) {
                column_right = int16_t(column_right - 1 - widest - 1);
                y = column_top;
                widest = 0;
            }
            const int16_t left = std::max<int16_t>(int16_t(column_right - 1 - width), columns_left);
            if (cards)
                place_palette(i, left, y);
            else
                move_palette(i, left, y);
            y = int16_t(y + height + 1);
            if (width > widest) widest = width;
        }
    refresh_palette_layout_state();
    update_hidden_mode();
}

namespace {

bool whole_palette_bounds(const palette_record* p, Rect* out) {
    if (!p || !p->window || !p->window->visible) return false;
    get_window_bounds(p->window, window_bounds_with_frame, out);
    return true;
}

// A shown palette other than the strip's own two (the bar and the selector docked beside it) that
// touched the bar's old bottom or lies under the bar now.
bool palette_below_bar_moved(const Rect& bar_before, const Rect& bar_now) {
    for (palette_record* p : palette_list()) {
        if (p->palette_id == kToolPropertyBarId || p->palette_id == kBrushSelectorPaletteId) continue;
        Rect r{};
        if (!whole_palette_bounds(p, &r)) continue;
        const bool against_old_bottom = r.top >= bar_before.bottom && r.top <= bar_before.bottom + 2 &&
                                        r.left < bar_before.right && r.right > bar_before.left;
        if (against_old_bottom || (rects_meet(r, bar_now) && !rects_meet(r, bar_before))) return true;
    }
    return false;
}

} // namespace

void refit_palettes_to_resized_frame() {
    palette_record* bar = palette_by_id(kToolPropertyBarId);
    Rect before{}, now{};
    const bool shown = whole_palette_bounds(bar, &before);
    refit_palettes_to_frame();
    if (!shown || !whole_palette_bounds(bar, &now)) return;
    if (now.bottom - now.top == before.bottom - before.top) return;
    if (palette_below_bar_moved(before, now)) arrange_palettes(0, nullptr);
}
