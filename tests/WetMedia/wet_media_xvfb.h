#pragma once
// The wet media tests under an X server of their own: the program's shell started with the sdl presenter on
// a new white document with the brush in hand, and a real drag by X input while the event loop runs.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <functional>
#include <string>
#include <thread>

#include "AppShell/main_loop.h"
#include "Brushes/brush_selectors.h"
#include "Base/current_document.h"
#include "DocumentWindows/document_window_open.h"
#include "Palettes/tool_selection.h"
#include "Platform/DAR32_14/dar_ports.h"
#include "Platform/DAR32_14/dar_windows.h"
#include "Pictures/picture.h"
#include "support/program_scenario.h"
#include "support/sdl_run.h"
#include "support/x_input.h"

namespace wet_media_xvfb {

// The new document (320 x 240) with the brush tool chosen, and where its picture's corner lies on the screen;
// null when it could not be made (a failure is recorded).
inline canvas* brush_document(event_loop_state& state, int* left, int* top) {
    if (!create_new_document(320, 240, 72.0, 1, 1, 1, 0xFFFFFF, 0) || current_canvas == nullptr) {
        ADD_FAILURE() << "no new document";
        return nullptr;
    }
    canvas* c = current_canvas;
    program_scenario::run_passes(state, 30);
    select_tool(tool_kind_brush);
    program_scenario::run_passes(state, 10);
    const Point o = port_global_origin(static_cast<GrafPtr>(c->window));
    *left = o.h + c->picture_window_rect.left;
    *top = o.v + c->picture_window_rect.top;
    return c;
}

// A drag by real X input while the loop runs: pressed at point(0), moved through point(1) .. point(steps)
// a little apart in time, released there, then the pointer taken to `away`. Empty, or why it could not be
// made.
inline std::string real_drag(event_loop_state& state, int steps, const std::function<Point(int)>& point,
                             Point away) {
    std::atomic<bool> busy{true};
    std::string why;
    std::thread input([&] {
        x_input::connection x;
        if (!x.ok()) {
            why = "no connection to the X server for its test extension";
            busy = false;
            return;
        }
        const Point first = point(0);
        x.move(first.h, first.v);
        x_input::pause_ms(50);
        x.press();
        x_input::pause_ms(300);
        for (int i = 0; i <= steps; ++i) {
            const Point p = point(i);
            x.move(p.h, p.v);
            x_input::pause_ms(15);
        }
        x.release();
        x_input::pause_ms(50);
        x.move(away.h, away.v);
        busy = false;
    });
    sdl_run::run_while(state, busy);
    input.join();
    return why;
}

// The Brushes card's choice: the category by its name, then the variant of that name by its number in the
// category's list. False when either is not there.
inline bool choose_from_card(const std::string& category, const std::string& variant) {
    uint8_t name[256] = {};
    name[0] = uint8_t(category.size());
    std::memcpy(name + 1, category.data(), category.size());
    if (!select_category_by_name(name)) return false;
    for (int16_t n = 1; n <= variant_count(); ++n) {
        uint8_t at[256] = {};
        if (variant_name_at(n, at) && std::string(reinterpret_cast<const char*>(at + 1), at[0]) == variant)
            return select_variant(n);
    }
    return false;
}

} // namespace wet_media_xvfb
