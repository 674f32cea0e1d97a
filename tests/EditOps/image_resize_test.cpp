// Resizing a document by one factor: the canvas's pixels are its old ones resampled (cubic), its mask and
// the layer's planes, fifth plane and layer mask follow at the new size, the layer's place scales; one undo
// step gives every plane, mask and place back and redo repeats it. A result outside 1..32767 pixels, or
// memory running out part-way, leaves the document and its undo list as they were. The resize_image line
// compiles, prints and compiles back, and plays, recording its token only when the document was resized.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "Base/current_document.h"
#include "Controls/alerts.h"
#include "EditOps/image_resample.h"
#include "DrawKit/scan_converter.h"
#include "EditOps/image_resize.h"
#include "EditOps/resize_dialog.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Pictures/layer_creation.h"
#include "Pictures/picture.h"
#include "Pictures/picture_lifecycle.h"
#include "Platform/DAR32_14/dar_files.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Scripts/undo_apply.h"
#include "Scripts/undo_record.h"
#include "Selections/channel_list.h"
#include "SelectionOps/text_script_commands.h"
#include "Selections/mask_channel.h"
#include "Text/text_block.h"
#include "Text/text_layer.h"
#include "Text/text_tool_settings.h"
#include "support/document_state.h"
#include "support/engine_test_setup.h"
#include "support/layer_script_support.h"
#include "support/mosaic_tiles.h"
#include "support/named_test_fonts.h"
#include "support/painted_document.h"
#include "support/polygon_shape.h"
#include "support/saved_globals.h"
#include "support/undo_lists.h"

namespace image_resize_test {

constexpr int16_t kHeight = 31, kWidth = 40;
const Rect kLayerRect{4, 6, 20, 30};

uint32_t canvas_colour(int x, int y) {
    return uint32_t(x * 6) << 16 | uint32_t(y * 8) << 8 | uint32_t((x * 3 + y * 5) & 0xFF);
}

uint32_t layer_colour(int x, int y) {
    return uint32_t(x * 9) << 16 | uint32_t(y * 13) << 8 | 0x50u;
}

void put_values(mask_channel* m, int16_t height, int16_t width, int salt) {
    std::vector<uint8_t> values(static_cast<size_t>(width));
    for (int16_t y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            values[size_t(x)] = uint8_t((x * 12 + y * 5 + salt) & 0xFF);
        slot_database(m->plane)->pb_put_mask_packed(y, 0, width, values.data());
    }
}

// The pixels resample_image makes of a plane's rows.
struct vector_rows {
    const std::vector<uint32_t>* in;
    std::vector<uint32_t>* out;
    int columns_in, columns_out, row = 0;
};
int16_t read_rows(void* c, uint32_t* row) {
    auto* v = static_cast<vector_rows*>(c);
    std::copy_n(v->in->begin() + v->row++ * v->columns_in, v->columns_in, row);
    return 0;
}
int16_t write_rows(void* c, uint32_t* row) {
    auto* v = static_cast<vector_rows*>(c);
    v->out->insert(v->out->end(), row, row + v->columns_out);
    return 0;
}
std::vector<uint32_t> resampled(const std::vector<uint32_t>& in, int h, int w, int h2, int w2) {
    std::vector<uint32_t> out;
    vector_rows rows{&in, &out, w, w2};
    EXPECT_EQ(
        resample_image(1, h, w, h2, w2, read_rows, &rows, write_rows, &rows, 0, kResampleFourChannels, 0, 0),
        kResampleDone);
    return out;
}

class ImageResize : public ::testing::Test {
  protected:
    void SetUp() override {
        kept_.keep(current_canvas);
        set_alerts_silenced(true);
        ASSERT_NE(open_resource_file_path(std::string(GESSARY_BUILD_DIR) + "/Support/Gessary Sparlite.rsr",
                                          fsRdPerm),
                  -1);
        ASSERT_NO_FATAL_FAILURE(start_scratch_tile_library("image_resize"));
        ASSERT_NO_FATAL_FAILURE(open_tile_temp_file());
        scripts_.start("image_resize");
    }
    void TearDown() override {
        set_memory_fail_countdown(0);
        dispose_document();
        scripts_.stop();
        reset_undo_pool_for_testing();
        set_alerts_silenced(false);
        kept_.put_back();
    }
    // A painted canvas with a stored mask, and a painted layer with a layer mask and a fifth plane.
    void build() {
        mask_channel* m = nullptr;
        ASSERT_NO_FATAL_FAILURE(
            painted_document::build_canvas(kHeight, kWidth, canvas_colour, Rect{2, 2, 12, 12}, doc_, m));
        put_values(m, kHeight, kWidth, 0);
        const int16_t h = int16_t(kLayerRect.bottom - kLayerRect.top),
                      w = int16_t(kLayerRect.right - kLayerRect.left);
        ASSERT_NO_FATAL_FAILURE(painted_document::add_layer(doc_, kLayerRect, layer_colour, layer_));
        ASSERT_TRUE(new_layer_mask(layer_, kLayerRect, 255));
        put_values(layer_->layer_mask, h, w, 77);
        ASSERT_TRUE(make_plane_slot(layer_->spare_plane, layer_, layer_->height, layer_->width, 0x11223344u,
                                    tdt_pixels, 0.0, 0.0));
        sync_channel_list();
        discard_undo_lists(doc_);
        doc_->canvas_resolution = 150.0f;
    }
    void dispose_document() {
        if (doc_ == nullptr) return;
        dispose_test_canvas(doc_);
        reset_undo_pool_for_testing();
    }
    canvas* doc_ = nullptr;
    picture* layer_ = nullptr;
    pictest::layer_scripts scripts_;
    saved_globals kept_;
};

TEST_F(ImageResize, EveryPlaneAndMaskFollowsAndOneStepGivesThemBack) {
    for (double scale : {0.5, 2.0, 1.0, 1.37}) {
        SCOPED_TRACE("scale " + std::to_string(scale));
        ASSERT_NO_FATAL_FAILURE(build());
        const document_state::reading before = document_state::read(doc_);
        const int16_t layer_h = layer_->height, layer_w = layer_->width;
        const int16_t origin_h = layer_->origin_h, origin_v = layer_->origin_v;
        const Rect mask_bounds = layer_->layer_mask->bounds;
        IPictureDatabase* old_fifth = slot_database(layer_->spare_plane);
        ASSERT_TRUE(resize_document(scale, 72.0));
        const int h2 = resized_side(kHeight, scale), w2 = resized_side(kWidth, scale);
        ASSERT_EQ(doc_->height, h2);
        ASSERT_EQ(doc_->width, w2);
        EXPECT_EQ(undo_step_count(doc_), 1u);
        EXPECT_EQ(document_state::pixels_of(doc_), resampled(before.canvas_pixels, kHeight, kWidth, h2, w2));
        auto* canvas_mask = reinterpret_cast<mask_channel*>(doc_->masks.next);
        EXPECT_EQ(canvas_mask->bounds.bottom - canvas_mask->bounds.top, h2);
        EXPECT_EQ(canvas_mask->bounds.right - canvas_mask->bounds.left, w2);
        EXPECT_EQ(layer_->height, resized_side(layer_h, scale));
        EXPECT_EQ(layer_->width, resized_side(layer_w, scale));
        EXPECT_EQ(layer_->origin_h, resized_side(origin_h, scale));
        EXPECT_EQ(layer_->origin_v, resized_side(origin_v, scale));
        EXPECT_EQ(layer_->layer_mask->bounds.right - layer_->layer_mask->bounds.left,
                  resized_side(mask_bounds.right - mask_bounds.left, scale));
        IPictureDatabase* fifth = slot_database(layer_->spare_plane);
        ASSERT_NE(fifth, nullptr) << "the fifth plane is kept";
        EXPECT_NE(fifth, old_fifth);
        uint32_t v = 0;
        fifth->pb_get(int16_t(layer_->height - 1), int16_t(layer_->width - 1), 1, &v);
        EXPECT_EQ(v, 0x11223344u);
        const document_state::reading after = document_state::read(doc_);

        ASSERT_TRUE(perform_undo(false));
        EXPECT_EQ(document_state::read(doc_), before)
            << document_state::first_difference(document_state::read(doc_), before);
        EXPECT_EQ(slot_database(layer_->spare_plane), old_fifth) << "undo gives the fifth plane back";
        const Rect& b = layer_->layer_mask->bounds;
        EXPECT_TRUE(b.top == mask_bounds.top && b.left == mask_bounds.left &&
                    b.bottom == mask_bounds.bottom && b.right == mask_bounds.right);
        EXPECT_FLOAT_EQ(doc_->canvas_resolution, 72.0f) << "the resolution from before";
        ASSERT_TRUE(perform_redo());
        EXPECT_EQ(document_state::read(doc_), after)
            << document_state::first_difference(document_state::read(doc_), after);
        dispose_document();
    }
}

// Texts laid out and drawn with a named test font, new ones at the tool's first size.
class ImageResizeText : public ImageResize {
  protected:
    void SetUp() override {
        ImageResize::SetUp();
        ASSERT_NE(fonts_.add("Alpha Sans"), nullptr);
        tool_ = g_text_tool; // new text takes the tool's size, which a resize shows
        if (scan_converter == nullptr) scan_converter = made_ = new_scan_converter();
    }
    void TearDown() override {
        ImageResize::TearDown();
        g_text_tool = tool_;
        if (made_ != nullptr) {
            scan_converter = nullptr;
            delete made_;
        }
    }
    // The document of build() at the resolution, with a text layer of one letter and no undo steps.
    void build_with_text(float resolution, text_layer*& t) {
        ASSERT_NO_FATAL_FAILURE(build());
        g_text_tool = initial_text_tool_settings;
        doc_->canvas_resolution = resolution;
        t = make_text_layer_at(doc_, 10 << 16, 12 << 16);
        ASSERT_NE(t, nullptr);
        text_insert_char(t->block, 'A', 1);
        discard_undo_lists(doc_);
    }
    testfonts::font_set fonts_;
    text_tool_settings tool_;
    CScanConverter* made_ = nullptr;
};

// A text layer's size and origin follow the pixels in the resize's one step, also when the Resize dialog
// changes the resolution with the pixels: the text ends as much larger as the pixels, whatever part of
// that the resolution already gives its points. A resolution changed alone gives the text its pixel size
// at the new resolution.
TEST_F(ImageResizeText, TextFollowsThePixelsAndTheResolution) {
    const struct {
        double scale;
        float resolution_before, resolution_after;
        float points_after;
    } cases[] = {{2.0, 72.0f, 72.0f, 48.0f},
                 {0.5, 72.0f, 72.0f, 12.0f},
                 {2.0, 72.0f, 144.0f, 24.0f}, // the same inches at twice the pixels per inch
                 {0.5, 300.0f, 150.0f, 24.0f},
                 {2.0, 72.0f, 36.0f, 96.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE("scale " + std::to_string(c.scale) + " resolution " +
                     std::to_string(c.resolution_before) + " to " + std::to_string(c.resolution_after));
        text_layer* t = nullptr;
        ASSERT_NO_FATAL_FAILURE(build_with_text(c.resolution_before, t));
        float origin[2];
        get_text_origin(t->block, origin);
        const float layout = t->block->layout_size;
        // As the dialog's OK applies it: the new resolution stored, then the pixels resized.
        apply_resize_answer(c.resolution_after, c.scale);
        ASSERT_EQ(undo_step_count(doc_), 1u);
        EXPECT_FLOAT_EQ(doc_->canvas_resolution, c.resolution_after);
        EXPECT_FLOAT_EQ(t->block->point_size, c.points_after);
        EXPECT_FLOAT_EQ(t->block->layout_size, layout * float(c.scale))
            << "the text's pixels follow the pixels";
        float moved[2];
        get_text_origin(t->block, moved);
        EXPECT_NEAR(moved[0], origin[0] * c.scale, 1e-3);
        EXPECT_NEAR(moved[1], origin[1] * c.scale, 1e-3);
        ASSERT_TRUE(perform_undo(false));
        EXPECT_FLOAT_EQ(doc_->canvas_resolution, c.resolution_before);
        EXPECT_FLOAT_EQ(t->block->point_size, 24.0f) << "the resize's step gives the size back";
        EXPECT_FLOAT_EQ(t->block->layout_size, layout);
        dispose_document();
    }
    // The resolution alone: the same points, the pixel size of the new resolution.
    text_layer* t = nullptr;
    ASSERT_NO_FATAL_FAILURE(build_with_text(72.0f, t));
    const float layout72 = t->block->layout_size;
    apply_resize_answer(144.0, 1.0);
    EXPECT_FLOAT_EQ(t->block->point_size, 24.0f);
    EXPECT_FLOAT_EQ(t->block->layout_size, 2.0f * layout72);
    dispose_document();
}

// What a resize changes of a text and a shape, and the resolution they are drawn at.
struct text_and_shape_look {
    float resolution;
    float points, layout_size;
    float origin[2];
    int16_t text_bounds[4]; // top, left, bottom, right
    int16_t text_mask_bounds[4];
    FixedPoint first_anchor;
    int32_t stroke_width;
    int16_t shape_mask_bounds[4];
    bool operator==(const text_and_shape_look&) const = default;
};

void PrintTo(const text_and_shape_look& k, std::ostream* os) {
    *os << "resolution " << k.resolution << ", " << k.points << " points, layout " << k.layout_size
        << ", origin " << k.origin[0] << "," << k.origin[1] << ", text bounds " << k.text_bounds[0] << ","
        << k.text_bounds[1] << "," << k.text_bounds[2] << "," << k.text_bounds[3] << ", text mask "
        << k.text_mask_bounds[0] << "," << k.text_mask_bounds[1] << "," << k.text_mask_bounds[2] << ","
        << k.text_mask_bounds[3] << ", shape anchor " << k.first_anchor.h / 65536.0 << ","
        << k.first_anchor.v / 65536.0 << ", stroke " << k.stroke_width / 65536.0 << ", shape mask "
        << k.shape_mask_bounds[0] << "," << k.shape_mask_bounds[1] << "," << k.shape_mask_bounds[2] << ","
        << k.shape_mask_bounds[3];
}

void put_rect(int16_t out[4], const Rect& r) {
    out[0] = r.top, out[1] = r.left, out[2] = r.bottom, out[3] = r.right;
}

text_and_shape_look look_of(const canvas* doc, text_layer* t, shape_layer* s) {
    text_and_shape_look k{};
    k.resolution = doc->canvas_resolution;
    k.points = t->block->point_size;
    k.layout_size = t->block->layout_size;
    get_text_origin(t->block, k.origin);
    put_rect(k.text_bounds, t->bounds);
    put_rect(k.text_mask_bounds, t->layer_mask->bounds);
    k.first_anchor = shape_points(s)[0].anchor;
    k.stroke_width = s->stroke_width;
    put_rect(k.shape_mask_bounds, s->layer_mask->bounds);
    return k;
}

// Every road of a resize is one step that gives a text's size, place, drawn extent and layer mask, a shape's
// points and stroke and the resolution back exactly, and redo makes the same again, also on a second round:
// a change of the resolution alone (the pixels kept) no less than one of the pixels.
TEST_F(ImageResizeText, UndoAndRedoGiveTextsAndShapesBackOnEveryRoad) {
    const struct {
        const char* what;
        float resolution_before, resolution_after;
        double scale;
        const char* script; // played in place of the dialog's answer
    } cases[] = {
        {"the resolution alone", 72.0f, 144.0f, 1.0, nullptr},
        {"the resolution alone, fewer pixels per inch", 300.0f, 150.0f, 1.0, nullptr},
        {"the pixels alone", 72.0f, 72.0f, 2.0, nullptr},
        {"both", 72.0f, 144.0f, 1.5, nullptr},
        {"both, fewer pixels per inch", 300.0f, 150.0f, 0.5, nullptr},
        {"a script", 150.0f, 150.0f, 2.0, "resize_image scale 2.0\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        text_layer* t = nullptr;
        ASSERT_NO_FATAL_FAILURE(build_with_text(c.resolution_before, t));
        ASSERT_TRUE(new_layer_mask(as_picture(static_cast<layer_header*>(t)), Rect{6, 8, 26, 38}, 255));
        shape_layer* s = make_polygon_shape({{10, 8}, {30, 8}, {30, 20}, {10, 20}}, 0x00FF0000u, 0x000000FFu);
        ASSERT_NE(s, nullptr);
        s->flags |= shape_flag_stroked;
        s->stroke_width = 3 << 16;
        list_insert_after(doc_->children.prev, as_node(static_cast<layer_header*>(s)));
        ASSERT_TRUE(new_layer_mask(as_picture(s), Rect{8, 10, 20, 30}, 255));
        const text_and_shape_look before = look_of(doc_, t, s);
        if (c.script != nullptr) {
            const int16_t id = scripts_.compile(c.script);
            ASSERT_GE(id, 0);
            ASSERT_TRUE(scripts_.play(id));
        } else {
            apply_resize_answer(c.resolution_after, c.scale);
        }
        ASSERT_EQ(undo_step_count(doc_), 1u);
        const text_and_shape_look after = look_of(doc_, t, s);
        EXPECT_FLOAT_EQ(after.resolution, c.resolution_after);
        const float grown = c.scale == 1.0 ? c.resolution_after / c.resolution_before : float(c.scale);
        EXPECT_FLOAT_EQ(after.layout_size, before.layout_size * grown)
            << "the text's pixels follow the pixels, or the resolution when the pixels stay";
        EXPECT_EQ(after.text_mask_bounds[3] - after.text_mask_bounds[1], resized_side(30, c.scale))
            << "the text's layer mask follows the pixels";
        EXPECT_EQ(after.shape_mask_bounds[3] - after.shape_mask_bounds[1], resized_side(20, c.scale))
            << "so does the shape's";
        for (int round = 1; round <= 2; ++round) {
            SCOPED_TRACE("round " + std::to_string(round));
            ASSERT_TRUE(perform_undo(false));
            EXPECT_EQ(look_of(doc_, t, s), before);
            ASSERT_TRUE(perform_redo());
            EXPECT_EQ(look_of(doc_, t, s), after);
        }
        dispose_document();
    }
}

// The mosaic follows the pixels: outlines by the two ratios, style widths, lengths and grout by the width
// ratio; undo gives the old tiles and styles back, redo the scaled ones.
TEST_F(ImageResize, TheMosaicFollowsAndOneStepGivesItBack) {
    ASSERT_NO_FATAL_FAILURE(build());
    ASSERT_NO_FATAL_FAILURE(mosaictest::ensure_store());
    const int16_t style =
        find_or_add_tile_style(doc_, nullptr, 10 << 16, 8 << 16, 0x8000, 2 << 16, 1, 2, 3, 4);
    mosaic_tile* t = mosaictest::square_tile(4, 6, 10, 0x123456);
    t->style = style;
    mosaictest::append(mosaic_tile_list(doc_), t);
    ASSERT_TRUE(resize_document(2.0, 72.0));
    auto first_tile = [&] { return reinterpret_cast<const mosaic_tile*>(mosaic_tile_list(doc_)->next); };
    auto first_style = [&] { return reinterpret_cast<const tile_style*>(mosaic_style_list(doc_)->next); };
    ASSERT_EQ(list_count(mosaic_tile_list(doc_)), 1u);
    EXPECT_EQ(mosaictest::corners_of(first_tile()->visible)[2].h, 28 << 16);
    EXPECT_EQ(mosaictest::corners_of(first_tile()->visible)[2].v, 32 << 16);
    EXPECT_EQ(first_tile()->visible->bounds.right, 28 << 16);
    EXPECT_EQ(first_style()->values.width, 20 << 16);
    EXPECT_EQ(first_style()->values.grout, 4 << 16);
    EXPECT_EQ(first_style()->values.pressure, 0x8000);
    ASSERT_TRUE(perform_undo(false));
    ASSERT_EQ(list_count(mosaic_tile_list(doc_)), 1u);
    EXPECT_EQ(first_tile()->colour, 0x123456u);
    EXPECT_EQ(mosaictest::corners_of(first_tile()->visible)[2].h, 14 << 16);
    EXPECT_EQ(first_style()->values.width, 10 << 16);
    ASSERT_TRUE(perform_redo());
    EXPECT_EQ(mosaictest::corners_of(first_tile()->visible)[2].h, 28 << 16);
}

TEST_F(ImageResize, ASizeOutsideTheRangeOrAShortageChangesNothing) {
    struct refused_case {
        const char* what;
        double scale;
        int32_t fail_after; // an allocation refused from now on (0: none)
    } cases[] = {
        {"a side past 32767", 1000.0, 0},
        {"a side below 1", 0.01, 0},
        {"a layer's side below 1 while the canvas's fits", 0.03, 0},
        {"no factor", 0.0, 0},
    };
    for (const refused_case& k : cases) {
        SCOPED_TRACE(k.what);
        ASSERT_NO_FATAL_FAILURE(build());
        const document_state::reading before = document_state::read(doc_);
        EXPECT_FALSE(resize_document(k.scale, 72.0));
        EXPECT_EQ(undo_step_count(doc_), 0u);
        EXPECT_EQ(document_state::read(doc_), before);
        dispose_document();
    }
    // Memory refused at each allocation in turn: either the whole resize, or nothing and no step.
    bool completed = false;
    for (int32_t n = 1; n < 400 && !completed; ++n) {
        SCOPED_TRACE("allocation " + std::to_string(n) + " refused");
        ASSERT_NO_FATAL_FAILURE(build());
        const document_state::reading before = document_state::read(doc_);
        set_memory_fail_countdown(n);
        completed = resize_document(2.0, 72.0);
        set_memory_fail_countdown(0);
        if (!completed) {
            EXPECT_EQ(undo_step_count(doc_), 0u);
            EXPECT_EQ(doc_->height, kHeight);
            EXPECT_EQ(document_state::read(doc_), before)
                << document_state::first_difference(document_state::read(doc_), before);
            EXPECT_FLOAT_EQ(doc_->canvas_resolution, 150.0f);
        } else {
            EXPECT_EQ(doc_->height, 2 * kHeight);
        }
        dispose_document();
    }
    EXPECT_TRUE(completed);
}

TEST_F(ImageResize, TheLineCompilesPrintsPlaysAndRecords) {
    struct line_case {
        const char* line;
        const char* printed; // null: refused
    } cases[] = {
        {"resize_image scale 0.5\n", "resize_image scale  0.50000\n"},
        {"resize_image scale 250\n", "resize_image scale 100.00000\n"},
        {"resize_image scale 1.25\n", "resize_image scale  1.25000\n"},
        {"resize_image scale 0.5 more\n", nullptr},
        {"resize_image\n", nullptr},
    };
    for (const line_case& k : cases) {
        SCOPED_TRACE(k.line);
        const int16_t id = scripts_.compile(k.line);
        if (k.printed == nullptr) {
            EXPECT_LT(id, 0);
            continue;
        }
        ASSERT_GE(id, 0);
        const std::vector<uint8_t> token = scripts_.bytes_of(id);
        ASSERT_EQ(token.size(), 20u);
        EXPECT_EQ(std::vector<uint8_t>(token.begin(), token.begin() + 8),
                  (std::vector<uint8_t>{0, 79, 0, 0, 0, 0, 0, 20}));
        EXPECT_EQ(scripts_.printed(id), k.printed);
        const int16_t again = scripts_.compile(k.printed);
        ASSERT_GE(again, 0);
        EXPECT_EQ(scripts_.bytes_of(again), token);
    }
    // Played: one step, and the token recorded only when the document was resized.
    struct play_case {
        const char* line;
        int16_t height; // afterwards
    } plays[] = {{"resize_image scale 0.5\n", 16}, {"resize_image scale 0.01\n", kHeight}};
    for (const play_case& k : plays) {
        SCOPED_TRACE(k.line);
        ASSERT_NO_FATAL_FAILURE(build());
        const int16_t id = scripts_.compile(k.line);
        ASSERT_GE(id, 0);
        const int16_t recorded = scripts_.recorded([&] { EXPECT_TRUE(scripts_.play(id)); });
        EXPECT_EQ(doc_->height, k.height);
        EXPECT_EQ(undo_step_count(doc_), k.height != kHeight ? 1u : 0u);
        const std::vector<uint8_t> got = recorded >= 0 ? scripts_.bytes_of(recorded) : std::vector<uint8_t>{};
        EXPECT_EQ(got.empty(), k.height == kHeight);
        if (!got.empty()) {
            EXPECT_EQ(got, scripts_.bytes_of(id));
        }
        dispose_document();
    }
}

} // namespace image_resize_test
