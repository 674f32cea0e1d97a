// The stroke_start and stroke_end commands: the checks of a played brush click and what each refusal
// leaves, a clone stroke without a source skipped while the script goes on, the compiled form of a
// stroke, and stray stroke tokens played after the last stroke's layer has gone.
#include <string>

#include "Platform/DAR32_14/dar_alerts.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "support/alert_templates.h"
#include "support/numbered_messages.h"
#include "Brushes/brush_variant.h"
#include "Brushes/clone_state.h"
#include "Color/current_colors.h"
#include "Controls/alerts.h"
#include "Pictures/layer_tree.h"
#include "Platform/Win32/win32.h"
#include "Scripts/playback_state.h"
#include "Scripts/script_player.h"
#include "Scripts/script_registry.h"
#include "Scripts/script_session.h"
#include "Scripts/script_token.h"
#include "Selections/channel_entry.h"
#include "Shapes/shape_layer.h"
#include "Strokes/pen_point_tokens.h"
#include "Strokes/stroke_commands.h"
#include "Strokes/stroke_target.h"
#include "Text/text_layer.h"
#include "driver_test_support.h"

namespace {

using namespace stroketest;

// The brush, the colours and the clone source are globals that the stroke commands read, so SetUp
// gives each test the same ones. The tests then change current_variant directly.
class StrokeCommandsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        set_round_brush(3.0f);
        set_primary_and_secondary_colors(0x000000FF, 0x00FFFFFF);
        // Without a source document a cloning brush has nothing to sample, which the clone test
        // below relies on.
        clone_source_document = nullptr;
    }
    void TearDown() override { clone_source_document = nullptr; }

    // Calls the command directly in execute mode, without a script around it. The token is 8 bytes
    // long, the length that a compiled stroke_start has.
    static bool run_start(playback_node* node) {
        script_token token{opcode_stroke_start, 0, 8};
        return stroke_start_command(script_mode_execute, nullptr, &token, node, 0);
    }
    // The count runs on across calls, so tests take it before an action and compare the
    // difference.
    static int boxes() { return layer_alerts_shown(nullptr); }
    // The refusals' alerts, so that each one shown is counted.
    const alert_templates::scoped_file alerts_{{6, 110, 130, 136, 146, 218}};
};

TEST_F(StrokeCommandsTest, RefusalsStopTheScriptAndLeaveNoStrokeOpen) {
    document doc(make_document(40, 40));
    picture* layer = add_layer(doc.c, 20, 20, 0, 0);
    // One entry serves all the channel rows; each row sets the kind it needs.
    channel_entry hidden{nullptr, nullptr, channel_canvas_mask, nullptr};
    struct Case {
        const char* what;
        void (*arrange)(canvas* c, picture* layer, channel_entry* hidden);
        // Only the liquid ink row departs from the default: the failed allocation is told first
        // and the refusal second, which makes two.
        int shown = 1; // alerts: the refusal, after the cause where one is told
    };
    const Case cases[] = {
        {"group layer",
         [](canvas* c, picture* l, channel_entry*) {
             c->current_layer = l;
             l->kind = picture_kind_group;
         }},
        {"locked layer",
         [](canvas* c, picture* l, channel_entry*) {
             c->current_layer = l;
             l->flags = layer_flag_locked;
         }},
        {"normal brush on a watercolour layer",
         [](canvas* c, picture* l, channel_entry*) {
             c->current_layer = l;
             l->kind = picture_kind_water_color;
         }},
        {"watercolour brush where no watercolour layer can be made",
         [](canvas*, picture*, channel_entry*) { current_variant.dab_type = dab_water_color_camel_hair; }},
        {"liquid ink brush where no liquid ink layer can be made",
         [](canvas*, picture*, channel_entry*) {
             current_variant.dab_type = dab_liquid_ink_camel_hair;
             // Makes the allocation fail on purpose, since with memory available this brush would
             // get a layer of its own and the stroke would start.
             set_memory_fail_countdown(1); // the new layer's record
         },
         2},
        {"wet paint method on a mask",
         [](canvas* c, picture*, channel_entry* h) {
             h->kind = channel_layer_own_mask;
             c->current_channel = h;
             current_variant.pen_type = pen_wet_paint_remove_density;
         }},
        {"hidden mask channel",
         [](canvas* c, picture*, channel_entry* h) {
             h->kind = channel_canvas_mask;
             c->current_channel = h;
         }},
        {"image hose without a nozzle",
         [](canvas*, picture*, channel_entry*) { current_variant.stroke_type = stroke_image_hose; }},
    };
    for (const Case& k : cases) {
        // A row's changes to the brush, the layer and the canvas persist, so each row begins from
        // a plain round brush, an unlocked pixel layer and no current layer or channel.
        set_round_brush(3.0f);
        layer->kind = picture_kind_pixel;
        layer->flags = 0;
        doc.c->current_layer = nullptr;
        doc.c->current_channel = nullptr;
        k.arrange(doc.c, layer, &hidden);
        playback_node node{};
        const int before = boxes();
        EXPECT_FALSE(run_start(&node)) << k.what;
        // Disarms the countdown in case the start did not use it up; otherwise an allocation in a
        // later row could fail.
        set_memory_fail_countdown(0);
        // A refused start must not mark the node open, or the points that follow would be taken
        // for part of a stroke.
        EXPECT_EQ(node.stroke_open, 0) << k.what;
        EXPECT_EQ(boxes(), before + k.shown) << k.what << ": the refusal is shown once";
    }
    // The layer gets its real kind back before doc is disposed. The channel pointer is cleared
    // because hidden is declared after doc and so ends its life first.
    layer->kind = picture_kind_pixel;
    layer->flags = 0;
    doc.c->current_channel = nullptr;
}

// A played stroke of a wet paint method starts on a pixel layer, which then holds wet paint to lay it in.
TEST_F(StrokeCommandsTest, AWetPaintStrokeStartsWithItsLayerReadyForWetPaint) {
    // Each pen method gets a fresh document, so wet paint made for one cannot satisfy the checks
    // for the next.
    for (int16_t pen :
         {pen_grain_wet_paint_subtractive, pen_wet_paint_remove_density, pen_wet_paint_diffuse_subtractive}) {
        SCOPED_TRACE(pen);
        document doc(make_document(40, 40));
        picture* layer = add_layer(doc.c, 20, 20, 0, 0);
        doc.c->current_layer = layer;
        current_variant.pen_type = pen;
        playback_node node{};
        const int before = boxes();
        EXPECT_TRUE(run_start(&node));
        EXPECT_EQ(boxes(), before) << "no refusal";
        // Both parts are needed: the layer's wet paint record and a database behind its auxiliary
        // plane. The layer was created as an ordinary pixel layer, and the start is what readies
        // it.
        EXPECT_NE(layer->wet_paint, nullptr);
        EXPECT_NE(slot_database(layer->aux_plane), nullptr);
        // Closes the stroke while its layer still exists; doc goes at the end of this pass.
        finish_played_stroke(&node);
    }
}

TEST_F(StrokeCommandsTest, ALiquidInkBrushStartsOnALiquidInkLayerOfItsOwn) {
    document doc(make_document(40, 40));
    picture* layer = add_layer(doc.c, 20, 20, 0, 0);
    doc.c->current_layer = layer;
    // The whole variant is copied and put back right after the start, before the checks, so a
    // failing ASSERT cannot leave the liquid ink brush current.
    const BrushVariant kept = current_variant;
    current_variant.dab_type = dab_liquid_ink_camel_hair;
    playback_node node{};
    const bool started = run_start(&node);
    current_variant = kept;
    EXPECT_TRUE(started);
    // Read again from the canvas, because the start makes a new layer current in place of the
    // pixel layer set above.
    picture* ink = doc.c->current_layer;
    ASSERT_NE(ink, nullptr);
    EXPECT_EQ(ink->kind, picture_kind_liquid_ink) << "the stroke made its layer and paints on it";
    EXPECT_NE(ink, layer);
}

// Calls the media check directly, without a stroke. By hand, a round brush passes on the
// transparency and the layer mask; played from a script, it is refused in each of the rows tried,
// those two channels included.
TEST_F(StrokeCommandsTest, OtherBrushesOnAWatercolourLayerPaintItsTransparencyOrLayerMaskOnlyByHand) {
    document doc(make_document(40, 40));
    picture* layer = add_layer(doc.c, 20, 20, 0, 0);
    // Reused by the rows, which rewrite its kind. With kind 0 it is not attached to the canvas at
    // all.
    channel_entry channel{nullptr, nullptr, channel_composite, nullptr};
    struct Case {
        int16_t channel_kind; // 0: no channel current
        bool pressed;
        bool paints; // otherwise alert 130
    };
    const Case cases[] = {
        {0, true, false},
        {channel_transparency, true, true},
        {channel_canvas_mask, true, false},
        {channel_layer_own_mask, true, false},
        {channel_layer_mask, true, true},
        {0, false, false},
        {channel_transparency, false, false},
        {channel_layer_mask, false, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message()
                     << "channel kind " << k.channel_kind << (k.pressed ? ", pressed" : ", played"));
        // A round brush does not lay watercolour, so what decides here is the channel and whether
        // the stroke is pressed or played.
        set_round_brush(3.0f);
        layer->kind = picture_kind_water_color;
        doc.c->current_layer = layer;
        channel.kind = k.channel_kind;
        doc.c->current_channel = k.channel_kind != 0 ? &channel : nullptr;
        const int before = boxes();
        EXPECT_EQ(check_water_color_media(k.pressed), k.paints);
        // A refusal shows exactly one alert and an accepted stroke none.
        EXPECT_EQ(boxes(), before + (k.paints ? 0 : 1));
        EXPECT_EQ(doc.c->current_layer, layer) << "no layer is made for another brush";
    }
    // Undone before doc is disposed: the layer is a pixel layer underneath, and channel is a local
    // that ends before doc does.
    layer->kind = picture_kind_pixel;
    doc.c->current_layer = nullptr;
    doc.c->current_channel = nullptr;
}

// The rows show that the bit of value 2 in z_drawing_mask decides: 2 and 3 are refused on a
// watercolour layer with message 641, while 1 passes. The same value 2 on a pixel layer raises
// nothing.
TEST_F(StrokeCommandsTest, ADepthBrushIsRefusedOnAWatercolourLayerOnly) {
    document doc(make_document(40, 40));
    picture* layer = add_layer(doc.c, 20, 20, 0, 0);
    channel_entry channel{nullptr, nullptr, channel_layer_mask, nullptr};
    struct Case {
        const char* what;
        int16_t layer_kind;
        // Tested as bits: 3 contains the refused bit and 1 does not. Both are tried on the layer
        // mask, where a pressed round brush may otherwise paint.
        int16_t z_drawing_mask;
        int16_t channel_kind; // 0: no channel current
        bool pressed;
        int message; // 0: none shown
    };
    const Case cases[] = {
        {"depth brush pressed on a watercolour layer", picture_kind_water_color, 2, 0, true, 641},
        {"depth brush played on a watercolour layer", picture_kind_water_color, 2, 0, false, 641},
        {"depth brush on a watercolour layer's layer mask", picture_kind_water_color, 3, channel_layer_mask,
         true, 641},
        {"other depth bits on a watercolour layer's layer mask", picture_kind_water_color, 1,
         channel_layer_mask, true, 0},
        {"depth brush on a pixel layer", picture_kind_pixel, 2, 0, true, 0},
    };
    const BrushVariant kept = current_variant;
    // The brush and the silencing of alerts are both process-wide, so they are saved here and put
    // back after the loop.
    const bool silenced = alerts_silenced();
    for (const Case& k : cases) {
        set_round_brush(3.0f);
        current_variant.z_drawing_mask = k.z_drawing_mask;
        layer->kind = k.layer_kind;
        doc.c->current_layer = layer;
        channel.kind = k.channel_kind;
        doc.c->current_channel = k.channel_kind != 0 ? &channel : nullptr;
        bool paints = false;
        // shown_by returns the number of the message raised while the lambda runs, or 0. The
        // lambda therefore hands the check's own result out through paints.
        const int shown =
            numbered_messages::shown_by(std::string(GESSARY_BUILD_DIR) + "/stroke_depth_messages.rsr",
                                        [&] { paints = check_water_color_media(k.pressed); });
        EXPECT_EQ(shown, k.message) << k.what;
        // Painting and being told of a refusal exclude each other: the check succeeds exactly when
        // no message is shown.
        EXPECT_EQ(paints, k.message == 0) << k.what;
        EXPECT_EQ(doc.c->current_layer, layer) << k.what;
    }
    set_alerts_silenced(silenced);
    current_variant = kept;
    layer->kind = picture_kind_pixel;
    doc.c->current_layer = nullptr;
    doc.c->current_channel = nullptr;
}

// Message 625 is for a liquid ink brush aimed at a channel, even when the layer itself is liquid
// ink; 627 is for another brush on a liquid ink layer or that layer's own mask.
TEST_F(StrokeCommandsTest, LiquidInkRefusalsNameTheirMessage) {
    document doc(make_document(40, 40));
    picture* layer = add_layer(doc.c, 20, 20, 0, 0);
    channel_entry channel{nullptr, nullptr, channel_transparency, nullptr};
    struct Case {
        const char* what;
        int32_t dab_type;
        int16_t layer_kind;
        int16_t channel_kind; // 0: no channel current
        // With -1 the test asserts only that 627 is absent, because a different check may still
        // refuse the stroke.
        int message;          // 0: none, the stroke starts; -1: any but 627
    };
    const Case cases[] = {
        {"liquid ink brush on the transparency", dab_liquid_ink_flat, picture_kind_pixel,
         channel_transparency, 625},
        {"liquid ink brush on a mask", dab_liquid_ink_airbrush, picture_kind_liquid_ink,
         channel_layer_own_mask, 625},
        {"liquid ink brush on a layer mask", dab_liquid_ink_camel_hair, picture_kind_pixel,
         channel_layer_mask, 625},
        {"round brush on a liquid ink layer", dab_circular, picture_kind_liquid_ink, 0, 627},
        {"round brush on a liquid ink layer's mask", dab_circular, picture_kind_liquid_ink,
         channel_layer_own_mask, 627},
        // Any brush paints the layer's mask (the check of the mask itself follows).
        {"round brush on a liquid ink layer's layer mask", dab_circular, picture_kind_liquid_ink,
         channel_layer_mask, -1},
    };
    const BrushVariant kept = current_variant;
    const bool silenced = alerts_silenced();
    for (const Case& k : cases) {
        set_round_brush(3.0f);
        current_variant.dab_type = k.dab_type;
        layer->kind = k.layer_kind;
        doc.c->current_layer = layer;
        channel.kind = k.channel_kind;
        doc.c->current_channel = k.channel_kind != 0 ? &channel : nullptr;
        // The whole start command runs here, not the media check alone, so each row needs a fresh
        // node.
        playback_node node{};
        bool started = false;
        const int shown = numbered_messages::shown_by(
            std::string(GESSARY_BUILD_DIR) + "/stroke_ink_messages.rsr", [&] { started = run_start(&node); });
        // Whether the stroke started is left unchecked for this row, as the outcome depends on the
        // mask check.
        if (k.message < 0) {
            EXPECT_NE(shown, 627) << k.what;
            continue;
        }
        EXPECT_EQ(shown, k.message) << k.what;
        EXPECT_EQ(started, k.message == 0) << k.what;
    }
    set_alerts_silenced(silenced);
    current_variant = kept;
    layer->kind = picture_kind_pixel;
    doc.c->current_layer = nullptr;
    doc.c->current_channel = nullptr;
}

TEST_F(StrokeCommandsTest, AStrokeStartPreparesThePlayedPoints) {
    document doc(make_document(40, 40));
    picture* layer = add_layer(doc.c, 20, 20, 10, 10);
    doc.c->current_layer = layer;
    playback_node node{};
    // Set as a skipped clone stroke would leave it; the start has to clear it, or the points of
    // this stroke would be swallowed too.
    node.stroke_skip = 1;
    ASSERT_TRUE(run_start(&node));
    EXPECT_EQ(node.stroke_open, 1);
    // The start only prepares: no point has been painted yet, and this flag marks the next one as
    // the stroke's first.
    EXPECT_EQ(node.stroke_first_pending, 1);
    EXPECT_EQ(node.stroke_skip, 0);
    EXPECT_EQ(stroke_driver.target, layer);

    // The first played point starts the stroke; recorded points are in the layer's coordinates.
    BrushSavePnt p = point_at(15, 15);
    ASSERT_TRUE(play_pen_point(&node, &p));
    EXPECT_EQ(node.stroke_first_pending, 0);
    // The top byte is 0xFF on an unpainted pixel and drops where paint lies.
    EXPECT_LT(pixel(layer, 15, 15) >> 24, 0xFFu);
    // The layer sits at (10, 10). Had the point been read as document coordinates, the dab would
    // have landed here at (5, 5).
    EXPECT_EQ(pixel(layer, 5, 5) >> 24, 0xFFu);
    script_token end{opcode_stroke_end, 0, 8};
    // The end closes the stroke through the same node, which carries the open flag from one
    // command to the next.
    EXPECT_TRUE(stroke_end_command(script_mode_execute, nullptr, &end, &node, 0));
    EXPECT_EQ(node.stroke_open, 0);
}

TEST_F(StrokeCommandsTest, PlayedPointsAreMappedOntoTheSelection) {
    document doc(make_document(80, 80));
    playback_node node{};
    ASSERT_TRUE(run_start(&node));
    // The mapping is written straight into the node after the start and takes effect on the point.
    // All of its values are 16.16.
    node.map_to_selection = 1;
    node.source_h = node.source_v = 0;
    // A point maps to (p - source) * scale + dest: 15 * 2 + 10 = 40 across and 10 * 2 + 20 = 40
    // down.
    node.scale_h = node.scale_v = 2 << 16;
    node.dest_h = 10 << 16;
    node.dest_v = 20 << 16;
    BrushSavePnt p = point_at(15, 10);
    ASSERT_TRUE(play_pen_point(&node, &p));
    finish_played_stroke(&node);
    // The top byte is masked off so that colour alone is compared; blank paper is white.
    EXPECT_NE(pixel(doc.c, 40, 40) & 0xFFFFFF, 0xFFFFFFu) << "recorded (15, 10) lands at (40, 40)";
    // The recorded place stays white, so the point was moved and not painted twice.
    EXPECT_EQ(pixel(doc.c, 15, 10) & 0xFFFFFF, 0xFFFFFFu);
}

TEST_F(StrokeCommandsTest, ACloneStrokeWithoutASourceIsSkipped) {
    document doc(make_document(40, 40));
    // Makes the brush sample a clone source, which SetUp has left null.
    current_variant.clone_sample = 1;
    playback_node node{};
    const int before = boxes();
    // Unlike the refusals above, the command succeeds although an alert is shown; stopping the
    // script is not the outcome here.
    ASSERT_TRUE(run_start(&node)) << "the alert's first button lets the script go on";
    EXPECT_EQ(boxes(), before + 1);
    EXPECT_EQ(node.stroke_skip, 1);
    // Taken after the start and before the point, so any pixel that the skipped stroke paints
    // shows up below.
    const std::vector<uint32_t> untouched = read_plane(doc.c);
    BrushSavePnt p = point_at(20, 20);
    // A skipped point still reports success, which lets playback run on to the stroke's end.
    EXPECT_TRUE(play_pen_point(&node, &p));
    finish_played_stroke(&node);
    EXPECT_EQ(read_plane(doc.c), untouched);
    // Finishing closes a skipped stroke as well, so the node is ready for the next start.
    EXPECT_EQ(node.stroke_open, 0);
}

TEST_F(StrokeCommandsTest, CompiledStrokeEndsWithItsLastBatch) {
    script_file lib;
    std::string text = "stroke_start\n";
    // The 25 points are more than one packed token takes here: the first carries 20 and the second
    // the remaining 5.
    for (int i = 0; i < 25; ++i)
        text += "pnt x " + std::to_string(10 + i) + " y 5 time " + std::to_string(i) + "\n";
    text += "stroke_end\n";
    bool ok = false;
    Bytes bytes = lib.compile(text, &ok);
    ASSERT_TRUE(ok);
    std::vector<token_info> tokens = split_tokens(bytes);
    // One start, two batches and one end. The end token must follow the short batch, or the last
    // five points would fall outside the stroke.
    ASSERT_EQ(tokens.size(), 4u);
    EXPECT_EQ(tokens[0].opcode, opcode_stroke_start);
    EXPECT_EQ(tokens[0].length, 8);
    EXPECT_EQ(tokens[1].opcode, opcode_packed_points9);
    // Byte 9 of a packed token, counted from the token's beginning, holds its number of points.
    EXPECT_EQ(bytes[tokens[1].offset + 9], 20);
    EXPECT_EQ(tokens[2].opcode, opcode_packed_points9);
    EXPECT_EQ(bytes[tokens[2].offset + 9], 5);
    EXPECT_EQ(tokens[3].opcode, opcode_stroke_end);
    // Goes back from bytes to text. The 13 characters are the 12 of the command's name and its
    // line end.
    EXPECT_EQ(lib.print(lib.store(bytes)).substr(0, 13), "stroke_start\n");
}

// A played stroke on a shape or a text layer, which hold no picture of their own (no floating pieces, no
// composite method): its start takes the layer as it is and reads nothing of a picture from it; the layer
// is committed to pixels before anything is painted.
TEST_F(StrokeCommandsTest, AStrokeOnAShapeOrTextLayerReadsNoPictureFromIt) {
    script_file lib;
    document doc(make_document(40, 40));
    const Rect area{5, 5, 30, 30};
    struct Case {
        const char* what;
        // Held as a layer_header because neither kind is a full picture; the cast further down
        // merely lets the canvas take it as its current layer.
        layer_header* layer;
    };
    const Case cases[] = {
        {"shape layer", create_shape(doc.c, &area, kShapeTypeRectangle, 4, -1)},
        {"text layer", create_text_layer(10 << 16, 10 << 16, doc.c)},
    };
    bool ok = false;
    // Compiled once, outside the loop, and stored afresh for each layer.
    const Bytes stroke = lib.compile("stroke_start\n"
                                     "pnt x 8 y 8 time 0\n"
                                     "pnt x 20 y 12 time 2\n"
                                     "stroke_end\n",
                                     &ok);
    ASSERT_TRUE(ok);
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        ASSERT_NE(k.layer, nullptr);
        // The layer is linked in as the last child before it is made current, so the stroke finds
        // it in the tree.
        list_insert_after(doc.c->children.prev, as_node(k.layer));
        doc.c->current_layer = as_picture(k.layer);
        play_script_now(lib.store(stroke), chain_kind_script);
        // The driver is shared by all strokes, and a target left here would point into a layer
        // that this document owns.
        EXPECT_EQ(stroke_driver.target, nullptr) << "no stroke is left open";
        ASSERT_NE(doc.c->current_layer, nullptr);
        // Asked of the canvas and not through k.layer, so it judges whichever layer is current
        // after the commit.
        EXPECT_TRUE(is_pixel_layer_kind(doc.c->current_layer->kind)) << "the layer was committed to pixels";
    }
}

TEST_F(StrokeCommandsTest, StrayStrokeTokensAfterTheLayerHasGoneFindNoTarget) {
    script_file lib;
    document doc(make_document(40, 40));
    picture* layer = add_layer(doc.c, 20, 20, 10, 10);
    doc.c->current_layer = layer;
    bool ok = false;
    const Bytes stroke = lib.compile("stroke_start\n"
                                     "pnt x 5 y 5 time 0\n"
                                     "pnt x 12 y 8 time 2\n"
                                     "stroke_end\n",
                                     &ok);
    ASSERT_TRUE(ok);
    // A normal stroke runs first, so the driver has really held this layer before it goes; without
    // that, the stray tokens would prove nothing about a remembered target.
    ASSERT_TRUE(play_script_now(lib.store(stroke), chain_kind_script));
    EXPECT_LT(pixel(layer, 5, 5) >> 24, 0xFFu) << "the played stroke paints the layer";
    // Both of the driver's pointers are dropped when the stroke ends, which is what keeps later
    // tokens away from a disposed layer.
    EXPECT_EQ(stroke_driver.target, nullptr);
    EXPECT_EQ(stroke_driver.document, nullptr);

    // The layer goes, as when the undo step that took it from the tree is recycled; the document paints
    // itself again.
    list_remove(as_node(static_cast<layer_header*>(layer)));
    // Unlinked first, then disposed, so the canvas does not keep a child that no longer exists.
    dispose_layer(layer);
    doc.c->current_layer = nullptr;
    // Read after the layer is gone, because its paint no longer shows and the earlier picture
    // would not compare equal.
    const std::vector<uint32_t> untouched = read_plane(doc.c);

    // Damaged scripts: two stroke ends alone, then the stroke's points and its end without its start.
    const Bytes end(stroke.end() - kScriptTokenHeaderSize, stroke.end());
    Bytes ends = end;
    ends.insert(ends.end(), end.begin(), end.end());
    // stroke_start is a bare header too; cutting it from the front leaves the points and the end.
    const Bytes points(stroke.begin() + kScriptTokenHeaderSize, stroke.end());
    for (const Bytes& stray : {ends, points}) {
        // Playing must leave the pixels alone and the driver without a target, whether or not the
        // script reports success, so the result is not checked.
        play_script_now(lib.store(stray), chain_kind_script);
        EXPECT_EQ(read_plane(doc.c), untouched);
        EXPECT_EQ(stroke_driver.target, nullptr);
    }
}

} // namespace
