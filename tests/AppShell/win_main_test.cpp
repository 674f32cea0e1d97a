/*
 * Checks the start-up helpers: the block that carries a command line to another window, the
 * display depth codes and their messages, the floating-point exception filter, and window class
 * registration. Most are checked through tables of inputs and results. The tests that use the
 * simulated Win32 state call win32_reset first, since message boxes, classes and the queue limit
 * would otherwise carry over.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "AppShell/win_main.h"
#include "Platform/Win32/win32.h"

namespace {

uint32_t le32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }

TEST(HandOffBlock, LayoutAndLimits) {
    uint8_t block[kHandOffBlockSize];
    // Filled with a non-zero byte, so each zero found later was written by the call.
    std::memset(block, 0xAA, sizeof block);
    ASSERT_TRUE(fill_hand_off_block(block, sizeof block, "\"C:/pictures/a b.rif\""));
    EXPECT_EQ(le32(block + 0), 20u);
    EXPECT_EQ(le32(block + 4), 1u);
    EXPECT_EQ(le32(block + 8), 1u);
    EXPECT_EQ(le32(block + 12), 0u);
    EXPECT_EQ(le32(block + 16), 0u);
    // The command line goes over unchanged, quotes included, ended by two zero bytes.
    EXPECT_STREQ(reinterpret_cast<char*>(block + 20), "\"C:/pictures/a b.rif\"");
    size_t end = 20 + std::strlen("\"C:/pictures/a b.rif\"");
    EXPECT_EQ(block[end], 0);
    EXPECT_EQ(block[end + 1], 0);

    // An empty command line still makes a block with an empty path.
    ASSERT_TRUE(fill_hand_off_block(block, sizeof block, ""));
    EXPECT_EQ(block[20], 0);
    EXPECT_EQ(block[21], 0);

    // The longest path fits exactly, with its two zero bytes as the last two of the block. One
    // more character is refused, not cut.
    std::string longest(kHandOffMaxPath, 'x');
    EXPECT_TRUE(fill_hand_off_block(block, sizeof block, longest.c_str()));
    EXPECT_EQ(block[kHandOffBlockSize - 1], 0);
    EXPECT_EQ(block[kHandOffBlockSize - 2], 0);
    std::string too_long(kHandOffMaxPath + 1, 'x');
    EXPECT_FALSE(fill_hand_off_block(block, sizeof block, too_long.c_str()));
}

TEST(HandOffBlock, TooLongCommandLineIsRefusedWithAMessage) {
    win32_reset();
    std::string too_long(kHandOffMaxPath + 1, 'y');
    EXPECT_FALSE(hand_off_command_line(nullptr, too_long.c_str()));
    win32_message_box_record last{};
    EXPECT_EQ(win32_message_boxes(&last), 1);
}

TEST(DisplayCheck, DepthCodes) {
    // The depth is planes times bits: 4 planes of 1 bit give 4 and code 100, while 2 planes of 8
    // give 16 and code 0. The palette matters at a depth of 8, where its absence gives 101.
    struct {
        int planes, bits;
        bool palette;
        int16_t code;
    } cases[] = {
        {1, 32, false, 0}, {1, 24, false, 0}, {1, 16, false, 0}, {1, 15, false, 0}, {1, 8, true, 0},
        {1, 8, false, 101}, {1, 4, false, 100}, {1, 4, true, 100}, {4, 1, false, 100}, {2, 8, false, 0},
    };
    for (auto c : cases) EXPECT_EQ(display_depth_code(c.planes, c.bits, c.palette), c.code) << c.planes << "x" << c.bits;

    struct {
        int16_t code;
        UINT id;
    } messages[] = {{1, 2049}, {2, 2050}, {3, 2051}, {100, 2052}, {101, 2053}, {102, 2054}, {7, 2056}, {-1, 2056}};
    // Codes without a message of their own, such as 7 and -1, get 2056.
    for (auto m : messages) EXPECT_EQ(display_message_id(m.code), m.id) << m.code;
}

TEST(FloatExceptionFilter, MasksFloatingPointExceptionsOnly) {
    for (uint32_t code = 0xC000008Du; code <= 0xC0000093u; ++code) {
        float_exception_info info{code, 0x1234, 0x5678};
        // -1 resumes execution, so both words must be replaced before returning; 0 passes the
        // exception on and leaves them alone.
        EXPECT_EQ(float_exception_filter(&info), -1);
        EXPECT_EQ(info.control_word, 0xFFFF027Fu);
        EXPECT_EQ(info.status_word, 0xFFFF3800u);
    }
    // The first code is an access violation; the other two lie just outside the range at each end.
    for (uint32_t code : {0xC0000005u, 0xC000008Cu, 0xC0000094u}) {
        float_exception_info info{code, 0x1234, 0x5678};
        EXPECT_EQ(float_exception_filter(&info), 0);
        EXPECT_EQ(info.control_word, 0x1234u);
    }
}

TEST(WindowClasses, MessageQueueSizeStepsDown) {
    win32_reset();
    // 256 is refused; the size steps down by 16 until the system takes it.
    win32_set_message_queue_limit(200);
    EXPECT_TRUE(register_window_classes(nullptr, 0x1000));
    WNDCLASSA wc{};
    ASSERT_TRUE(GetClassInfoA(nullptr, "VOVSubWndClass", &wc));
    EXPECT_EQ(wc.cbWndExtra, 36);
    EXPECT_EQ(wc.style, 0x1000u | CS_SAVEBITS | CS_OWNDC);
    EXPECT_TRUE(GetClassInfoA(nullptr, "VOVMainWndClass", &wc));

    win32_reset();
    // Each size from 256 down to 16 is over 7, so registration fails.
    win32_set_message_queue_limit(7);
    EXPECT_FALSE(register_window_classes(nullptr, 0x1000));
}

} // namespace
