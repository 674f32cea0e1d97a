#pragma once
// The fixture of the drop-down selector and palette list tests: the dialog fixture's headless monitor, the
// shared drop-down window with its shell record (as start-up makes it), the list definition resource, a
// preferences file of the test's own, a host window for closed controls, and the event pump that hands
// injected input to the shell as the main loop does.
#include <unistd.h>

#include <cstring>
#include <string>

#include "AppShell/mouse_down.h"
#include "Controls/alpha_blit.h"
#include "Controls/contents_manager.h"
#include "Controls/window_record.h"
#include "Palettes/tooltip_windows.h"
#include "Platform/DAR32_14/dar_drawing.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_ports.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "support/dialog_fixture.h"

struct SelectorFixture : DialogFixture {
    WindowPtr popup = nullptr;
    window_record* popup_record = nullptr;
    WindowPtr host = nullptr;
    std::string prefs_path;
    int16_t prefs_ref = -1;

    void SetUp() override {
        DialogFixture::SetUp();
        open_resources("drop_down_lists.r");
        // The shared drop-down window, as start-up makes it.
        const Rect one{0, 0, 1, 1};
        static const unsigned char empty_title[1] = {0};
        popup = new_window(&one, empty_title, false, 1, window_in_front(), false, nullptr);
        ASSERT_NE(popup, nullptr);
        popup_record = reinterpret_cast<window_record*>(alloc_ptr_clear(sizeof(window_record)));
        ASSERT_NE(popup_record, nullptr);
        init_window_record(popup_record, wr_kind_window_object);
        popup_record->attach(popup_record, popup);
        set_selector_popup(popup, popup_record);
        // A preferences file of our own.
        prefs_path = "/tmp/selector_prefs_" + std::to_string(getpid()) + ".rsr";
        std::remove(prefs_path.c_str());
        ASSERT_EQ(create_resource_file_path(prefs_path, 0x70726566, 0x52555649), noErr);
        prefs_ref = open_resource_file_path(prefs_path, fsRdWrPerm);
        ASSERT_NE(prefs_ref, -1);
        ContentsManager::Instance()->prefsFile.SetRefNum(prefs_ref, false);
        set_current_resource_file(files.back());
        // A window to draw closed controls in.
        const Rect hb{80, 60, 300, 460};
        static const unsigned char title[] = "\x04Host";
        host = new_window(&hb, title, true, 1, window_in_front(), false, nullptr);
        ASSERT_NE(host, nullptr);
        set_port(host);
        Rect all = host->port_rect;
        erase_rect(&all);
    }
    void TearDown() override {
        hide_tooltip();
        ContentsManager::Instance()->prefsFile.SetRefNum(-1, false);
        if (prefs_ref != -1) close_resource_file(prefs_ref);
        std::remove(prefs_path.c_str());
        if (popup_record) {
            popup_record->window_object = nullptr;
            // Without the program's window list the record was never linked: a ring of its own.
            if (!popup_record->next) popup_record->next = popup_record->prev = popup_record;
            popup_record->detach(popup_record);
        }
        set_selector_popup(nullptr, nullptr);
        DialogFixture::TearDown();
        free_ptr(reinterpret_cast<Ptr>(popup_record));
    }

    // Hands pending input to the shell as the main loop does: presses through handle_mouse_down, updates
    // to the shared window's record, keys to its object while it is visible.
    void run_events() {
        event_record e;
        while (wait_next_event(every_event, &e, 0, nullptr)) {
            if (e.kind == mouse_down_event) {
                handle_mouse_down(&e, 0);
            } else if (e.kind == update_event) {
                WindowPtr w = event_window(e);
                begin_window_update(w);
                if (w == popup && popup_record->update) popup_record->update(popup_record, &e);
                end_window_update(w);
            } else if ((e.kind == key_down_event || e.kind == auto_key_event) && popup->visible &&
                       popup_record->window_object) {
                static_cast<window_object*>(popup_record->window_object)->key(&e);
            }
        }
    }

    // A global point of a window's local point.
    static Point global_of(WindowPtr w, Point local) {
        const Point o = port_global_origin(w);
        return Point{int16_t(o.v + local.v), int16_t(o.h + local.h)};
    }

    Rect popup_bounds() const {
        Rect r{};
        get_window_bounds(popup, window_bounds_content, &r);
        return r;
    }
};

// A 30 by 30 thumbnail of one colour (0x00RRGGBB), or of rows x columns when given.
inline pixel_handle solid_thumbnail(uint32_t rgb, int16_t rows = 30, int16_t columns = 30) {
    const int32_t bytes = 8 + 4 * int32_t(rows) * columns;
    Handle h = NewHandle(bytes);
    if (!h) return nullptr;
    const Rect r{0, 0, rows, columns};
    std::memcpy(*h, &r, 8);
    auto* p = reinterpret_cast<uint32_t*>(*h + 8);
    for (int32_t i = 0; i < int32_t(rows) * columns; ++i)
        p[i] = rgb;
    return h;
}
