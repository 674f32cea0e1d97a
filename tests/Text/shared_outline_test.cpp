// Glyphs that share their character's cached outline against the same text whose glyphs each hold a copy
// of their own from the moment they are placed (the plain way, made here by taking a copy after every
// edit): the same outline at the same place, bit for bit, the same bounds, the same pixels drawn and the
// same shape layers made, whatever the text, its settings and the edits before.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Base/ring_list.h"
#include "DrawKit/coverage_cache.h"
#include "DrawKit/scan_converter.h"
#include "Pictures/picture.h"
#include "Shapes/float_shape.h"
#include "Shapes/shape_layer.h"
#include "Text/text_block.h"
#include "Text/text_drawing.h"
#include "Text/text_glyph.h"
#include "Text/text_layer.h"
#include "Text/text_placement.h"
#include "text_test_support.h"

using texttest::expect_same_rect;
using texttest::expect_same_tree;
using texttest::TextFixture;

namespace {

constexpr int32_t kPageWide = 400, kPageHigh = 300;

class SharedOutline : public TextFixture {
  protected:
    void SetUp() override {
        TextFixture::SetUp();
        if (scan_converter == nullptr) {
            made_converter = new_scan_converter();
            scan_converter = made_converter;
        }
        ASSERT_NE(scan_converter, nullptr);
        shared = create_text_layer(20 << 16, 60 << 16, doc);
        plain = create_text_layer(20 << 16, 60 << 16, doc);
        ASSERT_NE(shared, nullptr);
        ASSERT_NE(plain, nullptr);
    }
    void TearDown() override {
        dispose_text_layer(shared);
        dispose_text_layer(plain);
        if (made_converter != nullptr) {
            scan_converter = nullptr;
            delete made_converter;
        }
        clear_coverage_cache();
        TextFixture::TearDown();
    }

    // Every glyph of the plain text takes a copy of its own, as each did when it was placed.
    void own_every_outline(text_block* b) {
        for (uint32_t i = 0; i < b->placement->CharacterCount(); ++i)
            ASSERT_TRUE(own_glyph_outline(b->placement->Glyph(i)));
    }
    // The plain text typed character by character, each glyph given its copy as it is placed.
    void type_plain(const char* text) {
        text_block* b = plain->block;
        // Typing does not assign the text as a whole, so it is emptied key by key.
        text_set_caret(b, b->placement->CharacterCount());
        while (text_delete_back(b, 0) != 0) {
        }
        for (const char* c = text; *c != 0; ++c) {
            text_insert_char(b, static_cast<unsigned char>(*c), 0);
            own_every_outline(b);
        }
    }

    std::vector<uint32_t> drawn(text_block* b) {
        // Nothing kept from the other text's drawing: each text's pixels are its own.
        clear_coverage_cache();
        std::vector<uint32_t> pixels(size_t(kPageWide) * kPageHigh, 0x00FFFFFFu);
        draw_text_layer_pixels(b, identity_float_affine, pixels.data(), kPageHigh, kPageWide,
                               Rect{0, 0, int16_t(kPageHigh), int16_t(kPageWide)});
        return pixels;
    }

    // The bounds and pixels while the shared text still shares, then the outlines and shape layers.
    void expect_same_texts() {
        CTextPlacement* got = shared->block->placement;
        CTextPlacement* want = plain->block->placement;
        ASSERT_EQ(got->CharacterCount(), want->CharacterCount());
        for (uint32_t i = 0; i < want->CharacterCount(); ++i) {
            SCOPED_TRACE(i);
            text_glyph* g = got->Glyph(i);
            text_glyph* w = want->Glyph(i);
            ASSERT_EQ(g->code, w->code);
            EXPECT_EQ(g->position[0], w->position[0]);
            EXPECT_EQ(g->position[1], w->position[1]);
            EXPECT_EQ(g->advance[0], w->advance[0]);
            expect_same_rect(text_glyph_bounds(g), text_glyph_bounds(w));
            expect_same_rect(glyph_point_extent(g), glyph_point_extent(w));
        }
        expect_same_rect(got->glyph_bounds, want->glyph_bounds);
        EXPECT_TRUE(drawn(shared->block) == drawn(plain->block));

        layer_group from_shared{}, from_plain{};
        list_init(&from_shared.children);
        list_init(&from_plain.children);
        got->ConvertFillToShapes(nullptr, &from_shared);
        want->ConvertFillToShapes(nullptr, &from_plain);
        list_node* s = from_shared.children.next;
        list_node* p = from_plain.children.next;
        for (; s != &from_shared.children && p != &from_plain.children; s = s->next, p = p->next) {
            const auto* a = static_cast<const shape_layer*>(reinterpret_cast<layer_header*>(s));
            const auto* b = static_cast<const shape_layer*>(reinterpret_cast<layer_header*>(p));
            EXPECT_EQ(a->point_count, b->point_count);
            EXPECT_EQ(a->fill_color, b->fill_color);
            EXPECT_EQ(a->outline_bounds.left, b->outline_bounds.left);
            EXPECT_EQ(a->outline_bounds.top, b->outline_bounds.top);
            EXPECT_EQ(a->outline_bounds.right, b->outline_bounds.right);
            EXPECT_EQ(a->outline_bounds.bottom, b->outline_bounds.bottom);
        }
        EXPECT_TRUE(s == &from_shared.children && p == &from_plain.children) << "as many shape layers";
        for (layer_group* group : {&from_shared, &from_plain})
            while (!list_is_empty(&group->children)) {
                list_node* n = group->children.next;
                list_remove(n);
                free_shape_layer(as_shape(reinterpret_cast<layer_header*>(n)));
            }

        for (uint32_t i = 0; i < want->CharacterCount(); ++i) {
            SCOPED_TRACE(i);
            text_glyph* g = got->Glyph(i);
            text_glyph* w = want->Glyph(i);
            ASSERT_TRUE(own_glyph_outline(g));
            ASSERT_EQ(g->contours.count, w->contours.count);
            for (uint32_t c = 0; c < w->contours.count; ++c)
                expect_same_tree(g->contours[c], w->contours[c]);
        }
    }

    CScanConverter* made_converter = nullptr;
    text_layer* shared = nullptr;
    text_layer* plain = nullptr;
};

TEST_F(SharedOutline, APageSharingItsOutlinesIsTheTextHoldingCopies) {
    struct row {
        const char* name;
        const char* text;
        // Settings given to both texts before the text.
        std::function<void(text_block*)> settings;
        // A change made to both texts after it (the plain one then takes copies again).
        std::function<void(text_block*)> change;
    };
    const auto none = [](text_block*) {};
    const row rows[] = {
        {"empty", "", none, none},
        {"one character", "o", none, none},
        {"kerning pairs", "AVAWAY To Ty WAVE", none, none},
        {"repeated characters on lines", "ogo\rgo\r\rgog", none, none},
        {"a final line break", "AV\r", none, none},
        {"large", "Bag jq", [](text_block* b) { set_point_size(b, 60); }, none},
        {"small", "Bag jq", [](text_block* b) { set_point_size(b, 5); }, none},
        {"tracking and leading", "ab\rcd\ref",
         [](text_block* b) {
             set_tracking(b, 0.15f);
             set_leading(b, 1.5f);
         },
         none},
        // Justified lines move as they are typed: each move acts on the glyph's own copy.
        {"centred", "AV\rlonger line", [](text_block* b) { set_justification(b, 1); }, none},
        {"right", "AV\rlonger line\r", [](text_block* b) { set_justification(b, 2); }, none},
        {"turned and slanted", "Tag go",
         [](text_block* b) {
             set_angle(b, 0.3f);
             set_slant(b, 0.2f);
         },
         none},
        {"coloured and half opaque", "Bog",
         [](text_block* b) {
             set_text_color(b, 0x00336699);
             set_opacity(b, 0.5f);
         },
         none},
        {"on its curve", "Tag go", [](text_block* b) { set_curve_mode(b, 1); }, none},
        {"a character typed in the middle", "Ao go", none,
         [](text_block* b) {
             text_set_caret(b, 1);
             text_insert_char(b, 'V', 0);
         }},
        {"a character deleted at the end", "Tag go", none, [](text_block* b) { text_delete_back(b, 0); }},
        {"the font changed", "Tag go\rgag", none, [this](text_block* b) { set_font(b, second_font); }},
        {"the tracking changed", "Tag go\rgag", none, [](text_block* b) { set_tracking(b, 0.25f); }},
        {"recoloured", "Bog", none, [](text_block* b) { set_text_color(b, 0x00FF0000); }},
        {"the text replaced", "Tag go", none, [](text_block* b) { set_text(b, "gag\rTo"); }},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        for (text_layer* layer : {shared, plain}) {
            text_block* b = layer->block;
            set_text(b, "");
            text_set_caret(b, b->placement->CharacterCount());
            while (text_delete_back(b, 0) != 0) {
            }
            set_font(b, first_font);
            set_point_size(b, 24);
            set_tracking(b, 0);
            set_leading(b, 1);
            set_justification(b, 0);
            set_angle(b, 0);
            set_slant(b, 0);
            set_curve_mode(b, 0);
            set_text_color(b, 0);
            set_opacity(b, 1);
            r.settings(b);
        }
        set_text(shared->block, r.text);
        type_plain(r.text);
        r.change(shared->block);
        r.change(plain->block);
        own_every_outline(plain->block);
        expect_same_texts();
    }
}

} // namespace
