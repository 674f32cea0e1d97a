// The frame stack palette: made for the current stack with one slot per onion-skin layer, driven by
// clicks injected into its window as a user gives them, and closed with the stack.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "AppShell/resource_byte_order.h"
#include "Base/app_globals.h"
#include "Controls/window_record.h"
#include "FileFormats/frame_stack_palette.h"
#include "FileFormats/frame_stack_playback.h"
#include "Platform/DAR32_14/dar_ports.h"
#include "Platform/DAR32_14/dar_dialogs.h"
#include "Platform/DAR32_14/dar_events.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Platform/Win32/win32.h"
#include "frame_stack_fixture.h"
#include "support/image_tools.h"

namespace {

using namespace framestacktest;

class FrameStackPalette : public FrameStackOps {
  protected:
    void make_stack(int16_t layers) {
        answer_dialogs("palette.fs", layers);
        ASSERT_TRUE(new_frame_stack_from_picture(3));
        ASSERT_NE(frame_stack_palette_window(), nullptr);
    }
    std::string text(int16_t item) const {
        Str255 s{};
        get_dialog_item_text(frame_stack_palette_window(), item, s);
        return std::string(reinterpret_cast<const char*>(s + 1), s[0]);
    }
    std::vector<std::string> slot_labels() const {
        std::vector<std::string> labels;
        for (int16_t k = 0; k < stack()->layers; ++k) labels.push_back(text(frame_palette_number(k)));
        return labels;
    }
    // A click on an item, handed to the palette's window record as the shell hands a press in a window's
    // content to it: the point made local to the window.
    void click(int16_t item) {
        WindowPtr w = frame_stack_palette_window();
        dialog_input::click_item(w, item);
        event_record press{};
        // The palette's activation comes first; the press follows it.
        for (int i = 0; i < 8 && press.kind != mouse_down_event; ++i)
            (void)wait_next_event(event_mask(mouse_down_event) | event_mask(activate_event), &press, 0, nullptr);
        ASSERT_EQ(press.kind, mouse_down_event);
        // Without the shell's window list the record is only the window's user data.
        auto* record = static_cast<window_record*>(get_window_user_data(w));
        ASSERT_NE(record, nullptr);
        ASSERT_EQ(record->window, w);
        set_port(w);
        global_to_local(&press.where);
        record->click(record, &press);
        flush_events(event_mask(mouse_down_event) | event_mask(mouse_up_event));
    }
};

TEST_F(FrameStackPalette, EachLayerCountHasItsDialog) {
    for (int16_t layers = kFrameStackMinLayers; layers <= kFrameStackMaxLayers; ++layers) {
        SCOPED_TRACE(layers);
        ASSERT_NO_FATAL_FAILURE(make_stack(layers));
        WindowPtr w = frame_stack_palette_window();
        EXPECT_EQ(get_dialog_id(w), 169 - layers);
        EXPECT_EQ(count_dialog_items(w), 10 + 3 * layers);
        EXPECT_TRUE(w->visible);
        // A new stack shows the frames before the current one: none yet.
        std::vector<std::string> expected(size_t(layers - 1), "---");
        expected.push_back("1");
        EXPECT_EQ(slot_labels(), expected);
        EXPECT_EQ(text(frame_palette_rate_text(layers)).substr(0, 2), "25") << "the playback rate";
        close_frame_stack(doc_);
        EXPECT_EQ(frame_stack_palette_window(), nullptr) << "the palette goes with the current stack";
        std::filesystem::remove(dir_ + "/palette.fs");
    }
}

TEST_F(FrameStackPalette, ItsButtonsAndThumbnailsMoveThroughTheFrames) {
    ASSERT_NO_FATAL_FAILURE(make_stack(3));
    struct step {
        int16_t item;
        int32_t frame;
        const char *current, *count;
        std::vector<std::string> labels;
    };
    const step steps[] = {
        {frame_palette_forward, 1, "2", "3", {"---", "1", "2"}},
        {frame_palette_last, 2, "3", "3", {"1", "2", "3"}},
        // Past the last frame a new one is made, counted while it is current.
        {frame_palette_forward, 3, "4", "4", {"2", "3", "4"}},
        {frame_palette_first, 0, "1", "4", {"---", "---", "1"}},
        {frame_palette_forward, 1, "2", "4", {"---", "1", "2"}},
        {frame_palette_back, 0, "1", "4", {"---", "---", "1"}},
    };
    for (const step& s : steps) {
        SCOPED_TRACE(s.item);
        ASSERT_NO_FATAL_FAILURE(click(s.item));
        EXPECT_EQ(stack()->current_frame, s.frame);
        EXPECT_EQ(text(frame_palette_current), s.current);
        EXPECT_EQ(text(frame_palette_count), s.count);
        EXPECT_EQ(slot_labels(), s.labels);
    }
    // A thumbnail that shows a frame makes its slot current and goes there; an empty one does nothing.
    ASSERT_NO_FATAL_FAILURE(click(frame_palette_last));
    ASSERT_NO_FATAL_FAILURE(click(frame_palette_thumbnail(0)));
    EXPECT_EQ(stack()->current_slot, 0);
    EXPECT_EQ(stack()->current_frame, 1);
    EXPECT_EQ(slot_labels(), (std::vector<std::string>{"2", "3", "4"}));
    ASSERT_NO_FATAL_FAILURE(click(frame_palette_first));
    ASSERT_NO_FATAL_FAILURE(click(frame_palette_thumbnail(2)));
    EXPECT_EQ(stack()->current_slot, 2);
    EXPECT_EQ(stack()->current_frame, 2);
    ASSERT_NO_FATAL_FAILURE(click(frame_palette_first));
    ASSERT_NO_FATAL_FAILURE(click(frame_palette_thumbnail(0)));
    EXPECT_EQ(stack()->current_slot, 2) << "slot 0 shows no frame";
    EXPECT_EQ(stack()->current_frame, 0);
    ASSERT_NO_FATAL_FAILURE(click(frame_palette_forward));
    const std::string png = dialog_input::write_window_png(frame_stack_palette_window(), "frame_stack_palette.png");
    ASSERT_FALSE(png.empty());
    std::filesystem::copy_file(png, image_tools::kept_file("frame_stack_palette.png"),
                               std::filesystem::copy_options::overwrite_existing);
}

// The palette draws its buttons, the current slot's marker and the thumbnails' shadows with its pictures
// (pixel blocks of the program's resources, read as the program reads them).
TEST_F(FrameStackPalette, ItsButtonsMarkerAndShadowsAreItsPictures) {
    const int16_t kept_main = g_app.main_resource_file;
    g_app.main_resource_file = dialogs_file_;
    set_resource_converter(swap_resource_by_type, resource_type_table);
    ASSERT_NO_FATAL_FAILURE(make_stack(3));
    update_frame_stack_palette();
    WindowPtr w = frame_stack_palette_window();
    win32_surface surface{};
    ASSERT_TRUE(win32_get_surface(w->native, &surface));
    auto at = [&](int16_t h, int16_t v) {
        const int x = surface.client_x + h - w->port_rect.left, y = surface.client_y + v - w->port_rect.top;
        return surface.pixels[size_t(y) * size_t(surface.stride) + size_t(x)] & 0xFFFFFFu;
    };
    // Every opaque pixel of a picture shows where its item lies.
    auto expect_picture = [&](int16_t id, int16_t item) {
        Handle block = get_resource(four_cc("X3IN"), id);
        ASSERT_NE(block, nullptr) << "picture " << id;
        Rect bounds{};
        std::memcpy(&bounds, *block, sizeof bounds);
        Rect box{};
        get_dialog_item(w, item, nullptr, nullptr, &box);
        const int16_t rows = int16_t(bounds.bottom - bounds.top), columns = int16_t(bounds.right - bounds.left);
        ASSERT_EQ(rows, box.bottom - box.top) << "picture " << id;
        ASSERT_EQ(columns, box.right - box.left) << "picture " << id;
        const auto* pixels = reinterpret_cast<const uint32_t*>(*block + sizeof(Rect));
        int opaque = 0, differ = 0;
        for (int16_t y = 0; y < rows; ++y)
            for (int16_t x = 0; x < columns; ++x) {
                const uint32_t p = pixels[size_t(y) * size_t(columns) + size_t(x)];
                if (p >> 24) continue;
                ++opaque;
                if (at(int16_t(box.left + x), int16_t(box.top + y)) != p) ++differ;
            }
        EXPECT_GT(opaque, 0) << "picture " << id;
        EXPECT_EQ(differ, 0) << "picture " << id << " at item " << item;
    };
    for (int16_t item = frame_palette_first; item <= frame_palette_last; ++item)
        expect_picture(int16_t(10 + item - frame_palette_first), item);
    expect_picture(6, frame_palette_marker(stack()->current_slot));
    // The shadows of the current slot's thumbnail, their darkest pixels beside its one-pixel frame.
    Rect box{};
    get_dialog_item(w, frame_palette_thumbnail(stack()->current_slot), nullptr, nullptr, &box);
    const int16_t th = stack()->thumbnail_height, tw = stack()->thumbnail_width;
    const int16_t left = int16_t(box.left + (box.right - box.left - 4 - tw) / 2);
    const int16_t top = int16_t(box.top + (box.bottom - box.top - 4 - th) / 2);
    EXPECT_EQ(at(int16_t(left + tw + 1), int16_t(top + th / 2)), 0x808080u) << "the right shadow";
    EXPECT_EQ(at(int16_t(left + tw / 2), int16_t(top + th + 1)), 0x808080u) << "the bottom shadow";
    // A file of its own: the test beside it keeps frame_stack_palette.png, and the two may run at once.
    const std::string png = dialog_input::write_window_png(w, "frame_stack_palette_pictures.png");
    ASSERT_FALSE(png.empty());
    std::filesystem::copy_file(png, image_tools::kept_file("frame_stack_palette_pictures.png"),
                               std::filesystem::copy_options::overwrite_existing);
    set_resource_converter(nullptr, nullptr);
    g_app.main_resource_file = kept_main;
}

TEST_F(FrameStackPalette, ItsStopButtonEndsPlayback) {
    ASSERT_NO_FATAL_FAILURE(make_stack(2));
    WindowPtr w = frame_stack_palette_window();
    const Point origin = port_global_origin(w);
    const Point stop = dialog_input::item_centre(w, frame_palette_stop);
    struct row {
        const char* what;
        uint16_t modifiers;
        int32_t frame_after;
    };
    // The press is pending before the first frame, so playing stops right after showing frame 0.
    const row rows[] = {{"the stop button goes back", 0, 1}, {"with the option key it stays", option_key, 0}};
    for (const row& r : rows) {
        ASSERT_TRUE(go_to_frame(stack(), 1, false));
        event_queue_entry* entry = nullptr;
        ASSERT_EQ(post_event(mouse_down_event, 0, &entry), noErr);
        entry->where = Point{int16_t(origin.v + stop.v), int16_t(origin.h + stop.h)};
        entry->modifiers = int16_t(r.modifiers);
        ASSERT_TRUE(play_frame_stack()) << r.what;
        EXPECT_EQ(stack()->current_frame, r.frame_after) << r.what;
        event_record e{};
        EXPECT_FALSE(event_available(event_mask(mouse_down_event), &e)) << r.what << ": the press did its work";
    }
}

TEST_F(FrameStackPalette, ItOpensWhereItWasClosed) {
    const Rect kept = frame_stack_palette_rect;
    frame_stack_palette_rect = Rect{};
    ASSERT_NO_FATAL_FAILURE(make_stack(2));
    Rect bounds{};
    get_window_bounds(frame_stack_palette_window(), window_bounds_content, &bounds);
    EXPECT_EQ(bounds.left, 100);
    EXPECT_EQ(bounds.top, 40);
    move_window(frame_stack_palette_window(), 300, 200, false);
    close_frame_stack_palette();
    EXPECT_EQ(frame_stack_palette_rect.left, 300);
    EXPECT_EQ(frame_stack_palette_rect.top, 200);
    open_frame_stack_palette();
    get_window_bounds(frame_stack_palette_window(), window_bounds_content, &bounds);
    EXPECT_EQ(bounds.left, 300);
    EXPECT_EQ(bounds.top, 200);
    frame_stack_palette_rect = kept;
}

} // namespace
