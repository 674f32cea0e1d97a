// The whole-document flips played from their script lines: each line compiles, prints as written and
// compiles back to the same token; playing it mirrors the canvas's colours (its selection byte stays in
// place), every mask of the canvas, and the layer with its layer mask to the mirrored place, all exactly;
// one undo step gives every pixel, layer place and mask value back and redo repeats it. The 180-degree turn
// is both flips in one step. Flip Horizontal and Flip Vertical mirror only what the user works on: the
// selected rectangle of the canvas, the current layer in its place, or the current mask channel.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Base/current_document.h"
#include "Controls/alerts.h"
#include "EditOps/canvas_flips.h"
#include "EditOps/picture_flips.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Pictures/layer_creation.h"
#include "Pictures/layer_list_walk.h"
#include "Pictures/layer_tree.h"
#include "Pictures/picture.h"
#include "Pictures/picture_lifecycle.h"
#include "Platform/DAR32_14/dar_files.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Scripts/undo_apply.h"
#include "Scripts/undo_record.h"
#include "SelectionOps/make_shape_command.h"
#include "Selections/channel_list.h"
#include "Selections/mask_channel.h"
#include "Selections/selection_commands.h"
#include "Shapes/shape_layer.h"
#include "support/document_state.h"
#include "support/engine_test_setup.h"
#include "support/layer_script_support.h"
#include "support/painted_document.h"
#include "support/saved_globals.h"
#include "support/undo_lists.h"

namespace canvas_flips {

constexpr int16_t kHeight = 31, kWidth = 40;
const Rect kSelected{6, 8, 18, 24};
const Rect kLayerRect{4, 5, 17, 21};

uint32_t canvas_colour(int x, int y) {
    return uint32_t(x * 5) << 16 | uint32_t(y * 7) << 8 | uint32_t((x * 3 + y) & 0xFF);
}

uint32_t layer_colour(int x, int y) {
    if (x < 3 && y < 3) return 0xFF000000u;
    return uint32_t(x * 13) << 16 | uint32_t(y * 17) << 8 | 0x40u;
}

void put_values(mask_channel* m, int16_t height, int16_t width, int salt) {
    std::vector<uint8_t> values(static_cast<size_t>(width));
    for (int16_t y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            values[size_t(x)] = uint8_t((x * 12 + y * 5 + salt) & 0xFF);
        slot_database(m->plane)->pb_put_mask_packed(y, 0, width, values.data());
    }
}

// Rows of width values mirrored: each row reversed, or the rows in reverse order. keep: the bits that
// stay where they are.
template <class T>
std::vector<T> mirrored(const std::vector<T>& v, int width, bool horizontal, T keep = T(0)) {
    std::vector<T> out(v.size());
    const int height = width > 0 ? int(v.size()) / width : 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const T from =
                horizontal ? v[size_t(y * width + width - 1 - x)] : v[size_t((height - 1 - y) * width + x)];
            const T here = v[size_t(y * width + x)];
            out[size_t(y * width + x)] = T((from & T(~keep)) | (here & keep));
        }
    return out;
}

// What a mirror of the document must read as.
document_state::reading mirror_of(const document_state::reading& r, bool horizontal) {
    document_state::reading out = r;
    out.canvas_pixels = mirrored<uint32_t>(r.canvas_pixels, kWidth, horizontal, 0xFF000000u);
    for (auto& m : out.masks)
        m = mirrored<uint8_t>(m, kWidth, horizontal);
    for (auto& l : out.layers) {
        const int w = l.right - l.left;
        l.pixels = mirrored<uint32_t>(l.pixels, w, horizontal);
        l.layer_mask = mirrored<uint8_t>(l.layer_mask, w, horizontal);
        if (horizontal) {
            l.left = int16_t(kWidth - r.layers[0].right);
            l.right = int16_t(kWidth - r.layers[0].left);
        } else {
            l.top = int16_t(kHeight - r.layers[0].bottom);
            l.bottom = int16_t(kHeight - r.layers[0].top);
        }
    }
    return out;
}

// Within r of rows of width values only: each row's part reversed, or the rows of r in reverse order.
template <class T>
std::vector<T> mirrored_in(const std::vector<T>& v, int width, const Rect& r, bool horizontal,
                           T keep = T(0)) {
    std::vector<T> out = v;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) {
            const int fx = horizontal ? r.left + r.right - 1 - x : x,
                      fy = horizontal ? y : r.top + r.bottom - 1 - y;
            const T here = v[size_t(y * width + x)];
            out[size_t(y * width + x)] = T((v[size_t(fy * width + fx)] & T(~keep)) | (here & keep));
        }
    return out;
}

class CanvasFlips : public ::testing::Test {
  protected:
    void SetUp() override {
        kept_.keep(current_canvas);
        set_alerts_silenced(true);
        ASSERT_NE(open_resource_file_path(std::string(GESSARY_BUILD_DIR) + "/Support/Gessary Sparlite.rsr",
                                          fsRdPerm),
                  -1);
        ASSERT_NO_FATAL_FAILURE(start_scratch_tile_library("canvas_flips"));
        ASSERT_NO_FATAL_FAILURE(open_tile_temp_file());
        scripts_.start("canvas_flips");
    }
    void TearDown() override {
        dispose_document();
        scripts_.stop();
        reset_undo_pool_for_testing();
        set_alerts_silenced(false);
        kept_.put_back();
    }
    // A painted canvas with a rectangle selected, a stored mask, and a painted layer with a layer mask.
    void build() {
        mask_channel* m = nullptr;
        ASSERT_NO_FATAL_FAILURE(
            painted_document::build_canvas(kHeight, kWidth, canvas_colour, kSelected, doc_, m));
        put_values(m, kHeight, kWidth, 0);
        const int16_t h = int16_t(kLayerRect.bottom - kLayerRect.top),
                      w = int16_t(kLayerRect.right - kLayerRect.left);
        picture* layer = nullptr;
        ASSERT_NO_FATAL_FAILURE(painted_document::add_layer(doc_, kLayerRect, layer_colour, layer));
        ASSERT_TRUE(new_layer_mask(layer, kLayerRect, 255));
        put_values(layer->layer_mask, h, w, 77);
        sync_channel_list();
        discard_undo_lists(doc_);
    }
    void dispose_document() {
        if (doc_ == nullptr) return;
        dispose_test_canvas(doc_);
        reset_undo_pool_for_testing();
    }
    canvas* doc_ = nullptr;
    pictest::layer_scripts scripts_;
    saved_globals kept_;
};

TEST_F(CanvasFlips, EachFlipCompilesPrintsPlaysMirrorsExactlyAndUndoes) {
    struct row {
        const char* text;
        bool horizontal;
    };
    for (const row& r : {row{"flip_canvas_horizontal\n", true}, row{"flip_canvas_vertical\n", false}}) {
        SCOPED_TRACE(r.text);
        ASSERT_NO_FATAL_FAILURE(build());
        const int16_t id = scripts_.compile(r.text);
        ASSERT_GE(id, 0);
        EXPECT_EQ(scripts_.printed(id), r.text);
        const int16_t again = scripts_.compile(scripts_.printed(id));
        ASSERT_GE(again, 0);
        EXPECT_EQ(scripts_.bytes_of(again), scripts_.bytes_of(id));

        const document_state::reading before = document_state::read(doc_);
        ASSERT_EQ(before.layers.size(), 1u);
        EXPECT_TRUE(scripts_.play(id));
        const document_state::reading after = document_state::read(doc_);
        const document_state::reading expected = mirror_of(before, r.horizontal);
        EXPECT_EQ(after, expected) << document_state::first_difference(expected, after);
        EXPECT_EQ(undo_step_count(doc_), 1u);

        ASSERT_TRUE(perform_undo(false));
        const document_state::reading undone = document_state::read(doc_);
        EXPECT_EQ(undone, before) << document_state::first_difference(before, undone);
        ASSERT_TRUE(perform_redo());
        const document_state::reading redone = document_state::read(doc_);
        EXPECT_EQ(redone, after) << document_state::first_difference(after, redone);
        dispose_document();
    }
}

// Both halves nested make one step that undo takes back whole; the document reads as both mirrors.
TEST_F(CanvasFlips, TheTurnByHalfIsBothFlipsInOneStep) {
    ASSERT_NO_FATAL_FAILURE(build());
    const document_state::reading before = document_state::read(doc_);
    ASSERT_TRUE(flip_canvas_horizontal_op(1));
    ASSERT_TRUE(flip_canvas_vertical_op(1));
    const document_state::reading after = document_state::read(doc_);
    const document_state::reading expected = mirror_of(mirror_of(before, true), false);
    EXPECT_EQ(after, expected) << document_state::first_difference(expected, after);
    EXPECT_EQ(undo_step_count(doc_), 1u);
    ASSERT_TRUE(perform_undo(false));
    const document_state::reading undone = document_state::read(doc_);
    EXPECT_EQ(undone, before) << document_state::first_difference(before, undone);
}

// Memory running out at any allocation of a flip either leaves the document as it was with no step, or
// gives the whole mirror that undo takes back exactly: a mask is never mirrored without its copy kept.
TEST_F(CanvasFlips, MemoryRunningOutPartWayLeavesTheDocumentOrAnUndoableMirror) {
    bool refused = false;
    for (int32_t fail_at = 1; fail_at <= 60; ++fail_at) {
        SCOPED_TRACE(fail_at);
        ASSERT_NO_FATAL_FAILURE(build());
        const document_state::reading before = document_state::read(doc_);
        set_memory_fail_countdown(fail_at);
        const bool flipped = flip_canvas_horizontal_op(0);
        set_memory_fail_countdown(0);
        const document_state::reading after = document_state::read(doc_);
        if (!flipped) {
            refused = true;
            EXPECT_EQ(after, before) << document_state::first_difference(before, after);
            EXPECT_EQ(undo_step_count(doc_), 0u);
        } else {
            const document_state::reading expected = mirror_of(before, true);
            EXPECT_EQ(after, expected) << document_state::first_difference(expected, after);
            ASSERT_TRUE(perform_undo(false));
            const document_state::reading undone = document_state::read(doc_);
            EXPECT_EQ(undone, before) << document_state::first_difference(before, undone);
        }
        dispose_document();
    }
    EXPECT_TRUE(refused);
}

// What the user works on decides what mirrors: with no current layer the selected rectangle of the
// canvas's colours (the selection byte stays) and every canvas mask whole; with the layer current, its
// pixels and layer mask within its own bounds, in place; with the stored mask as the current channel, its
// values within the selected rectangle. Each is one undo step and its token; undo gives everything back
// and redo repeats it. The layer's odd height keeps its middle row.
TEST_F(CanvasFlips, FlipHorizontalAndVerticalMirrorWhatTheUserWorksOn) {
    enum target { canvas_area, current_layer, current_mask };
    struct row {
        const char* what;
        target on;
        bool horizontal;
        const char* text;
    } rows[] = {
        {"the selected rectangle, horizontal", canvas_area, true, "flip_horizontal\n"},
        {"the selected rectangle, vertical", canvas_area, false, "flip_vertical\n"},
        {"the current layer, horizontal", current_layer, true, "flip_horizontal\n"},
        {"the current layer, vertical", current_layer, false, "flip_vertical\n"},
        {"the current mask, horizontal", current_mask, true, "flip_horizontal\n"},
        {"the current mask, vertical", current_mask, false, "flip_vertical\n"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        ASSERT_NO_FATAL_FAILURE(build());
        if (r.on != current_layer) set_current_layer(doc_, nullptr);
        if (r.on == current_mask) {
            channel_entry* entry =
                find_channel_entry_of_mask(reinterpret_cast<mask_channel*>(doc_->masks.next));
            ASSERT_NE(entry, nullptr);
            set_current_channel(doc_, entry);
        }
        const int16_t id = scripts_.compile(r.text);
        ASSERT_GE(id, 0);
        EXPECT_EQ(scripts_.printed(id), r.text);
        const int16_t again = scripts_.compile(scripts_.printed(id));
        ASSERT_GE(again, 0);
        EXPECT_EQ(scripts_.bytes_of(again), scripts_.bytes_of(id));

        const document_state::reading before = document_state::read(doc_);
        ASSERT_EQ(before.layers.size(), 1u);
        document_state::reading expected = before;
        if (r.on == canvas_area) {
            expected.canvas_pixels =
                mirrored_in<uint32_t>(before.canvas_pixels, kWidth, kSelected, r.horizontal, 0xFF000000u);
            for (auto& m : expected.masks)
                m = mirrored<uint8_t>(m, kWidth, r.horizontal);
        } else if (r.on == current_layer) {
            auto& l = expected.layers[0];
            const int w = l.right - l.left;
            l.pixels = mirrored<uint32_t>(l.pixels, w, r.horizontal);
            l.layer_mask = mirrored<uint8_t>(l.layer_mask, w, r.horizontal);
        } else {
            expected.masks[0] = mirrored_in<uint8_t>(before.masks[0], kWidth, kSelected, r.horizontal);
        }
        EXPECT_TRUE(scripts_.play(id));
        const document_state::reading after = document_state::read(doc_);
        EXPECT_EQ(after, expected) << document_state::first_difference(expected, after);
        EXPECT_EQ(undo_step_count(doc_), 1u);
        if (r.on == current_layer) {
            EXPECT_NE(doc_->current_layer, nullptr);
            EXPECT_EQ(doc_->current_layer, as_picture(as_layer(doc_->children.next)))
                << "the copy is current";
        }

        ASSERT_TRUE(perform_undo(false));
        const document_state::reading undone = document_state::read(doc_);
        EXPECT_EQ(undone, before) << document_state::first_difference(before, undone);
        ASSERT_TRUE(perform_redo());
        const document_state::reading redone = document_state::read(doc_);
        EXPECT_EQ(redone, after) << document_state::first_difference(after, redone);
        dispose_document();
    }
}

// Memory running out at any allocation of a layer or area flip leaves the document as it was with no
// step of its own, or gives the whole mirror that undo takes back exactly.
TEST_F(CanvasFlips, FlipHorizontalRunningOutOfMemoryLeavesTheDocumentOrAnUndoableMirror) {
    for (bool on_layer : {false, true}) {
        SCOPED_TRACE(on_layer ? "the current layer" : "the selected rectangle");
        bool refused = false;
        for (int32_t fail_at = 1; fail_at <= 40; ++fail_at) {
            SCOPED_TRACE(fail_at);
            ASSERT_NO_FATAL_FAILURE(build());
            if (!on_layer) set_current_layer(doc_, nullptr);
            const document_state::reading before = document_state::read(doc_);
            set_memory_fail_countdown(fail_at);
            const bool flipped = flip_horizontal_op();
            set_memory_fail_countdown(0);
            const document_state::reading after = document_state::read(doc_);
            if (!flipped) {
                refused = true;
                EXPECT_EQ(after, before) << document_state::first_difference(before, after);
                EXPECT_EQ(undo_step_count(doc_), 0u);
            } else {
                ASSERT_TRUE(perform_undo(false));
                const document_state::reading undone = document_state::read(doc_);
                EXPECT_EQ(undone, before) << document_state::first_difference(before, undone);
            }
            dispose_document();
        }
        EXPECT_TRUE(refused);
    }
}

// A shape far from the origin, whose axis lies past the 16.16 range, mirrors with the coordinates wrapping.
TEST_F(CanvasFlips, AFarShapeMirrorsWithItsCoordinatesWrapping) {
    ASSERT_NO_FATAL_FAILURE(build());
    set_current_layer(doc_, nullptr);
    ASSERT_TRUE(make_shape(101, Rect{2, 20000, 9, 20011}, 0));
    picture* far = doc_->current_layer;
    ASSERT_NE(far, nullptr);
    for (list_node* n = doc_->children.next; n != &doc_->children; n = n->next)
        as_picture(as_layer(n))->selected = 0;
    far->selected = 1;
    discard_undo_lists(doc_);
    Rect b{};
    int16_t count = 0;
    picture* top = nullptr;
    ASSERT_TRUE(get_selected_layers_bounds(&b, &count, &top));
    ASSERT_GT(int32_t(b.left) + b.right, 32767);
    const uint32_t axis = uint32_t(int32_t(b.left) + b.right) << 16;
    const auto* shape = reinterpret_cast<const shape_layer*>(static_cast<layer_header*>(far));
    std::vector<Fixed> was;
    for (int32_t i = 0; i < shape->point_count; ++i)
        was.push_back(shape_points(shape)[i].anchor.h);
    ASSERT_FALSE(was.empty());
    ASSERT_TRUE(flip_horizontal_op());
    for (int32_t i = 0; i < shape->point_count; ++i)
        EXPECT_EQ(shape_points(shape)[i].anchor.h, Fixed(int32_t(axis - uint32_t(was[size_t(i)])))) << i;
}

// Selected shape layers mirror about the middle of all the selected layers' bounds, not each about its
// own; undo puts every point back.
TEST_F(CanvasFlips, ShapesMirrorAboutTheSelectedLayersBounds) {
    for (bool horizontal : {true, false}) {
        SCOPED_TRACE(horizontal ? "horizontal" : "vertical");
        ASSERT_NO_FATAL_FAILURE(build());
        set_current_layer(doc_, nullptr);
        ASSERT_TRUE(make_shape(101, Rect{2, 3, 9, 11}, 0));
        picture* first = doc_->current_layer;
        ASSERT_TRUE(make_shape(102, Rect{12, 20, 27, 36}, 0));
        picture* second = doc_->current_layer;
        ASSERT_TRUE(first && second && first != second);
        for (list_node* n = doc_->children.next; n != &doc_->children; n = n->next)
            as_picture(as_layer(n))->selected = 0;
        first->selected = second->selected = 1;
        set_current_layer(doc_, first);
        discard_undo_lists(doc_);
        Rect b{};
        int16_t count = 0;
        picture* top = nullptr;
        ASSERT_TRUE(get_selected_layers_bounds(&b, &count, &top));
        const Fixed axis =
            horizontal ? Fixed(int32_t(b.left + b.right) * 65536) : Fixed(int32_t(b.top + b.bottom) * 65536);
        auto points_of = [](picture* p) {
            const auto* shape = reinterpret_cast<const shape_layer*>(static_cast<layer_header*>(p));
            std::vector<FixedPoint> out;
            const path_point* pts = shape_points(shape);
            for (int32_t i = 0; pts != nullptr && i < shape->point_count; ++i)
                out.insert(out.end(), {pts[i].anchor, pts[i].control1, pts[i].control2});
            return out;
        };
        const std::vector<FixedPoint> a = points_of(first), c = points_of(second);
        ASSERT_FALSE(a.empty());
        ASSERT_TRUE(horizontal ? flip_horizontal_op() : flip_vertical_op());
        for (auto [layer, was] : {std::pair{first, a}, std::pair{second, c}}) {
            const std::vector<FixedPoint> now = points_of(layer);
            ASSERT_EQ(now.size(), was.size());
            for (size_t i = 0; i < now.size(); ++i) {
                EXPECT_EQ(horizontal ? now[i].h : now[i].v, axis - (horizontal ? was[i].h : was[i].v)) << i;
                EXPECT_EQ(horizontal ? now[i].v : now[i].h, horizontal ? was[i].v : was[i].h) << i;
            }
        }
        EXPECT_EQ(undo_step_count(doc_), 1u);
        ASSERT_TRUE(perform_undo(false));
        for (auto [layer, was] : {std::pair{first, a}, std::pair{second, c}}) {
            const std::vector<FixedPoint> now = points_of(layer);
            ASSERT_EQ(now.size(), was.size());
            for (size_t i = 0; i < now.size(); ++i)
                EXPECT_TRUE(now[i].h == was[i].h && now[i].v == was[i].v) << i;
        }
        dispose_document();
    }
}

} // namespace canvas_flips
