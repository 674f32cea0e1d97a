// The Edit menu's clipboard items in a started program with a document, chosen as the bar hands a chosen
// item to the program: Copy then a deactivation puts a PNG of the copied pixels (over the paper) on the
// presenter's clipboard; another program's PNG pastes as a layer of its pixels; Cut, Paste, Clear each
// undone; Paste into New Image makes a document of the clipboard picture; a copy whose picture cannot be
// made leaves both clipboards as they were.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AppShell/main_loop.h"
#include "Base/app_globals.h"
#include "Base/current_document.h"
#include "DocumentWindows/document_window_open.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Pictures/picture.h"
#include "Scripts/undo_apply.h"
#include "Platform/DAR32_14/dar_menus.h"
#include "Platform/Display/display.h"
#include "Platform/Win32/win32.h"
#include "Selections/clipboard_layer.h"
#include "Selections/clipboard_sync.h"
#include "clipboard_test_support.h"
#include "support/frame_menu_items.h"
#include "support/program_scenario.h"

namespace {

using program_scenario::private_environment;
using program_scenario::start_shell;

void choose(const std::vector<std::string>& path) {
    const UINT command = frame_menu_items::command_at(path);
    ASSERT_NE(command, 0u) << path.back();
    post_menu_command(command);
    event_loop_state state{};
    program_scenario::run_passes(state, 20);
}

// What Edit > Undo runs.
void undo() {
    ASSERT_TRUE(perform_undo(false));
    event_loop_state state{};
    program_scenario::run_passes(state, 5);
}

// Another program puts the contents on the system clipboard while the user is away; coming back takes
// them in.
void comes_from_another_program(const display::clipboard_contents& outside) {
    display::write_clipboard_from_outside(outside);
    SendMessageA(g_shell.frame_window, WM_ACTIVATEAPP, 0, 0);
    event_loop_state state{};
    program_scenario::run_passes(state, 10);
    SendMessageA(g_shell.frame_window, WM_ACTIVATEAPP, 1, 0);
}

// A layer's bounds in its own plane.
Rect plane_of(const picture* layer) {
    return Rect{int16_t(layer->bounds.top - layer->origin_v), int16_t(layer->bounds.left - layer->origin_h),
                int16_t(layer->bounds.bottom - layer->origin_v),
                int16_t(layer->bounds.right - layer->origin_h)};
}

// A document of 40 x 30 pixels whose pixel (x, y) is pattern(x, y); the paper is a pale yellow.
constexpr uint32_t kPaper = 0xFFFFE0;
uint32_t pattern(int x, int y) {
    return uint32_t(x * 6) << 16 | uint32_t(y * 8) << 8 | uint32_t((x + y) * 3);
}

canvas* patterned_document() {
    if (!create_new_document(40, 30, 72.0, 0, 0, 0, kPaper, 0)) return nullptr;
    canvas* c = current_canvas;
    std::vector<uint32_t> row(40);
    for (int y = 0; y < 30; ++y) {
        for (int x = 0; x < 40; ++x)
            row[size_t(x)] = pattern(x, y);
        slot_database(c->image_plane)->pb_put(int16_t(y), 0, 40, row.data());
    }
    return c;
}

void select_rectangle(canvas* c, const Rect& r) {
    c->op_rect = r;
    c->selection_is_rect = 1;
    c->selection_active = 1;
}

std::vector<uint32_t> plane_rect(picture* p, const Rect& r) {
    std::vector<uint32_t> out(size_t(r.bottom - r.top) * size_t(r.right - r.left));
    for (int16_t y = r.top; y < r.bottom; ++y)
        slot_database(p->image_plane)
            ->pb_get(y, r.left, int16_t(r.right - r.left),
                     out.data() + size_t(y - r.top) * size_t(r.right - r.left));
    return out;
}

std::vector<uint32_t> pattern_rect(const Rect& r, uint32_t top_byte) {
    std::vector<uint32_t> out;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
            out.push_back(top_byte | pattern(x, y));
    return out;
}

int layer_count(canvas* c) {
    int n = 0;
    for (list_node* i = c->children.next; i && i != &c->children; i = i->next)
        ++n;
    return n;
}

TEST(ClipboardCommands, DISABLED_CopyThenDeactivationPutsThePixelsOutside) {
    private_environment();
    ASSERT_TRUE(start_shell());
    canvas* c = patterned_document();
    ASSERT_NE(c, nullptr);
    const Rect area{5, 10, 12, 19}; // 7 rows, 9 columns
    select_rectangle(c, area);
    choose({"Edit", "Copy"});
    ASSERT_NE(clipboard_layer, nullptr);
    EXPECT_EQ(clipboard_layer->bounds.top, 5);
    EXPECT_EQ(clipboard_layer->bounds.left, 10);
    EXPECT_TRUE(clipboard_has_own_content());
    EXPECT_TRUE(display::clipboard_now().image.empty()) << "Copy empties the system clipboard";

    SendMessageA(g_shell.frame_window, WM_ACTIVATEAPP, 0, 0);
    const display::clipboard_contents out = display::clipboard_now();
    ASSERT_EQ(out.image_type, "image/png");
    std::vector<uint32_t> got;
    int width = 0, height = 0;
    ASSERT_TRUE(display::decode_png(out.image.data(), out.image.size(), got, width, height));
    EXPECT_EQ(width, 9);
    EXPECT_EQ(height, 7);
    EXPECT_EQ(got, pattern_rect(area, 0));
}

TEST(ClipboardCommands, DISABLED_AnotherProgramsPicturePastesAsALayerAndUndoes) {
    private_environment();
    ASSERT_TRUE(start_shell());
    canvas* c = patterned_document();
    ASSERT_NE(c, nullptr);
    const std::vector<uint32_t> pixels = {0x102030, 0x405060, 0x708090, 0xA0B0C0, 0xD0E0F0, 0x010203};
    display::clipboard_contents outside;
    outside.image_type = "image/png";
    ASSERT_TRUE(display::encode_png(pixels.data(), 3, 2, 3, outside.image));
    comes_from_another_program(outside);
    ASSERT_NE(clipboard_layer, nullptr);

    const int layers = layer_count(c);
    choose({"Edit", "Paste"});
    ASSERT_EQ(layer_count(c), layers + 1);
    picture* pasted = c->current_layer;
    ASSERT_NE(pasted, nullptr);
    EXPECT_EQ(pasted->bounds.bottom - pasted->bounds.top, 2);
    EXPECT_EQ(pasted->bounds.right - pasted->bounds.left, 3);
    const Rect plane = plane_of(pasted);
    EXPECT_EQ(plane_rect(pasted, plane), pixels) << "the other program's pixels, opaque";
    // Centred on the view's centre.
    const int centre_h = (c->view_centre[0] + 0x8000) >> 16, centre_v = (c->view_centre[1] + 0x8000) >> 16;
    EXPECT_EQ(pasted->bounds.left, centre_h - 1);
    EXPECT_EQ(pasted->bounds.top, centre_v - 1);

    undo();
    EXPECT_EQ(layer_count(c), layers) << "Undo takes the pasted layer away";
    EXPECT_NE(clipboard_layer, nullptr) << "the clipboard picture stays";
}

// Another program's picture with transparency (an RGBA PNG, as a browser copies one) pastes as a layer
// that keeps it: each pixel's coverage is the PNG's alpha and its colour the PNG's own, not laid over
// white, so the document shows through where the PNG is clear.
TEST(ClipboardCommands, DISABLED_AnotherProgramsTransparentPicturePastesAsAShapedLayer) {
    private_environment();
    ASSERT_TRUE(start_shell());
    canvas* c = patterned_document();
    ASSERT_NE(c, nullptr);
    // An opaque red centre in a clear frame, with half and faint coverage at two corners.
    std::vector<uint32_t> argb(5 * 4, 0x00000000);
    for (int y = 1; y < 3; ++y)
        for (int x = 1; x < 4; ++x)
            argb[size_t(y * 5 + x)] = 0xFFE01010;
    argb[0] = 0x8020C040;
    argb[19] = 0x103060FF;
    display::clipboard_contents outside;
    outside.image_type = "image/png";
    outside.image = clipboard_test::rgba_png(argb, 5, 4);
    ASSERT_FALSE(outside.image.empty());
    comes_from_another_program(outside);
    ASSERT_NE(clipboard_layer, nullptr);
    const std::vector<uint32_t> expected = clipboard_test::as_layer_pixels(argb);
    EXPECT_EQ(clipboard_test::layer_pixels(), expected) << "the clipboard picture keeps the alpha";

    const int layers = layer_count(c);
    choose({"Edit", "Paste"});
    ASSERT_EQ(layer_count(c), layers + 1);
    picture* pasted = c->current_layer;
    ASSERT_NE(pasted, nullptr);
    EXPECT_TRUE(pasted->transparency_on) << "the layer is shaped by its coverage";
    const Rect plane = plane_of(pasted);
    EXPECT_EQ(plane_rect(pasted, plane), expected) << "the pasted layer's coverage is the PNG's alpha";
}

// Cut and Clear of a rectangle, on the canvas (to the paper colour) and on a layer (to transparent),
// each given back whole by Undo.
TEST(ClipboardCommands, DISABLED_CutAndClearAreUndone) {
    private_environment();
    ASSERT_TRUE(start_shell());
    canvas* c = patterned_document();
    ASSERT_NE(c, nullptr);
    const Rect whole{0, 0, 30, 40};
    const std::vector<uint32_t> before = plane_rect(c, whole);
    const Rect area{3, 4, 9, 14};

    select_rectangle(c, area);
    choose({"Edit", "Cut"});
    ASSERT_NE(clipboard_layer, nullptr);
    EXPECT_EQ(clipboard_test::layer_pixels(), pattern_rect(area, 0)) << "what was cut is on the clipboard";
    std::vector<uint32_t> cleared = plane_rect(c, area);
    for (uint32_t p : cleared)
        EXPECT_EQ(p & 0x00FFFFFFu, kPaper);
    undo();
    EXPECT_EQ(plane_rect(c, whole), before) << "Undo gives the cut pixels back";

    // Paste makes a layer; Clear of a rectangle of it makes that part transparent, and Undo gives it back.
    choose({"Edit", "Paste"});
    picture* layer = c->current_layer;
    ASSERT_NE(layer, nullptr);
    const Rect layer_plane{0, 0, layer->height, layer->width};
    const std::vector<uint32_t> layer_before = plane_rect(layer, layer_plane);
    const Rect part{int16_t(layer->bounds.top + 1), int16_t(layer->bounds.left + 2),
                    int16_t(layer->bounds.top + 4), int16_t(layer->bounds.left + 6)};
    select_rectangle(c, part);
    choose({"Edit", "Clear"});
    const std::vector<uint32_t> erased = plane_rect(
        layer, Rect{int16_t(part.top - layer->origin_v), int16_t(part.left - layer->origin_h),
                    int16_t(part.bottom - layer->origin_v), int16_t(part.right - layer->origin_h)});
    for (uint32_t p : erased)
        EXPECT_EQ(p >> 24, 0xFFu) << "transparent";
    undo();
    EXPECT_EQ(plane_rect(layer, layer_plane), layer_before);

    // Clear of the canvas.
    c->current_layer = nullptr;
    select_rectangle(c, area);
    choose({"Edit", "Clear"});
    for (uint32_t p : plane_rect(c, area))
        EXPECT_EQ(p & 0x00FFFFFFu, kPaper);
    undo();
    EXPECT_EQ(plane_rect(c, whole), before);
}

TEST(ClipboardCommands, DISABLED_PasteIntoNewImageMakesADocument) {
    private_environment();
    ASSERT_TRUE(start_shell());
    canvas* c = patterned_document();
    ASSERT_NE(c, nullptr);
    const Rect area{2, 3, 8, 13};
    select_rectangle(c, area);
    choose({"Edit", "Copy"});
    ASSERT_NE(clipboard_layer, nullptr);
    choose({"Edit", "Paste into New Image"});
    canvas* made = current_canvas;
    ASSERT_NE(made, c) << "a new document is current";
    EXPECT_EQ(made->height, 6);
    EXPECT_EQ(made->width, 10);
    EXPECT_EQ(plane_rect(made, Rect{0, 0, 6, 10}), pattern_rect(area, 0))
        << "its pixels, selected all over (the copied coverage)";
}

// A copy whose clipboard picture cannot be made keeps the old clipboard picture and the system clipboard.
TEST(ClipboardCommands, DISABLED_AFailedCopyLeavesBothClipboards) {
    private_environment();
    ASSERT_TRUE(start_shell());
    canvas* c = patterned_document();
    ASSERT_NE(c, nullptr);
    display::clipboard_contents outside;
    outside.has_text = true;
    outside.text = "kept";
    display::write_clipboard_from_outside(outside);
    event_loop_state state{};
    program_scenario::run_passes(state, 5);
    picture* old = clipboard_test::picture_of({0, 0, 0, 0}, 2, 2);
    clipboard_test::hold_as_copied(old);
    clipboard.own_content = 0;

    const auto make = clipboard_pictures.make;
    clipboard_pictures.make = [](int16_t, int16_t, uint32_t) -> picture* { return nullptr; };
    select_rectangle(c, Rect{1, 1, 5, 5});
    choose({"Edit", "Copy"});
    clipboard_pictures.make = make;
    EXPECT_EQ(clipboard_layer, old);
    EXPECT_FALSE(clipboard_has_own_content());
    EXPECT_EQ(display::clipboard_now().text, "kept");
}

// What Copy takes: nothing from the canvas without a selection; the whole current layer without one;
// through a mask selection a layer's coverage cut to the mask (the lesser coverage kept), a canvas pixel
// taking the mask byte.
TEST(ClipboardCommands, DISABLED_CopyTakesWhatTheSelectionSays) {
    private_environment();
    ASSERT_TRUE(start_shell());
    canvas* c = patterned_document();
    ASSERT_NE(c, nullptr);
    choose({"Edit", "Copy"});
    EXPECT_EQ(clipboard_layer, nullptr) << "the canvas without a selection gives nothing";

    // A layer of the pattern, pasted from a copy of the whole canvas's rectangle, then copied whole.
    const Rect all{0, 0, 30, 40};
    select_rectangle(c, all);
    choose({"Edit", "Copy"});
    choose({"Edit", "Paste"});
    picture* layer = c->current_layer;
    ASSERT_NE(layer, nullptr);
    c->selection_active = 0;
    c->selection_is_rect = 0;
    choose({"Edit", "Copy"});
    ASSERT_NE(clipboard_layer, nullptr);
    EXPECT_EQ(clipboard_layer->bounds.bottom - clipboard_layer->bounds.top,
              layer->bounds.bottom - layer->bounds.top);
    EXPECT_EQ(clipboard_layer->bounds.right - clipboard_layer->bounds.left,
              layer->bounds.right - layer->bounds.left);

    // A mask selection over the layer: mask byte 0 selected, 0xFF not, 0x60 partly; the layer's own
    // coverage is full, so each copied pixel's top byte is the mask byte.
    const uint8_t bytes[3] = {0x00, 0x60, 0xFF};
    std::vector<uint32_t> row(40);
    for (int16_t y = 0; y < 30; ++y) {
        slot_database(c->image_plane)->pb_get(y, 0, 40, row.data());
        for (int x = 0; x < 40; ++x)
            row[size_t(x)] = uint32_t(bytes[x % 3]) << 24 | (row[size_t(x)] & 0x00FFFFFFu);
        slot_database(c->image_plane)->pb_put(y, 0, 40, row.data());
    }
    c->selection_active = 1;
    c->selection_mask_present = 1;
    c->selection_bounds = Rect{int16_t(layer->bounds.top), int16_t(layer->bounds.left),
                               int16_t(layer->bounds.top + 4), int16_t(layer->bounds.left + 6)};
    choose({"Edit", "Copy"});
    ASSERT_NE(clipboard_layer, nullptr);
    const std::vector<uint32_t> got = clipboard_test::layer_pixels();
    ASSERT_EQ(got.size(), 24u);
    for (int i = 0; i < 24; ++i) {
        const int x = layer->bounds.left + i % 6;
        EXPECT_EQ(got[size_t(i)] >> 24, bytes[x % 3]) << i;
    }
    // The canvas itself through the same mask.
    c->current_layer = nullptr;
    choose({"Edit", "Copy"});
    ASSERT_NE(clipboard_layer, nullptr);
    const std::vector<uint32_t> canvas_got = clipboard_test::layer_pixels();
    ASSERT_EQ(canvas_got.size(), 24u);
    for (int i = 0; i < 24; ++i) {
        const int x = c->selection_bounds.left + i % 6, y = c->selection_bounds.top + i / 6;
        EXPECT_EQ(canvas_got[size_t(i)], uint32_t(bytes[x % 3]) << 24 | pattern(x, y)) << i;
    }
}

TEST(ClipboardCommands, CopyTakesWhatTheSelectionSays) {
    program_scenario::run("ClipboardCommands", "CopyTakesWhatTheSelectionSays");
}
TEST(ClipboardCommands, CopyThenDeactivationPutsThePixelsOutside) {
    program_scenario::run("ClipboardCommands", "CopyThenDeactivationPutsThePixelsOutside");
}
TEST(ClipboardCommands, AnotherProgramsPicturePastesAsALayerAndUndoes) {
    program_scenario::run("ClipboardCommands", "AnotherProgramsPicturePastesAsALayerAndUndoes");
}
TEST(ClipboardCommands, AnotherProgramsTransparentPicturePastesAsAShapedLayer) {
    program_scenario::run("ClipboardCommands", "AnotherProgramsTransparentPicturePastesAsAShapedLayer");
}
TEST(ClipboardCommands, CutAndClearAreUndone) {
    program_scenario::run("ClipboardCommands", "CutAndClearAreUndone");
}
TEST(ClipboardCommands, PasteIntoNewImageMakesADocument) {
    program_scenario::run("ClipboardCommands", "PasteIntoNewImageMakesADocument");
}
TEST(ClipboardCommands, AFailedCopyLeavesBothClipboards) {
    program_scenario::run("ClipboardCommands", "AFailedCopyLeavesBothClipboards");
}

} // namespace
