// A text laid out again after an edit or a change of its settings stands exactly where the same text
// laid out afresh in a new block stands: positions, advances, every outline point and every glyph's
// bounds, bit for bit. Layout keeps each character's outline and a glyph's bounds from one pass to the
// next, so a change that fails to reach them shows here.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "Shapes/float_shape.h"
#include "Text/text_block.h"
#include "Text/text_glyph.h"
#include "Text/text_layer.h"
#include "Text/text_placement.h"
#include "text_test_support.h"

using texttest::expect_same_rect;
using texttest::expect_same_tree;
using texttest::TextFixture;

namespace {

class TextRelayout : public TextFixture {
  protected:
    void SetUp() override {
        TextFixture::SetUp();
        ASSERT_NE(second_font, nullptr);
        layer = create_text_layer(50 << 16, 80 << 16, doc);
        fresh = create_text_layer(50 << 16, 80 << 16, doc);
        ASSERT_NE(layer, nullptr);
        ASSERT_NE(fresh, nullptr);
    }
    void TearDown() override {
        dispose_text_layer(layer);
        dispose_text_layer(fresh);
        TextFixture::TearDown();
    }

    // The fresh block given the settings and then the text, and laid out once more.
    void lay_out_fresh(CFont* font, float points, float tracking, const char* text) {
        text_block* f = fresh->block;
        set_font(f, font);
        set_point_size(f, points);
        set_tracking(f, tracking);
        set_text(f, text);
        ASSERT_TRUE(f->placement->Layout());
    }

    // The fresh block given the justification and the text: each glyph of the edited block at its pen.
    void expect_pens_as_fresh(int32_t justification, const char* text) {
        set_text(fresh->block, "");
        set_justification(fresh->block, justification);
        set_text(fresh->block, text);
        ASSERT_TRUE(fresh->block->placement->Layout());
        const CTextPlacement* got = layer->block->placement;
        const CTextPlacement* want = fresh->block->placement;
        ASSERT_EQ(got->CharacterCount(), want->CharacterCount());
        for (uint32_t i = 0; i < want->CharacterCount(); ++i) {
            EXPECT_NEAR(got->Glyph(i)->position[0], want->Glyph(i)->position[0], 1e-3f) << "glyph " << i;
            EXPECT_EQ(got->Glyph(i)->position[1], want->Glyph(i)->position[1]) << "glyph " << i;
        }
    }

    void expect_same_as_fresh() {
        const CTextPlacement* got = layer->block->placement;
        const CTextPlacement* want = fresh->block->placement;
        ASSERT_EQ(got->CharacterCount(), want->CharacterCount());
        for (uint32_t i = 0; i < want->CharacterCount(); ++i) {
            SCOPED_TRACE(i);
            text_glyph* g = got->Glyph(i);
            text_glyph* w = want->Glyph(i);
            ASSERT_EQ(g->code, w->code);
            EXPECT_EQ(g->position[0], w->position[0]);
            EXPECT_EQ(g->position[1], w->position[1]);
            EXPECT_EQ(g->advance[0], w->advance[0]);
            ASSERT_TRUE(own_glyph_outline(g));
            ASSERT_TRUE(own_glyph_outline(w));
            ASSERT_EQ(g->contours.count, w->contours.count);
            for (uint32_t c = 0; c < w->contours.count; ++c)
                expect_same_tree(g->contours[c], w->contours[c]);
            expect_same_rect(text_glyph_bounds(g), text_glyph_bounds(w));
        }
        expect_same_rect(got->glyph_bounds, want->glyph_bounds);
    }

    text_layer* layer = nullptr;
    text_layer* fresh = nullptr;
};

TEST_F(TextRelayout, EditsAndChangesLeaveWhatAFreshLayoutGives) {
    struct row {
        const char* name;
        const char* before;
        // The change, made to the block holding the text before.
        std::function<void(text_block*)> change;
        // What the fresh block is given.
        bool second_font;
        float points, tracking;
        const char* after;
    };
    const auto insert_at = [](uint32_t at, int32_t code) {
        return [=](text_block* b) {
            text_set_caret(b, at);
            text_insert_char(b, code, 0);
        };
    };
    const auto delete_before = [](uint32_t at) {
        return [=](text_block* b) {
            text_set_caret(b, at);
            text_delete_back(b, 0);
        };
    };
    const row rows[] = {
        {"laid out again", "Tag go\rgag", [](text_block* b) { b->placement->Layout(); }, false, 12, 0,
         "Tag go\rgag"},
        // The pair A V kerns: each edit makes or breaks it, moving everything after it.
        {"insert in the middle kerns a new pair", "Ao go", insert_at(1, 'V'), false, 12, 0, "AVo go"},
        {"delete in the middle kerns the pair it joins", "AxV go", delete_before(2), false, 12, 0, "AV go"},
        {"line break in the middle", "AVAV go", insert_at(2, 13), false, 12, 0, "AV\rAV go"},
        {"line break deleted", "AV\rAV go", delete_before(3), false, 12, 0, "AVAV go"},
        {"font changed", "Tag go\rgag", [this](text_block* b) { set_font(b, second_font); }, true, 12, 0,
         "Tag go\rgag"},
        {"font changed and back", "Tag go",
         [this](text_block* b) {
             set_font(b, second_font);
             set_font(b, first_font);
         },
         false, 12, 0, "Tag go"},
        {"size changed", "Tag go", [](text_block* b) { set_point_size(b, 30); }, false, 30, 0, "Tag go"},
        {"size changed then laid out", "Tag go",
         [](text_block* b) {
             set_point_size(b, 30);
             b->placement->Layout();
         },
         false, 30, 0, "Tag go"},
        {"tracking changed", "Tag go\rgag", [](text_block* b) { set_tracking(b, 0.25f); }, false, 12, 0.25f,
         "Tag go\rgag"},
        {"text assigned anew", "gag", [](text_block* b) { set_text(b, "Tag go"); }, false, 12, 0, "Tag go"},
        // The old text is emptied from its end: its last glyphs reach the bounds' bottom and right edges
        // and its first the top and left, so the bounds shrink along the way.
        {"longer text of several lines replaced", "Tag gop\rWAVY jq\rgag",
         [](text_block* b) { set_text(b, "Ao"); }, false, 12, 0, "Ao"},
        {"text replaced by a longer one", "jq\rgy",
         [](text_block* b) { set_text(b, "Tag gop\rWAVY jq\rgag"); }, false, 12, 0, "Tag gop\rWAVY jq\rgag"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        text_block* b = layer->block;
        set_font(b, first_font);
        set_point_size(b, 12);
        set_tracking(b, 0);
        set_text(b, "");
        set_text(b, r.before);
        r.change(b);
        set_text(fresh->block, "");
        lay_out_fresh(r.second_font ? second_font : first_font, r.points, r.tracking, r.after);
        expect_same_as_fresh();
    }
}

// Typing at the end justifies only the line typed on, and knows where that line starts from the
// character typed before it, unless the text was changed in between: here a line break put in the
// middle between two typed characters.
TEST_F(TextRelayout, TypingAtTheEndAfterAnEditInTheMiddleJustifiesTheLineItTypesOn) {
    for (int32_t justification : {1, 2}) {
        SCOPED_TRACE(justification);
        text_block* b = layer->block;
        set_text(b, "");
        set_justification(b, justification);
        set_text(b, "ab cd");
        text_set_caret(b, 5);
        text_insert_char(b, 'x', 0);
        text_set_caret(b, 2);
        text_insert_char(b, 13, 0);
        text_set_caret(b, 7);
        text_insert_char(b, 'y', 0);
        expect_pens_as_fresh(justification, "ab\r cdxy");
    }
}

// Deleting at the end justifies the last line from where the deletion before it found that line's start,
// until a line break goes: the line before it is then justified from its own start.
TEST_F(TextRelayout, DeletingAtTheEndJustifiesTheLineItDeletesFrom) {
    for (int32_t justification : {1, 2}) {
        SCOPED_TRACE(justification);
        text_block* b = layer->block;
        set_text(b, "");
        set_justification(b, justification);
        set_text(b, "ab cd\rlonger line\rxy z");
        text_set_caret(b, b->placement->CharacterCount());
        // z, the blank, y, x, the line break, then "line" and its blank; then a character typed.
        for (int k = 0; k < 10; ++k)
            ASSERT_EQ(text_delete_back(b, 0), 1);
        text_insert_char(b, 'q', 0);
        expect_pens_as_fresh(justification, "ab cd\rlongerq");
    }
}

} // namespace
