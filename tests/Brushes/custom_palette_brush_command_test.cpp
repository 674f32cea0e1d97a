// A custom palette's brush command makes its variant current by library, category and variant names; one
// whose variant is not in the library changes nothing.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "Brushes/brush_library.h"
#include "Brushes/brush_variant.h"
#include "Palettes/custom_palette_commands.h"
#include "support/shipped_library.h"

namespace {

struct pstr {
    unsigned char s[256] = {};
    explicit pstr(const std::string& t) {
        s[0] = uint8_t(t.size());
        std::memcpy(s + 1, t.data(), t.size());
    }
};

std::string text(const uint8_t* p) {
    return std::string(reinterpret_cast<const char*>(p) + 1, p[0]);
}

} // namespace

using CustomPaletteBrushCommand = shipped_library_test;

TEST_F(CustomPaletteBrushCommand, RunMakesTheVariantCurrent) {
    CCmdSetBrush good(pstr("Gessary Brushes").s, pstr("Blenders").s, pstr("Soft Blender").s,
                      pstr("Soft Blender").s);
    EXPECT_TRUE(good.Run());
    EXPECT_EQ(text(brush_library_state.category_name), "Blenders");
    EXPECT_EQ(text(current_variant.variant_name), "Soft Blender");

    CCmdSetBrush missing(pstr("Gessary Brushes").s, pstr("Blenders").s, pstr("Gone").s, pstr("Gone").s);
    EXPECT_FALSE(missing.Run());
    EXPECT_EQ(text(current_variant.variant_name), "Soft Blender");
    EXPECT_EQ(text(missing.variant), "Gone");
}
