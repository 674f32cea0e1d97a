// The clipboard's script commands: every line compiles, prints and compiles back to the same tokens and
// plays as the Edit menu's command does; "paste" alone is the short token, and a placed paste keeps its
// position.
#include <gtest/gtest.h>

#include <memory>

#include <string>
#include <vector>

#include "Base/current_document.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Pictures/clipboard_picture_ops.h"
#include "SelectionOps/clipboard_selection_ops.h"
#include "Pictures/layer_tree.h"
#include "Pictures/picture.h"
#include "Pictures/picture_lifecycle.h"
#include "Scripts/undo_apply.h"
#include "Selections/clipboard_commands.h"
#include "Selections/clipboard_layer.h"
#include "Selections/clipboard_sync.h"
#include "Selections/selection_command_services.h"
#include "Shapes/shape_bounds.h"
#include "Shapes/shape_layer.h"
#include "Strokes/impasto_depth.h"
#include "DrawKit/scan_converter.h"
#include "Text/text_block.h"
#include "Text/text_layer.h"
#include "support/engine_test_setup.h"
#include "support/named_test_fonts.h"
#include "support/layer_script_support.h"
#include "support/saved_globals.h"

namespace {

// The tests put a selection, a shape, a text or a depth field on a small canvas, copy, cut or
// paste it by script or by direct call, and read back pixels, layer bounds and the clipboard. The
// commands meet in two globals: current_canvas says which document is worked on, and
// clipboard_layer holds what the last copy took. A test that pastes into a second document
// therefore switches current_canvas between the copy and the paste. The clipboard layer outlives
// the command that made it, so the loops release it before their next pass.
constexpr uint32_t kScriptPaper = 0x00FFFFE0u;

// Gives a test a canvas of 30 rows by 40 columns with known pixels, and a script list to compile
// into. SetUp keeps the former current_canvas in kept_ before replacing it, and TearDown puts it
// back last, after the canvas is gone.
class ClipboardScripts : public ::testing::Test {
  protected:
    void SetUp() override {
        kept_.keep(current_canvas);
        ASSERT_NO_FATAL_FAILURE(start_scratch_tile_library("clipboard_scripts"));
        register_clipboard_picture_ops();
        register_clipboard_selection_ops();
        doc_ = new_canvas(30, 40, nullptr, kScriptPaper, false);
        ASSERT_NE(doc_, nullptr);
        doc_->paper_color = kScriptPaper;
        std::vector<uint32_t> row(40);
        for (int y = 0; y < 30; ++y) {
            // Red is x * 6 and green is y * 8, at most 234 and 232, so neither spills into the
            // next byte. Pixel (4, 3) gets 0x181800 below its top byte; blue is 0 throughout, so
            // no pixel starts out in the paper's colour.
            for (int x = 0; x < 40; ++x)
                row[size_t(x)] = 0xFF000000u | uint32_t(x * 6) << 16 | uint32_t(y * 8) << 8;
            slot_database(doc_->image_plane)->pb_put(int16_t(y), 0, 40, row.data());
        }
        current_canvas = doc_;
        scripts_.start("clipboard_scripts");
    }
    void TearDown() override {
        scripts_.stop();
        // The clipboard picture is a global and would stay for the next test if an assertion ended
        // this one before its own release.
        release_clipboard_layer();
        // Both globals may still point at doc_ or at one of its layers, so they are cleared before
        // the canvas is disposed of.
        current_canvas = nullptr;
        g_current_layer = nullptr;
        dispose_layer(doc_);
        kept_.put_back();
    }
    void select_rectangle() {
        // Rect is in the order top, left, bottom, right: rows 2 to 7 and columns 3 to 8, a square
        // of 6 by 6 pixels that holds the probed pixel (4, 3).
        doc_->op_rect = doc_->selection_bounds = Rect{2, 3, 8, 9};
        doc_->selection_is_rect = 1;
        doc_->selection_active = 1;
    }
    uint32_t colour_at(int x, int y) {
        uint32_t p = 0;
        // The database takes the row before the column, the reverse of this helper's arguments.
        // The top byte is a selection mask and not colour, so it is dropped to let the result
        // compare equal to kScriptPaper, which has 0 there.
        slot_database(doc_->image_plane)->pb_get(int16_t(y), int16_t(x), 1, &p);
        return p & 0x00FFFFFFu;
    }
    canvas* doc_ = nullptr;
    pictest::layer_scripts scripts_;
    saved_globals kept_;
};

TEST_F(ClipboardScripts, EveryCommandCompilesPrintsCompilesBackAndPlays) {
    struct row {
        const char* text;
        size_t token_bytes; // the first token's length
        bool selected;      // played with a rectangle selected
        bool clipboard;     // a clipboard picture afterwards
        bool papered;       // the selected pixel (4, 3) shows the paper afterwards
        int layers;         // layers of the canvas afterwards
    };
    // The paste rows run without a clipboard picture, since the loop releases it after each row:
    // they check that the command still plays, leaves the pixel alone and makes no clipboard
    // picture. The placed paste has a token four bytes longer than the plain one.
    const row rows[] = {
        {"copy\n", 8, true, true, false, 0},
        {"cut\n", 8, true, true, true, 0},
        {"clear\n", 8, true, false, true, 0},
        {"paste\n", 8, false, false, false, 0},
        {"paste left -5 top 7\n", 12, false, false, false, 0},
        {"paste_into_new_picture\n", 8, false, false, false, 0},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.text);
        const int16_t id = scripts_.compile(r.text);
        ASSERT_GE(id, 0);
        const auto bytes = scripts_.bytes_of(id);
        ASSERT_GE(bytes.size(), r.token_bytes);
        // Bytes 4 to 7 of the compiled script hold the first token's length, high byte first; a
        // plain command of 8 bytes reads 00 00 00 08 there.
        EXPECT_EQ(size_t(bytes[4]) << 24 | size_t(bytes[5]) << 16 | size_t(bytes[6]) << 8 | bytes[7], r.token_bytes);
        const std::string printed = scripts_.printed(id);
        // The printed script may hold more than the line itself, so the line is searched for; the
        // whole printout is what gets compiled again.
        EXPECT_NE(printed.find(r.text), std::string::npos) << printed;
        const int16_t again = scripts_.compile(printed);
        ASSERT_GE(again, 0) << printed;
        EXPECT_EQ(scripts_.bytes_of(again), bytes) << printed;
        if (r.selected) select_rectangle();
        // Read anew for each row, because the pixels carry over: once "cut" has run, (4, 3) holds
        // the paper, and the later paste rows must find that unchanged.
        const uint32_t before = colour_at(4, 3);
        ASSERT_TRUE(scripts_.play(id));
        EXPECT_EQ(clipboard_layer != nullptr, r.clipboard);
        EXPECT_EQ(colour_at(4, 3), r.papered ? kScriptPaper : before);
        // Without this, the picture left by "cut" would still be there after "clear", whose row
        // expects none.
        release_clipboard_layer();
        doc_->selection_active = doc_->selection_is_rect = 0;
    }
}

TEST_F(ClipboardScripts, APlacedPastePutsTheLayerThere) {
    select_rectangle();
    // Both lines are one script, so the paste takes what the copy before it has just put on the
    // clipboard. The left of -5 lies outside the canvas and must come through with its sign, not
    // clamped to 0.
    const int16_t id = scripts_.compile("copy\npaste left -5 top 7\n");
    ASSERT_GE(id, 0);
    ASSERT_TRUE(scripts_.play(id));
    picture* layer = doc_->current_layer;
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->bounds.left, -5);
    EXPECT_EQ(layer->bounds.top, 7);
    // The selection spans columns 3 to 8, so the pasted layer is 9 - 3 = 6 wide wherever it is
    // placed.
    EXPECT_EQ(layer->bounds.right - layer->bounds.left, 6);
}

// A paste while a floating selection of a pixel layer is current first merges that floating layer into
// its layer; Undo takes the pasted layer away and then gives the floating layer back.
TEST_F(ClipboardScripts, APasteOverAFloatingSelectionMergesItDownFirst) {
    picture* layer = new_picture(30, 40, 0x00102030u);
    ASSERT_NE(layer, nullptr);
    // The layer covers the whole canvas from its corner, so the selected rectangle lies inside it
    // and has the same coordinates in both.
    layer->bounds = Rect{0, 0, 30, 40};
    list_insert_after(doc_->children.prev, reinterpret_cast<list_node*>(static_cast<layer_header*>(layer)));
    set_current_layer(doc_, layer);
    select_rectangle();
    ASSERT_TRUE(copy_selection());
    ASSERT_TRUE(float_selection(doc_, layer, 1, 1, 0, 1));
    picture* floating = doc_->current_layer;
    ASSERT_NE(floating, layer);
    // The floating selection is a child of the layer it was lifted from, not of the canvas; this
    // is the state the paste has to resolve first.
    ASSERT_EQ(find_layer_parent(doc_, floating), layer);

    ASSERT_TRUE(paste_clipboard(true, 20, 20));
    picture* pasted = doc_->current_layer;
    EXPECT_NE(pasted, floating);
    EXPECT_TRUE(list_is_empty(&layer->children)) << "the floating layer went down into its layer";
    EXPECT_EQ(find_layer_parent(doc_, pasted), doc_);

    // The merge and the paste are two undo steps, taken back in reverse: the first Undo removes
    // the pasted layer, the second restores the floating layer as a child of its layer.
    ASSERT_TRUE(perform_undo(false));
    EXPECT_EQ(find_layer_parent(doc_, pasted), nullptr) << "the pasted layer is gone";
    ASSERT_TRUE(perform_undo(false));
    EXPECT_EQ(find_layer_parent(doc_, floating), layer) << "the floating layer is back";
}

// A shape layer, alone or in a group, goes to the clipboard as shapes and pastes into another document as
// shapes with points of their own, placed where asked, in one undo step; the clipboard is never composited
// as pixels, so Paste In New Image refuses it and the export to the system clipboard passes it over.
TEST_F(ClipboardScripts, AShapeLayerCopiedIntoAnotherDocumentPastesAsAShape) {
    auto anchors = [](picture* p) {
        std::vector<std::pair<int, int>> out;
        const shape_layer* s = as_shape(static_cast<layer_header*>(p));
        // Anchors are 16.16 fixed point, so the shift leaves whole pixels: 6 << 16 gives 6. The
        // pairs are copies and can be compared after the shape's own points may have changed.
        for (int i = 0; i < s->point_count; ++i)
            out.emplace_back(shape_points(s)[i].anchor.h >> 16, shape_points(s)[i].anchor.v >> 16);
        return out;
    };
    canvas* other = new_canvas(60, 80, nullptr, kScriptPaper, false);
    ASSERT_NE(other, nullptr);
    for (const bool grouped : {false, true}) {
        SCOPED_TRACE(grouped ? "a group holding a shape" : "a shape layer");
        // The pass before left the other document current, and the copy has to come from doc_.
        current_canvas = doc_;
        // Top 4, left 6, bottom 14, right 26: a box 20 wide and 10 high.
        const Rect box{4, 6, 14, 26};
        shape_layer* shape = create_shape(doc_, &box, kShapeTypeRectangle, 4, -1);
        ASSERT_NE(shape, nullptr);
        compute_shape_bounds(shape);
        picture* copied = as_picture(shape);
        if (grouped) {
            copied = new_layer_group();
            ASSERT_NE(copied, nullptr);
            // Inserting after prev, the last node of the ring, appends the shape as the group's
            // last child. The group's bounds are computed once the shape is in it.
            list_insert_after(layer_children(copied)->prev, reinterpret_cast<list_node*>(static_cast<layer_header*>(shape)));
            compute_group_bounds(copied);
        }
        list_insert_after(doc_->children.prev, reinterpret_cast<list_node*>(static_cast<layer_header*>(copied)));
        set_current_layer(doc_, copied);
        const auto before = anchors(as_picture(shape));
        ASSERT_TRUE(copy_selection());
        ASSERT_NE(clipboard_layer, nullptr);
        EXPECT_EQ(clipboard_layer->kind, copied->kind);
        EXPECT_EQ(anchors(as_picture(shape)), before) << "the copied shape stays as it was";
        EXPECT_FALSE(paste_into_new_picture());
        EXPECT_FALSE(export_clipboard_picture());

        current_canvas = other;
        ASSERT_TRUE(paste_clipboard(true, 40, 30));
        picture* pasted = other->current_layer;
        ASSERT_NE(pasted, nullptr);
        ASSERT_EQ(pasted->kind, copied->kind);
        EXPECT_EQ(find_layer_parent(other, pasted), other);
        picture* pasted_shape = pasted;
        // For a group the shape is one level down: the pasted group must hold exactly one child,
        // and the points are compared on that child.
        if (grouped) {
            ASSERT_EQ(list_count(layer_children(pasted)), 1u);
            pasted_shape = as_picture(as_layer(layer_children(pasted)->next));
            ASSERT_EQ(pasted_shape->kind, picture_kind_shape);
        }
        const shape_layer* s = as_shape(static_cast<layer_header*>(pasted_shape));
        EXPECT_NE(s->points, shape->points) << "points of its own";
        const auto moved = anchors(pasted_shape);
        ASSERT_EQ(moved.size(), before.size());
        for (size_t i = 0; i < moved.size(); ++i) {
            // Every anchor moves by the same distance, 40 - 6 = 34 across and 30 - 4 = 26 down, so
            // the outline keeps its form: an anchor at (6, 4) lands on (40, 30).
            EXPECT_EQ(moved[i].first - before[i].first, 40 - box.left);
            EXPECT_EQ(moved[i].second - before[i].second, 30 - box.top);
        }
        EXPECT_EQ(pasted->bounds.left, 40);
        EXPECT_EQ(pasted->bounds.top, 30);
        EXPECT_EQ(pasted->bounds.right - pasted->bounds.left, box.right - box.left);

        ASSERT_TRUE(perform_undo(false));
        EXPECT_EQ(find_layer_parent(other, pasted), nullptr) << "Undo takes the pasted layer away";
        release_clipboard_layer();
    }
    // The current canvas is switched back before the other one is disposed of, so the global does
    // not point at a freed document.
    current_canvas = doc_;
    dispose_layer(other);
}

// A text layer goes to the clipboard as a text layer of its own and pastes into another document as one,
// the same characters in a block of its own, placed where asked, in one undo step.
TEST_F(ClipboardScripts, ATextLayerCopiedIntoAnotherDocumentPastesAsAText) {
    testfonts::font_set fonts;
    ASSERT_NE(fonts.add("Alpha Sans"), nullptr);
    std::unique_ptr<CScanConverter> made;
    // A converter is made only when the program has none yet; made then owns it, and the global
    // just borrows it.
    if (scan_converter == nullptr) made.reset(scan_converter = new_scan_converter());
    canvas* other = new_canvas(60, 80, nullptr, kScriptPaper, false);
    ASSERT_NE(other, nullptr);
    current_canvas = doc_;
    text_layer* text = create_text_layer(6 << 16, 20 << 16, doc_);
    ASSERT_NE(text, nullptr);
    set_text(text->block, "Copy");
    // The bounds follow from the characters, so they are updated after the text is set and before
    // they are saved for comparison.
    update_text_layer_bounds(text->block);
    picture* copied = as_picture(static_cast<layer_header*>(text));
    list_insert_after(doc_->children.prev, reinterpret_cast<list_node*>(static_cast<layer_header*>(copied)));
    set_current_layer(doc_, copied);
    const Rect source_bounds = copied->bounds;
    ASSERT_TRUE(copy_selection());
    ASSERT_NE(clipboard_layer, nullptr);
    ASSERT_EQ(clipboard_layer->kind, picture_kind_text);
    EXPECT_FALSE(paste_into_new_picture());

    current_canvas = other;
    ASSERT_TRUE(paste_clipboard(true, 40, 30));
    picture* pasted = other->current_layer;
    ASSERT_NE(pasted, nullptr);
    ASSERT_EQ(pasted->kind, picture_kind_text);
    const text_layer* pasted_text = as_text(static_cast<layer_header*>(pasted));
    EXPECT_NE(pasted_text->block, text->block) << "a block of its own";
    EXPECT_STREQ(pasted_text->block->text, "Copy");
    EXPECT_EQ(pasted->bounds.left, 40);
    EXPECT_EQ(pasted->bounds.top, 30);
    EXPECT_EQ(pasted->bounds.right - pasted->bounds.left, source_bounds.right - source_bounds.left);
    EXPECT_EQ(copied->bounds.left, source_bounds.left) << "the source stays where it was";
    EXPECT_STREQ(text->block->text, "Copy");

    ASSERT_TRUE(perform_undo(false));
    EXPECT_EQ(find_layer_parent(other, pasted), nullptr) << "Undo takes the pasted layer away";
    release_clipboard_layer();
    current_canvas = doc_;
    dispose_layer(other);
    // Cleared before made deletes the converter at the end of the test, so that the global does
    // not dangle. A converter that was there before is left in place.
    if (made) scan_converter = nullptr;
}

// Copy takes the depth with the pixels: as it is through a rectangle, and through a mask pulled towards
// the flat depth as far as each pixel is unselected.
TEST_F(ClipboardScripts, CopyTakesTheDepthAsFarAsSelected) {
    ASSERT_TRUE(ensure_depth_database(doc_));
    IPictureDatabase* depth = slot_database(doc_->extra_plane);
    // The flat depth is read from the database instead of being written here as a number, so the
    // expected values follow whatever constant it has.
    const uint32_t flat = depth->GetConstValue();
    const Rect area{2, 3, 8, 9};
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x) {
            const uint32_t value = 0xC000;
            depth->pb_put(int16_t(y), int16_t(x), 1, &value);
        }
    struct row {
        const char* what;
        bool rectangle;
        uint32_t mask; // of canvas pixel (4, 3)
        uint32_t copied;
    };
    const auto pulled = [flat](uint32_t m) {
        // Multiplying by 257 widens the mask byte to 16 bits, 0x80 to 0x8080 and 0xFF to 0xFFFF;
        // the result is the weighted mean of flat and 0xC000, rounded. At mask 0 the formula gives
        // 0xBFFF, one less than the depth itself, so the fully selected row names 0xC000 directly.
        return uint32_t((uint64_t(m * 257) * flat + uint64_t(65535 - m * 257) * 0xC000 + 0x8000) >> 16);
    };
    const row rows[] = {
        {"a rectangle copies it as it is", true, 0xFF, 0xC000},
        {"a selected pixel keeps it", false, 0x00, 0xC000},
        {"a half-selected pixel is pulled halfway", false, 0x80, pulled(0x80)},
        {"an unselected pixel is flat", false, 0xFF, flat},
    };
    IPictureDatabase* image = slot_database(doc_->image_plane);
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        // The rectangle row does not write its mask: the canvas already has 0xFF in the top byte
        // from SetUp, which would mean unselected, and a rectangular selection must copy the depth
        // regardless.
        if (r.rectangle) {
            select_rectangle();
        } else {
            for (int y = area.top; y < area.bottom; ++y)
                for (int x = area.left; x < area.right; ++x) {
                    uint32_t p = 0;
                    image->pb_get(int16_t(y), int16_t(x), 1, &p);
                    // Only the top byte changes and the colour is kept. 0 means fully selected and
                    // 0xFF unselected; all of the area but the probed pixel is selected.
                    p = (x == 4 && y == 3 ? r.mask : 0u) << 24 | (p & 0x00FFFFFFu);
                    image->pb_put(int16_t(y), int16_t(x), 1, &p);
                }
            doc_->selection_bounds = area;
            doc_->selection_mask_present = 1;
            doc_->selection_active = 1;
            doc_->selection_is_rect = 0;
        }
        ASSERT_TRUE(copy_selection());
        ASSERT_NE(clipboard_layer, nullptr);
        IPictureDatabase* copied = slot_database(clipboard_layer->extra_plane);
        ASSERT_NE(copied, nullptr) << "the clipboard picture carries depth";
        uint32_t got = 0;
        // The clipboard picture starts at the selection's corner, so canvas pixel (4, 3) is at
        // column 4 - 3 = 1 and row 3 - 2 = 1 in it.
        copied->pb_get(int16_t(3 - area.top), int16_t(4 - area.left), 1, &got);
        EXPECT_EQ(got, r.copied) << std::hex << got;
        release_clipboard_layer();
        doc_->selection_active = doc_->selection_is_rect = doc_->selection_mask_present = 0;
    }
}

TEST_F(ClipboardScripts, MoreAfterTheNameIsACompileError) {
    // A position needs both words with a number each: "left" alone and "top" without its number
    // are refused like surplus words. A refused text gives a negative id.
    for (const char* text : {"copy now\n", "paste left 3\n", "paste left 3 top\n", "clear 4\n"}) {
        SCOPED_TRACE(text);
        EXPECT_LT(scripts_.compile(text), 0);
    }
}

} // namespace
