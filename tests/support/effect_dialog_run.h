#pragma once
// An operation's dialog driven as a person drives it, with real X input through the server's test
// extension (x_input.h) and the screen read back (x_screen.h): the menu item chosen by its path, the dialog
// waited for on the screen, a field set by its item number (a slider dragged to a share of its track, a
// number typed into an edit field, a radio button or check box clicked, a pop-up's row picked), the preview
// item watched until its pixels change, OK or Cancel pressed, and the screen written as a PNG for a person
// to look at. The items' rectangles come from the dialog's item list: the shown dialog's own (a test that
// starts the program in its own process reads it on the program's thread as the dialog shows,
// awaited_dialog) or the 'DITL' of the build's resource file (a test that drives the program as a process
// of its own, items_of_resource). Every wait reads the screen again every 20 ms until it shows what the
// step needs, up to a bound, so that a slow machine only takes longer; nothing sleeps longer than that.
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "AppShell/main_loop.h"
#include "Base/current_document.h"
#include "DocumentWindows/document_window_open.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Pictures/canvas_invalidation.h"
#include "Pictures/picture.h"
#include "Platform/Display/display.h"
#include "Platform/DAR32_14/dar_controls.h"
#include "Platform/DAR32_14/dar_dialogs.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_ports.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Platform/DAR32_14/dar_widget_drawing.h"
#include "Platform/Win32/win32.h"
#include "support/dialog_answers.h"
#include "support/menu_on_screen.h"
#include "support/program_scenario.h"
#include "support/sdl_run.h"
#include "support/undo_lists.h"
#include "support/x_input.h"
#include "support/x_screen.h"
#include "support/xvfb_server.h"

namespace effect_dialog_run {

constexpr int16_t kOk = 1, kCancel = 2;
// Reads of the screen before a wait gives up, 20 ms and a read apart: some twenty seconds, generous for
// a sanitizer build on a loaded machine.
constexpr int kTries = 500;

inline void pause() {
    x_input::pause_ms(20);
}

// A dialog's item list: each item's rectangle in the dialog's own coordinates (item n at n - 1), its kind
// and its text as the dialog opened (edit and static texts), and the size of the dialog's content.
struct dialog_items {
    int16_t id = 0;
    int width = 0, height = 0;
    std::vector<Rect> boxes;
    std::vector<int16_t> kinds;
    std::vector<std::string> texts;
};

// Where a dialog shows: its items and its content's top-left corner on the screen.
struct dialog_place {
    dialog_items items;
    POINT origin{};

    bool has(int16_t item) const { return item >= 1 && size_t(item) <= items.boxes.size(); }
    RECT on_screen(int16_t item) const {
        if (!has(item)) return RECT{};
        const Rect& b = items.boxes[size_t(item - 1)];
        return RECT{origin.x + b.left, origin.y + b.top, origin.x + b.right, origin.y + b.bottom};
    }
    RECT content() const { return RECT{origin.x, origin.y, origin.x + items.width, origin.y + items.height}; }
};

// The items of a shown dialog, read on the program's thread.
inline dialog_place place_of(WindowPtr dialog) {
    dialog_place p;
    p.items.id = get_dialog_id(dialog);
    Rect port{};
    get_window_port_rect(dialog, &port);
    p.items.width = port.right - port.left;
    p.items.height = port.bottom - port.top;
    for (int16_t i = 1; i <= count_dialog_items(dialog); ++i) {
        int16_t kind = 0;
        Handle handle = nullptr;
        Rect box{};
        get_dialog_item(dialog, i, &kind, &handle, &box);
        Str255 text{};
        const int16_t bare = int16_t(kind & ~item_disabled);
        if (bare == edit_text_item || bare == static_text_item) get_dialog_item_text(dialog, i, text);
        p.items.boxes.push_back(box);
        p.items.kinds.push_back(bare);
        p.items.texts.emplace_back(reinterpret_cast<const char*>(text + 1), text[0]);
    }
    const Point o = port_global_origin(dialog);
    p.origin = POINT{o.h, o.v};
    return p;
}

// The item list of dialog `id` as the resource file at `path` holds it ('DLOG' and its 'DITL', layouts in
// dar_dialogs.h); false when the file, the dialog or its list is missing or damaged.
inline bool items_of_resource(const std::string& path, int16_t id, dialog_items* out) {
    const int16_t file = open_resource_file_path(path, fsRdPerm);
    if (file < 0) return false;
    struct bytes {
        const uint8_t* at;
        size_t left;
        bool ok = true;
        int16_t i16() {
            if (left < 2) return ok = false, int16_t(0);
            const int16_t v = int16_t(at[0] << 8 | at[1]);
            at += 2, left -= 2;
            return v;
        }
        uint8_t u8() {
            if (left < 1) return ok = false, uint8_t(0);
            return --left, *at++;
        }
        Rect rect() {
            Rect r{};
            r.top = i16(), r.left = i16(), r.bottom = i16(), r.right = i16();
            return r;
        }
    };
    bool read = false;
    Handle tmpl = get_resource(four_cc("DLOG"), id);
    if (tmpl && *tmpl) {
        bytes t{reinterpret_cast<const uint8_t*>(*tmpl), size_t(get_handle_size(tmpl))};
        const Rect bounds = t.rect();
        for (int skip = 0; skip < 8; ++skip) // definition, visible, close box, reference value
            t.u8();
        const int16_t list_id = t.i16();
        Handle list = t.ok ? get_resource(four_cc("DITL"), list_id) : nullptr;
        if (list && *list) {
            bytes l{reinterpret_cast<const uint8_t*>(*list), size_t(get_handle_size(list))};
            *out = dialog_items{id, bounds.right - bounds.left, bounds.bottom - bounds.top, {}, {}, {}};
            const int count = l.i16() + 1;
            for (int i = 0; i < count && l.ok; ++i) {
                for (int skip = 0; skip < 4; ++skip)
                    l.u8();
                const Rect box = l.rect();
                const uint8_t type = l.u8(), length = l.u8();
                std::string text;
                for (int c = 0; c < length; ++c)
                    text += char(l.u8());
                if (length & 1) l.u8();
                out->boxes.push_back(box);
                out->kinds.push_back(int16_t(type & ~item_disabled));
                out->texts.push_back(out->kinds.back() == popup_control_item ? std::string() : text);
            }
            read = l.ok && count > 0;
        }
    }
    close_resource_file(file);
    return read;
}

// The item list of dialog `id` in the built program's resource file.
inline bool items_of_program(int16_t id, dialog_items* out) {
    return items_of_resource(std::string(GESSARY_BUILD_DIR) + "/Support/Gessary Sparlite.rsr", id, out);
}

// The next dialog of an id the program shows, its place handed from the program's thread, where the
// dialog shows, to the thread that drives it. Made and ended on the program's thread while its loop does
// not run (before and after drive_program), since the answers it joins are the program thread's; ending
// it before its dialog showed drops every answer still waiting.
class awaited_dialog {
  public:
    explicit awaited_dialog(int16_t id) {
        dialog_answers::when_shown(id, [this](WindowPtr dialog) {
            const std::lock_guard<std::mutex> hold(lock_);
            place_ = place_of(dialog);
            shown_ = true;
        });
    }
    ~awaited_dialog() {
        if (!shown_) dialog_answers::clear();
    }
    awaited_dialog(const awaited_dialog&) = delete;
    awaited_dialog& operator=(const awaited_dialog&) = delete;
    bool shown() const { return shown_.load(); }
    dialog_place place() const {
        const std::lock_guard<std::mutex> hold(lock_);
        return place_;
    }

  private:
    mutable std::mutex lock_;
    std::atomic<bool> shown_{false};
    dialog_place place_;
};

// The program's slider in a dialog item (Controls/custom_slider.h) as the screen shows it: the track
// between the two arrow buttons, found on a row of the track above the thumb, where the left arrow's
// shadow edge stands two columns before the track and the right arrow's light edge one column after it.
inline bool slider_track(const x_screen::screen& s, const RECT& item, RECT* track) {
    constexpr uint32_t kArrowShadow = 0x777777, kTrackFace = 0xDDDDDD, kArrowLight = 0xFFFFFF;
    // The slider's frame is one pixel in from the item's top and one more in from the slider's own box.
    const int top = item.top + 2, y = top + 2;
    int left = -1;
    for (int x = item.left; x + 2 < item.right && left < 0; ++x)
        if (s.at(x, y) == kArrowShadow && s.at(x + 1, y) == kTrackFace) left = x + 2;
    if (left < 0) return false;
    for (int x = left + 1; x < item.right; ++x)
        if (s.at(x, y) == kArrowLight && s.at(x - 1, y) == kTrackFace) {
            *track = RECT{left, top, x - 1, item.bottom - 5};
            return x - 1 - left > 10;
        }
    return false;
}

// How far from the track's left end the slider's lit part (the share of its value) reaches.
inline int slider_lit(const x_screen::screen& s, const RECT& track) {
    const uint32_t lit = x_screen::rgb_of(COLOR_HIGHLIGHT);
    int n = 0;
    while (track.left + n < track.right && s.at(track.left + n, track.top + 2) == lit)
        ++n;
    return n;
}

// The hand on an operation's dialog: each step waits for its answer on the screen and, when it fails,
// keeps the reason in why() and returns false.
class effect_run {
  public:
    explicit effect_run(x_input::connection& x) : x_(x) {}

    const std::string& why() const { return why_; }
    // The screen read last by a wait.
    const x_screen::screen& shown() const { return shown_; }
    x_input::connection& hand() { return x_; }

    // Reads the screen until test(screen) holds, at most `tries` reads; the last read stays in shown().
    template <typename Test> bool wait_for(Test test, int tries = kTries) {
        return x_screen::wait_for(&shown_, test, tries, pause);
    }
    // Reads the screen once the server has drawn what it was sent.
    const x_screen::screen& settle() {
        shown_.grab_settled(pause);
        return shown_;
    }

    // Chooses the menu item at the path of shown texts: "Canvas > Canvas Size...", "Edit > Fill > Fill".
    bool choose(const menu_on_screen::bar_layout& bar, const std::string& path) {
        return menu_on_screen::choose_path(x_, bar, path, pause, &why_);
    }

    // Waits for the dialog the program shows and for it to be drawn on the screen.
    bool wait_dialog(const awaited_dialog& awaited, dialog_place* out) {
        bool shown = false;
        for (int i = 0; i < kTries && !(shown = awaited.shown()); ++i)
            pause();
        if (!shown) return fail("the dialog never showed");
        *out = awaited.place();
        return wait_drawn(*out);
    }

    // Waits for a dialog of that item list to come up on the screen over what `before` showed: its title
    // bar in the active caption colour, as wide as its frame, centred over its content.
    bool wait_dialog_on_screen(const x_screen::screen& before, const dialog_items& items, dialog_place* out) {
        const uint32_t caption = x_screen::rgb_of(COLOR_ACTIVECAPTION);
        const auto find = [&](const x_screen::screen& s, POINT* origin) {
            for (int y = 1; y + items.height < s.height; ++y)
                for (int x = 0; x + items.width <= s.width;) {
                    if (s.at(x, y) != caption || s.at(x - 1, y) == caption || s.at(x, y - 1) == caption) {
                        ++x;
                        continue;
                    }
                    int end = x;
                    while (end < s.width && s.at(end, y) == caption)
                        ++end;
                    int bottom = y;
                    while (bottom < s.height && s.at(x, bottom) == caption)
                        ++bottom;
                    const int frame = end - x - items.width;
                    if (frame >= 0 && frame <= 10 && bottom - y >= 12 && before.at(x, y) != caption) {
                        *origin = POINT{x + frame / 2, bottom};
                        return true;
                    }
                    x = end;
                }
            return false;
        };
        POINT origin{};
        if (!wait_for([&](const x_screen::screen& s) { return find(s, &origin); }))
            return fail("no dialog " + std::to_string(items.id) + " came on the screen");
        *out = dialog_place{items, origin};
        return wait_drawn(*out);
    }

    // Drags the slider of the item to the share of its track (0 its left end, 1 its right) and waits for
    // its lit part to reach there.
    bool drag_slider(const dialog_place& d, int16_t item, double share) {
        RECT track{};
        if (!wait_for([&](const x_screen::screen& s) { return slider_track(s, d.on_screen(item), &track); }))
            return fail("no slider on the screen in item " + std::to_string(item));
        const int length = track.right - track.left;
        const int to = int(share * length + 0.5);
        // The press lands on the track where the thumb stands (a press past the track's last column
        // would miss it).
        const int from = std::max(0, slider_lit(shown_, track) - 1);
        const int y = track.top + 2;
        x_.drag(track.left + from, y, track.left + to, y, 8);
        if (!wait_for([&](const x_screen::screen& s) { return slider_lit(s, track) == to; }))
            return fail("the slider of item " + std::to_string(item) + " did not move to " +
                        std::to_string(to) + " of " + std::to_string(length));
        return true;
    }

    // The share of its track the slider of the item shows lit (its value's share of its range).
    bool slider_share(const dialog_place& d, int16_t item, double* share) {
        RECT track{};
        if (!wait_for([&](const x_screen::screen& s) { return slider_track(s, d.on_screen(item), &track); }))
            return fail("no slider on the screen in item " + std::to_string(item));
        *share = double(slider_lit(shown_, track)) / (track.right - track.left);
        return true;
    }

    // Clicks an item at its middle: a button, radio button or check box.
    bool click_item(const dialog_place& d, int16_t item) {
        if (!d.has(item)) return fail("no item " + std::to_string(item));
        const RECT r = d.on_screen(item);
        x_.click((r.left + r.right) / 2, (r.top + r.bottom) / 2);
        return true;
    }

    // Types the text into the edit field of the item in place of what it held as the dialog opened: a
    // click at the field's right end puts the caret after its text, as many backspaces as that text had
    // take it away (a double-click to select it would depend on the clock).
    bool type_into(const dialog_place& d, int16_t item, const std::string& text) {
        if (!d.has(item) || d.items.kinds[size_t(item - 1)] != edit_text_item)
            return fail("no edit field at item " + std::to_string(item));
        const RECT r = d.on_screen(item);
        x_.click(r.right - 2, (r.top + r.bottom) / 2);
        for (size_t i = 0; i < d.items.texts[size_t(item - 1)].size(); ++i)
            if (!x_.key("BackSpace")) return fail("no BackSpace key on the server");
        if (!x_.type(text)) return fail("the server has no key for some of " + text);
        return true;
    }

    // Picks row n (from 1) of the pop-up item's list: a click on the item opens the list below it, a
    // click on the row once the list is on the screen chooses it, and the list goes.
    bool pick_popup_row(const dialog_place& d, int16_t item, int row) {
        if (!d.has(item) || d.items.kinds[size_t(item - 1)] != popup_control_item)
            return fail("no pop-up at item " + std::to_string(item));
        const RECT r = d.on_screen(item);
        const auto list_open = [&](const x_screen::screen& s) {
            return s.at(r.left, r.bottom) == dar_widgets::text &&
                   s.at(r.right - 1, r.bottom + 2) == dar_widgets::text &&
                   s.share(RECT{r.left + 1, r.bottom + 1, r.left + 4, r.bottom + 1 + popup_list_row_height},
                           [](uint32_t p) {
                               return p == dar_widgets::field || p == dar_widgets::selection;
                           }) > 0.9;
        };
        x_.click((r.left + r.right) / 2, (r.top + r.bottom) / 2);
        if (!wait_for(list_open)) return fail("the list of pop-up " + std::to_string(item) + " did not open");
        const int y = r.bottom + 1 + (row - 1) * popup_list_row_height + popup_list_row_height / 2;
        x_.click(r.left + 20, y);
        if (!wait_for([&](const x_screen::screen& s) { return !list_open(s); }))
            return fail("the list of pop-up " + std::to_string(item) + " stayed open");
        return true;
    }

    // Picks row n (from 1) of a palette pop-up shown at `popup` (screen): a click on it opens the list over
    // it, moved up as far as it must to stay on the screen, so its top is found on the screen (the black
    // edge whose left border runs down past the pop-up's top); a click on the row chooses it.
    bool pick_palette_popup_row(const RECT& popup, int row) {
        int top = -1;
        const auto list_open = [&](const x_screen::screen& s) {
            top = -1;
            const auto edge = [&](int x, int y) { return s.at(x, y) == dar_widgets::text; };
            for (int y = popup.top; y >= 0 && edge(popup.left, y); --y) {
                bool line = true;
                for (int x = popup.left; x < popup.left + 40 && line; ++x)
                    line = edge(x, y);
                if (line) top = y;
            }
            return top >= 0 &&
                   s.share(RECT{popup.left + 2, top + 2, popup.left + 6, top + popup_list_row_height},
                           [](uint32_t p) {
                               return p == dar_widgets::field || p == dar_widgets::selection;
                           }) > 0.9;
        };
        x_.click((popup.left + popup.right) / 2, (popup.top + popup.bottom) / 2);
        if (!wait_for(list_open)) return fail("the pop-up's list did not open");
        x_.click(popup.left + 20, top + 1 + (row - 1) * popup_list_row_height + popup_list_row_height / 2);
        if (!wait_for([&](const x_screen::screen& s) { return !list_open(s); }))
            return fail("the pop-up's list stayed open");
        return true;
    }

    // Waits until the item's pixels differ from what `before` showed there.
    bool wait_item_changed(const dialog_place& d, int16_t item, const x_screen::screen& before) {
        const RECT r = d.on_screen(item);
        if (!wait_for([&](const x_screen::screen& s) { return x_screen::share_same(s, before, r) < 0.99; }))
            return fail("item " + std::to_string(item) + " did not change on the screen");
        return true;
    }

    // Clicks the button (kOk, kCancel) and waits for the dialog to leave the screen.
    bool press(const dialog_place& d, int16_t button) {
        const x_screen::screen with_dialog = settle();
        if (!click_item(d, button)) return false;
        if (!wait_for([&](const x_screen::screen& s) {
                return x_screen::share_same(s, with_dialog, d.content()) < 0.5;
            }))
            return fail("the dialog stayed on the screen after its button " + std::to_string(button));
        return true;
    }

    // Writes the screen, once drawn, to that path under the build folder ("effects/fill_xvfb.png").
    bool write(const std::string& name) {
        settle();
        const std::filesystem::path path = std::filesystem::path(GESSARY_BUILD_DIR) / name;
        std::filesystem::create_directories(path.parent_path());
        return shown_.write(name.c_str()) || fail("could not write " + name);
    }

  private:
    bool fail(const std::string& why) {
        why_ = why;
        return false;
    }
    // The dialog's content in the face colour over a good part of it (a quarter: a large preview, as
    // Fade's, leaves less than half), its OK button drawn inside it, and the screen settled.
    bool wait_drawn(const dialog_place& d) {
        const RECT ok = d.on_screen(kOk);
        const auto is_face = [](uint32_t p) { return p == dar_widgets::face; };
        if (!wait_for([&](const x_screen::screen& s) {
                return s.share(d.content(), is_face) > 0.25 && s.share(ok, is_face) < 0.98;
            }))
            return fail("dialog " + std::to_string(d.items.id) + " was not drawn on the screen");
        settle();
        return true;
    }

    x_input::connection& x_;
    x_screen::screen shown_;
    std::string why_;
};

// The Scripts card's first script chosen and played by clicks: its script selector stands above its Play
// button (at play_at on the screen), its list opening below it; a click opens it, a click on its first row
// chooses the script, and Play is clicked. True once the `watched` rectangle of the screen changes.
inline bool play_first_card_script(effect_run& run, POINT play_at, const RECT& watched) {
    const x_screen::screen unlisted = run.settle();
    run.hand().click(play_at.x - 17, play_at.y - 29);
    const RECT below{play_at.x - 47, play_at.y - 19, play_at.x + 153, play_at.y + 21};
    if (!run.wait_for(
            [&](const x_screen::screen& s) { return x_screen::share_same(s, unlisted, below) < 0.99; }))
        return false;
    run.hand().click(play_at.x - 17, play_at.y - 11);
    const x_screen::screen before = run.settle();
    run.hand().click(play_at.x, play_at.y);
    return run.wait_for(
        [&](const x_screen::screen& s) { return x_screen::share_same(s, before, watched) < 0.99; });
}

// Runs the program's event loop on this thread, waking at least every 2 ms, while drive(run) runs on a
// thread of its own with its own connection to the X server; drive's answer, with the reason in *why
// when it is false.
inline bool drive_program(event_loop_state& state, const std::function<bool(effect_run&)>& drive,
                          std::string* why) {
    std::atomic<bool> busy{true};
    bool done = false;
    std::thread input([&] {
        x_input::connection x;
        if (x.ok()) {
            effect_run run(x);
            done = drive(run);
            if (!done) {
                *why = run.why();
                // A dialog or menu left open keeps the program's thread in its modal loop: Escape ends it.
                x.key("Escape");
                x.key("Escape");
            }
        } else {
            *why = "no connection to the X server for its test extension";
        }
        busy = false;
    });
    while (busy.load()) {
        if (!run_event_loop_pass(&state)) break;
        if (state.sleep > 2) state.sleep = 2;
    }
    input.join();
    return done;
}

// The program started in the test's own process as WinMain starts it, under the sdl presenter on the
// tests' X server, with a new picture and the places of its bar's menus; for a disabled scenario test that
// program_on_x runs in a fresh process.
struct started_on_x {
    canvas* picture = nullptr;
    menu_on_screen::bar_layout bar;
    event_loop_state state{};
    std::string skip; // why the scenario cannot run here; empty when it can

    started_on_x() = default;
    started_on_x(const started_on_x&) = delete;
    started_on_x& operator=(const started_on_x&) = delete;
    // The private user folder goes with the scenario (only a folder made for it: without one the run
    // took /tmp itself).
    ~started_on_x() {
        std::error_code ignored;
        if (root_.rfind("/tmp/gessary_started_", 0) == 0) std::filesystem::remove_all(root_, ignored);
    }

    // Starts it with a new picture of that size in the paper colour (0x00RRGGBB); with a failure when it
    // does not start, with `skip` set when there is no X server or SDL opened no window on it.
    void start(int16_t width, int16_t height, uint32_t paper) {
        if (!std::getenv("DISPLAY")) {
            skip = "no X server";
            return;
        }
        root_ = sdl_run::prepare(180);
        ASSERT_TRUE(program_scenario::start_shell());
        if (std::string(display::current().name()) != "sdl") {
            skip = "SDL opened no window on the server";
            return;
        }
        ASSERT_TRUE(create_new_document(width, height, 72.0, 0, 0, 0, paper, 0));
        picture = current_canvas;
        ASSERT_NE(picture, nullptr);
        ASSERT_TRUE(menu_on_screen::take_bar_layout(root_, &bar));
        program_scenario::run_passes(state, 20);
    }
    // Paints a rectangle of the canvas in one pixel value (its top byte the mask's) and lets the window
    // show it.
    void paint(const Rect& r, uint32_t pixel) {
        std::vector<uint32_t> row(size_t(r.right - r.left), pixel);
        for (int16_t y = r.top; y < r.bottom; ++y)
            slot_database(picture->image_plane)->pb_put(y, r.left, int16_t(r.right - r.left), row.data());
        Rect all{0, 0, picture->height, picture->width};
        invalidate_canvas_rect(picture, &all);
        program_scenario::run_passes(state, 20);
    }
    // The canvas pixel's colour, 0x00RRGGBB.
    uint32_t colour(int h, int v) const {
        uint32_t p = 0;
        slot_database(picture->image_plane)->pb_get(int16_t(v), int16_t(h), 1, &p);
        return p & 0xFFFFFFu;
    }
    size_t undo_steps() const { return undo_step_count(picture); }
    // Where the document window shows the picture on the screen, read on the program's thread.
    static RECT on_screen(const canvas* c) {
        const Point o = port_global_origin(static_cast<GrafPtr>(c->window));
        const Rect& r = c->picture_window_rect;
        return RECT{o.h + r.left, o.v + r.top, o.h + r.right, o.v + r.bottom};
    }
    // Runs loop passes until done() holds, at most `passes`.
    bool run_until(const std::function<bool()>& done, int passes = 2000) {
        return program_scenario::run_until(state, done, passes);
    }
    // Drives the program with real X input from a thread of its own while this thread runs its loop.
    bool drive(const std::function<bool(effect_run&)>& steps, std::string* why) {
        return drive_program(state, steps, why);
    }

  private:
    std::string root_;
};

// Runs the scenario suite.DISABLED_name in a fresh process on an X server of its own; skipped without one.
inline void program_on_x(const char* suite, const char* name) {
    xvfb_server server("1280x800x24");
    if (!server.running()) GTEST_SKIP() << server.why_not();
    program_scenario::run(suite, name);
}

} // namespace effect_dialog_run
