// Label text in a rectangle: sizes that follow the screen's resolution, alignment, cutting to the
// rectangle's width, and what is returned and kept.
#include "Controls/text_in_rect.h"

#include <string>

#include "Palettes/palette_labels.h"
#include "Platform/DAR32_14/dar_drawing.h"
#include "Platform/DAR32_14/dar_font_numbers.h"
#include "Platform/DAR32_14/dar_text.h"
#include "Platform/Win32/win32.h"
#include "support/dialog_fixture.h"

namespace {

// Gives each test a window 200 pixels high and 300 wide as the current port, so the rectangles
// used below, which reach to row 40 and column 210, lie inside it. The label sizes are loaded
// last, before any test measures or draws.
struct TextInRectTest : DialogFixture {
    WindowPtr window = nullptr;
    void SetUp() override {
        DialogFixture::SetUp();
        const Rect bounds{100, 100, 300, 400};
        window = new_window(&bounds, reinterpret_cast<ConstStringPtr>("\001T"), true, 1, window_in_front(),
                            false, nullptr);
        ASSERT_NE(window, nullptr);
        set_port(window);
        load_label_font_sizes();
    }
};

TEST_F(TextInRectTest, LabelSizesFollowTheScreensResolution) {
    HDC dc = GetDC(window->native);
    // The pixel sizes expected below are worked out for 96 dots per inch, so the test stops here
    // at another resolution.
    ASSERT_EQ(GetDeviceCaps(dc, LOGPIXELSY), 96);
    ReleaseDC(window->native, dc);
    // 8 points at 96 dots per inch are 10.67 pixels, rounded to 11; 10 points are 13.33, so 13.
    const std::pair<int16_t, int16_t> kinds[] = {{kLabelLarge, 13}, {kLabelSmall, 11}, {0, 11}, {3, 11}};
    for (const auto& [kind, pixels] : kinds)
        EXPECT_EQ(label_pixel_size(kind), pixels) << kind;
}

TEST_F(TextInRectTest, TextIsAlignedInItsRectangleAndCutToItsWidth) {
    const unsigned char text[] = "\007Opacity";
    const int32_t measured = measure_label_text(text, kLabelSmall);
    // One word carries both sizes, width in the high half and height in the low: 0x0028000D would
    // be 40 wide and 13 high.
    const int32_t width = measured >> 16, height = measured & 0xFFFF;
    ASSERT_GT(width, 0);
    ASSERT_GT(height, 0);
    const Rect r{20, 10, 40, 210};
    struct row {
        int16_t alignment;
        int32_t pen_after;
    };
    // Alignment 0 is left, -1 right and 1 centred, and the pen ends just after the text. With a
    // width of 40 it stops at 50, 210 and 10 + 80 + 40 = 130.
    const row rows[] = {{0, r.left + width}, {-1, r.right}, {1, r.left + (200 - width) / 2 + width}};
    for (const row& c : rows) {
        EXPECT_EQ(draw_text_in_rect(text, &r, kLabelSmall, c.alignment, 0x000000), measured) << c.alignment;
        Point pen{};
        get_pen_position(&pen);
        EXPECT_EQ(pen.h, c.pen_after) << c.alignment;
    }
    // The port's font, size and colour are kept.
    text_font(system_font);
    set_text_size(12);
    set_fore_color24(0x123456);
    draw_label_text(text, &r, kLabelLarge, 0, true);
    EXPECT_EQ(get_text_font(), system_font);
    EXPECT_EQ(get_text_size(), 12);
    EXPECT_EQ(get_fore_color24(), 0x123456u);
    // A rectangle narrower than the text keeps its whole first characters only.
    const Rect narrow{20, 10, 40, int16_t(10 + width / 2)};
    // For a text 40 wide the rectangle is 20 wide, so the returned width must lie between 1 and
    // 20: it reports what was drawn, not the full text.
    const int32_t cut = draw_text_in_rect(text, &narrow, kLabelSmall, 0, 0x000000);
    EXPECT_GT(cut >> 16, 0);
    EXPECT_LE(cut >> 16, width / 2);
    // The large size is taller.
    EXPECT_GT(measure_label_text(text, kLabelLarge) & 0xFFFF, height);
}

TEST_F(TextInRectTest, EmptyOrMissingTextDrawsNothing) {
    const Rect r{20, 10, 40, 210};
    const unsigned char empty[1] = {0};
    const Point before{5, 7};
    // The pen starts at column 7, away from the rectangle's left edge at 10, so even a move
    // without drawing would show.
    move_to(before.h, before.v);
    EXPECT_EQ(draw_text_in_rect(empty, &r, kLabelSmall, 0, 0), 0);
    EXPECT_EQ(draw_text_in_rect(nullptr, &r, kLabelSmall, 0, 0), 0);
    EXPECT_EQ(draw_label_text(empty, &r, kLabelLarge, 1, false), 0);
    EXPECT_EQ(measure_label_text(empty, kLabelSmall), 0);
    EXPECT_EQ(measure_label_text(nullptr, kLabelSmall), 0);
    Point pen{};
    get_pen_position(&pen);
    EXPECT_EQ(pen.h, before.h);
    EXPECT_EQ(pen.v, before.v);
}

} // namespace
