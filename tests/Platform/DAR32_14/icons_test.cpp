// Icons: decoding their stored bytes, refusing damaged ones, and drawing them into a port with their
// transparent pixels leaving the port as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "Platform/DAR32_14/dar_icons.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "support/port_window_fixture.h"

namespace {

// The top byte is alpha: kInk is fully opaque, kClear fully transparent although its colour bits
// are set.
constexpr uint32_t kInk = 0xFF102030, kClear = 0x00FFFFFF;

// Stored form: width, height (big-endian u16), then big-endian pixels.
std::vector<uint8_t> stored(int width, int height, const std::vector<uint32_t>& pixels) {
    // Each cast keeps the low eight bits, so a width of 65 is stored as the bytes 0 and 65.
    std::vector<uint8_t> b = {uint8_t(width >> 8), uint8_t(width), uint8_t(height >> 8), uint8_t(height)};
    // Shifting by 24, 16, 8 and 0 puts the high byte first: 0xFF112233 is stored as FF 11 22 33.
    for (uint32_t p : pixels)
        for (int shift = 24; shift >= 0; shift -= 8)
            b.push_back(uint8_t(p >> shift));
    return b;
}

TEST(IconDecoding, ReadsSizesAndPixelsInStoredOrder) {
    const std::vector<uint8_t> b = stored(2, 1, {0xFF112233, 0x00000000});
    icon_pixels icon;
    // The data is a 4-byte header and two 4-byte pixels, 12 bytes in all, and the length passed
    // has to match that exactly.
    ASSERT_TRUE(decode_icon(b.data(), int32_t(b.size()), icon));
    EXPECT_EQ(icon.width, 2);
    EXPECT_EQ(icon.height, 1);
    EXPECT_EQ(icon.argb, (std::vector<uint32_t>{0xFF112233, 0}));
}

TEST(IconDecoding, DamagedDataIsRefusedAndLeavesTheIconAlone) {
    std::vector<uint8_t> good = stored(2, 2, {kInk, kInk, kInk, kInk});
    // A good 2 x 2 icon takes 4 + 4 * 4 = 20 bytes; these two hold 19 and 21, one step to either
    // side of the only accepted length.
    std::vector<uint8_t> one_short(good.begin(), good.end() - 1), one_long = good;
    one_long.push_back(0);
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"empty", {}},
        {"header cut", {0, 1, 0}},
        {"zero width", stored(0, 1, {})},
        {"zero height", stored(1, 0, {})},
        {"wider than 64", stored(65, 1, std::vector<uint32_t>(65, kInk))},
        {"taller than 64", stored(1, 65, std::vector<uint32_t>(65, kInk))},
        {"pixels cut short", one_short},
        {"bytes after the pixels", one_long},
        {"sizes too large for the data", {0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        icon_pixels icon;
        // A marker value: a decoder that stored the width before it had checked the data would
        // overwrite the 7.
        icon.width = 7;
        EXPECT_FALSE(decode_icon(c.bytes.data(), int32_t(c.bytes.size()), icon)) << c.what;
        EXPECT_EQ(icon.width, 7) << c.what;
        EXPECT_TRUE(icon.argb.empty()) << c.what;
    }
    icon_pixels icon;
    // The length alone would suit a 2 x 2 icon, so the refusal has to come from the null pointer.
    EXPECT_FALSE(decode_icon(nullptr, 20, icon));
}

// A port window with a resource file of icons open.
class IconDrawing : public PortWindowTest {
  protected:
    void SetUp() override {
        PortWindowTest::SetUp();
        // mkdtemp writes the chosen name over the X characters, so this must be a writable array
        // and not a pointer to a literal.
        char pattern[] = "/tmp/icons_test_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
        const std::string file = dir_ + "/icons.rsr";
        ASSERT_EQ(create_resource_file_path(file, 0, 0), 0);
        ref_ = open_resource_file_path(file, fsRdWrPerm);
        // The resources added below go into the file opened here, so setup stops if opening gave
        // no positive reference.
        ASSERT_GT(ref_, 0);
        // 3 x 2: ink at the corners of the top row and the middle of the bottom one.
        add(300, stored(3, 2, {kInk, kClear, kInk, 0, kInk, 0}));
        // The header asks for 4 pixels and only 2 follow, so this resource exists but cannot be
        // decoded.
        add(301, stored(2, 2, {kInk, kInk}));
    }
    // Closes whatever is still open, until -1 says that no file is current, and only then deletes
    // the folder that holds the files. The base fixture comes down last, in the reverse order of
    // setup.
    void TearDown() override {
        while (get_current_resource_file() != -1)
            close_resource_file(get_current_resource_file());
        std::filesystem::remove_all(dir_);
        PortWindowTest::TearDown();
    }
    // Copies the bytes into a new handle and adds it as an icon resource. A failed assertion here
    // leaves only this function, so the caller carries on with its next line.
    void add(int16_t id, const std::vector<uint8_t>& bytes) {
        Handle h = NewHandle(int32_t(bytes.size()));
        ASSERT_NE(h, nullptr);
        std::copy(bytes.begin(), bytes.end(), reinterpret_cast<uint8_t*>(*h));
        AddResource(h, kIconResourceType, id, nullptr);
    }
    std::string dir_;
    int16_t ref_ = -1;
};

TEST_F(IconDrawing, OpaquePixelsAreDrawnAndTransparentOnesLeaveThePort) {
    clear();
    ASSERT_TRUE(DrawIcon(300, 20, 10, nullptr));
    // The port pixels compared here are 24-bit colours, so the alpha byte of kInk is masked off.
    const uint32_t ink = kInk & 0xFFFFFF;
    EXPECT_EQ(at(20, 10), ink);
    EXPECT_EQ(at(21, 10), 0xFFFFFFu) << "alpha 0 with colour bits set is still transparent";
    EXPECT_EQ(at(22, 10), ink);
    EXPECT_EQ(at(20, 11), 0xFFFFFFu);
    EXPECT_EQ(at(21, 11), ink);
    EXPECT_EQ(at(22, 11), 0xFFFFFFu);
    // The icon covers columns 20 to 22 and rows 10 and 11; this pixel and the next lie one column
    // and one row beyond it.
    EXPECT_EQ(at(23, 10), 0xFFFFFFu);
    EXPECT_EQ(at(20, 12), 0xFFFFFFu);
}

TEST_F(IconDrawing, DrawsIntoTheGivenPortAndKeepsTheCurrentOne) {
    // With no current port, the icon can only land in the window passed to DrawIcon, and drawing
    // must not leave that window current.
    set_port(nullptr);
    ASSERT_TRUE(DrawIcon(300, 5, 5, window_));
    EXPECT_EQ(get_port(), nullptr);
    EXPECT_EQ(at(5, 5), kInk & 0xFFFFFF);
}

TEST_F(IconDrawing, IconsCutByThePortEdgeDrawTheirVisiblePart) {
    // Only columns 1 and 2 of the icon's second row fall inside the port, and column 1 of that row
    // is ink.
    ASSERT_TRUE(DrawIcon(300, -1, -1, nullptr));
    EXPECT_EQ(at(0, 0), kInk & 0xFFFFFF); // the icon's (1, 1)
}

TEST_F(IconDrawing, TheClipOfThePortDrawnIntoCutsIcons) {
    clear();
    // The sides are top, left, bottom, right, so column 21 is the first one that may be drawn.
    const Rect clip{10, 21, 20, 40}; // the icon's first column is outside
    set_clip_rect(&clip);
    // Clearing the current port shows that the clip used is the one kept by the target window.
    set_port(nullptr);
    ASSERT_TRUE(DrawIcon(300, 20, 10, window_));
    // set_clip takes no port argument, so the window has to be current again before its clip is
    // changed.
    set_port(window_);
    set_clip(nullptr);
    EXPECT_EQ(at(20, 10), 0xFFFFFFu);
    EXPECT_EQ(at(22, 10), kInk & 0xFFFFFF);
    EXPECT_EQ(at(21, 11), kInk & 0xFFFFFF);
}

TEST_F(IconDrawing, CentredIconsRoundTheirOffsetTowardsZero) {
    // Across, (6 - 3) / 2 = 1.5 is cut to 1; down, (6 - 2) / 2 = 2. Rounding up would start the
    // icon in column 12.
    const Rect cell{10, 10, 16, 16}; // 6 x 6: a 3 x 2 icon starts at (11, 12)
    ASSERT_TRUE(draw_icon_centred(300, cell, nullptr));
    EXPECT_EQ(at(11, 12), kInk & 0xFFFFFF);
    EXPECT_EQ(at(12, 13), kInk & 0xFFFFFF);
    EXPECT_EQ(at(10, 12), 0xFFFFFFu);
}

TEST_F(IconDrawing, MissingOrDamagedIconsDrawNothing) {
    clear();
    EXPECT_FALSE(DrawIcon(999, 0, 0, nullptr));
    EXPECT_FALSE(DrawIcon(301, 0, 0, nullptr)) << "icon 301 says 2 x 2 but holds two pixels";
    EXPECT_FALSE(draw_icon_centred(999, Rect{0, 0, 10, 10}, nullptr));
    // The assertion ends the test at the first stray pixel, so one fault does not give up to 144
    // messages.
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x)
            ASSERT_EQ(at(x, y), 0xFFFFFFu) << x << "," << y;
}

} // namespace
