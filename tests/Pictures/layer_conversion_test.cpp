// Turning layers into pixels: the row merge's coverage arithmetic, a group collapsed into one layer that
// matches a per-pixel merge of its children, undone and redone, the collapses that are refused, a collapse
// whose memory runs out leaving the group whole, render step counts, and the two script commands.
#include <string>
#include <vector>

#include "support/layer_script_support.h"
#include "pictures_test_support.h"

#include "AppShell/shell_hooks.h"
#include "Base/command_guids.h"
#include "Base/current_document.h"
#include "CommandRegistry/guid_commands.h"
#include "Color/layer_combine.h"
#include "Controls/alerts.h"
#include "Pictures/layer_conversion.h"
#include "Pictures/layer_tree.h"
#include "Platform/DAR32_14/dar_events.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Scripts/undo_apply.h"
#include "Scripts/undo_record.h"
#include "Scripts/undo_steps.h"
#include "Selections/frisket.h"
#include "Shapes/shape_layer.h"
#include "support/polygon_shape.h"
#include "Text/text_layer.h"

using namespace pictest;

namespace {

// Each row merges a single pixel. In the last one, u = 191 leaves a top byte of 255 - 191 = 0x40,
// and w is about 0.67, so red moves from 0 to 171 = 0xAB: coverage adds up, and colour is shared
// in proportion to the source's part of it.
TEST(MergeLayerRow, CoverageOpacityAndMixingFollowTheTransparencyBytes) {
    struct row {
        const char* what;
        uint32_t source, destination;
        // With on cleared the top byte is ignored and each source pixel covers fully. With
        // inverted set, 255 means full coverage instead of none.
        bool on, inverted;
        uint16_t opacity;
        bool proc, keep_empty;
        uint32_t expected;
    } rows[] = {
        {"half coverage over empty, merged by coverage", 0x7F102030, 0xFF000000, true, false, 0xFFFF, false,
         true, 0x7F102030},
        {"half coverage over empty, empty kept with the proc", 0x7F102030, 0xFF000000, true, false, 0xFFFF,
         true, true, 0x7F102030},
        {"opacity 0 leaves the destination", 0x00FFFFFF, 0x12345678, true, false, 0, false, true, 0x12345678},
        {"no coverage leaves the destination", 0xFF00FF00, 0x00010203, true, false, 0xFFFF, false, true,
         0x00010203},
        {"transparency off: every pixel covers", 0xFFAABBCC, 0x00000000, false, false, 0xFFFF, false, true,
         0x00AABBCC},
        {"inverted: the top byte is the coverage", 0xFF405060, 0x00000000, true, true, 0xFFFF, false, true,
         0x00405060},
        {"inverted, top byte 0 covers nothing", 0x00405060, 0x00112233, true, true, 0xFFFF, false, true,
         0x00112233},
        // o = 128: each channel moves 128/255 of the way, the destination stays fully covered.
        {"half opacity over a covered destination", 0x00FF0000, 0x00000000, false, false, 0x8000, false, true,
         0x00800000},
        {"half opacity down from white", 0x00000000, 0x00FFFFFF, false, false, 0x8000, false, true,
         0x007F7F7F},
        // o = 128 over coverage 127: u = 128 + (127 * 128 * 257 >> 16) = 191, w = (128 << 16) / 191.
        {"partial over partial", 0x00FF0000, 0x80000000, false, false, 0x8000, false, true, 0x40AB0000},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        // The merge writes its result over the destination, so each row works on a copy.
        uint32_t d = r.destination;
        merge_layer_row(&r.source, &d, 1, r.on, r.inverted, r.opacity, r.proc, r.keep_empty);
        EXPECT_EQ(d, r.expected) << std::hex << d;
    }
}

TEST(MergeLayerRow, WithTheProcOverACoveredDestinationTheProcMixes) {
    ensure_library();
    picture* l = make_layer(4, 4, 0, 0);
    l->composite_method = 0;
    l->opacity = 0xFFFF;
    // The proc is chosen by library state and not by an argument of the merge, so the layer's
    // method and opacity have to be set up first.
    setup_layer_float_combine(l, true);
    uint32_t s = 0x00FF0000, d = 0x000000FF;
    merge_layer_row(&s, &d, 1, true, false, 0xFFFF, true, true);
    EXPECT_LE(colour_distance(d, 0x00FF0000u), 1); // normal method, full coverage: the source
    dispose_layer(l);
}

// A canvas of 64 x 64 whose top-level list holds P (a pixel layer), then G, an open group holding A
// and B (two overlapping patterned layers), then Q on top.
class Conversion : public ::testing::Test {
  protected:
    void SetUp() override {
        ensure_library();
        reset_undo_pool_for_testing();
        // Several tests provoke refusals. Silenced alerts are still counted by beep_count, which
        // is how the tests notice them.
        set_alerts_silenced(true);
        c = make_canvas(64, 64);
        // collapse_current_group and convert_selected_layers are given no canvas, so they depend
        // on this global.
        current_canvas = c;
        P = make_layer(8, 8, 0, 0);
        Q = make_layer(8, 8, 50, 50);
        A = make_layer(20, 24, 4, 6);
        B = make_layer(16, 16, 12, 10);
        // A's top byte grows by 11 a column, from opaque in column 0 to 253 in column 23. B's
        // grows by 17 a row, from opaque to fully empty in row 15. Where they overlap, many pairs
        // of coverage meet.
        paint(slot_database(A->image_plane), 24, 20,
              [](int x, int y) { return (hash(x, y, 7) & 0x00FFFFFF) | (uint32_t((x * 11) % 256) << 24); });
        paint(slot_database(B->image_plane), 16, 16,
              [](int x, int y) { return (hash(x, y, 9) & 0x00FFFFFF) | (uint32_t((y * 17) % 256) << 24); });
        B->opacity = 0xA000;
        G = make_group(true);
        append(c, P);
        append(c, G);
        append(G, A);
        append(G, B);
        append(c, Q);
        G->selected = 1;
        // The group is both selected and current: the collapse works on the current layer, the
        // conversion on the selected ones.
        set_current_layer(c, G);
    }
    void TearDown() override {
        // A failed assertion can end a test with the countdown still running, so it is switched
        // off before anything else is done.
        set_memory_fail_countdown(0);
        // Both globals are cleared before the canvas goes, so neither is left pointing at a
        // released layer.
        current_canvas = nullptr;
        g_current_layer = nullptr;
        dispose_layer(c);
        reset_undo_pool_for_testing();
        set_alerts_silenced(false);
    }
    // Lists the canvas's direct children from bottom to top. Children of a group are not included,
    // so the group takes one place however much it holds.
    std::vector<picture*> top_level() {
        std::vector<picture*> out;
        for (list_node* n = c->children.next; n != &c->children; n = n->next)
            out.push_back(as_picture(as_layer(n)));
        return out;
    }
    // The collapse's expected pixels: A then B merged pixel by pixel over an empty row.
    uint32_t reference_at(int x, int y) {
        // Top byte 0xFF is an empty pixel, the state a new merged layer starts from before its
        // first child is drawn.
        uint32_t d = 0xFF000000;
        for (picture* l : {A, B}) {
            if (x < l->bounds.left || x >= l->bounds.right || y < l->bounds.top || y >= l->bounds.bottom)
                continue;
            uint32_t s = pixel_at(slot_database(l->image_plane), x - l->origin_h, y - l->origin_v);
            // Has to be repeated for each layer, as the merge below mixes through the proc and B's
            // opacity differs from A's. The reference shares merge_layer_row with the collapse, so
            // it checks order, offsets and bounds; the arithmetic has its own tests above.
            setup_layer_float_combine(l, true);
            merge_layer_row(&s, &d, 1, l->transparency_on, l->transparency_inverted, l->opacity, true,
                            l->composite_method != 9);
        }
        return d;
    }
    canvas* c = nullptr;
    picture *P, *Q, *A, *B, *G;
};

TEST_F(Conversion, CollapseReplacesTheGroupByOneLayerMatchingThePerPixelMerge) {
    collapse_current_group();
    std::vector<picture*> now = top_level();
    ASSERT_EQ(now.size(), 3u);
    EXPECT_EQ(now[0], P);
    EXPECT_EQ(now[2], Q);
    picture* merged = now[1];
    EXPECT_EQ(merged->kind, picture_kind_pixel);
    EXPECT_EQ(c->current_layer, merged);
    EXPECT_EQ(merged->selected, 1);
    // Top, left, bottom, right. A spans rows 6..25 and columns 4..27, and B's rows 10..25 and
    // columns 12..27 lie inside that, so the union equals A's bounds.
    const Rect want{6, 4, 26, 28}; // A's and B's bounds joined
    EXPECT_EQ(merged->bounds.top, want.top);
    EXPECT_EQ(merged->bounds.left, want.left);
    EXPECT_EQ(merged->bounds.bottom, want.bottom);
    EXPECT_EQ(merged->bounds.right, want.right);
    // B's opacity is already worked into the merged pixels; the new layer must be at full opacity
    // or it would be applied twice.
    EXPECT_EQ(merged->opacity, 0xFFFF);
    EXPECT_EQ(merged->transparency_on, 1);
    int differing = 0;
    for (int y = want.top; y < want.bottom; ++y)
        for (int x = want.left; x < want.right; ++x) {
            const uint32_t got =
                pixel_at(slot_database(merged->image_plane), x - merged->origin_h, y - merged->origin_v);
            if (got != reference_at(x, y)) ++differing;
        }
    // The match is exact, with no tolerance, and a count tells a single stray pixel from a shifted
    // layer.
    EXPECT_EQ(differing, 0);

    undo_record* step = newest_undo_record();
    ASSERT_NE(step, nullptr);
    EXPECT_EQ(step->command, kCollapseCommand);
    ASSERT_TRUE(perform_undo(false));
    now = top_level();
    ASSERT_EQ(now.size(), 3u);
    // Undo brings back the same group object with its children in their order, A first and B last,
    // not a copy.
    EXPECT_EQ(now[1], G);
    list_node* kids = layer_children(G);
    EXPECT_EQ(as_picture(as_layer(kids->next)), A);
    EXPECT_EQ(as_picture(as_layer(kids->prev)), B);
    ASSERT_TRUE(perform_redo());
    // Redo puts back the very layer the first collapse made instead of rendering another.
    EXPECT_EQ(top_level()[1], merged);
}

TEST_F(Conversion, CollapseIsRefusedForWatercolourOrWhenTheCurrentLayerIsNoGroup) {
    struct row {
        const char* what;
        bool add_watercolour;
        bool pixel_current;
    } rows[] = {{"a watercolour layer inside", true, false}, {"current layer not a group", false, true}};
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        picture* w = nullptr;
        if (r.add_watercolour) {
            w = make_layer(4, 4, 0, 0, picture_kind_water_color);
            append(G, w);
        }
        set_current_layer(c, r.pixel_current ? P : G);
        EXPECT_EQ(current_group_is_collapsible(), !r.add_watercolour && !r.pixel_current);
        // The group is passed in both runs, yet the second is refused too, because the current
        // layer is then P.
        collapse_group(G);
        EXPECT_EQ(top_level()[1], G);
        if (w != nullptr) {
            // Taken out of the group's list before it is released, so the list keeps no link to
            // freed memory and the next row starts with the group as it was.
            list_remove(as_node(static_cast<layer_header*>(w)));
            dispose_layer(w);
        }
    }
}

TEST_F(Conversion, ACollapseWithoutMemoryKeepsTheGroupAndShowsMessage11) {
    // Every allocation in turn is refused: each run either collapses completely or leaves the tree as it
    // was with the message shown.
    int failures = 0;
    for (int n = 1; n <= 40; ++n) {
        SCOPED_TRACE(n);
        set_current_layer(c, G);
        const uint32_t beeps = beep_count();
        // The n-th allocation from here on is refused, and 0 switches this off. Once n is greater
        // than the number of allocations a collapse makes, the run succeeds.
        set_memory_fail_countdown(n);
        collapse_group(G);
        set_memory_fail_countdown(0);
        std::vector<picture*> now = top_level();
        ASSERT_EQ(now.size(), 3u);
        // Finding G still in the middle is the sign of a failed run. The message must then have
        // sounded, the current layer must be unchanged and A must still be the first child.
        if (now[1] == G) {
            ++failures;
            EXPECT_GT(beep_count(), beeps);
            EXPECT_EQ(c->current_layer, G);
            EXPECT_EQ(as_picture(as_layer(layer_children(G)->next)), A);
        } else {
            // Collapsed: put the group back for the next run.
            picture* merged = now[1];
            list_remove(as_node(static_cast<layer_header*>(merged)));
            list_insert_after(as_node(static_cast<layer_header*>(P)), as_node(static_cast<layer_header*>(G)));
            // The undo record still refers to the collapse's layers, so the pool is emptied before
            // the merged layer is released.
            reset_undo_pool_for_testing();
            dispose_layer(merged);
        }
    }
    // Without this the test could pass with no allocation ever refused.
    EXPECT_GT(failures, 0);
}

TEST_F(Conversion, RenderStepsCountPiecesAndTheGroupTakesItsChildrensBounds) {
    shape_layer* s = new_plain_shape();
    s->point_count = 4;
    s->flags = shape_flag_filled | shape_flag_stroked;
    s->stroke_width = 0x20000;
    // Placed below and to the right of A and B, so the group's bottom and right can come from the
    // shape alone while its top still comes from the hidden A.
    s->bounds = Rect{40, 40, 44, 60};
    append(G, as_picture(s));
    A->flags |= layer_flag_hidden; // hidden children still count and take room
    // One step each for A and B, one for the shape's fill and one for its stroke. The count also
    // writes the group's bounds, which the next lines rely on.
    EXPECT_EQ(count_render_steps(G), 4);
    EXPECT_EQ(G->bounds.bottom, 44);
    EXPECT_EQ(G->bounds.right, 60);
    EXPECT_EQ(G->bounds.top, 6);
    s->point_count = 1; // fewer than 2 points: nothing to render
    EXPECT_EQ(count_render_steps(G), 2);
}

TEST_F(Conversion, ConvertingSelectedLayersCollapsesASelectedGroup) {
    G->group_open = 0; // an open group's rows are its children
    convert_selected_layers(0);
    std::vector<picture*> now = top_level();
    ASSERT_EQ(now.size(), 3u);
    EXPECT_NE(now[1], G);
    EXPECT_EQ(now[1]->kind, picture_kind_pixel);
    EXPECT_EQ(c->current_layer, now[1]);
    ASSERT_TRUE(perform_undo(false));
    EXPECT_EQ(top_level()[1], G);
}

TEST_F(Conversion, AConvertedWatercolourLayerKeepsItsPixelsAndPlace) {
    picture* w = make_layer(8, 8, 30, 30, picture_kind_water_color);
    paint(slot_database(w->image_plane), 8, 8, [](int x, int y) { return hash(x, y, 3) & 0x00FFFFFF; });
    w->composite_method = 0;
    append(c, w);
    // SetUp left G selected; unless that is cleared, the group would be converted along with the
    // watercolour layer.
    for (picture* l : top_level())
        l->selected = 0;
    w->selected = 1;
    set_current_layer(c, w);
    convert_selected_layers(0);
    std::vector<picture*> now = top_level();
    // From bottom to top: P, G, Q and the converted layer in the watercolour's place at index 3.
    ASSERT_EQ(now.size(), 4u);
    picture* p = now[3];
    ASSERT_NE(p, w);
    EXPECT_EQ(p->kind, picture_kind_pixel);
    // The layer was painted in its own coordinates, so canvas position (30, 30) has to match the
    // hash of (0, 0). Colours alone are compared, without the top byte.
    for (int y = 30; y < 38; ++y)
        for (int x = 30; x < 38; ++x)
            EXPECT_EQ(pixel_at(slot_database(p->image_plane), x - p->origin_h, y - p->origin_v) & 0x00FFFFFF,
                      hash(x - 30, y - 30, 3) & 0x00FFFFFF);
    ASSERT_TRUE(perform_undo(false));
    EXPECT_EQ(top_level()[3], w);
}

// A filled square shape from (x, y) to (x + side, y + side) in the given colour.
shape_layer* square_shape(double x, double y, double side, uint32_t colour) {
    shape_layer* s = new_plain_shape();
    // To 16.16 fixed point: 40.5 becomes 0x288000, which keeps the half pixel the edge test
    // depends on.
    const auto fix = [](double v) { return static_cast<Fixed>(v * 65536); };
    set_polygon_path(s, {{fix(x), fix(y)}, {fix(x + side), fix(y)}, {fix(x + side), fix(y + side)},
                         {fix(x), fix(y + side)}});
    s->fill_color = colour;
    // The stroke is switched off so that the square's edges are those of the path, without a
    // line's width around them. The bounds are computed afterwards because they follow from the
    // path.
    s->flags = (s->flags & ~shape_flag_stroked) | shape_flag_filled;
    compute_shape_bounds(s);
    return s;
}

TEST_F(Conversion, EachKindConvertsToAPixelLayerHoldingItsPixels) {
    struct row {
        const char* what;
        int16_t kind;
    } rows[] = {
        {"a shape", picture_kind_shape},
        {"a watercolour layer", picture_kind_water_color},
        {"a liquid ink layer", picture_kind_liquid_ink},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        picture* l = nullptr;
        if (r.kind == picture_kind_shape) {
            l = as_picture(square_shape(40, 40, 8, 0x00336699));
        } else {
            l = make_layer(8, 8, 40, 40, r.kind);
            l->composite_method = 0;
            paint(slot_database(l->image_plane), 8, 8, [](int, int) { return 0x00336699u; });
        }
        append(c, l);
        for (picture* p : top_level())
            p->selected = 0;
        l->selected = 1;
        set_current_layer(c, l);
        const uint32_t beeps = beep_count();
        convert_selected_layers(0);
        // The new layer was appended on top, so the last entry is its place before and after the
        // conversion.
        picture* now = top_level().back();
        EXPECT_EQ(beep_count(), beeps) << "nothing reported";
        ASSERT_NE(now, l);
        EXPECT_EQ(now->kind, picture_kind_pixel);
        EXPECT_EQ(now->selected, 1);
        EXPECT_EQ(c->current_layer, now);
        const uint32_t colour = 0x00336699u;
        // Samples at 41, 43 and 45 stay inside the 8 x 8 square at 40..47, clear of its border
        // pixels.
        for (int y = 41; y < 47; y += 2)
            for (int x = 41; x < 47; x += 2)
                EXPECT_LE(colour_distance(
                              pixel_at(slot_database(now->image_plane), x - now->origin_h, y - now->origin_v),
                              colour),
                          1)
                    << x << "," << y;
        ASSERT_TRUE(perform_undo(false));
        EXPECT_EQ(top_level().back(), l);
        ASSERT_TRUE(perform_redo());
        EXPECT_EQ(top_level().back(), now);
    }
}

// A text layer is converted by the text's own converter (its text and shadow as one pixel layer, the
// text's tests show), handed the layer inside the conversion's one undo step of command 312; a text it
// makes nothing of is reported.
text_layer* g_converted_text = nullptr;
// The converter given to the library captures nothing, so what it sees and what it should answer
// pass through these file-level variables.
int16_t g_converting_step = 0;
bool g_conversion_made = true;

TEST_F(Conversion, ATextLayerGoesToTheTextsOwnConverterInsideTheConversionsStep) {
    text_layer* text = create_text_layer(0, 0, c);
    ASSERT_NE(text, nullptr);
    picture* l = as_picture(text);
    append(c, l);
    for (picture* p : top_level())
        p->selected = 0;
    l->selected = 1;
    set_current_layer(c, l);
    set_text_layer_converter([](picture* layer) {
        g_converted_text = as_text(static_cast<layer_header*>(layer));
        // Read while the conversion is running, this shows that the undo step is already open when
        // the text's converter is called.
        g_converting_step = newest_undo_record() != nullptr ? newest_undo_record()->command : 0;
        return g_conversion_made;
    });
    for (bool made : {true, false}) {
        SCOPED_TRACE(made ? "converted" : "nothing made");
        g_converted_text = nullptr;
        g_conversion_made = made;
        const uint32_t beeps = beep_count();
        convert_selected_layers(0);
        EXPECT_EQ(g_converted_text, text);
        EXPECT_EQ(g_converting_step, 312);
        EXPECT_EQ(beep_count(), made ? beeps : beeps + 1);
    }
    // The converter is shared by the whole program; left in place, this one would also serve the
    // tests that follow.
    install_shell_hooks(); // the shell's converter again
}

// Convert To Floater from the menu: the selected shape becomes a pixel layer holding its fill as
// compositing draws it, anti-aliased edges and all, in one undo step.
TEST_F(Conversion, ConvertToFloaterFromTheMenuKeepsTheShapesAntiAliasedEdges) {
    // The left edge runs down the middle of column 40.
    shape_layer* shape = square_shape(40.5, 40, 8, 0x00336699);
    append(c, as_picture(shape));
    for (picture* p : top_level())
        p->selected = 0;
    shape->selected = 1;
    set_current_layer(c, as_picture(shape));
    event_record event{};
    menu_item_record record;
    record.active = 1;
    record.menu_id = 1;
    record.item = 1;
    // The menu record carries the event's address as a plain number, so the event must live until
    // the command returns.
    record.value = reinterpret_cast<uintptr_t>(&event);
    run_command_by_guid(kGuidLayersConvertToLayer, &record);
    picture* now = top_level().back();
    ASSERT_NE(now, as_picture(shape)) << "the shape was converted";
    EXPECT_EQ(now->kind, picture_kind_pixel);
    EXPECT_EQ(c->current_layer, now);
    IPictureDatabase* db = slot_database(now->image_plane);
    // Takes canvas coordinates, because the converted layer's plane starts at its own origin and
    // not at the canvas's.
    const auto at = [&](int x, int y) { return pixel_at(db, x - now->origin_h, y - now->origin_v); };
    EXPECT_EQ(at(44, 44), 0x00336699u) << "inside";
    EXPECT_NEAR(255 - int(at(40, 44) >> 24), 128, 2) << "the edge pixel is half covered";
    // The half coverage is held in the top byte alone. The colour stays the pure fill; a darker or
    // lighter value would mean that the background had been mixed in.
    EXPECT_EQ(at(40, 44) & 0x00FFFFFFu, 0x00336699u);
    ASSERT_TRUE(perform_undo(false));
    EXPECT_EQ(top_level().back(), as_picture(shape));
}

// The script support is started once the canvas and current layer exist and stopped before they
// are released, the reverse of the order of setting up.
class ConversionScripts : public Conversion, public layer_scripts {
  protected:
    void SetUp() override {
        Conversion::SetUp();
        start("conversion");
    }
    void TearDown() override {
        stop();
        Conversion::TearDown();
    }
};

TEST_F(ConversionScripts, CommandsCompilePrintPlayAndRecordAgain) {
    struct row {
        const char* text;
        uint8_t opcode;
    } rows[] = {{"convert_to_floater\n", 195}, {"collapse\n", 136}};
    // Closed so that the selected group is itself what the conversion takes.
    G->group_open = 0;
    for (const row& r : rows) {
        SCOPED_TRACE(r.text);
        const int16_t id = compile(r.text);
        ASSERT_GE(id, 0);
        // The two commands' tokens are eight bytes long and differ in the second byte alone, the
        // opcode.
        const Bytes token{0, r.opcode, 0, 0, 0, 0, 0, 8};
        EXPECT_EQ(bytes_of(id), token);
        EXPECT_EQ(printed(id), r.text);
        set_current_layer(c, G);
        int16_t recorded = -1;
        // The recorder must be running before the script is played, for it is the played command
        // that it records.
        script_session* recorder = start_recorder(&recorded);
        ASSERT_NE(recorder, nullptr);
        EXPECT_TRUE(play(id));
        // Ending the session comes before recorded is read: the comparison below needs the
        // finished recording, which must equal the compiled token.
        EXPECT_EQ(dispose_session(recorder), noErr);
        EXPECT_NE(top_level()[1], G);
        EXPECT_EQ(bytes_of(recorded), token);
        // Puts the group back so that the second command finds the same document as the first.
        ASSERT_TRUE(perform_undo(false));
        EXPECT_EQ(top_level()[1], G);
    }
}

} // namespace
