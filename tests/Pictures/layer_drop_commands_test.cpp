// Dropping, selecting by path and restoring a frisket in scripts: each command compiled from text,
// printed back, played and recorded again; drop all refused while a layer is locked; a path that names no
// layer stopping playback; a layer without friskets showing message 359.
#include <string>

#include "support/layer_script_support.h"
#include "pictures_test_support.h"

#include "Base/current_document.h"
#include "Controls/alerts.h"
#include "Pictures/layer_drop_commands.h"
#include "Pictures/layer_tree.h"
#include "Platform/DAR32_14/dar_events.h"
#include "Scripts/undo_apply.h"
#include "Scripts/undo_record.h"
#include "Scripts/undo_steps.h"

using namespace pictest;

namespace {

struct DropCommands : ::testing::Test, layer_scripts {
    void SetUp() override {
        ensure_library();
        reset_undo_pool_for_testing();
        set_alerts_silenced(true);
        c = make_canvas(64, 64);
        current_canvas = c;
        A = make_layer(10, 10, 0, 0);
        B = make_layer(10, 10, 20, 20);
        append(c, A);
        append(c, B);
        B->selected = 1;
        set_current_layer(c, B);
        start("drop_commands");
    }
    void TearDown() override {
        stop();
        current_canvas = nullptr;
        g_current_layer = nullptr;
        dispose_layer(c);
        reset_undo_pool_for_testing();
        set_alerts_silenced(false);
    }
    Bytes play_recording(int16_t id, bool* played = nullptr) {
        int16_t recorded = -1;
        script_session* recorder = start_recorder(&recorded);
        const bool ok = play(id);
        if (played) *played = ok;
        EXPECT_EQ(dispose_session(recorder), noErr);
        return bytes_of(recorded);
    }
    canvas* c = nullptr;
    picture *A, *B;
};

TEST_F(DropCommands, BareCommandsCompilePrintPlayAndRecordAgain) {
    struct row {
        const char* text;
        uint8_t opcode;
    } rows[] = {// The frisket first, while B is still the current layer: the drops take the layers away.
                {"floating_restore_frisket\n", 101},
                {"drop_command\n", 89},
                {"drop_all\n", 100}};
    for (const row& r : rows) {
        SCOPED_TRACE(r.text);
        const int16_t id = compile(r.text);
        ASSERT_GE(id, 0);
        const Bytes token{0, r.opcode, 0, 0, 0, 0, 0, 8};
        EXPECT_EQ(bytes_of(id), token);
        EXPECT_EQ(printed(id), r.text);
        EXPECT_EQ(play_recording(id), token);
    }
    EXPECT_TRUE(list_is_empty(&c->children)) << "B, then A, were dropped";
}

TEST_F(DropCommands, DropAllDoesNothingWhileALayerIsLocked) {
    A->flags |= layer_flag_locked;
    const int16_t id = compile("drop_all\n");
    const uint32_t beeps = beep_count();
    EXPECT_TRUE(play_recording(id).empty());
    EXPECT_EQ(beep_count(), beeps); // and says nothing
}

TEST_F(DropCommands, FloatingSelectSelectsTheLayerAPathNames) {
    // The bottom-most layer of the document's list is position 0.
    const int16_t id = compile("floating_select \"/0\"\n");
    ASSERT_GE(id, 0);
    const Bytes token{0, 90, 0, 0, 0, 0, 0, 12, 2, '/', '0', 0};
    EXPECT_EQ(bytes_of(id), token);
    EXPECT_EQ(printed(id), "floating_select \"/0\"\n");
    EXPECT_EQ(play_recording(id), token);
    EXPECT_EQ(A->selected, 1);
    EXPECT_EQ(B->selected, 0);
    EXPECT_EQ(c->current_layer, A);
    // A position that names no layer fails, after the selection was cleared as the command begins.
    bool played = true;
    EXPECT_TRUE(play_recording(compile("floating_select \"/7\"\n"), &played).empty());
    EXPECT_FALSE(played);
    EXPECT_EQ(A->selected, 0);
}

TEST_F(DropCommands, ALayerWithoutFrisketsHasNothingToRestore) {
    EXPECT_FALSE(has_restorable_frisket(&B->friskets));
    const uint32_t beeps = beep_count();
    restore_layer_frisket(B);
    EXPECT_GT(beep_count(), beeps); // message 359
}

} // namespace
