// The Info palette's position read-out as drawn: two lines centred in the area, each the label, the
// separator and the value in their boxes, the value shown only with a document open and a tool that
// reports a position. The drawn pixels are compared with the same texts drawn into the boxes worked out
// here from the label text's measure.
#include "Palettes/info_element_procs.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "Base/general_prefs.h"
#include "Base/current_document.h"
#include "Base/number_text.h"
#include "support/dialog_fixture.h"
#include "support/saved_globals.h"
#include "support/window_png.h"
#include "Controls/text_in_rect.h"
#include "Palettes/palette_obj.h"
#include "Palettes/position_readout.h"
#include "Pictures/picture.h"
#include "Platform/DAR32_14/dar_drawing.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Platform/DAR32_14/dar_windows.h"
#include "Platform/Display/display.h"
#include "Platform/Win32/win32.h"

namespace {

constexpr uint32_t kWhite = 0xFFFFFF;

// Rounds to two places, then puts in the system's decimal separator, so the expected text fits
// either setting: 123 / 72 = 1.7083 gives "1.71", or "1,71" where the separator is a comma.
std::string two_places(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", v);
    std::string out(text);
    for (char& c : out)
        if (c == '.') c = decimal_separator();
    return out;
}

struct InfoXYDrawing : DialogFixture {
    int16_t file = -1;
    WindowPtr window = nullptr;
    // These copies are taken when the fixture is constructed, before SetUp runs, so TearDown can
    // put the globals back even after SetUp stops at a failed assertion.
    saved_globals kept{current_canvas, current_tool_kind};
    uint16_t kept_unit = general_prefs.u16(prefs_offset::measuring_unit);
    Point kept_position = position_readout();

    void SetUp() override {
        DialogFixture::SetUp();
        file = open_resource_file_path(std::string(GESSARY_BUILD_DIR) + "/Support/Gessary Sparlite.rsr",
                                       fsRdPerm);
        ASSERT_GE(file, 0);
        // The sides go top, left, bottom, right: a content 200 high and 300 wide, with room for
        // the test's area of 40 by 200.
        const Rect bounds{100, 100, 300, 400};
        window = new_window(&bounds, reinterpret_cast<ConstStringPtr>("\001I"), true, 1, window_in_front(),
                            false, nullptr);
        ASSERT_NE(window, nullptr);
        // The drawing calls below name no window and go to the current port, so it has to be this
        // one before the test draws.
        set_port(window);
        load_label_font_sizes();
    }
    void TearDown() override {
        kept.put_back();
        general_prefs.set_u16(prefs_offset::measuring_unit, kept_unit);
        set_position_readout(kept_position);
        close_resource_file(file);
        DialogFixture::TearDown();
    }

    // The window's content as the screen shows it.
    std::vector<uint32_t> content() const { return window_png::window_content(window); }

    // Leaves the fore colour black, since the text drawn next uses it and would otherwise be white
    // on white.
    void clear(const Rect& area) const {
        set_fore_color24(kWhite);
        paint_rect(&area);
        set_fore_color24(0);
    }
};

void draw(const std::string& text, const Rect& box) {
    Str255 p{};
    // Byte 0 of a Str255 is the length and 255 characters are its limit, so the text must be no
    // longer than that.
    p[0] = uint8_t(text.size());
    std::copy(text.begin(), text.end(), p + 1);
    (void)draw_text_in_rect(p, &box, kLabelSmall, 0, 0);
}

// The two lines of the read-out drawn box by box: label, the 5-pixel separator box one pixel to its
// right, the value from one pixel further to the line's end.
void draw_expected(const Rect& area, const std::string& x_value, const std::string& y_value) {
    const unsigned char w[] = "\001W";
    // The measure packs the width in its high 16 bits and the height in its low 16; a line is 3
    // pixels lower than that height. The width of "W" serves both labels, so the two separators
    // line up.
    const int32_t measured = measure_label_text(w, kLabelSmall);
    const int16_t label_width = int16_t(measured >> 16), h = int16_t((measured & 0xFFFF) - 3);
    const int16_t block = int16_t(2 * h), room = int16_t(area.bottom - area.top);
    // With room to spare the two lines are centred as one block: for h = 12 in the area 20 to 60,
    // block is 24, top is 20 + 16 / 2 = 28 and bottom is 52. In an area too low for both, the
    // first line hangs from the top edge and the second stands on the bottom edge, overlapping.
    const int16_t top = room > block ? int16_t(area.top + (room - block) / 2) : area.top;
    const int16_t bottom = room > block ? int16_t(top + block) : area.bottom;
    const Rect lines[2] = {{top, area.left, int16_t(top + h), area.right},
                           {int16_t(bottom - h), area.left, bottom, area.right}};
    const char* labels[2] = {"X", "Y"};
    const std::string* values[2] = {&x_value, &y_value};
    for (int i = 0; i < 2; ++i) {
        const Rect& line = lines[i];
        // For a label width of 10 and a line starting at 10, the label box ends at 21, the
        // separator takes 22 to 27 and the value starts at 28.
        const int16_t label_right = int16_t(line.left + label_width + 1);
        draw(labels[i], Rect{line.top, line.left, line.bottom, label_right});
        const Rect separator{line.top, int16_t(label_right + 1), line.bottom, int16_t(label_right + 6)};
        draw(":", separator);
        if (!values[i]->empty())
            draw(*values[i], Rect{line.top, int16_t(separator.right + 1), line.bottom, line.right});
    }
}

TEST_F(InfoXYDrawing, ThePositionShowsInTheUnitForToolsThatReportIt) {
    canvas document{};
    document.bounds = Rect{0, 0, 300, 400};
    document.canvas_resolution = 72.0f;
    document.canvas_resolution_unit = 1;
    set_position_readout(Point{45, 123}); // v, h
    const Rect area{20, 10, 60, 210};
    palette_obj widget(palette_kind_rect_rb_icon);
    widget.bounds = area;
    const struct {
        const char* what;
        bool document_open;
        int16_t tool;
        uint16_t unit;
        std::string x, y;
    } cases[] = {
        {"pixels", true, 1, 1, "123", "45"},
        {"inches", true, 1, 2, two_places(123.0 / 72.0), two_places(45.0 / 72.0)},
        {"percent", true, 9, 7, two_places(100.0), two_places(100.0)},
        {"the tool that reports no position", true, 27, 1, "", ""},
        {"no document", false, 1, 1, "", ""},
    };
    for (const auto& c : cases) {
        current_canvas = c.document_open ? &document : nullptr;
        current_tool_kind = c.tool;
        general_prefs.set_u16(prefs_offset::measuring_unit, c.unit);
        clear(area);
        draw_info_xy(&widget, nullptr);
        // Copied before the area is cleared, because the expected drawing goes into the same place
        // in the same window.
        const std::vector<uint32_t> drawn = content();
        clear(area);
        draw_expected(area, c.x, c.y);
        const std::vector<uint32_t> wanted = content();
        ASSERT_FALSE(drawn.empty()) << c.what;
        EXPECT_EQ(drawn, wanted) << c.what;
        // Something was drawn, and more with values than without.
        size_t inked = 0;
        // Two blank windows would also compare equal, so the pixels that are not white are counted
        // as well.
        for (uint32_t p : drawn)
            inked += p != kWhite;
        EXPECT_GT(inked, 0u) << c.what;
        if (!c.x.empty()) {
            clear(area);
            draw_expected(area, "", "");
            size_t labels_only = 0;
            for (uint32_t p : content())
                labels_only += p != kWhite;
            EXPECT_GT(inked, labels_only) << c.what;
        }
    }
    current_canvas = nullptr;
    EXPECT_NO_FATAL_FAILURE(draw_info_xy(nullptr, nullptr));
}

} // namespace
