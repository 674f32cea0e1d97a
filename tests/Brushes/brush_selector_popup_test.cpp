// The variant selector of a category of the shipped library popped up under the headless presenter, in
// the display with stroke previews: every row shows the variant's nib and its stroke preview.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "Base/general_prefs.h"
#include "Brushes/brush_library.h"
#include "Brushes/brush_library_startup.h"
#include "Brushes/brush_selectors.h"
#include "Brushes/brush_variant.h"
#include "Controls/alerts.h"
#include "support/selector_fixture.h"
#include "support/shipped_library.h"
#include "Platform/DAR32_14/dar_ports.h"
#include "Platform/Win32/win32.h"

namespace fs = std::filesystem;

namespace {

struct BrushSelectorPopupTest : SelectorFixture, shipped_library {
    void SetUp() override {
        SelectorFixture::SetUp();
        ASSERT_NO_FATAL_FAILURE(set_up());
    }
    void TearDown() override {
        tear_down();
        SelectorFixture::TearDown();
    }
};

TEST_F(BrushSelectorPopupTest, TheVariantSelectorShowsNibsAndStrokePreviews) {
    // The category with the most variants, chosen in the category selector.
    CBrushSelector* categories = get_brush_selector();
    ASSERT_NE(categories, nullptr);
    int16_t best = 0;
    size_t most = 0;
    for (int16_t i = 0; i < categories->Count(); ++i) {
        const unsigned char* name = categories->GetItemName(i);
        const fs::path folder = fs::path(GESSARY_BUILD_DIR) / "Brushes/Gessary Brushes" /
                                std::string(reinterpret_cast<const char*>(name + 1), name[0]);
        size_t n = 0;
        for (const auto& entry : fs::directory_iterator(folder))
            n += entry.path().extension() == ".xml";
        if (n > most) {
            most = n;
            best = i;
        }
    }
    ASSERT_TRUE(categories->SetCurrentItem(best));
    categories->CommitChoice();
    CVariantSelector* variants = get_variant_selector();
    ASSERT_NE(variants, nullptr);
    ASSERT_GT(variants->Count(), 1);
    for (int16_t i = 0; i < variants->Count(); ++i) {
        ASSERT_NE(variants->Item(i)->thumbnail, nullptr);
        ASSERT_NE(variants->Item(i)->preview, nullptr);
    }
    variants->SetStyle(kDropDownPictureStyle);
    const Rect control{100, 100, 130, 300};
    variants->Popup(Point{control.top, control.left}, Point{control.bottom, control.right}, nullptr);
    run_events();
    ASSERT_TRUE(variants->IsOpen());
    const std::string png = dialog_input::write_window_png(popup, "brush_variant_selector.png");
    EXPECT_FALSE(png.empty());
    // Something beside each nib: the preview column is not all white.
    win32_present();
    int width = 0, height = 0;
    const uint32_t* frame = display::frame(&width, &height);
    ASSERT_NE(frame, nullptr);
    Point origin{0, 0};
    set_port(popup);
    local_to_global(&origin);
    int dark = 0;
    for (int y = origin.v + 8; y < origin.v + 30; ++y)
        for (int x = origin.h + 40; x < origin.h + 170; ++x)
            if ((frame[size_t(y) * size_t(width) + size_t(x)] & 0xFF) < 0xC0) ++dark;
    EXPECT_GT(dark, 20) << png;
}

} // namespace
