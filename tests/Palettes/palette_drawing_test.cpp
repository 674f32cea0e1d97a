// The drawing kit's start-up: the shared scan converter and flattener, the font manager over the core
// library's font list and the palette font named by the shipped main resource file; refused flattener
// buffers end it with false.
#include <gtest/gtest.h>

#include <string>

#include "DrawKit/bezier_flattener.h"
#include "DrawKit/font_manager.h"
#include "DrawKit/scan_converter.h"
#include "Palettes/palette_drawing.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Platform/Tollix/tollix_font.h"

namespace {

class PaletteDrawing : public ::testing::Test {
  protected:
    void SetUp() override {
        main_ref = open_resource_file_path(std::string(GESSARY_BUILD_DIR) + "/Support/Gessary Sparlite.rsr",
                                           fsRdPerm);
        ASSERT_GT(main_ref, 0);
    }
    void TearDown() override {
        set_memory_fail_countdown(0);
        close_resource_file(main_ref);
    }
    int16_t main_ref = -1;
};

TEST_F(PaletteDrawing, MakesTheSharedKitAndFindsThePaletteFont) {
    ASSERT_TRUE(init_palette_drawing());
    ASSERT_NE(scan_converter, nullptr);
    ASSERT_NE(bezier_flattener, nullptr);
    EXPECT_EQ(bezier_flattener->depth, 9);
    ASSERT_NE(font_manager, nullptr);
    EXPECT_EQ(font_manager->font_list, TFontList::GetFontList());
    EXPECT_EQ(font_manager->scan_converter, scan_converter);
    ASSERT_NE(font_manager->FirstFont(), nullptr);
    // The shipped name is Fontconfig's generic family: its substitute, one of the listed fonts.
    ASSERT_NE(palette_font, nullptr);
    EXPECT_EQ(font_manager->default_font, palette_font);
    EXPECT_EQ(font_manager->FindFont(palette_font->core_font->GetName()), palette_font);
    // The window layer numbers only its own faces, "sans-serif" not among them.
    EXPECT_EQ(palette_font_number, -3);

    // A second start-up keeps what the first made and lists no font twice.
    CScanConverter* converter = scan_converter;
    FontManager* manager = font_manager;
    int32_t listed = 0;
    for (CFont* f = manager->FirstFont(); f != nullptr; f = manager->NextFont(f))
        ++listed;
    ASSERT_TRUE(init_palette_drawing());
    EXPECT_EQ(scan_converter, converter);
    EXPECT_EQ(font_manager, manager);
    int32_t again = 0;
    for (CFont* f = manager->FirstFont(); f != nullptr; f = manager->NextFont(f))
        ++again;
    EXPECT_EQ(again, listed);
}

TEST_F(PaletteDrawing, RefusedFlattenerBuffersEndTheStartUp) {
    // A flattener without buffers, as at the first start-up.
    delete bezier_flattener;
    bezier_flattener = nullptr;
    for (int32_t refused : {1, 2}) {
        SCOPED_TRACE(refused);
        set_memory_fail_countdown(refused);
        EXPECT_FALSE(init_palette_drawing());
        set_memory_fail_countdown(0);
        ASSERT_NE(bezier_flattener, nullptr);
        EXPECT_EQ(bezier_flattener->points, nullptr);
    }
    // Memory back, the start-up goes through.
    EXPECT_TRUE(init_palette_drawing());
    EXPECT_EQ(bezier_flattener->depth, 9);
}

} // namespace
