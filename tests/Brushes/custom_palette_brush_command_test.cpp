// A custom palette's brush command makes its variant current by library, category and variant names; one
// whose variant is not in the library changes nothing.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "Brushes/brush_library.h"
#include "Brushes/brush_variant.h"
#include "Palettes/custom_palette_commands.h"
#include "support/shipped_library.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "support/pstring.h"

using CustomPaletteBrushCommand = shipped_library_test;

TEST_F(CustomPaletteBrushCommand, RunMakesTheVariantCurrent) {
    CCmdSetBrush good(P("Gessary Brushes").s, P("Blenders").s, P("Soft Blender").s, P("Soft Blender").s);
    EXPECT_TRUE(good.Run());
    EXPECT_EQ(pstring_text(brush_library_state.category_name), "Blenders");
    EXPECT_EQ(pstring_text(current_variant.variant_name), "Soft Blender");

    CCmdSetBrush missing(P("Gessary Brushes").s, P("Blenders").s, P("Gone").s, P("Gone").s);
    EXPECT_FALSE(missing.Run());
    EXPECT_EQ(pstring_text(current_variant.variant_name), "Soft Blender");
    EXPECT_EQ(pstring_text(missing.variant), "Gone");
}
