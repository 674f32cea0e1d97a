// Text blocks and text layers: what a new layer holds, the setters' change tests and what they hand to
// the placement, whole-text assignment, character editing and the layer's bounds.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "Color/current_colors.h"
#include "Controls/alerts.h"
#include "Text/text_block.h"
#include "Text/text_glyph.h"
#include "Text/text_layer.h"
#include "Text/text_placement.h"
#include "text_test_support.h"

using texttest::japanese_locale;
using texttest::TextFixture;

namespace {

// Exercises a text block through the layer that owns it, with a fresh layer for each fixture test.
// Setters store a value in the block and pass a derived form on to the placement, so the tests
// read both sides. Text edits work on the placement's glyphs, and the block's text buffer must
// then mirror them. In the other direction, the layer's bounds come from the placement, and the
// frame carries the text to its place on the page. The last test works without the fixture, to
// cover a block that has no layer, document or fonts.
class TextBlock : public TextFixture {
  protected:
    void SetUp() override {
        TextFixture::SetUp();
        // Positions are 16.16 fixed point, horizontal first. The new layer rounds them to whole
        // pixels: 10.5 becomes 11 and 20.49 becomes 20, which the default and origin tests rely
        // on.
        layer = create_text_layer(10 * 65536 + 0x8000, 20 * 65536 + 0x7D70, doc); // (10.5, 20.49)
        ASSERT_NE(layer, nullptr);
        b = layer->block;
    }
    void TearDown() override {
        // GoogleTest calls this even after a failed assertion in SetUp, when layer may still be
        // null; disposal accepts that. The layer goes before the base fixture takes down what it
        // was built on.
        dispose_text_layer(layer);
        TextFixture::TearDown();
    }
    // Reads the glyphs rather than the text buffer, so a test can compare the two. Just the low
    // byte of each code is kept, so 0x82A0 would come back as 0xA0.
    std::string codes() const {
        std::string s;
        for (uint32_t i = 0; i < b->placement->CharacterCount(); ++i)
            s += static_cast<char>(b->placement->Glyph(i)->code & 0xFF);
        return s;
    }
    void type(const char* s) {
        // The cast keeps bytes from 0x80 up positive; a signed char would reach the insert as a
        // negative code.
        for (; *s != 0; ++s)
            text_insert_char(b, static_cast<unsigned char>(*s), 0);
    }

    text_layer* layer = nullptr;
    text_block* b = nullptr;
};

TEST_F(TextBlock, NewLayerHoldsTheDefaults) {
    EXPECT_EQ(layer->kind, picture_kind_text);
    EXPECT_EQ(layer->depth, 1);
    EXPECT_EQ(layer->origin_h, 11);
    EXPECT_EQ(layer->origin_v, 20);
    EXPECT_EQ(layer->bounds.top, 20);
    EXPECT_EQ(layer->bounds.left, 11);
    // With no text yet the bounds are empty: bottom equals top and right equals left, both at the
    // rounded origin.
    EXPECT_EQ(layer->bounds.bottom, 20);
    EXPECT_EQ(layer->bounds.right, 11);
    EXPECT_EQ(b->layer, layer);
    EXPECT_EQ(b->document, doc);
    EXPECT_EQ(b->failed, 0);
    EXPECT_STREQ(b->text, "");
    EXPECT_STREQ(b->assigned_text, "");
    EXPECT_TRUE(text_is_empty(b));
    // No tool font and no stored font name: the font list's first font.
    EXPECT_EQ(b->font, first_font);
    EXPECT_EQ(b->point_size, 24.0f);
    // The factor is about 0.6808 at this resolution, so 24 points give about 16.34. The same
    // factor is used in both directions between point size and layout size.
    EXPECT_FLOAT_EQ(b->layout_size, 24.0f * (72.0f / 72.27f * 2.05f / 3.0f));
    EXPECT_NEAR(b->layout_size, 16.34f, 0.01f);
    EXPECT_EQ(b->ratio, 0.5f);
    EXPECT_EQ(b->angle, 0.0f);
    EXPECT_EQ(b->slant, 0.0f);
    EXPECT_EQ(b->tracking, 0.0f);
    EXPECT_EQ(b->leading, 1.0f);
    EXPECT_EQ(b->justification, 0);
    EXPECT_EQ(b->opacity, 1.0f);
    EXPECT_EQ(b->blur, 0.0f);
    EXPECT_EQ(b->motion_dir, 0.0f);
    EXPECT_EQ(b->blur_method, 0);
    EXPECT_EQ(b->text_code, 0);
    EXPECT_EQ(b->curve_mode, 0);
    EXPECT_EQ(b->composite_method, 0);
    EXPECT_EQ(b->shadow_method, 0);
    EXPECT_EQ(b->shadow_opacity, 1.0f);
    EXPECT_EQ(b->shadow_blur, 0.0f);
    EXPECT_EQ(b->shadow_motion_dir, 0.0f);
    EXPECT_EQ(b->shadow_blur_method, 0);
    EXPECT_EQ(b->shadow_code, 0);
    EXPECT_EQ(b->shadow_composite_method, 0);
    EXPECT_EQ(b->shadow_offset.v, 4);
    EXPECT_EQ(b->shadow_offset.h, 4);
    EXPECT_EQ(b->color, primary_color());
    EXPECT_EQ(b->shadow_color, 0u);
    EXPECT_EQ(b->kept_flag_b, 1);
    EXPECT_EQ(b->kept_flag_a, 0);
    // The frame belongs to the block and carries the text to the layer's point.
    EXPECT_EQ(b->frame.owner, b);
    float origin[2];
    get_text_origin(b, origin);
    EXPECT_EQ(origin[0], 11.0f);
    EXPECT_EQ(origin[1], 20.0f);
    // The placement: undistorted at half the layout size over the em of 12, shadow at (4, 4).
    const CTextPlacement* p = b->placement;
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->owner, b);
    EXPECT_EQ(p->curve, &b->frame);
    EXPECT_EQ(p->params.sx, 1.0);
    EXPECT_EQ(p->params.sy, 1.0);
    // Numerically 16.34 * 0.5 / 12, about 0.681. The ratio of 0.5 treats both axes alike, so sx
    // and sy stay 1 and the scale carries the whole size.
    EXPECT_FLOAT_EQ(static_cast<float>(p->params.scale), b->layout_size * 0.5f / 12.0f);
    EXPECT_FLOAT_EQ(p->placement_matrix.a, b->layout_size * 0.5f / 12.0f);
    EXPECT_EQ(p->shadow_offset[0], 4.0f);
    EXPECT_EQ(p->shadow_offset[1], 4.0f);
    EXPECT_EQ(p->justification, 0);
    EXPECT_EQ(p->mark_kind, 2);
    EXPECT_EQ(p->font, first_font);
    EXPECT_EQ(b->frame.start_fraction, 0.0f);
}

TEST_F(TextBlock, LayoutSizeFollowsTheResolution) {
    // The resolution is changed behind the block's back; the next size setter picks it up. At 150
    // the factor is about 1.418, so 12 points give about 17.02.
    doc->canvas_resolution = 150.0f;
    set_point_size(b, 12.0f);
    EXPECT_FLOAT_EQ(b->layout_size, 12.0f * (150.0f / 72.27f * 2.05f / 3.0f));
    // Setting the layout size works backwards and divides by the factor: 30 / 1.418 is about 21.15
    // points.
    set_layout_size(b, 30.0f);
    EXPECT_FLOAT_EQ(b->point_size, 30.0f / (150.0f / 72.27f * 2.05f / 3.0f));
    // A size of 0 leaves the matrix undistorted and finite.
    set_point_size(b, 0.0f);
    EXPECT_TRUE(std::isfinite(b->placement->placement_matrix.d));
}

TEST_F(TextBlock, RatioSplitsTheSizeBetweenTheAxes) {
    struct row {
        float ratio;
        // The larger share is scaled to 1 and the other follows: 0.75 against 0.25 gives sy = 0.25
        // / 0.75, a third. The default 0.5 comes last so that each row is a real change and
        // answers 1.
        double sx, sy;
    } rows[] = {{0.75f, 1.0, 1.0 / 3.0}, {0.25f, 1.0 / 3.0, 1.0}, {0.5f, 1.0, 1.0}};
    for (const row& r : rows) {
        SCOPED_TRACE(r.ratio);
        EXPECT_EQ(set_ratio(b, r.ratio), 1);
        EXPECT_NEAR(b->placement->params.sx, r.sx, 1e-6);
        EXPECT_NEAR(b->placement->params.sy, r.sy, 1e-6);
    }
}

TEST_F(TextBlock, FloatSettersIgnoreChangesWithinTolerance) {
    using setter = int32_t (*)(text_block*, float);
    struct row {
        const char* name;
        setter set;
        // A pointer to member pairs each setter with the field it writes, so one loop can check
        // them all.
        float text_block::*field;
    } rows[] = {{"opacity", set_opacity, &text_block::opacity},
                {"shadow opacity", set_shadow_opacity, &text_block::shadow_opacity},
                {"blur", set_blur, &text_block::blur},
                {"motion", set_motion_dir, &text_block::motion_dir},
                {"shadow blur", set_shadow_blur, &text_block::shadow_blur},
                {"shadow motion", set_shadow_motion_dir, &text_block::shadow_motion_dir}};
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(r.set(b, 0.5f), 1);
        // A difference of 0.004 is ignored and 0.006 is taken. The refused 0.504 must not be
        // stored: measured from it, 0.506 would be just 0.002 away and would be refused too.
        EXPECT_EQ(r.set(b, 0.504f), 0);
        EXPECT_EQ(b->*r.field, 0.5f);
        EXPECT_EQ(r.set(b, 0.506f), 1);
        EXPECT_EQ(b->*r.field, 0.506f);
    }
    EXPECT_FLOAT_EQ(b->placement->fill_opacity, 0.506f);
    EXPECT_FLOAT_EQ(b->placement->shadow_opacity, 0.506f);
}

TEST_F(TextBlock, ChangeOnlySettersAnswerZeroForTheSameValue) {
    // The defaults are passed back in here, and 0 tells the caller that nothing changed. For the
    // shadow that means the offset (4, 4) and a move by (0, 0).
    EXPECT_EQ(set_justification(b, 0), 0);
    EXPECT_EQ(set_composite_method(b, 0), 0);
    EXPECT_EQ(set_composite_method(b, 3), 1);
    EXPECT_EQ(b->placement->fill_composite_method, 3);
    EXPECT_EQ(set_shadow_composite_method(b, 5), 1);
    EXPECT_EQ(b->placement->shadow_composite_method, 5);
    EXPECT_EQ(set_shadow_method(b, 0), 0);
    EXPECT_EQ(set_text_code(b, 0), 0);
    EXPECT_EQ(set_text_code(b, 6), 1);
    EXPECT_EQ(set_curve_mode(b, 0), 0);
    EXPECT_EQ(default_shadow_offset(b), 0);
    EXPECT_EQ(offset_shadow_by(b, Point{0, 0}), 0);
    EXPECT_EQ(b->placement->shadow_offset[0], 4.0f);
}

TEST_F(TextBlock, JustificationReachesThePlacementAndTheFrame) {
    struct row {
        // The block keeps the raw value, while the placement gets one it knows: 5 stays 5 in the
        // block but becomes 2 there, with the centering of right-aligned text. The row for 0 comes
        // last because 0 is the starting value and would not count as a change.
        int32_t value;
        int8_t placement;
        float centering;
    } rows[] = {{1, 1, 0.5f}, {2, 2, 1.0f}, {5, 2, 1.0f}, {0, 0, 0.0f}};
    for (const row& r : rows) {
        SCOPED_TRACE(r.value);
        EXPECT_EQ(set_justification(b, r.value), 1);
        EXPECT_EQ(b->justification, r.value);
        EXPECT_EQ(b->placement->justification, r.placement);
        EXPECT_EQ(text_centering(b), r.centering);
    }
}

TEST_F(TextBlock, ShadowOffsetAndMethodReachThePlacement) {
    // A Point lists v before h, so this adds 1 to v and -2 to h: (4, 4) becomes v 5, h 2. The
    // placement stores x first, which swaps the order.
    EXPECT_EQ(offset_shadow_by(b, Point{1, -2}), 1);
    EXPECT_EQ(b->shadow_offset.v, 5);
    EXPECT_EQ(b->shadow_offset.h, 2);
    EXPECT_EQ(b->placement->shadow_offset[0], 2.0f); // x is h
    EXPECT_EQ(b->placement->shadow_offset[1], 5.0f);
    EXPECT_EQ(default_shadow_offset(b), 1);
    EXPECT_EQ(b->placement->shadow_offset[0], 4.0f);

    EXPECT_EQ(set_shadow_method(b, 2), 1);
    EXPECT_EQ(b->placement->shadow_enabled, 1);
    EXPECT_EQ(b->placement->shadow_inside, 1);
    EXPECT_EQ(set_shadow_method(b, 1), 1);
    EXPECT_EQ(b->placement->shadow_inside, 0);
    EXPECT_EQ(b->placement->shadow_active, 1);
    // Switching the shadow off leaves the kind byte as it was.
    EXPECT_EQ(set_shadow_method(b, 0), 1);
    EXPECT_EQ(b->placement->shadow_active, 0);
    EXPECT_EQ(b->placement->shadow_below, 1);
}

TEST_F(TextBlock, BlurIsRoutedByItsMethod) {
    // The blur method is still 0, so the amount goes to the soft radius, 9 / 36 = 0.25, and the
    // motion length stays 0.
    set_blur(b, 9.0f);
    EXPECT_FLOAT_EQ(b->placement->fill_soft_radius, 9.0f / 36.0f);
    EXPECT_EQ(b->placement->fill_motion_length, 0.0f);
    // A soft blur takes no direction; changing it hands the same soft blur again.
    set_motion_dir(b, 1.0f);
    EXPECT_EQ(b->placement->fill_motion_angle, 0.0f);
    EXPECT_FLOAT_EQ(b->placement->fill_soft_radius, 9.0f / 36.0f);
    // Switching the method moves the same amount from the soft radius to the motion length and
    // clears the former, so the two are not applied together. The direction stored earlier reaches
    // the placement only now.
    EXPECT_EQ(set_blur_method(b, 1), 1);
    EXPECT_EQ(b->placement->fill_soft_radius, 0.0f);
    EXPECT_FLOAT_EQ(b->placement->fill_motion_length, 9.0f / 36.0f);
    EXPECT_EQ(b->placement->fill_motion_angle, 1.0f);

    set_shadow_blur(b, 18.0f);
    EXPECT_FLOAT_EQ(b->placement->shadow_soft_radius, 0.5f);
    set_shadow_blur_method(b, 1);
    EXPECT_EQ(b->placement->shadow_soft_radius, 0.0f);
    EXPECT_FLOAT_EQ(b->placement->shadow_motion_length, 0.5f);
}

TEST_F(TextBlock, CurveModeRecomputesTheMatrixOnlyToOrFromStraightText) {
    EXPECT_EQ(set_curve_mode(b, 1), 1);
    EXPECT_EQ(b->frame.curve_mode, 1);
    b->angle = 0.7f; // changed behind the setters: only a matrix update shows it
    // Going from mode 1 to 2 stays on a curve, so the matrix is not recomputed and the altered
    // angle does not show.
    EXPECT_EQ(set_curve_mode(b, 2), 1);
    EXPECT_EQ(b->placement->params.angle, 0.0);
    EXPECT_EQ(b->frame.baseline_sin, 0.0f);
    // On a curve the angle turns the frame, not the placement; in mode 2 not even that.
    EXPECT_EQ(set_angle(b, 0.9f), 1);
    EXPECT_EQ(b->placement->params.angle, 0.0);
    EXPECT_EQ(b->frame.baseline_sin, 0.0f);
    // Returning to straight text recomputes the matrix, and the stored angle of 0.9 finally
    // reaches the placement.
    EXPECT_EQ(set_curve_mode(b, 0), 1);
    EXPECT_FLOAT_EQ(static_cast<float>(b->placement->params.angle), 0.9f);
}

TEST_F(TextBlock, FontsAreFoundByNameIgnoringCase) {
    // Three answers are told apart: -1 for a null font, which leaves the current one in place, 0
    // for the font already set and 1 for a change.
    EXPECT_EQ(set_font(b, nullptr), -1);
    EXPECT_EQ(b->font, first_font);
    EXPECT_EQ(set_font(b, first_font), 0);
    EXPECT_EQ(set_font_by_name(b, "cOURIER"), 1);
    EXPECT_EQ(b->font, second_font);
    EXPECT_EQ(b->placement->font, second_font);
    // An unknown name answers 0 yet still changes the font: the block falls back to the first font
    // instead of keeping the second.
    EXPECT_EQ(set_font_by_name(b, "No Such Face"), 0);
    EXPECT_EQ(b->font, first_font);
}

TEST_F(TextBlock, GetTextCutsAndAlwaysTerminates) {
    set_text(b, "abcdefghijklmnopqrst");
    char buffer[8];
    // Filling the buffer with a visible character makes a missing terminator show up in the
    // comparison. The size of 8 includes the terminator, so seven characters fit.
    std::memset(buffer, 'x', sizeof buffer);
    get_text(b, buffer, 8);
    EXPECT_STREQ(buffer, "abcdefg");
    char whole[text_buffer_size];
    get_text(b, whole, text_buffer_size);
    EXPECT_STREQ(whole, "abcdefghijklmnopqrst");
}

TEST_F(TextBlock, SetTextAssignsOnceAndMirrorsThePlacement) {
    EXPECT_EQ(set_text(b, "abc"), 1);
    EXPECT_STREQ(b->text, "abc");
    EXPECT_EQ(codes(), "abc");
    EXPECT_EQ(set_text(b, "abc"), 0);
    EXPECT_EQ(set_text(b, ""), 1);
    EXPECT_STREQ(b->text, "");
    EXPECT_TRUE(text_is_empty(b));
    // Line breaks are characters too.
    EXPECT_EQ(set_text(b, "a\rb"), 1);
    EXPECT_EQ(text_character_count(b), 3u);
    EXPECT_EQ(b->placement->Glyph(1)->code, 13u);
    // A line break takes a glyph slot but has no font, so code walking the glyphs must expect null
    // here.
    EXPECT_EQ(b->placement->Glyph(1)->font, nullptr);
}

TEST_F(TextBlock, ReassigningEmptiesTheTextWhereverTheCaretStands) {
    set_text(b, "abc");
    // Backspacing from position 0 deletes nothing, so a reassignment that emptied the text from
    // the caret would leave "abc" behind.
    text_set_caret(b, 0);
    EXPECT_EQ(set_text(b, "xy"), 1);
    EXPECT_STREQ(b->text, "xy");
    EXPECT_EQ(codes(), "xy");
}

TEST_F(TextBlock, TwoByteCharactersCountOnceOnAJapaneseSystem) {
    const char text[] = "a\x82\xA0z";
    {
        // The locale setting lasts as long as this object, hence the inner scope. Under it the
        // bytes 82 A0 join into one character, giving 3 characters from 4 bytes.
        japanese_locale ja(true);
        set_text(b, text);
        ASSERT_EQ(text_character_count(b), 3u);
        EXPECT_EQ(b->placement->Glyph(1)->code, 0x82A0u);
        EXPECT_STREQ(b->text, text);
    }
    // Emptied in between because assigning an equal text is no change, and the three glyphs made
    // under the Japanese setting would stay.
    set_text(b, "");
    {
        japanese_locale other(false);
        set_text(b, text);
        EXPECT_EQ(text_character_count(b), 4u);
        EXPECT_STREQ(b->text, text);
    }
}

TEST_F(TextBlock, TypingStopsAtTheBuffersLastByte) {
    struct row {
        bool japanese;
        int32_t filled;        // one-byte characters already there
        int32_t code;          // then typed
        uint32_t count_after;  // characters after typing it
    };
    // The limit is 1023 bytes, not characters. A two-byte code after 1021 bytes just fits, giving
    // 1022 characters; after 1022 it would need 1024 bytes and is refused whole, while a one-byte
    // character still goes in.
    const row rows[] = {
        {false, 1022, 'b', 1023}, {false, 1023, 'b', 1023}, {true, 1021, 0x82A0, 1022},
        {true, 1022, 0x82A0, 1022}, {true, 1022, 'b', 1023}, {false, 500, 'b', 501},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.filled << " then " << r.code);
        japanese_locale regime(r.japanese);
        // Two neighbouring rows fill with the same 1022 characters; without emptying first, the
        // second assignment could count as no change.
        set_text(b, "");
        set_text(b, std::string(static_cast<size_t>(r.filled), 'a').c_str());
        ASSERT_EQ(text_character_count(b), static_cast<uint32_t>(r.filled));
        text_insert_char(b, r.code, 0);
        EXPECT_EQ(text_character_count(b), r.count_after);
        EXPECT_LE(std::strlen(b->text), 1023u);
    }
}

TEST_F(TextBlock, EditingAtTheCaretMirrorsTheText) {
    type("abc");
    EXPECT_STREQ(b->text, "abc");
    text_set_caret(b, 1);
    text_insert_char(b, 'X', 0);
    EXPECT_STREQ(b->text, "aXbc");
    // The caret moves past the inserted character, from 1 to 2, so the following backspace removes
    // the X.
    EXPECT_EQ(b->placement->sel_start, 2u);
    EXPECT_EQ(text_delete_back(b, 0), 1);
    EXPECT_STREQ(b->text, "abc");
    text_set_selection(b, 0, 2);
    // Typing over a selection replaces it: "ab" gives way to Z, and both selection ends collapse
    // to 1, just after the new character.
    text_insert_char(b, 'Z', 0);
    EXPECT_STREQ(b->text, "Zc");
    EXPECT_EQ(b->placement->sel_start, 1u);
    EXPECT_EQ(b->placement->sel_end, 1u);
    text_set_caret(b, 2);
    text_insert_line_break(b, 0);
    EXPECT_STREQ(b->text, "Zc\r");
    EXPECT_FLOAT_EQ(b->placement->baseline_y, 36.0f);
    // Deleting the line break at the end moves the baseline back up.
    EXPECT_EQ(text_delete_back(b, 0), 1);
    EXPECT_EQ(b->placement->baseline_y, 0.0f);
    text_set_selection(b, 0, 1);
    text_delete_selection(b);
    EXPECT_STREQ(b->text, "c");
    // Backspace at the start deletes nothing.
    text_set_caret(b, 0);
    EXPECT_EQ(text_delete_back(b, 0), 0);
    EXPECT_STREQ(b->text, "c");
}

TEST_F(TextBlock, DeletingBackOnAnEmptyTextAnswersZero) {
    EXPECT_EQ(text_delete_back(b, 0), 0);
    EXPECT_STREQ(b->text, "");
}

TEST_F(TextBlock, TextNeverGrowsBeyondItsBuffer) {
    const std::string full(text_buffer_size - 1, 'a');
    EXPECT_EQ(set_text(b, full.c_str()), 1);
    EXPECT_EQ(text_character_count(b), static_cast<uint32_t>(text_buffer_size - 1));
    float_rect area;
    // Calling the placement directly shows that it enforces the limit itself: a full text answers
    // -1 for a character and false for a line break.
    EXPECT_EQ(b->placement->InsertCharacter('b', area, false), -1);
    EXPECT_FALSE(b->placement->InsertLineBreak(false));
    EXPECT_EQ(std::strlen(b->text), static_cast<size_t>(text_buffer_size - 1));
    // Typing over a selection makes room first.
    text_set_selection(b, 0, 1);
    EXPECT_EQ(b->placement->InsertCharacter('b', area, false), 1);
    // The direct insert above bypassed the block's editing functions, so the text buffer has to be
    // refreshed by hand before it is read.
    mirror_text(b);
    EXPECT_EQ(b->text[0], 'b');
    // A longer assignment is cut to what the buffer holds.
    const std::string longer(1500, 'c');
    EXPECT_EQ(set_text(b, longer.c_str()), 1);
    EXPECT_EQ(std::strlen(b->text), static_cast<size_t>(text_buffer_size - 1));
}

TEST_F(TextBlock, OriginMovesByWholePixels) {
    // These are distances to move by. Halves round upwards, so -0.5 becomes 0 and 0.5 becomes 1,
    // taking the origin from (11, 20) to (11, 21).
    set_text_origin(layer, -0x8000, 0x8000); // (-0.5, 0.5)
    float origin[2];
    get_text_origin(b, origin);
    EXPECT_EQ(origin[0], 11.0f);
    EXPECT_EQ(origin[1], 21.0f);
    EXPECT_EQ(move_text_by(b, Point{0, 0}), 0);
}

TEST_F(TextBlock, LayerBoundsComeFromThePlacementRoundedOutwards) {
    Rect r;
    // Each edge is rounded outwards and then moved one more pixel: left 10.2 goes to 10 and then
    // 9, bottom 40.1 to 41 and then 42. Even the whole number 30.0 becomes 31.
    EXPECT_TRUE(text_layer_rect_from_bounds(float_rect{10.2f, 5.7f, 30.0f, 40.1f}, r));
    EXPECT_EQ(r.left, 9);
    EXPECT_EQ(r.top, 4);
    EXPECT_EQ(r.right, 31);
    EXPECT_EQ(r.bottom, 42);
    EXPECT_FALSE(text_layer_rect_from_bounds(empty_float_rect, r));

    // Empty placement bounds leave the layer as it was; others set its bounds and origin.
    const Rect before = layer->bounds;
    update_text_layer_bounds(b);
    EXPECT_EQ(layer->bounds.left, before.left);
    // The masked copy is marked as out of date even when the empty bounds leave the rectangle
    // alone.
    EXPECT_EQ(layer->masked_copy_dirty, 1);
    b->placement->glyph_bounds = float_rect{10.2f, 5.7f, 30.0f, 40.1f};
    update_text_layer_bounds(b);
    EXPECT_EQ(layer->bounds.left, 9);
    EXPECT_EQ(layer->bounds.bottom, 42);
    EXPECT_EQ(layer->origin_h, 9);
    EXPECT_EQ(layer->origin_v, 4);
}

TEST_F(TextBlock, CopiedSettingsMatchTheOtherBlock) {
    set_text(b, "copy me");
    set_font(b, second_font);
    set_point_size(b, 40.0f);
    set_ratio(b, 0.3f);
    set_justification(b, 2);
    set_opacity(b, 0.6f);
    set_blur_method(b, 1);
    set_blur(b, 4.0f);
    set_shadow_method(b, 1);
    set_shadow_offset(b, Point{-3, 7});
    set_text_color(b, 0x00ABCDEF);
    b->text_code = 4;
    b->frame.rotate_curve_by(0.75);
    // Created at (0, 0), away from the source layer, so the origins can agree at the end only if
    // the copy carried the position over.
    text_layer* other = create_text_layer(0, 0, doc);
    ASSERT_NE(other, nullptr);
    text_block* o = other->block;
    EXPECT_EQ(copy_text_settings(o, b), 1);
    EXPECT_STREQ(o->text, "copy me");
    EXPECT_EQ(text_character_count(o), 7u);
    EXPECT_EQ(o->font, second_font);
    EXPECT_EQ(o->point_size, 40.0f);
    EXPECT_EQ(o->ratio, 0.3f);
    EXPECT_EQ(o->justification, 2);
    EXPECT_EQ(o->opacity, 0.6f);
    // The blur method must be copied along with the amount: under method 1 the 4 / 36 belongs in
    // the motion length.
    EXPECT_FLOAT_EQ(o->placement->fill_motion_length, 4.0f / 36.0f);
    EXPECT_EQ(o->placement->shadow_active, 1);
    EXPECT_EQ(o->placement->shadow_offset[0], 7.0f);
    EXPECT_EQ(o->placement->fill_color, 0x00ABCDEFu);
    EXPECT_EQ(o->text_code, 4);
    EXPECT_EQ(o->frame.rotation, 0.75f);
    // The frame's settings are copied but its owner is not; an owner pointing at the source block
    // would dangle once that block was deleted.
    EXPECT_EQ(o->frame.owner, o);
    float a[2], c[2];
    get_text_origin(b, a);
    get_text_origin(o, c);
    EXPECT_EQ(a[0], c[0]);
    EXPECT_EQ(a[1], c[1]);
    dispose_text_layer(other);
}

TEST_F(TextBlock, TheFrameShiftsByTheLayerPositionAndBack) {
    // The Rect lists top before left, so x shifts by 7 and y by 5. The second call, with true,
    // must undo the first exactly.
    layer->bounds = Rect{5, 7, 50, 70};
    float before[2], after[2];
    get_text_origin(b, before);
    shift_text_frame_by_layer(layer, false);
    get_text_origin(b, after);
    EXPECT_EQ(after[0], before[0] + 7.0f);
    EXPECT_EQ(after[1], before[1] + 5.0f);
    shift_text_frame_by_layer(layer, true);
    get_text_origin(b, after);
    EXPECT_EQ(after[0], before[0]);
    EXPECT_EQ(after[1], before[1]);
}

TEST(TextLayerDisposal, NullAndEmptyLayersAreSafe) {
    dispose_text_layer(nullptr);
    // Creating a block without fonts raises an alert, so alerts are silenced around that call
    // alone.
    set_alerts_silenced(true);
    text_block* b = new_text_block(nullptr, nullptr);
    set_alerts_silenced(false);
    ASSERT_NE(b, nullptr);
    // Without fonts the block keeps a null font and reports; it is still complete.
    EXPECT_EQ(b->failed, 0);
    delete_text_block(b);
}

} // namespace
