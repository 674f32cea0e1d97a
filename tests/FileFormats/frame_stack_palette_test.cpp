// The frame stack palette: made for the current stack with one slot per onion-skin layer, driven by
// clicks injected into its window as a user gives them, and closed with the stack.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Controls/window_record.h"
#include "FileFormats/frame_stack_palette.h"
#include "FileFormats/frame_stack_playback.h"
#include "Platform/DAR32_14/dar_ports.h"
#include "Platform/DAR32_14/dar_dialogs.h"
#include "Platform/DAR32_14/dar_events.h"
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
    // content to it.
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
