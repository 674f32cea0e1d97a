/*
 * Checks that truncate_pstring_to_width edits a length-prefixed string in place, returning false
 * if it fits and true once it ends in an ellipsis.
 */
#include <gtest/gtest.h>

#include <string>

#include "Controls/dialog_decor.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Platform/DAR32_14/dar_text.h"
#include "Platform/Display/western_text.h"

namespace {

TEST(TruncateToWidth, TextThatFitsIsLeftAlone) {
    unsigned char text[256];
    set_pstring(text, "Paper");
    // The limit is the text's own width, so an exact fit counts as fitting.
    int16_t width = get_pstring_width(text);
    EXPECT_FALSE(truncate_pstring_to_width(text, width));
    EXPECT_EQ(pstring_text(text), "Paper");
}

TEST(TruncateToWidth, LongTextIsCutWithAnEllipsis) {
    unsigned char text[256];
    set_pstring(text, "A rather long layer name that does not fit");
    int16_t target = 80;
    EXPECT_TRUE(truncate_pstring_to_width(text, target));
    // The last character shows as an ellipsis, not as a letter of the code page.
    EXPECT_EQ(display::western_character(text[text[0]]), 0x2026u);
    // The ellipsis may come on top of the target, so the result can exceed 80 by that character's
    // width.
    EXPECT_LE(get_pstring_width(text), target + get_char_width(text[text[0]]));
    EXPECT_EQ(text[1], 'A');
}

TEST(TruncateToWidth, OneCharacterThatDoesNotFitStillGetsTheEllipsis) {
    unsigned char text[256];
    set_pstring(text, "W");
    EXPECT_TRUE(truncate_pstring_to_width(text, 1));
    // The first character is kept even at width 1, so the length grows from 1 to 2 and the buffer
    // needs room for it.
    EXPECT_EQ(text[0], 2);
    EXPECT_EQ(text[1], 'W');
    EXPECT_EQ(display::western_character(text[2]), 0x2026u);
}

} // namespace
