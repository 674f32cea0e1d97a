// A text converted into pixel layers: each layer holds, pixel for pixel, what drawing the text (or its
// shadow) gives over the same rectangle; the layers' opacity, order flag and names; and a tile that
// cannot be had fails the rendering.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "Base/current_document.h"
#include "DrawKit/scan_converter.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Base/ring_list.h"
#include "Pictures/layer_tree.h"
#include "Pictures/picture.h"
#include "Pictures/picture_lifecycle.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "DocumentWindows/view_transform.h"
#include "SelectionOps/text_layer_picking.h"
#include "SelectionOps/text_to_layers.h"
#include "Text/text_block.h"
#include "Text/text_drawing.h"
#include "Text/text_layer.h"
#include "Text/text_placement.h"
#include "support/engine_test_setup.h"
#include "support/named_test_fonts.h"

namespace {

// Each test gets a fresh 160 by 300 canvas holding the 48-point text "Hi AV", and that canvas is
// made current. b points into the layer and is not owned by the fixture, so it is valid as long as
// the layer is. The two colours set here are repeated as expected values in
// LayersHoldTheDrawnPixels, so a change here needs the same change there.
class TextToLayers : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(start_scratch_tile_library("text_to_layers"));
        ASSERT_NO_FATAL_FAILURE(open_tile_temp_file());
        // The converter is a global that may already exist. made_converter records one created
        // here, so TearDown deletes that one and leaves any other in place.
        if (scan_converter == nullptr) scan_converter = made_converter = new_scan_converter();
        ASSERT_NE(scan_converter, nullptr);
        fonts = std::make_unique<testfonts::font_set>();
        ASSERT_NE(fonts->add("Alpha Sans"), nullptr);
        doc = new_canvas(160, 300, nullptr, 0x00FFFFFF, false);
        ASSERT_NE(doc, nullptr);
        current_canvas = doc;
        // Positions are 16.16 fixed point: 30 << 16 is 30.0.
        layer = create_text_layer(30 << 16, 90 << 16, doc);
        ASSERT_NE(layer, nullptr);
        b = layer->block;
        set_point_size(b, 48.0f);
        set_text(b, "Hi AV");
        set_text_color(b, 0x1030a0);
        set_shadow_color(b, 0x602010);
        ASSERT_FALSE(text_is_empty(b));
    }
    // The text layer goes before the canvas it was made for, and the fonts go after both.
    // current_canvas and scan_converter are set to null before the objects they point to are
    // freed, so neither is left dangling.
    void TearDown() override {
        dispose_text_layer(layer);
        current_canvas = nullptr;
        dispose_picture(doc);
        fonts.reset();
        if (made_converter != nullptr) {
            scan_converter = nullptr;
            delete made_converter;
        }
    }
    // The layer's pixels over its bounds against drawing the part straight into a buffer over them;
    // the number of pixels the text covers there.
    int expect_drawn(picture* pic, bool shadow, uint32_t color) {
        const Rect r = pic->bounds;
        const int w = r.right - r.left, h = r.bottom - r.top;
        // The top byte runs backwards: 0xFF is no text and 0 is full cover. The buffer therefore
        // starts as the plain colour with nothing drawn, which the layer must also hold where the
        // letters do not reach.
        std::vector<uint32_t> want(size_t(w) * h, color | 0xFF000000u);
        std::vector<uint32_t> row(static_cast<size_t>(w));
        // Moves the corner of the bounds to the start of the buffer: with left 30 and top 50,
        // canvas point (30, 50) lands at (0, 0).
        const float_affine m{1, 0, 0, 1, -float(r.left), -float(r.top)};
        (shadow ? draw_text_shadow_pixels : draw_text_fill_pixels)(b, m, want.data(), h, w,
                                                                   Rect{0, 0, int16_t(h), int16_t(w)});
        int covered = 0;
        for (int y = 0; y < h; ++y) {
            // The database counts from the picture's own origin, so the origin is subtracted:
            // canvas row 50 in a picture with origin_v 48 is its row 2.
            slot_database(pic->image_plane)
                ->pb_get(short(r.top + y - pic->origin_v), short(r.left - pic->origin_h), short(w), row.data());
            for (int x = 0; x < w; ++x) {
                EXPECT_EQ(row[x], want[size_t(y) * w + x]) << x << "," << y;
                // Leaves at the first difference, so a wrong layer gives one failure and not one
                // for each pixel. An ASSERT macro cannot do this here, as it needs a function
                // returning void.
                if (row[x] != want[size_t(y) * w + x]) return covered;
                // Partly covered edge pixels count too: anything but 0xFF.
                covered += (row[x] >> 24) != 0xFF;
            }
        }
        return covered;
    }

    CScanConverter* made_converter = nullptr;
    std::unique_ptr<testfonts::font_set> fonts;
    canvas* doc = nullptr;
    text_layer* layer = nullptr;
    text_block* b = nullptr;
};

TEST_F(TextToLayers, LayersHoldTheDrawnPixels) {
    const struct {
        const char* name;
        float opacity, shadow_opacity;
        int32_t shadow_method;
        float blur, shadow_blur;
        bool text, shadow;
        // Expected order flag: 1 for shadow method 1, behind the text, and 0 for method 2, inside
        // the letters. It is compared only in rows that expect a shadow.
        uint8_t below;
        // Expected 16-bit opacity. The values agree with scaling by 65536, rounding and stopping
        // at 0xFFFF: 0.5 gives 32768, 0.0005 gives 32.77 and so 33, 0.99999 gives 65535.3 and so
        // 65535.
        uint16_t layer_opacity;
    } rows[] = {
        {"text alone", 1.0f, 1.0f, 0, 0, 0, true, false, 1, 0xFFFF},
        {"text and a shadow behind", 0.5f, 0.75f, 1, 0, 0, true, true, 1, 32768},
        {"inner shadow", 0.99999f, 1.0f, 2, 0, 0, true, true, 0, 65535},
        {"nearly invisible text: a layer, transparent", 0.0005f, 1.0f, 1, 0, 0, true, true, 1, 33},
        {"invisible text with a shadow: the shadow alone", 0.0f, 1.0f, 1, 0, 0, false, true, 1, 0},
        {"soft text and soft shadow", 1.0f, 0.6f, 1, 3.0f, 5.0f, true, true, 1, 0xFFFF},
        {"nothing shows", 0.0f, 1.0f, 0, 0, 0, false, false, 1, 0},
    };
    // A Pascal string, whose first byte is the length. The hex escape ends before H because H is
    // no hex digit; a name starting with A to F would be pulled into the escape.
    const unsigned char name[] = "\x05Hi AV";
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        // Opacities change only by more than 0.005: each row starts from a middle value.
        set_opacity(b, 0.5f);
        set_shadow_opacity(b, 0.5f);
        set_opacity(b, r.opacity);
        set_shadow_opacity(b, r.shadow_opacity);
        set_shadow_method(b, r.shadow_method);
        set_blur(b, r.blur);
        set_shadow_blur(b, r.shadow_blur);
        // Start values that are no valid result, so a null pointer or an order flag found
        // afterwards was written by the call.
        picture* text_pic = reinterpret_cast<picture*>(1);
        picture* shadow_pic = reinterpret_cast<picture*>(1);
        uint8_t below = 7;
        ASSERT_EQ(render_text_to_layers(b, &text_pic, &shadow_pic, &below, name), 1);
        ASSERT_EQ(text_pic != nullptr, r.text);
        ASSERT_EQ(shadow_pic != nullptr, r.shadow);
        if (text_pic != nullptr) {
            EXPECT_EQ(pstring_text(text_pic->name), "Hi AV");
            EXPECT_EQ(text_pic->opacity, r.layer_opacity);
            const int covered = expect_drawn(text_pic, false, 0x1030a0);
            // At opacity 0.0005 a layer is still made, with opacity 33, yet none of its pixels is
            // covered. The limit of 0.001 separates that row from the visible ones.
            EXPECT_EQ(covered > 0, r.opacity > 0.001f);
            dispose_picture(text_pic);
        }
        if (shadow_pic != nullptr) {
            EXPECT_EQ(below, r.below);
            EXPECT_GT(expect_drawn(shadow_pic, true, 0x602010), 0);
            dispose_picture(shadow_pic);
        }
    }
}

TEST_F(TextToLayers, ATileThatCannotBeHadFailsTheRendering) {
    picture* text_pic = nullptr;
    picture* shadow_pic = nullptr;
    uint8_t below = 0;
    // With method 0 no shadow picture is made, so text_pic is the one picture to dispose.
    set_shadow_method(b, 0);
    ASSERT_EQ(render_text_to_layers(b, &text_pic, &shadow_pic, &below, reinterpret_cast<const unsigned char*>("\x02Hi")), 1);
    ASSERT_NE(text_pic, nullptr);
    // Bounds reaching past the tiles the layer's database holds.
    text_pic->bounds.right = static_cast<int16_t>(text_pic->bounds.right + 2000);
    // An empty name and an opacity of 77 serve as marks. Finding both after the failure shows that
    // a rendering that fails leaves the layer's name and opacity as they were.
    text_pic->name[0] = 0;
    text_pic->opacity = 77;
    EXPECT_FALSE(render_text_into_layer(b, text_pic, 1.0f, 0, reinterpret_cast<const unsigned char*>("\x02Hi"), false));
    EXPECT_EQ(text_pic->name[0], 0);
    EXPECT_EQ(text_pic->opacity, 77);
    dispose_picture(text_pic);
}

// The list is circular and its head is the end mark, so an empty group gives an empty vector. The
// order runs from bottom to top: a shadow behind the text comes first.
std::vector<picture*> children_of(picture* group) {
    std::vector<picture*> out;
    list_node* head = layer_children(group);
    for (list_node* n = head->next; n != head; n = n->next)
        out.push_back(as_picture(as_layer(n)));
    return out;
}

// The glyph outlines as shape layers: straight into the group for the text or the shadow alone, else in
// a group each, the shadow's below the text's unless it lies inside the letters.
TEST_F(TextToLayers, OutlinesBecomeShapeLayersInTheGroup) {
    const struct {
        const char* name;
        float opacity;
        int32_t shadow_method;
        // Above 0 it is the number of child groups expected, and -1 means that the group stays
        // empty.
        int groups;           // 0: the shapes straight in the group
        bool shadow_first;
    } rows[] = {
        {"the text alone", 1.0f, 0, 0, false},
        {"the shadow alone", 0.0f, 1, 0, false},
        {"text with its shadow behind", 1.0f, 1, 2, true},
        {"text with its shadow inside", 1.0f, 2, 2, false},
        {"nothing shows", 0.0f, 0, -1, false},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        set_opacity(b, 0.5f);
        set_opacity(b, r.opacity);
        set_shadow_method(b, r.shadow_method);
        picture* group = new_layer_group();
        ASSERT_NE(group, nullptr);
        copy_pstring(group->name, reinterpret_cast<const unsigned char*>("\x05Hi AV"), 33);
        convert_text_to_shapes(b, doc, group);
        const std::vector<picture*> kids = children_of(group);
        if (r.groups < 0) {
            EXPECT_TRUE(kids.empty());
        } else if (r.groups == 0) {
            // "Hi AV": H, i (two contours), A (one with a hole), V.
            EXPECT_GE(kids.size(), 4u);
            for (picture* k : kids)
                EXPECT_EQ(k->kind, picture_kind_shape);
        } else {
            ASSERT_EQ(kids.size(), 2u);
            // The place in the list is the stacking order, so the expected order decides which
            // child is taken as the shadow; the name checks then confirm the choice.
            picture* shadow = kids[r.shadow_first ? 0 : 1];
            picture* text = kids[r.shadow_first ? 1 : 0];
            EXPECT_EQ(pstring_text(text->name), "Hi AV");
            EXPECT_NE(pstring_text(shadow->name), "Hi AV");
            // The shadow is made from the same glyphs, so both groups hold equally many shapes.
            EXPECT_EQ(children_of(text).size(), children_of(shadow).size());
            EXPECT_GE(children_of(text).size(), 4u);
        }
        dispose_layer(group);
    }
}

// A window pixel of the zoomed view probes the text under it: the letters' coverage scaled by the text's
// opacity, the shadow's by its own, and whether the shadow lies behind.
TEST_F(TextToLayers, ProbingAWindowPixel) {
    // Zoom 2.0 in 16.16, no rotation, and an anchor away from 0, so window and canvas coordinates
    // differ and a probe that ignored the view would look in the wrong place. The fields are
    // written directly, hence the rebuild before points are mapped.
    doc->zoom = 0x20000;
    doc->view_rotation[0] = doc->view_rotation[3] = 0x10000;
    doc->view_rotation[1] = doc->view_rotation[2] = 0;
    doc->view_centre[0] = doc->view_centre[1] = 0;
    doc->view_anchor[0] = 10 << 16;
    doc->view_anchor[1] = 20 << 16;
    rebuild_canvas_view(doc);
    set_shadow_method(b, 1);
    // Point takes the vertical part first: the shadow moves 9 rows down and not sideways.
    set_shadow_offset(b, Point{9, 0});
    b->placement->UpdateGlyphBounds();
    // Where the canvas is wholly covered by the letters, by their shadow alone, and by nothing.
    std::vector<uint32_t> fill(300 * 160, 0xFF000000u), shadow(300 * 160, 0xFF000000u);
    draw_text_fill_pixels(b, identity_float_affine, fill.data(), 160, 300, Rect{0, 0, 160, 300});
    draw_text_shadow_pixels(b, identity_float_affine, shadow.data(), 160, 300, Rect{0, 0, 160, 300});
    Point letter{-1, -1}, shadow_only{-1, -1}, empty{-1, -1};
    for (int16_t y = 0; y < 160; ++y)
        for (int16_t x = 0; x < 300; ++x) {
            const uint32_t f = fill[y * 300 + x] >> 24, s = shadow[y * 300 + x] >> 24;
            // The scan goes row by row and keeps the first hit, so letter lies in the topmost row
            // with full cover. The shadow sits 9 rows lower and has not begun there, which is why
            // the letter rows expect a shadow of 0.
            if (f == 0 && letter.h < 0) letter = Point{y, x};
            if (f == 0xFF && s == 0 && shadow_only.h < 0) shadow_only = Point{y, x};
            if (f == 0xFF && s == 0xFF && y > 5 && empty.h < 0) empty = Point{y, x};
        }
    ASSERT_GE(letter.h, 0);
    ASSERT_GE(shadow_only.h, 0);
    const struct {
        const char* name;
        Point at;
        float opacity, shadow_opacity;
        // Expected coverage, with 255 as full, the reverse of the pixels' top byte. Full cover at
        // opacity 0.5 is 127.5, which comes out as 128.
        uint8_t text, shadow;
    } rows[] = {
        {"in a letter", letter, 1.0f, 1.0f, 255, 0},
        {"in a letter at half opacity", letter, 0.5f, 1.0f, 128, 0},
        {"in the shadow alone", shadow_only, 1.0f, 0.5f, 0, 128},
        {"on nothing", empty, 1.0f, 1.0f, 0, 0},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        set_opacity(b, 0.75f);
        set_shadow_opacity(b, 0.75f);
        set_opacity(b, r.opacity);
        set_shadow_opacity(b, r.shadow_opacity);
        // No row expects 9, so an output that the probe leaves unwritten fails the comparison.
        uint8_t text = 9, shade = 9, behind = 9;
        probe_text_coverage(layer, text, shade, behind, map_picture_to_window_short(doc, r.at));
        EXPECT_EQ(text, r.text);
        EXPECT_EQ(shade, r.shadow);
        // Follows from shadow method 1, so it is 1 even where the probe hits neither text nor
        // shadow.
        EXPECT_EQ(behind, 1);
    }
}

} // namespace
