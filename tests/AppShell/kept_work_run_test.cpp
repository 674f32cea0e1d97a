// Work kept on the road a user takes, in a fresh started program driven by injected input: strokes on two
// new layers, the upper at half opacity, saved with File > Save As, closed and opened again composite to
// the same pixels; strokes, Canvas > Clear, Edit > Undo, Redo and Undo again give back exactly each picture;
// Layers > Delete Layer removes the current layer and Edit > Undo gives it back.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "AppShell/main_loop.h"
#include "Base/app_globals.h"
#include "Base/current_document.h"
#include "Base/menu_state.h"
#include "Base/ring_list.h"
#include "DocumentWindows/document_window_open.h"
#include "Pictures/layer_compositing.h"
#include "Pictures/picture.h"
#include "Platform/DAR32_14/dar_menus.h"
#include "Platform/DAR32_14/dar_ports.h"
#include "Platform/DAR32_14/dar_windows.h"
#include "Platform/Display/display.h"
#include "Platform/Win32/win32.h"
#include "support/dialog_answers.h"
#include "support/dialog_input.h"
#include "support/file_dialog_input.h"
#include "support/frame_menu_items.h"
#include "support/program_scenario.h"

namespace {

using program_scenario::run_until;

// Chooses the item of the frame menu titled menu_title whose text starts with prefix (any menu when the
// title is empty), then runs the loop until done() or the pass limit.
bool choose(const std::string& menu_title, const std::string& prefix, const std::function<bool()>& done) {
    UINT command = 0;
    if (menu_title.empty()) {
        command = frame_menu_items::command_of(prefix);
    } else {
        draw_menu_bar();
        HMENU bar = GetMenu(g_shell.frame_window);
        const int m = frame_menu_items::item_index(bar, menu_title);
        HMENU menu = m >= 0 ? GetSubMenu(bar, m) : nullptr;
        const int i = frame_menu_items::item_index(menu, prefix);
        if (i >= 0) command = GetMenuItemID(menu, i);
    }
    EXPECT_NE(command, 0u) << menu_title << " > " << prefix;
    if (command == 0) return false;
    update_edit_menu();
    post_menu_command(command);
    event_loop_state state{};
    return run_until(state, done, 200);
}

bool settle() {
    event_loop_state state{};
    return run_until(state, [] { return first_window_needing_update() == nullptr; });
}

// The document's composite, row after row.
std::vector<uint32_t> composite(canvas* c) {
    std::vector<uint32_t> out(size_t(c->width) * size_t(c->height));
    for (int16_t v = 0; v < c->height; ++v)
        composite_canvas_row(c, v, 0, c->width, out.data() + size_t(v) * size_t(c->width), false);
    return out;
}

// A stroke of the current brush from one point of the picture to another; it shows in the composite.
void stroke(canvas* c, Point from, Point to) {
    const std::vector<uint32_t> before = composite(c);
    const Point o = port_global_origin(current_document_window);
    const Rect& r = c->picture_window_rect;
    event_loop_state state{};
    program_scenario::drag_in_steps(state, o.h + r.left + from.h, o.v + r.top + from.v, o.h + r.left + to.h,
                                    o.v + r.top + to.v);
    EXPECT_TRUE(run_until(state, [&] { return composite(c) != before; }, 100))
        << "the stroke from (" << from.h << ", " << from.v << ") to (" << to.h << ", " << to.v << ") painted";
    settle();
}

// Where two composites differ: the count, and the first place in the message.
::testing::AssertionResult same_pixels(const std::vector<uint32_t>& expected, const std::vector<uint32_t>& actual,
                                       int width) {
    if (expected.size() != actual.size()) return ::testing::AssertionFailure() << "sizes differ";
    size_t wrong = 0, first = 0;
    for (size_t i = 0; i < expected.size(); ++i)
        if (expected[i] != actual[i] && wrong++ == 0) first = i;
    if (wrong == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << wrong << " pixels differ, first at (" << first % size_t(width) << ", "
                                         << first / size_t(width) << "): " << std::hex << expected[first]
                                         << " became " << actual[first];
}

size_t count_unlike(const std::vector<uint32_t>& pixels, uint32_t colour) {
    size_t n = 0;
    for (uint32_t p : pixels)
        n += (p & 0x00FFFFFFu) != colour;
    return n;
}

// A fresh program with a new 400 x 300 white picture made through File > New and its dialog.
canvas* start_with_new_picture() {
    program_scenario::private_environment();
    if (!program_scenario::start_shell()) return nullptr;
    dialog_answers::when_shown(9, [](WindowPtr) { dialog_input::press_return(); });
    if (!choose("", "New...", [] { return current_canvas != nullptr; })) return nullptr;
    settle();
    return current_canvas;
}

TEST(KeptWorkScenario, DISABLED_LayersSavedClosedAndOpenedCompositeTheSame) {
    canvas* c = start_with_new_picture();
    ASSERT_NE(c, nullptr);
    const std::string folder = std::string(std::getenv("XDG_DATA_HOME")) + "/..";

    ASSERT_TRUE(choose("Layers", "New Layer", [c] { return list_count(&c->children) == 1; }));
    stroke(c, Point{40, 60}, Point{200, 220});
    // A second layer over the first (made while the first is current); at half opacity its stroke shows
    // the first layer and the paper through it, and both show the paper around their strokes.
    ASSERT_TRUE(choose("Layers", "New Layer", [c] { return list_count(&c->children) == 2; }));
    stroke(c, Point{60, 250}, Point{230, 90});
    ASSERT_NE(c->current_layer, nullptr);
    c->current_layer->opacity = 0x8000;
    const std::vector<uint32_t> before = composite(c);
    ASSERT_GT(count_unlike(before, 0xFFFFFF), 100u) << "the strokes painted";
    ASSERT_LT(count_unlike(before, 0xFFFFFF), before.size() / 4) << "the layers are clear outside their strokes";

    PreparedFileReply reply;
    reply.folder = folder;
    reply.name = "x.rif";
    queue_file_dialog_reply(reply);
    const std::string path = folder + "/x.rif";
    struct stat st {};
    ASSERT_TRUE(choose("File", "Save As...", [&] { return stat(path.c_str(), &st) == 0; }));
    ASSERT_TRUE(choose("File", "Close", [] { return open_document_list().empty(); }));
    queue_file_dialog_reply(reply);
    ASSERT_TRUE(choose("File", "Open...", [] { return current_canvas != nullptr; }));
    canvas* opened = current_canvas;
    ASSERT_EQ(list_count(&opened->children), 2);
    EXPECT_TRUE(same_pixels(before, composite(opened), opened->width));
    settle();
    EXPECT_FALSE(dialog_input::write_window_png(current_document_window, "kept_layer_opened.png").empty());
}

TEST(KeptWorkScenario, DISABLED_ClearThenUndoAndRedoGiveBackEachPicture) {
    canvas* c = start_with_new_picture();
    ASSERT_NE(c, nullptr);
    stroke(c, Point{40, 40}, Point{260, 360});
    stroke(c, Point{40, 360}, Point{260, 40});
    stroke(c, Point{20, 200}, Point{280, 210});
    const std::vector<uint32_t> painted = composite(c);

    ASSERT_TRUE(choose("Canvas", "Clear", [c] { return count_unlike(composite(c), 0xFFFFFF) == 0; }));
    const std::vector<uint32_t> cleared = composite(c);
    // Each step runs until the picture is the one it should give, or the passes are used up.
    const struct {
        const char* item;
        const std::vector<uint32_t>& expected;
    } steps[] = {{"Undo", painted}, {"Redo", cleared}, {"Undo", painted}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.item);
        choose("Edit", step.item, [&] { return composite(c) == step.expected; });
        EXPECT_TRUE(same_pixels(step.expected, composite(c), c->width));
    }
    settle();
    EXPECT_FALSE(dialog_input::write_window_png(current_document_window, "kept_after_clear_undo.png").empty());
}

TEST(KeptWorkScenario, DISABLED_DeleteLayerRemovesTheCurrentLayerAndUndoGivesItBack) {
    canvas* c = start_with_new_picture();
    ASSERT_NE(c, nullptr);
    const std::vector<uint32_t> paper = composite(c);
    ASSERT_TRUE(choose("Layers", "New Layer", [c] { return list_count(&c->children) == 1; }));
    stroke(c, Point{40, 60}, Point{200, 220});
    const std::vector<uint32_t> painted = composite(c);
    ASSERT_NE(c->current_layer, nullptr);

    EXPECT_TRUE(choose("Layers", "Delete Layer", [c] { return list_count(&c->children) == 0; }))
        << "the current layer is removed";
    EXPECT_EQ(c->current_layer, nullptr);
    EXPECT_TRUE(same_pixels(paper, composite(c), c->width)) << "its stroke went with it";
    EXPECT_TRUE(choose("Edit", "Undo", [c] { return list_count(&c->children) == 1; })) << "undo gives it back";
    EXPECT_TRUE(same_pixels(painted, composite(c), c->width));
}

class KeptWorkRun : public ::testing::TestWithParam<const char*> {};
TEST_P(KeptWorkRun, InFreshProcess) {
    program_scenario::run("KeptWorkScenario", GetParam());
}
INSTANTIATE_TEST_SUITE_P(Scenarios, KeptWorkRun,
                         ::testing::Values("LayersSavedClosedAndOpenedCompositeTheSame",
                                           "ClearThenUndoAndRedoGiveBackEachPicture",
                                           "DeleteLayerRemovesTheCurrentLayerAndUndoGivesItBack"));

} // namespace
