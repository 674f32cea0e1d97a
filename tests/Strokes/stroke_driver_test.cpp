// The stroke driver: which picture a stroke paints, the undo step opened at the engine's first change and
// committed at the end, points in layer coordinates, the clone tool's clone source, an abort from the
// keyboard, and the Use Stroke Data option.
#include <cmath>
#include <vector>

#include "Base/current_document.h"
#include "Platform/DAR32_14/dar_alerts.h"
#include "Base/general_prefs.h"
#include "Brushes/brush_method_state.h"
#include "Brushes/brush_variant.h"
#include "Brushes/clone_source_marker.h"
#include "Brushes/clone_state.h"
#include "Color/current_colors.h"
#include "Controls/alerts.h"
#include "Effects/stroke_services.h"
#include "Pictures/layer_tree.h"
#include "Pictures/pick_up_color.h"
#include "Pictures/picture_lifecycle.h"
#include "Platform/DAR32_14/dar_events.h"
#include "Platform/Daubery/daubery.h"
#include "Platform/Daubery/stroke_path.h"
#include "Platform/Win32/win32.h"
#include "Scripts/script_player.h"
#include "Scripts/script_session.h"
#include "Scripts/undo_record.h"
#include "Scripts/undo_steps.h"
#include "Selections/channel_entry.h"
#include "Selections/frisket.h"
#include "Strokes/kept_stroke.h"
#include "Strokes/stroke_driver.h"
#include "driver_test_support.h"
#include "support/saved_globals.h"

namespace {

using namespace stroketest;

// Fixture for tests that drive strokes through global state: the current variant, the tool kind,
// the kept stroke, the event queue and the clone source. SetUp puts those it needs into a known
// state and TearDown undoes them. General preferences and the dab hook are not covered, so a test
// that changes one of those sets it back itself.
class StrokeDriverTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The copy has to be taken before set_round_brush alters the variant, or TearDown would
        // write the test brush back.
        saved_variant = current_variant;
        set_round_brush(3.0f);
        set_primary_and_secondary_colors(0x00FF0000, 0x00FFFFFF);
        current_tool_kind = tool_kind_brush;
        // Several tests compare kept_stroke.count with exact numbers, so points kept by an earlier
        // test must not remain.
        reset_kept_points();
        use_stroke_data = 0;
        stroke_driver.record_next_stroke = 0;
    }
    void TearDown() override {
        current_tool_kind = tool_kind_none;
        clone_source_document = nullptr;
        use_stroke_data = 0;
        // Tests post mouse and key events, and a leftover Escape could cut off a stroke in a later
        // test.
        dar_input::clear_queue();
        // A depth brush left current would have the next suite's strokes turn impasto on.
        current_variant = saved_variant;
    }
    BrushVariant saved_variant{};

    // A stroke from (x0, y) to (x1, y) in document coordinates, one point per pixel.
    void stroke(double x0, double x1, double y) {
        // The first point goes through stroke_start_point and the loop begins one pixel further
        // on, with x1 included. stroke(20, 60, 30) therefore sends 1 + 40 = 41 points. When x1 is
        // not at least x0 + 1, only the first point is sent.
        BrushSavePnt p = point_at(x0, y);
        stroke_start_point(&p);
        for (double x = x0 + 1; x <= x1; x += 1) {
            BrushSavePnt q = point_at(x, y);
            stroke_add_point(&q);
        }
        stroke_finish();
    }

    // The tests make depth, clone and multi-stroke brushes of it; later tests find the variant as it was.
    saved_globals kept_{current_variant};
};

// Each row sets a current layer, a channel and layer flags, then checks the answer together with
// the target left behind. The two are separate: a locked layer is refused yet still becomes the
// target. The lock does not refuse a stroke on the layer mask, and a group's mask is painted
// through its masked_copy.
TEST_F(StrokeDriverTest, TargetFollowsTheCurrentLayerAndChannel) {
    document doc(make_document(40, 50));
    canvas* c = doc.c;
    picture* layer = add_layer(c, 20, 20, 5, 5);
    picture* group = new_layer_group();
    picture* rendition = new_picture(10, 10, 0xFF000000u);
    group->masked_copy = rendition;
    channel_entry image{nullptr, nullptr, channel_composite, nullptr};
    // This channel kind sends the stroke to the document even while a layer is current, unlike the
    // two layer mask kinds below.
    channel_entry stored{nullptr, nullptr, channel_canvas_mask, nullptr};
    channel_entry layer_stored{nullptr, nullptr, channel_layer_own_mask, nullptr};
    channel_entry layer_mask{nullptr, nullptr, channel_layer_mask, nullptr};

    struct Case {
        const char* what;
        picture* current;
        channel_entry* channel;
        uint32_t flags;
        bool answer;
        picture* target;
        bool locked;
    };
    const Case cases[] = {
        {"document", nullptr, &image, 0, true, c, false},
        {"layer", layer, &image, 0, true, layer, false},
        {"locked layer", layer, &image, layer_flag_locked, false, layer, true},
        {"stored mask", layer, &stored, 0, true, c, false},
        {"mask of the layer", layer, &layer_stored, 0, true, layer, false},
        {"layer mask of a pixel layer", layer, &layer_mask, 0, true, layer, false},
        {"layer mask of a group", group, &layer_mask, 0, true, rendition, false},
        {"layer mask of a locked layer", layer, &layer_mask, layer_flag_locked, true, layer, false},
        {"layer mask without a layer", nullptr, &layer_mask, 0, false, nullptr, false},
    };
    for (const Case& k : cases) {
        // Without this, a target left by the previous row could pass for the result of this one.
        // The last row expects null right after a row that ends with the layer as target.
        clear_stroke_target();
        layer->flags = k.flags;
        c->current_layer = k.current;
        c->current_channel = k.channel;
        EXPECT_EQ(prepare_stroke_target(), k.answer) << k.what;
        EXPECT_EQ(stroke_driver.target, k.target) << k.what;
        EXPECT_EQ(edit_target_picture(), k.target) << k.what;
        EXPECT_EQ(current_layer_locked(), k.locked) << k.what;
        if (k.target) {
            // The refusal of a locked layer also names its document, never a stale one.
            EXPECT_EQ(stroke_driver.document, c) << k.what;
            EXPECT_EQ(stroke_driver.channel, k.channel) << k.what;
        }
    }
    // The channel entries are locals declared after doc, so they are gone before doc is cleaned
    // up. The canvas must not keep a pointer to one of them.
    layer->flags = 0;
    c->current_layer = nullptr;
    c->current_channel = nullptr;
    // The test disposes of the rendition itself, so the group has to let go of it before the group
    // is disposed of in turn.
    group->masked_copy = nullptr;
    dispose_picture(rendition);
    dispose_layer(group);

    // With no current document there is nothing to paint on: preparing fails, the edit target is
    // null and the layer counts as locked.
    current_canvas = nullptr;
    EXPECT_FALSE(prepare_stroke_target());
    EXPECT_TRUE(current_layer_locked());
    EXPECT_EQ(edit_target_picture(), nullptr);
    // Put back before doc leaves its scope, so that its cleanup finds the current document as it
    // was.
    current_canvas = c;
}

// Two preferences are copied into globals while the target is prepared. layer_may_clear is the
// opposite of preserve transparency and layer_picks_up follows the pick up setting, but both are 0
// when the document itself is the target, as the first row shows with pick_up at 1.
TEST_F(StrokeDriverTest, LayerOptionsReachThePixelCallbacks) {
    document doc(make_document(40, 50));
    picture* layer = add_layer(doc.c, 20, 20, 0, 0);
    struct Case {
        picture* current;
        uint8_t preserve, pick_up;
        uint8_t may_clear, picks_up;
    };
    const Case cases[] = {
        {nullptr, 0, 1, 0, 0},
        {layer, 0, 0, 1, 0},
        {layer, 1, 1, 0, 1},
        {layer, 0, 1, 1, 1},
    };
    for (const Case& k : cases) {
        doc.c->current_layer = k.current;
        general_prefs.set_u8(prefs_offset::preserve_transparency, k.preserve);
        general_prefs.set_u8(prefs_offset::pick_up_underlying, k.pick_up);
        ASSERT_TRUE(prepare_stroke_target());
        EXPECT_EQ(layer_may_clear, k.may_clear);
        EXPECT_EQ(layer_picks_up, k.picks_up);
    }
    // The fixture does not restore preferences, so they are cleared here for the tests that
    // follow.
    general_prefs.set_u8(prefs_offset::preserve_transparency, 0);
    general_prefs.set_u8(prefs_offset::pick_up_underlying, 0);
}

// Runs two strokes on one layer. The first misses the layer and must leave neither an undo record
// nor a changed mark. The second hits it and must use a single record from its first dab to the
// commit.
TEST_F(StrokeDriverTest, UndoOpensAtTheFirstChangeAndCommitsAtTheEnd) {
    document doc(make_document(60, 80));
    picture* layer = add_layer(doc.c, 40, 40, 20, 10);
    doc.c->current_layer = layer;

    // A first point that changes nothing opens no step.
    stroke_driver.undo_open = 0;
    // In the coordinates of the layer, whose corner is at x 20, y 10, this point is (-70, -60),
    // far beyond the reach of a radius 3 brush.
    BrushSavePnt away = point_at(-50, -50);
    stroke_start_point(&away);
    EXPECT_EQ(stroke_driver.undo_open, 0);
    EXPECT_TRUE(list_is_empty(&doc.c->undo_list));
    // Cleared after the first point so that the check below sees only what stroke_finish does to
    // it.
    doc.c->thumbnails_dirty = 0;
    stroke_finish();
    EXPECT_TRUE(list_is_empty(&doc.c->undo_list));
    EXPECT_EQ(doc.c->thumbnails_dirty, 0) << "a stroke that laid nothing leaves the document unchanged";

    // The engine's first dab opens a layer snapshot on the target.
    BrushSavePnt p = point_at(40, 30);
    // Document point (40, 30) is (20, 20) on the layer, the middle of its 40 by 40 pixels, so the
    // first dab is certain to change something.
    stroke_start_point(&p);
    EXPECT_EQ(stroke_driver.undo_open, 1);
    // The pointer is kept and compared again after the second point and after the finish. The same
    // record each time means that no further step was opened.
    undo_record* r = newest_undo_record();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->command, 1);
    EXPECT_EQ(r->layer_snapshot, 1);
    EXPECT_EQ(r->target, layer);
    EXPECT_TRUE(r->tiles_shared) << "tiles are copied on first write until the commit";
    BrushSavePnt q = point_at(50, 30);
    stroke_add_point(&q);
    EXPECT_EQ(newest_undo_record(), r) << "one step for the whole stroke";
    stroke_finish();
    EXPECT_EQ(newest_undo_record(), r);
    EXPECT_FALSE(r->tiles_shared) << "the step is committed at the end";
    EXPECT_EQ(doc.c->thumbnails_dirty, 1) << "a painted stroke leaves the document changed";
}

// Both kinds of refusal are tried with whole strokes. A refused stroke must lay no dab, record no
// script bytes and leave the pixels of both layer and document alone.
TEST_F(StrokeDriverTest, AStrokeOnARefusedTargetPaintsAndRecordsNothing) {
    script_file lib;
    document doc(make_document(40, 40));
    picture* layer = add_layer(doc.c, 40, 40, 0, 0);
    channel_entry layer_mask{nullptr, nullptr, channel_layer_mask, nullptr};
    struct Case {
        const char* what;
        picture* current;
        channel_entry* channel;
        uint32_t flags;
    };
    const Case cases[] = {
        {"locked layer", layer, nullptr, layer_flag_locked},
        {"layer mask without a layer", nullptr, &layer_mask, 0},
    };
    for (const Case& k : cases) {
        // An earlier stroke's target must not stand in for the refused one.
        doc.c->current_layer = layer;
        doc.c->current_channel = nullptr;
        layer->flags = 0;
        // Gives the driver a valid target first. If the refusal left that target in use, the
        // stroke below would paint on the layer and the comparison would show it.
        ASSERT_TRUE(prepare_stroke_target());
        doc.c->current_layer = k.current;
        doc.c->current_channel = k.channel;
        layer->flags = k.flags;
        const std::vector<uint32_t> before = read_plane(layer);
        // The document is compared as well as the layer, because falling back to the document
        // would be just as wrong as painting on the refused layer.
        const std::vector<uint32_t> document_before = read_plane(doc.c);
        dab_spy spy;
        Bytes recorded = lib.record([&] { stroke(10, 30, 20); });
        EXPECT_TRUE(dab_spy::dabs().empty()) << k.what;
        EXPECT_TRUE(recorded.empty()) << k.what;
        EXPECT_EQ(read_plane(layer), before) << k.what;
        EXPECT_EQ(read_plane(doc.c), document_before) << k.what;
    }
    layer->flags = 0;
    // layer_mask is a local that goes away before doc does, so the canvas must not keep pointing
    // at it.
    doc.c->current_channel = nullptr;
}

// Recording does not depend on painting. With clone colour on and no source, no dab is laid and
// the pixels stay equal, yet the script still gets the stroke from its first token to its last.
// Single and multi strokes take different paths through the driver, so both are run.
TEST_F(StrokeDriverTest, CloneColourWithoutASourceRecordsButDoesNotPaint) {
    script_file lib;
    document doc(make_document(40, 60));
    current_variant.clone_sample = 1;
    clone_source_document = nullptr;
    for (int16_t type : {int16_t(stroke_single), int16_t(stroke_multi)}) {
        current_variant.stroke_type = type;
        const std::vector<uint32_t> before = read_plane(doc.c);
        dab_spy spy;
        Bytes recorded = lib.record([&] { stroke(10, 30, 20); });
        EXPECT_TRUE(dab_spy::dabs().empty()) << type;
        EXPECT_EQ(read_plane(doc.c), before) << type;
        std::vector<token_info> tokens = split_tokens(recorded);
        ASSERT_FALSE(tokens.empty()) << type;
        EXPECT_EQ(tokens.front().opcode, 1) << type;
        EXPECT_EQ(tokens.back().opcode, 3) << type;
    }
}

// The layer's corner is at x 20, y 10, so the document point (30.5, 25.5) must reach the engine as
// (30.5 - 20, 25.5 - 10) = (10.5, 15.5).
TEST_F(StrokeDriverTest, PointsArePaintedInLayerCoordinates) {
    document doc(make_document(60, 80));
    picture* layer = add_layer(doc.c, 40, 40, 20, 10);
    doc.c->current_layer = layer;
    dab_spy spy;
    BrushSavePnt p = point_at(30.5, 25.5);
    stroke_start_point(&p);
    stroke_finish();
    ASSERT_FALSE(dab_spy::dabs().empty());
    EXPECT_TRUE(dab_spy::dab_near(10.5, 15.5, 0.01)) << dab_spy::dabs()[0].x << " " << dab_spy::dabs()[0].y;
    EXPECT_LT(pixel(layer, 10, 15) >> 24, 0xFFu) << "painted on the layer's own pixel";
    // Layer column 10 is document column 30, which must still lie within the bounds after the
    // stroke.
    EXPECT_EQ(layer->bounds.left <= 30 && layer->bounds.right > 30, true) << "bounds in document coordinates";
}

// The clone tool samples the document being painted. The driver swaps clone_source_document for
// the length of a call and puts the previous value back before it returns, so the swap can only be
// observed from inside a dab.
TEST_F(StrokeDriverTest, CloneToolUsesTheCurrentDocumentOnlyDuringEachCall) {
    document doc(make_document(40, 40));
    canvas* other = make_document(40, 40);
    clone_source_document = other;
    current_tool_kind = tool_kind_rubber_stamp;
    // Static because the hook below captures nothing and could not reach an ordinary local. The
    // separate assignment resets it if the test runs more than once in a process.
    static canvas* seen = nullptr;
    seen = nullptr;
    // The hook notes the source in force and then lays the real dab, so the engine still gets a
    // true result and a true changed rectangle.
    set_stroke_dab_layer([](const DabInstance& d, Rect* changed) {
        seen = clone_source_document;
        return lay_dab(d, changed);
    });
    BrushSavePnt p = point_at(20, 20);
    stroke_start_point(&p);
    EXPECT_EQ(seen, doc.c);
    EXPECT_EQ(clone_source_document, other);
    // Cleared so that the next check needs a new dab from stroke_add_point and cannot pass on the
    // value seen at the first point.
    seen = nullptr;
    BrushSavePnt q = point_at(25, 20);
    stroke_add_point(&q);
    EXPECT_EQ(seen, doc.c);
    EXPECT_EQ(clone_source_document, other);
    stroke_finish();
    EXPECT_EQ(clone_source_document, other);
    // The hook is global, and later tests would go on laying their dabs through it.
    set_stroke_dab_layer(nullptr);
    // Unlike doc, this canvas has no owning wrapper and has to be disposed of by hand.
    dispose_layer(other);
}

// Replays a kept stroke with an Escape already waiting in the queue. The replay must report
// failure, set stroke_cut, stop before the last point and empty the queue of mouse and key events.
TEST_F(StrokeDriverTest, EscapeCutsAReplayedStrokeOff) {
    document doc(make_document(40, 100));
    reset_kept_points();
    // Ten points, 8 pixels apart, from x 10 to 10 + 8 * 9 = 82. The last one lies far enough from
    // the start to tell a cut stroke from a full one.
    for (int i = 0; i < 10; ++i) {
        BrushSavePnt p = point_at(10 + 8 * i, 20);
        keep_stroke_point(&p);
    }
    // The kept stroke is painted by a direct call here, not through stroke_start_point, so the
    // target is prepared first.
    ASSERT_TRUE(prepare_stroke_target());
    // The mouse event is queued ahead of the key, so the abort has to be found behind it and both
    // have to be gone afterwards.
    post_event(mouse_down_event, 0);
    event_queue_entry* key = nullptr;
    ASSERT_EQ(post_event(key_down_event, 27, &key), noErr);
    dab_spy spy;
    EXPECT_FALSE(paint_kept_stroke(0, 0, 0, 0, 0x0000FF, true, 1, 0));
    EXPECT_EQ(stroke_driver.stroke_cut, 1);
    EXPECT_FALSE(dab_spy::dab_near(82, 20, 1.0)) << "the last point never reached the engine";
    event_record e{};
    EXPECT_FALSE(event_available(every_event, &e)) << "pending mouse and key events are removed";

    // The next first point clears the cut.
    BrushSavePnt p = point_at(5, 5);
    stroke_start_point(&p);
    EXPECT_EQ(stroke_driver.stroke_cut, 0);
    stroke_finish();
}

// Escape aborts without a modifier, while the period needs the command key. The last row shows
// that the command key with another character does not abort.
TEST_F(StrokeDriverTest, AbortNeedsEscapeOrCommandPeriod) {
    struct Case {
        uintptr_t key;
        uint16_t modifiers;
        bool abort;
    };
    const Case cases[] = {
        {27, 0, true}, {'.', command_key, true}, {'.', 0, false}, {'a', command_key, false}};
    for (const Case& k : cases) {
        // Each row must be judged by its own key, not by one that an earlier row left in the
        // queue.
        dar_input::clear_queue();
        event_queue_entry* e = nullptr;
        ASSERT_EQ(post_event(key_down_event, k.key, &e), noErr);
        // post_event is given only the event kind and the key, so the modifiers are written into
        // the queued entry afterwards.
        e->modifiers = static_cast<int16_t>(k.modifiers);
        EXPECT_EQ(stroke_abort_requested(), k.abort) << k.key;
    }
}

// The live stroke supplies the positions and the kept stroke the pressure, matched by order along
// the stroke. As the brush radius follows pressure, the radius of the dab on each point shows
// which pressure was used.
TEST_F(StrokeDriverTest, UseStrokeDataTakesThePenValuesOfTheKeptStroke) {
    document doc(make_document(60, 100));
    current_variant.radius_animator = expr_pressure;
    // With no minimum, the radius is simply 3 times the pressure, so pressure 0 gives radius 0.
    current_variant.min_radius_fraction = 0.0f;
    current_variant.advance = 0.01f; // dabs at the smallest spacing, so one lies on every point
    rebuild_brush();
    // A recorded stroke of three points with growing pressure.
    reset_kept_points();
    // Pressures are 16.16 fixed point: 0x4000 is 0.25, 0x8000 is 0.5 and 0xC000 is 0.75. The
    // positions are all (0, 0), so a stroke that took those too would be painted in the wrong
    // place.
    for (int32_t pressure : {0x4000, 0x8000, 0xC000}) {
        BrushSavePnt k = point_at(0, 0, 0, pressure);
        keep_stroke_point(&k);
    }
    use_stroke_data = 1;
    dab_spy spy;
    // Live points one pixel apart at full pressure.
    for (int i = 0; i < 5; ++i) {
        // Pressure 0x10000 is 1.0 and would give the full radius of 3, so the smaller radii below
        // can only come from the kept points.
        BrushSavePnt p = point_at(20 + i, 30, 0, 0x10000);
        if (i == 0)
            stroke_start_point(&p);
        else
            stroke_add_point(&p);
    }
    stroke_finish();
    // Finds the dab on row 30 whose x is nearest and returns its radius. When none lies within 0.1
    // pixel it returns 0, so a missing dab fails the three EXPECT_NEAR checks but satisfies the
    // last one.
    auto radius_near = [](double x) {
        float best = -1.0f, distance = 1e9f;
        for (const dab_spy::dab& d : dab_spy::dabs()) {
            float dx = std::abs(d.x - float(x));
            if (std::abs(d.y - 30.0f) < 0.01f && dx < distance) distance = dx, best = d.radius;
        }
        return distance <= 0.1f ? best : 0.0f;
    };
    // 3 * 0.25 = 0.75 at the first point, then 1.5 and 2.25. The point at x 24 is the fifth,
    // beyond the three that were kept.
    EXPECT_NEAR(radius_near(20), 3.0f * 0.25f, 0.05f);
    EXPECT_NEAR(radius_near(21), 3.0f * 0.5f, 0.05f);
    EXPECT_NEAR(radius_near(22), 3.0f * 0.75f, 0.05f);
    EXPECT_LT(radius_near(24), 0.1f) << "beyond the kept stroke the pressure is 0";
}

// After such a stroke the bounds depend on the target. The document's own bounds are clamped to
// its picture, a layer with friskets gets its whole area and loses the friskets, and a layer
// without them gets the area just drawn.
TEST_F(StrokeDriverTest, StrokesThatPaintTheSelectionRebuildItsBounds) {
    document doc(make_document(80, 100));
    set_brush_method(5);
    current_variant.clone_flags = 0x02;
    set_primary_and_secondary_colors(0x00FFFFFF, 0x00000000);
    // Both layers sit at (0, 0), so layer and document coordinates are the same for the bounds
    // checked below.
    picture* with_paths = add_layer(doc.c, 40, 50, 0, 0);
    picture* without = add_layer(doc.c, 40, 50, 0, 0);
    list_init(&with_paths->friskets);
    list_init(&without->friskets);
    frisket* path = new_frisket();
    ASSERT_NE(path, nullptr);
    // The list holds the frisket from here on. The stroke on this layer frees it, so the test does
    // not.
    list_insert_after(&with_paths->friskets, as_node(path));
    struct Case {
        const char* what;
        picture* current;
        Rect before, after;
    };
    // Rect runs top, left, bottom, right. On a document 80 high and 100 wide, {-5, -5, 30, 200} is
    // cut to {0, 0, 30, 100}. The empty Rect of the last row is not used as an expectation.
    const Case cases[] = {
        {"document in white", nullptr, Rect{10, 10, 30, 30}, Rect{10, 10, 30, 30}},
        {"document bounds clamped", nullptr, Rect{-5, -5, 30, 200}, Rect{0, 0, 30, 100}},
        {"layer with paths", with_paths, Rect{10, 10, 20, 20}, Rect{0, 0, 40, 50}},
        {"layer without paths: what the stroke drew", without, Rect{10, 10, 20, 20}, Rect{}},
    };
    for (const Case& k : cases) {
        doc.c->current_layer = k.current;
        picture* target = k.current ? k.current : doc.c;
        target->selection_bounds = k.before;
        stroke(20, 30, 20.5);
        const Rect& r = target->selection_bounds;
        // The drawn area is known only once the stroke has run, so for the layer without paths it
        // is read here and not taken from the table.
        const Rect want = k.current == without ? stroke_update.drawn_area : k.after;
        EXPECT_EQ(r.top, want.top) << k.what;
        EXPECT_EQ(r.left, want.left) << k.what;
        EXPECT_EQ(r.bottom, want.bottom) << k.what;
        EXPECT_EQ(r.right, want.right) << k.what;
    }
    EXPECT_EQ(without->selection_bounds.left, 17) << "a brush of radius 3 from x 20";
    EXPECT_TRUE(list_is_empty(&with_paths->friskets)) << "the paths were freed";
    set_brush_method(0);
}

// A multi stroke only collects points while the pen moves, and paints its sub-strokes from them in
// stroke_finish, then drops them.
TEST_F(StrokeDriverTest, AMultiStrokePaintsItsSubStrokesAtTheEnd) {
    document doc(make_document(60, 100));
    current_variant.stroke_type = stroke_multi;
    current_variant.njitter = 2;
    // With no jitter, both sub-strokes follow the same path, so each lays a dab exactly on the
    // first point and counting the dabs there counts the sub-strokes.
    current_variant.jitter = 0.0f;
    dab_spy spy;
    BrushSavePnt p = point_at(20, 30);
    stroke_start_point(&p);
    for (int x = 21; x <= 60; ++x) {
        BrushSavePnt q = point_at(x, 30);
        stroke_add_point(&q);
    }
    EXPECT_TRUE(dab_spy::dabs().empty()) << "nothing is painted while the pen moves";
    // One starting point and the 40 points from x 21 to 60.
    EXPECT_EQ(kept_stroke.count, 41);
    stroke_finish();
    int firsts = 0;
    for (const dab_spy::dab& d : dab_spy::dabs())
        if (std::abs(d.x - 20.0f) < 0.01f && std::abs(d.y - 30.0f) < 0.01f) ++firsts;
    EXPECT_EQ(firsts, 2) << "one sub-stroke per jitter count";
    EXPECT_TRUE(dab_spy::dab_near(60, 30, 0.2));
    EXPECT_EQ(kept_stroke.count, 0) << "the collected points are dropped";
}

// record_next_stroke works once: the next stroke is kept and the flag clears itself. A second
// stroke without the flag must leave the kept points untouched.
TEST_F(StrokeDriverTest, ARecordedStrokeBecomesTheKeptStroke) {
    document doc(make_document(60, 100));
    stroke_driver.record_next_stroke = 1;
    stroke(20, 60, 30);
    EXPECT_EQ(stroke_driver.record_next_stroke, 0);
    ASSERT_EQ(kept_stroke.count, 41);
    // Points are kept in 16.16 fixed point relative to the centre. For x 20 to 60 the centre is
    // 40, so the first point is stored as 20 - 40 = -20.
    EXPECT_EQ(kept_stroke.centre_x, 40 << 16);
    EXPECT_EQ(kept_stroke.centre_y, 30 << 16);
    EXPECT_EQ(kept_stroke.points[0].x, -20 << 16);
    // The next stroke is not kept.
    stroke(20, 30, 40);
    // The second stroke has 11 points, so replacing or extending the kept stroke would change this
    // count.
    EXPECT_EQ(kept_stroke.count, 41);
    EXPECT_EQ(kept_stroke.points[0].x, -20 << 16);
}

// While drawing is limited to a selection, a stroke wholly farther than 10 pixels from its bounds
// raises one alert, and a nearer one raises none. That tolerance applies only while a path is
// selected.
TEST_F(StrokeDriverTest, StrokesFarOutsideALimitingSelectionWarn) {
    document doc(make_document(80, 120));
    canvas* c = doc.c;
    c->drawing_limited = 1;
    c->drawing_outside_selection = 1;
    c->selection_mask_present = 0;
    c->selection_bounds = Rect{30, 30, 50, 50};
    list_init(&c->friskets);
    frisket* path = new_frisket();
    ASSERT_NE(path, nullptr);
    path->flags |= frisket_selected;
    list_insert_after(&c->friskets, as_node(path));
    // The whole options byte is saved, and written back at the end, because the fixture does not
    // restore preferences.
    const uint8_t options = general_prefs.u8(prefs_offset::options);
    general_prefs.set_u8(prefs_offset::options, uint8_t(options | 0x10));
    set_alerts_silenced(false);
    struct Case {
        const char* what;
        double x0, x1, y;
        int alerts;
    };
    // A radius-3 brush: a stroke along y 63 reaches up to row 59, 9 rows below the selection.
    const Case cases[] = {
        {"within 10 pixels below", 35, 45, 63, 0},
        {"within 10 pixels to the right", 63, 70, 40, 0},
        {"wholly farther out", 80, 100, 40, 1},
    };
    for (const Case& k : cases) {
        // The alert count runs on from stroke to stroke, so each row looks at the difference.
        const int before = layer_alerts_shown(nullptr);
        stroke(k.x0, k.x1, k.y);
        EXPECT_EQ(layer_alerts_shown(nullptr) - before, k.alerts) << k.what;
    }
    // Without selected paths every stroke under the limit warns.
    path->flags &= uint16_t(~frisket_selected);
    const int before = layer_alerts_shown(nullptr);
    // This stroke lies inside the selection bounds, rows and columns 30 to 50, and still warns
    // once no path is selected.
    stroke(35, 45, 40);
    EXPECT_EQ(layer_alerts_shown(nullptr) - before, 1);
    general_prefs.set_u8(prefs_offset::options, options);
    // These strokes leave the list alone, so the test frees the frisket itself.
    free_frisket_list(&c->friskets);
}

// A played point at or beyond 32767.5 pixels is held to the 16.16 range where the driver rounds it to whole
// pixels: for the paint wells at a stroke's first point, for the clone source marker of a multi stroke and
// for the wells of its sub-strokes. The points lie far off the picture, so nothing is painted.
TEST_F(StrokeDriverTest, PlayedPointsAtTheEdgeOfTheFixedRangeDoNotOverflow) {
    // The limit comes from rounding: 32767.5 plus a half is 32768, one more than a signed 16-bit
    // whole part can hold. The marker fields are the expected document position after the hold and
    // are checked only for the multi stroke rows.
    struct Case {
        const char* what;
        const char* first;
        const char* second;
        bool multi_clone; // a multi stroke with clone colour and the clone source marker
        int16_t marker_x, marker_y;
    };
    const Case cases[] = {
        {"far right", "pnt x 40000 y 10 time 0", "pnt x 40001 y 10 time 1", false, 0, 0},
        {"far down", "pnt x 10 y 40000 time 0", "pnt x 10 y 40001 time 1", false, 0, 0},
        {"half a pixel below the limit", "pnt x 32767.5 y 32767.5 time 0", "pnt x 32767.5 y 32767.75 time 1",
         false, 0, 0},
        {"far left and up", "pnt x -40000 y -40000 time 0", "pnt x -40001 y -40000 time 1", false, 0, 0},
        {"multi stroke far right", "pnt x 40000 y 10 time 0", "pnt x 40001 y 10 time 1", true, 32767, 10},
        {"multi stroke far down", "pnt x 10 y 32767.5 time 0", "pnt x 10 y 40000 time 1", true, 10, 32767},
    };
    const uint8_t options = general_prefs.u8(prefs_offset::options);
    for (const Case& k : cases) {
        script_file lib;
        document doc(make_document(60, 100));
        const std::vector<uint32_t> untouched = read_plane(doc.c);
        current_variant.stroke_type = k.multi_clone ? stroke_multi : stroke_single;
        current_variant.clone_sample = k.multi_clone ? 1 : 0;
        current_variant.njitter = 1;
        current_variant.jitter = 0.0f;
        clone_source_document = k.multi_clone ? doc.c : nullptr;
        // Built from the saved options for each row, so the tracking bit set for one row does not
        // carry over to the next.
        general_prefs.set_u8(prefs_offset::options,
                             uint8_t(k.multi_clone ? (options | kPrefsCloneSourceTracking)
                                                   : (options & ~kPrefsCloneSourceTracking)));
        // Moves the marker away from the expected place, so a position left by the previous row
        // cannot satisfy the check.
        move_clone_source_marker(0, 0);
        bool ok = false;
        const std::string text = std::string("stroke_start\n") + k.first + "\n" + k.second + "\nstroke_end\n";
        Bytes script = lib.compile(text, &ok);
        ASSERT_TRUE(ok) << k.what;
        EXPECT_TRUE(play_script_now(lib.store(script), chain_kind_script)) << k.what;
        EXPECT_EQ(read_plane(doc.c), untouched) << k.what;
        if (k.multi_clone) {
            int16_t x = k.marker_x, y = k.marker_y;
            // The expected position goes through the same mapping as the marker, so the comparison
            // holds whatever clone mapping is in force.
            map_clone_point(&x, &y);
            EXPECT_EQ(clone_source_marker_x, x) << k.what;
            EXPECT_EQ(clone_source_marker_y, y) << k.what;
        }
    }
    general_prefs.set_u8(prefs_offset::options, options);
    current_variant.stroke_type = stroke_single;
    current_variant.clone_sample = 0;
}

// Preparing the target with a depth brush shows impasto and records the change. The second call
// finds it already shown and must add nothing, so the recording holds the token once.
TEST_F(StrokeDriverTest, ADepthBrushTurnsImpastoOnOnce) {
    script_file lib;
    document doc(make_document(30, 30));
    current_variant.z_drawing_mask = 0x02;
    ASSERT_EQ(doc.c->impasto_shown, 0);
    Bytes recorded = lib.record([] {
        ASSERT_TRUE(prepare_stroke_target());
        ASSERT_TRUE(prepare_stroke_target());
    });
    EXPECT_EQ(doc.c->impasto_shown, 1);
    EXPECT_NE(doc.c->lighting, nullptr);
    EXPECT_EQ(recorded, (Bytes{0x01, 0x2A, 0, 0, 0, 0, 0, 10, 0, 1})) << "one impasto_toggle token";
}

// brush_caution_changed updates brush_caution and returns true only when the value flips. A
// mismatch between the brush and the layer method raises it, a repeated call reports no change,
// and a matching method lowers it again.
TEST_F(StrokeDriverTest, BrushCautionFollowsTheLayerMethod) {
    document doc(make_document(20, 20));
    picture* layer = add_layer(doc.c, 10, 10, 0, 0);
    doc.c->current_layer = layer;
    current_variant.pen_type = pen_subtractive; // a build-up method wants layer method 1
    layer->composite_method = 0;
    brush_caution = 0;
    EXPECT_TRUE(brush_caution_changed());
    EXPECT_EQ(brush_caution, 1);
    EXPECT_FALSE(brush_caution_changed()) << "unchanged";
    layer->composite_method = 1;
    EXPECT_TRUE(brush_caution_changed());
    EXPECT_EQ(brush_caution, 0);
    current_tool_kind = tool_kind_rectangular_selection; // not a brush
    // The mismatch is back, but with a selection tool it raises no caution, so the value stays 0
    // and nothing is reported.
    layer->composite_method = 0;
    EXPECT_FALSE(brush_caution_changed());
}

// A layer whose method follows the brush takes the build-up method at the stroke's start, and the
// caution never shows for it.
TEST_F(StrokeDriverTest, ALayerWhoseMethodFollowsTheBrushTakesIt) {
    document doc(make_document(20, 20));
    picture* layer = add_layer(doc.c, 10, 10, 0, 0);
    doc.c->current_layer = layer;
    current_variant.pen_type = pen_subtractive;
    layer->composite_method = 0;
    layer->method_follows_brush = 1;
    brush_caution = 0;
    // The same mismatch raised the caution in the previous test. Here it does not, because the
    // layer is going to take the brush's method.
    EXPECT_FALSE(brush_caution_changed());
    EXPECT_EQ(brush_caution, 0);
    ASSERT_TRUE(prepare_stroke_target());
    EXPECT_EQ(layer->composite_method, 1);

    // The second layer has the same brush and the same starting method but is not told to follow,
    // so preparing the target must leave its method at 0.
    picture* fixed = add_layer(doc.c, 10, 10, 0, 0);
    doc.c->current_layer = fixed;
    fixed->composite_method = 0;
    ASSERT_TRUE(prepare_stroke_target());
    EXPECT_EQ(fixed->composite_method, 0) << "a layer that does not follow keeps its method";
}

// On a layer, a depth brush must switch on both the layer's own depth display and the document's
// impasto, with a valid depth plane for each. The recorded bytes are dropped because only the
// resulting state matters here.
TEST_F(StrokeDriverTest, ADepthBrushShowsTheLayersDepth) {
    script_file lib;
    document doc(make_document(30, 30));
    picture* layer = add_layer(doc.c, 10, 10, 0, 0);
    doc.c->current_layer = layer;
    current_variant.z_drawing_mask = 0x02;
    lib.record([] { ASSERT_TRUE(prepare_stroke_target()); });
    EXPECT_EQ(layer->depth_display, 1);
    EXPECT_EQ(doc.c->impasto_shown, 1);
    // The document's lighting comes with its own depth plane, which the composite shades from.
    EXPECT_NE(doc.c->lighting, nullptr);
    EXPECT_TRUE(database_is_valid(doc.c->extra_plane));
    EXPECT_TRUE(database_is_valid(layer->extra_plane));
}

} // namespace
