// Moving layers whole: a played "float_move_delta" (the move the layer adjuster's drag and the arrow keys
// make) carries a shape's points with its bounds and drops the renditions made at the old place, a text's
// origin with its bounds, every child of a group once, and a pixel layer's origin and bounds; the move is
// recorded, and undo puts each back.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Base/current_document.h"
#include "Base/ring_list.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Pictures/layer_tree.h"
#include "Pictures/picture.h"
#include "Pictures/picture_lifecycle.h"
#include "Scripts/undo_apply.h"
#include "Shapes/shape_layer.h"
#include "Text/text_block.h"
#include "Text/text_layer.h"
#include "support/engine_test_setup.h"
#include "support/layer_script_support.h"
#include "support/named_test_fonts.h"
#include "support/polygon_shape.h"
#include "support/saved_globals.h"
#include "support/undo_lists.h"

namespace {

constexpr int16_t kHeight = 60, kWidth = 120;
constexpr int kDx = 5, kDy = 3;

// Where a layer lies: its bounds, and what it is drawn from (a shape's first anchor, a text's origin, a
// pixel layer's origin), in whole pixels.
struct placement {
    Rect bounds;
    int x, y;
};

placement where(picture* l) {
    placement p{l->bounds, l->origin_h, l->origin_v};
    if (l->kind == picture_kind_shape) {
        const path_point* pts = shape_points(as_shape(l));
        p.x = pts[0].anchor.h >> 16;
        p.y = pts[0].anchor.v >> 16;
    } else if (l->kind == picture_kind_text) {
        float o[2] = {};
        get_text_origin(as_text(static_cast<layer_header*>(l))->block, o);
        p.x = static_cast<int>(o[0]);
        p.y = static_cast<int>(o[1]);
    }
    return p;
}

void expect_moved(const placement& before, const placement& after, int dx, int dy) {
    EXPECT_EQ(after.x, before.x + dx);
    EXPECT_EQ(after.y, before.y + dy);
    EXPECT_EQ(after.bounds.left, before.bounds.left + dx);
    EXPECT_EQ(after.bounds.right, before.bounds.right + dx);
    EXPECT_EQ(after.bounds.top, before.bounds.top + dy);
    EXPECT_EQ(after.bounds.bottom, before.bounds.bottom + dy);
}

class LayerMoveKinds : public ::testing::Test {
  protected:
    void SetUp() override {
        kept_.keep(current_canvas);
        ASSERT_NO_FATAL_FAILURE(start_scratch_tile_library("layer_move_kinds"));
        ASSERT_NO_FATAL_FAILURE(open_tile_temp_file());
        fonts_ = std::make_unique<testfonts::font_set>();
        ASSERT_NE(fonts_->add("Alpha Sans"), nullptr);
        doc_ = new_canvas(kHeight, kWidth, nullptr, 0x00FFFFFF, false);
        ASSERT_NE(doc_, nullptr);
        current_canvas = doc_;
        doc_->op_rect = Rect{0, 0, kHeight, kWidth};
        scripts_.start("layer_move_kinds");
    }
    void TearDown() override {
        scripts_.stop();
        discard_undo_lists(doc_);
        current_canvas = nullptr;
        dispose_picture(doc_);
        reset_undo_pool_for_testing();
        fonts_.reset();
        kept_.put_back();
    }

  public:
    // A filled square shape with a rendition made from its points where they are now.
    picture* make_shape() {
        shape_layer* s = make_polygon_shape({{10, 8}, {30, 8}, {30, 20}, {10, 20}}, 0x00FF0000u, 0);
        EXPECT_NE(s, nullptr);
        if (s == nullptr) return nullptr;
        s->fill_rendering = new_picture(4, 4, 0);
        return as_picture(s);
    }
    picture* make_text() {
        text_layer* t = create_text_layer(40 << 16, 30 << 16, doc_);
        EXPECT_NE(t, nullptr);
        if (t == nullptr) return nullptr;
        set_text(t->block, "Move");
        set_point_size(t->block, 18.0f);
        update_text_layer_bounds(t->block);
        return as_picture(t);
    }
    picture* make_pixels() {
        picture* layer = new_picture(8, 8, 0x00FF0000u);
        if (layer == nullptr) return nullptr;
        layer->origin_h = 70;
        layer->origin_v = 10;
        layer->bounds = Rect{10, 70, 18, 78};
        return layer;
    }
    picture* make_group_of_shape_and_text() {
        picture* g = new_layer_group();
        if (g == nullptr) return nullptr;
        for (picture* child : {make_shape(), make_text()})
            if (child != nullptr) list_insert_after(g->children.prev, as_node(static_cast<layer_header*>(child)));
        compute_group_bounds(g);
        return g;
    }
  protected:
    // The layer on top of the document, the only one selected and current.
    void add_selected(picture* layer) {
        list_insert_after(doc_->children.prev, as_node(static_cast<layer_header*>(layer)));
        layer->selected = 1;
        set_current_layer(doc_, layer);
    }

    canvas* doc_ = nullptr;
    pictest::layer_scripts scripts_;
    std::unique_ptr<testfonts::font_set> fonts_;
    saved_globals kept_;
};

TEST_F(LayerMoveKinds, APlayedMoveCarriesEachKindWholeIsRecordedAndUndoPutsItBack) {
    struct row {
        const char* kind;
        picture* (LayerMoveKinds::*make)();
    } const rows[] = {
        {"shape", &LayerMoveKinds::make_shape},
        {"text", &LayerMoveKinds::make_text},
        {"group of a shape and a text", &LayerMoveKinds::make_group_of_shape_and_text},
        {"pixel layer", &LayerMoveKinds::make_pixels},
    };
    const int16_t id = scripts_.compile("float_move_delta x " + std::to_string(kDx) + " y " + std::to_string(kDy) + "\n");
    ASSERT_GE(id, 0);
    for (const row& r : rows) {
        SCOPED_TRACE(r.kind);
        picture* layer = (this->*r.make)();
        ASSERT_NE(layer, nullptr);
        add_selected(layer);
        // The layer and, for a group, each child: every one moves once.
        std::vector<picture*> parts{layer};
        if (layer->kind == picture_kind_group)
            for (list_node* n = layer->children.next; n != &layer->children; n = n->next)
                parts.push_back(as_picture(as_layer(n)));
        std::vector<placement> before;
        for (picture* p : parts)
            before.push_back(where(p));

        int16_t recorded = -1;
        script_session* recorder = scripts_.start_recorder(&recorded);
        ASSERT_TRUE(scripts_.play(id));
        EXPECT_EQ(dispose_session(recorder), noErr);
        EXPECT_NE(scripts_.printed(recorded).find("float_move_delta"), std::string::npos) << "the move is recorded";
        for (size_t k = 0; k < parts.size(); ++k) {
            SCOPED_TRACE(k);
            expect_moved(before[k], where(parts[k]), kDx, kDy);
            if (parts[k]->kind == picture_kind_shape) {
                EXPECT_EQ(as_shape(parts[k])->fill_rendering, nullptr)
                    << "the rendition made at the old place goes, to be made again where the shape now lies";
            }
        }

        ASSERT_TRUE(perform_undo(false));
        for (size_t k = 0; k < parts.size(); ++k) {
            SCOPED_TRACE(k);
            expect_moved(before[k], where(parts[k]), 0, 0);
        }
        ASSERT_TRUE(perform_redo());
        for (size_t k = 0; k < parts.size(); ++k) {
            SCOPED_TRACE(k);
            expect_moved(before[k], where(parts[k]), kDx, kDy);
        }
        layer->selected = 0;
    }
}

} // namespace
