// The headless presenter: injected input and the state it leaves, frames and their PNG output.
#include "Platform/Display/display.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <vector>

namespace {

// Drives the process-wide presenter through the injection calls, then reads back its events, held
// state and frames. The fixture puts in a fresh 64 by 32 headless presenter before each of its
// tests and drops it afterwards, since the tests count on starting with no queued event and no
// frame. The last test goes without the fixture and lets environment variables choose the
// presenter.
class HeadlessTest : public ::testing::Test {
  protected:
    void SetUp() override { display::reset(display::make_headless(64, 32)); }
    void TearDown() override { display::reset(); }
};

TEST_F(HeadlessTest, InjectedEventsComeOutInOrderAndSetTheHeldState) {
    display::presenter& p = display::current();
    ASSERT_TRUE(display::is_headless());
    EXPECT_FALSE(p.has_pending());
    display::inject_mouse_move(3, 4);
    display::inject_mouse_down(5, 6, display::button_right, display::modifier_shift);
    display::inject_key_down(0x41, 'a');
    display::inject_pen(7, 8, 1.5f, false);
    display::inject_key_up(0x41);
    display::inject_mouse_up(5, 6, display::button_right);
    // The held state follows the events polled so far, not those injected: all six are queued
    // before the first poll. The pen row, out of contact, already brings the buttons from 2 to 0,
    // before the mouse's own release is polled.
    const struct {
        display::input_kind kind;
        uint32_t buttons_after;
        bool key_after;
    } expected[] = {{display::input_kind::mouse_move, 0, false}, {display::input_kind::mouse_down, 2, false},
                    {display::input_kind::key_down, 2, true},    {display::input_kind::pen, 0, true},
                    {display::input_kind::key_up, 0, false},     {display::input_kind::mouse_up, 0, false}};
    for (const auto& e : expected) {
        display::input_event ev;
        ASSERT_TRUE(p.poll_event(ev));
        EXPECT_EQ(ev.kind, e.kind);
        EXPECT_EQ(p.buttons(), e.buttons_after) << int(e.kind);
        EXPECT_EQ(p.key_down(0x41), e.key_after) << int(e.kind);
        if (ev.kind == display::input_kind::mouse_down) {
            EXPECT_EQ(ev.button, display::button_right);
            EXPECT_EQ(ev.modifiers, display::modifier_shift);
        }
        if (ev.kind == display::input_kind::pen) {
            EXPECT_EQ(ev.pressure, 1.0f) << "pressure is clamped";
        }
        if (ev.kind == display::input_kind::key_down) {
            EXPECT_EQ(ev.character, uint32_t('a'));
        }
    }
    display::input_event ev;
    EXPECT_FALSE(p.poll_event(ev));
    int x, y;
    // The mouse release at 5, 6 was polled last, so it overrides the pen's 7, 8.
    p.cursor_position(x, y);
    EXPECT_EQ(x, 5);
    EXPECT_EQ(y, 6);
}

TEST_F(HeadlessTest, WaitReturnsAtOnceForQueuedInputAndTimesOutOtherwise) {
    display::presenter& p = display::current();
    EXPECT_FALSE(p.wait(10, -1));
    display::inject_key_down(0x20, ' ');
    EXPECT_TRUE(p.wait(-1, -1));
}

TEST_F(HeadlessTest, FramesAreKeptAndWrittenAsPng) {
    EXPECT_EQ(display::frame(nullptr, nullptr), nullptr);
    std::string dir = std::filesystem::temp_directory_path() / "gessary-display-test";
    std::filesystem::create_directories(dir);
    std::string path = dir + "/frame.png";
    EXPECT_FALSE(display::write_frame_png(path)) << "nothing presented yet";
    // Eight rows more than the screen's 32; they stay zero and lie outside the frame.
    std::vector<uint32_t> pixels(64 * 40, 0);
    // Each pixel holds its own place, x in the red byte and y in the blue, so a shifted or swapped
    // row shows: the last one, 63, 31, is 0x3F001F.
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 64; ++x)
            pixels[size_t(y) * 64 + size_t(x)] = 0xFF000000u | uint32_t(x << 16) | uint32_t(y);
    // Set only around this one present, which writes the file itself.
    setenv("GESSARY_FRAME_PNG", path.c_str(), 1);
    display::current().present(pixels.data(), 64);
    unsetenv("GESSARY_FRAME_PNG");
    int w = 0, h = 0;
    const uint32_t* f = display::frame(&w, &h);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(w, 64);
    EXPECT_EQ(h, 32);
    EXPECT_EQ(f[31 * 64 + 63] & 0xFFFFFF, uint32_t(63 << 16 | 31));
    EXPECT_EQ(display::presents(), 1);
    std::ifstream in(path, std::ios::binary);
    // The PNG signature, the chunk length and the type take 16 bytes; width and height follow,
    // four bytes each with the highest first, so their low bytes are at 19 and 23.
    std::vector<unsigned char> head(24);
    in.read(reinterpret_cast<char*>(head.data()), 24);
    ASSERT_TRUE(in.good()) << "written at the present";
    EXPECT_EQ(head[1], 'P');
    EXPECT_EQ(head[19], 64);
    EXPECT_EQ(head[23], 32);
    EXPECT_FALSE(display::write_frame_png(dir + "/no/such/folder/frame.png"));
    EXPECT_FALSE(std::filesystem::exists(dir + "/no/such/folder/frame.png.part"));
    std::filesystem::remove_all(dir);
}

TEST(DisplayChoice, ScreenSizeComesFromTheEnvironmentWithinLimits) {
    // A size outside the limits is not clamped to them: 10x10 gives the default 1280 by 800, as
    // unreadable text does.
    const struct {
        const char* value;
        int w, h;
    } cases[] = {
        {"1024x768", 1024, 768}, {"10x10", 1280, 800}, {"nonsense", 1280, 800}, {"99999x800", 1280, 800}};
    setenv("GESSARY_DISPLAY", "headless", 1);
    for (const auto& c : cases) {
        setenv("GESSARY_SCREEN_SIZE", c.value, 1);
        // Must come after the variable is set: the next current() then makes a presenter of the
        // new size.
        display::reset();
        EXPECT_EQ(display::current().width(), c.w) << c.value;
        EXPECT_EQ(display::current().height(), c.h) << c.value;
        EXPECT_STREQ(display::current().name(), "headless");
    }
    unsetenv("GESSARY_SCREEN_SIZE");
    display::reset();
}

} // namespace
