// The auto_clone command: compiled from text, printed back with its value, played (recording the value
// the painting answers) and refused when damaged; and the tile count the painting uses.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "driver_test_support.h"

#include "Controls/alerts.h"
#include "Pictures/picture_lifecycle.h"
#include "Scripts/script_registry.h"
#include "Scripts/script_session.h"
#include "Scripts/script_token.h"
#include "Strokes/auto_clone_command.h"

using namespace stroketest;

namespace {

// Covers the tile count first, then one auto_clone token carried through its whole life: compiled
// from text, stored as a resource, printed back, read through a session and executed under a
// recorder whose bytes must match the compiled ones. The fixture silences alerts and registers the
// script commands before each command test, since compiling, printing and running go through them.
TEST(AutoCloneTiles, TilesTouchedPlusOneEachWay) {
    ensure_engine();
    picture* pic = new_picture(480, 480, 0xFF000000u);
    ASSERT_NE(pic, nullptr);
    // Tiles down plus one, times tiles across plus one: 0 to 240 touches one tile each way, so 2 x
    // 2 = 4, while 230 to 250 straddles a tile edge, so 3 x 3 = 9.
    struct row {
        Rect rect;
        int16_t tiles;
    } rows[] = {
        {{0, 0, 10, 10}, 4},       {{0, 0, 240, 240}, 4},     {{0, 0, 480, 480}, 9},
        {{230, 230, 250, 250}, 9}, {{-50, -50, 600, 600}, 9}, // clipped to the picture
    };
    for (const row& r : rows)
        EXPECT_EQ(count_tiles_touched(pic, &r.rect), r.tiles)
            << r.rect.top << "," << r.rect.left << "," << r.rect.bottom << "," << r.rect.right;
    EXPECT_EQ(count_tiles_touched(pic, nullptr), 9);
    dispose_picture(pic);
}

class AutoCloneCommand : public ::testing::Test {
  protected:
    void SetUp() override {
        set_alerts_silenced(true);
        ASSERT_TRUE(register_script_commands());
    }
    void TearDown() override { set_alerts_silenced(false); }
    script_file lib;
};

TEST_F(AutoCloneCommand, CompilesPrintsAndRecordsWhatThePaintingAnswers) {
    bool ok = false;
    const Bytes bytes = lib.compile("auto_clone 5000\n", &ok);
    ASSERT_TRUE(ok);
    // Opcode 73, a zero word, the length 12 counting the 8 bytes before the value, then 5000 as
    // 0x1388, high byte first.
    EXPECT_EQ(bytes, (Bytes{0, 73, 0, 0, 0, 0, 0, 12, 0, 0, 0x13, 0x88}));
    const int16_t id = lib.store(bytes);
    EXPECT_EQ(lib.print(id), "auto_clone 5000\n");
    lib.compile("auto_clone 5000 more\n", &ok);
    EXPECT_FALSE(ok);

    document doc(make_document(40, 40));
    script_session* s = open_session(session_kind_resource_chain, id, chain_kind_script, nullptr);
    ASSERT_NE(s, nullptr);
    script_token t{};
    // Only the header is read here, which leaves the session at the value for the command to read.
    ASSERT_EQ(session_get_bytes(s, &t, kScriptTokenHeaderSize, script_data_token), session_read_ok);
    // The painting lays every dab asked for over the operation area, and records how many it laid.
    set_round_brush(2.0f);
    doc.c->op_rect = Rect{0, 0, 40, 40};
    const Bytes recorded =
        lib.record([&] { EXPECT_TRUE(auto_clone_command(script_mode_execute, s, &t, nullptr, 0)); });
    release_session_data(s);
    EXPECT_EQ(dispose_session(s), noErr);
    EXPECT_EQ(recorded, (Bytes{0, 73, 0, 0, 0, 0, 0, 12, 0, 0, 0x13, 0x88}));
    EXPECT_NE(read_plane(doc.c), std::vector<uint32_t>(40 * 40, 0x00FFFFFFu));
}

TEST_F(AutoCloneCommand, DamagedTokensAreRefused) {
    // A good token is 12 long: 8 leaves no room for the value, 10 cuts it in half, 14 and 16 run
    // past it.
    for (int32_t length : {8, 10, 14, 16}) {
        script_token t{opcode_auto_clone, 0, length};
        EXPECT_FALSE(auto_clone_command(script_mode_execute, nullptr, &t, nullptr, 0)) << length;
        EXPECT_FALSE(auto_clone_command(script_mode_print, nullptr, &t, nullptr, 0)) << length;
    }
}

} // namespace
