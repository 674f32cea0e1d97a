/*
 * Drives the window layer's start and stop through hand-made records and reads the results back
 * through its accessors. A good record is built first, then one field is spoiled or one setting
 * changed, so a failure points to a single cause. The drawing-globals tests hand the layer
 * pointers into a local struct and check what is written there. Order matters in them: the layer
 * must be started before those globals can be set up. Flags, option bits, text copying, gestalt
 * and exit are tested without a start.
 */
#include "Platform/DAR32_14/dar_start.h"

#include "Platform/DAR32_14/dar_ports.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

int32_t converter_calls = 0;
int32_t count_conversions(int32_t, int16_t, int32_t, void*) {
    return ++converter_calls;
}

// No window stands behind these values. They serve for tests that compare handles and must not be
// used where a real window is needed.
HWND fake_handle(intptr_t v) {
    return reinterpret_cast<HWND>(v);
}

// Size and version keep the defaults of the record type, so a test can spoil one field and leave
// the rest acceptable.
layer_start_record good_record() {
    layer_start_record r;
    r.frame = fake_handle(0x1000);
    r.client = fake_handle(0x2000);
    r.options = 0x909;
    r.swap_resource = count_conversions;
    r.child_class = "VOVSubWndClass";
    r.mdi_child_class = "VOVSubMDIWndClass";
    return r;
}

struct StartTest : ::testing::Test {
    // Runs even when an ASSERT leaves a test early, and also after tests that never started the
    // layer or already stopped it, so stopping has to be harmless when nothing is running.
    void TearDown() override { stop_window_layer(); }
};

TEST_F(StartTest, RecordKeepsWhatTheLayerNeeds) {
    layer_start_record r = good_record();
    ASSERT_EQ(start_window_layer(&r), layer_start_ok);
    EXPECT_TRUE(is_window_layer_started());
    EXPECT_EQ(layer_frame_window(), r.frame);
    EXPECT_EQ(layer_client_window(), r.client);
    EXPECT_EQ(layer_options(), 0x909u);
    // Bit 0 of the option word selects the MDI child class.
    EXPECT_STREQ(layer_child_class(), "VOVSubMDIWndClass");
    stop_window_layer();
    // Same word with bit 0 cleared: 0x909 & 1 is 1 and picks the MDI class, 0x908 & 1 is 0 and
    // picks the plain one.
    r.options = 0x908;
    ASSERT_EQ(start_window_layer(&r), layer_start_ok);
    EXPECT_STREQ(layer_child_class(), "VOVSubWndClass");
}

TEST_F(StartTest, BadRecordsAreRefused) {
    struct {
        const char* name;
        void (*spoil)(layer_start_record&);
        int16_t code;
    } const cases[] = {
        {"size", [](layer_start_record& r) { r.size = 90; }, layer_start_bad_record},
        {"version", [](layer_start_record& r) { r.version = 0x0101; }, layer_start_bad_record},
        {"frame", [](layer_start_record& r) { r.frame = nullptr; }, layer_start_no_windows},
        {"client", [](layer_start_record& r) { r.client = nullptr; }, layer_start_no_windows},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh record for each case, so one spoiled field does not carry over into the next.
        layer_start_record r = good_record();
        c.spoil(r);
        EXPECT_EQ(start_window_layer(&r), c.code);
        EXPECT_FALSE(is_window_layer_started());
    }
    EXPECT_EQ(start_window_layer(nullptr), layer_start_bad_record);
}

// The program's globals that the drawing-globals record points at.
struct program_globals {
    // Start values are recognisable, so the test can tell what was overwritten (port, scrap) from
    // what was left alone (folder, volume).
    int32_t folder = 77;
    int16_t volume = -3;
    GrafPtr port = reinterpret_cast<GrafPtr>(intptr_t(1));
    Pattern white{}, black{}, grey{}, light{}, dark{};
    layer_cursor arrow{};
    scrap_globals scrap{5, 6, 7, 8};

    // The record holds addresses inside this object, so the object has to stay alive while the
    // layer may write through them.
    drawing_globals_record record() {
        drawing_globals_record r;
        r.dialog_default_folder = &folder;
        r.dialog_default_volume = &volume;
        r.current_port = &port;
        r.white = &white;
        r.black = &black;
        r.grey = &grey;
        r.light_grey = &light;
        r.dark_grey = &dark;
        r.arrow = &arrow;
        r.scrap = &scrap;
        return r;
    }
};

int bits_set(const Pattern& p) {
    int n = 0;
    for (uint8_t b : p.pat)
        n += __builtin_popcount(b);
    return n;
}

TEST_F(StartTest, DrawingGlobalsAreFilledAndKeptCurrent) {
    layer_start_record r = good_record();
    ASSERT_EQ(start_window_layer(&r), layer_start_ok);
    program_globals g;
    drawing_globals_record dg = g.record();
    ASSERT_EQ(init_drawing_globals(&dg), layer_start_ok);

    // Coverage of the five patterns: white none, black all, grey half, light a quarter, dark three quarters.
    EXPECT_EQ(bits_set(g.white), 0);
    EXPECT_EQ(bits_set(g.black), 64);
    EXPECT_EQ(bits_set(g.grey), 32);
    EXPECT_EQ(bits_set(g.light), 16);
    EXPECT_EQ(bits_set(g.dark), 48);
    // The grey is a checkerboard: no two neighbours alike, so dotted outlines alternate.
    for (int row = 0; row < 8; ++row)
        EXPECT_EQ(g.grey.pat[row] ^ g.grey.pat[(row + 1) % 8], 0xFF);

    // The arrow: its hot spot lies on the image, and the mask covers every image pixel.
    EXPECT_EQ(g.arrow.hot_v, 1);
    EXPECT_EQ(g.arrow.hot_h, 1);
    // The image has two bytes per row, high bit leftmost. With the hot spot at (1, 1) this is byte
    // 1 * 2 + 1 / 8 = 2, tested with 0x80 >> 1 = 0x40.
    int hot_byte = g.arrow.hot_v * 2 + g.arrow.hot_h / 8;
    EXPECT_TRUE(g.arrow.image[hot_byte] & (0x80 >> (g.arrow.hot_h % 8)));
    for (int i = 0; i < 32; ++i)
        EXPECT_EQ(g.arrow.image[i] & ~g.arrow.mask[i], 0) << i;
    EXPECT_EQ(std::memcmp(&g.arrow, &layer_arrow_cursor(), sizeof(layer_cursor)), 0);

    // The scrap starts empty; the current port is written at once and follows set_port.
    EXPECT_EQ(g.scrap.size, 0);
    EXPECT_EQ(g.scrap.change_count, 0);
    EXPECT_EQ(g.port, get_port());
    layer_port p;
    set_port(&p);
    EXPECT_EQ(g.port, &p);
    // p is a local, so the current port must let go of it before the test returns.
    set_port(nullptr);
    // The dialog defaults belong to the program until the file dialogs change them through these.
    EXPECT_EQ(g.folder, 77);
    EXPECT_EQ(g.volume, -3);
    // Comparing addresses, not values, shows that the layer hands out the program's own variables.
    EXPECT_EQ(layer_dialog_default_folder(), &g.folder);
    EXPECT_EQ(layer_dialog_default_volume(), &g.volume);
    stop_window_layer();
    EXPECT_EQ(layer_dialog_default_folder(), nullptr);
}

TEST_F(StartTest, DrawingGlobalsNeedAStartedLayerAndAGoodRecord) {
    program_globals g;
    drawing_globals_record dg = g.record();
    // The record is good here; the refusal comes from the layer not being started.
    EXPECT_EQ(init_drawing_globals(&dg), layer_start_not_started);
    EXPECT_EQ(finish_layer_start(), 0);
    layer_start_record r = good_record();
    ASSERT_EQ(start_window_layer(&r), layer_start_ok);
    dg.size = 236;
    EXPECT_EQ(init_drawing_globals(&dg), layer_start_bad_record);
    // Puts the size back before the version is spoiled, so the next refusal tests the version and
    // not the size again.
    dg.size = 240;
    dg.version = 255;
    EXPECT_EQ(init_drawing_globals(&dg), layer_start_bad_record);
    EXPECT_EQ(init_drawing_globals(nullptr), layer_start_bad_record);
}

TEST_F(StartTest, PlatformFlagsChangeOnlyTheirMaskedBits) {
    // Arguments are a mask and a value for word 0, then the same for word 1. Full masks with zero
    // values clear both words first.
    set_platform_flags(0xFFFFFFFF, 0, 0xFFFFFFFF, 0);
    EXPECT_EQ(set_platform_flags(0, 0, 256, 256), 0u);
    // The result is word 1 as it was before the call: 256 comes back while the word becomes
    // 0x1104.
    EXPECT_EQ(set_platform_flags(0, 0, 0x1004, 0x1004), 256u);
    EXPECT_EQ(get_platform_flags(1), 0x1104u);
    // 0x1104 without the bits of 0x1054 leaves 0x100, and adding 0x14 gives 0x114. Bit 0x100 lies
    // outside the mask and survives.
    set_platform_flags(0, 0, 0x1054, 0x14);
    EXPECT_EQ(get_platform_flags(1), 0x114u);
    set_platform_flags(0x10000, 0x10000, 0, 0);
    EXPECT_EQ(get_platform_flags(0), 0x10000u);
    EXPECT_EQ(get_platform_flags(1), 0x114u);
    EXPECT_EQ(get_platform_flags(2), 0u);
}

TEST_F(StartTest, OptionBitsAccumulateUntilTheLayerStops) {
    layer_set_option(0x7FFC00);
    layer_set_option(0x800000);
    EXPECT_EQ(get_layer_option_bits(), 0xFFFC00u);
    stop_window_layer();
    EXPECT_EQ(get_layer_option_bits(), 0u);
}

TEST_F(StartTest, CopyTextCutsToTheDestination) {
    // Six bytes hold five characters and the closing zero, hence "help-".
    char small[6];
    layer_copy_text("help-file.hlp", small, sizeof small);
    EXPECT_STREQ(small, "help-");
    char big[64];
    layer_copy_text("help.hlp", big, sizeof big);
    EXPECT_STREQ(big, "help.hlp");
    layer_copy_text(nullptr, big, sizeof big);
    EXPECT_STREQ(big, "");
}

TEST_F(StartTest, GestaltKnowsTheFloatingPointUnit) {
    int32_t value = 0;
    EXPECT_EQ(gestalt(four_cc("fpu "), &value), noErr);
    EXPECT_NE(value, 0);
    // An unknown selector also clears the value, which was non-zero after the call before.
    EXPECT_EQ(gestalt(four_cc("zzzz"), &value), gestalt_undefined_selector);
    EXPECT_EQ(value, 0);
}

TEST_F(StartTest, ExitProgramEndsTheProcess) {
    // The statement runs in a child process, so ending the program does not end the test run.
    EXPECT_EXIT(exit_program(), ::testing::ExitedWithCode(0), "");
}

} // namespace
