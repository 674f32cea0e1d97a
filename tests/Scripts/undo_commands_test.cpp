// The "undo" and "redo" script commands: their text form both ways, the tokens recorded by undo and redo,
// and playback of a script that undoes and redoes on a document.
#include "script_test_support.h"

#include <cstdio>

#include "Scripts/script_session.h"
#include "Scripts/text_script_compile.h"
#include "Scripts/undo_apply.h"
#include "Scripts/undo_commands.h"
#include "Scripts/undo_record.h"
#include "Scripts/undo_steps.h"
#include "undo_test_support.h"

namespace {

using Bytes = std::vector<uint8_t>;

class UndoCommands : public ScriptLibraryTest {
  protected:
    void SetUp() override {
        undotest::ensure_library();
        reset_undo_pool_for_testing();
        ScriptLibraryTest::SetUp();
    }
    void TearDown() override {
        ScriptLibraryTest::TearDown();
        reset_undo_pool_for_testing();
    }
};

TEST_F(UndoCommands, TextFormBothWays) {
    bool ok = false;
    int16_t id = compile_text("undo\nredo\r\n", &ok);
    ASSERT_TRUE(ok);
    const Bytes expected = {0, 35, 0, 0, 0, 0, 0, 8, 0, 154, 0, 0, 0, 0, 0, 8};
    EXPECT_EQ(read_all(id), expected);

    script_session* s = open_session(session_kind_resource_chain, id, chain_kind_script, nullptr);
    ASSERT_NE(s, nullptr);
    FILE* out = tmpfile();
    ASSERT_NE(out, nullptr);
    EXPECT_TRUE(print_session_as_text(s, out));
    release_session_data(s);
    EXPECT_EQ(dispose_session(s), noErr);
    rewind(out);
    char text[64] = {};
    EXPECT_EQ(fread(text, 1, sizeof text - 1, out), 10u);
    fclose(out);
    EXPECT_STREQ(text, "undo\nredo\n");

    for (const char* bad : {"undo now\n", "redo 1\n"}) {
        compile_text(bad, &ok);
        EXPECT_FALSE(ok) << bad;
    }
}

TEST_F(UndoCommands, RegisteredWithTheirNeeds) {
    const script_opcode_entry* undo = script_opcode_entry_of(kUndoCommandOpcode);
    const script_opcode_entry* redo = script_opcode_entry_of(kRedoCommandOpcode);
    ASSERT_TRUE(undo && redo);
    EXPECT_EQ(undo->handler, undo_command_handler);
    EXPECT_EQ(undo->flags, 0x42);
    EXPECT_EQ(redo->handler, redo_command_handler);
    EXPECT_EQ(redo->flags, 0x2);
}

// Undo records its token; redo records its own; redo with nothing to redo records nothing.
TEST_F(UndoCommands, UndoAndRedoAreRecorded) {
    undotest::document doc(undotest::make_document(100, 100));
    const Rect all{0, 0, 100, 100};
    begin_undo_rect(doc.c, &all, 1);
    script_session* recorder = create_session(session_kind_resource_chain, chain_kind_script);
    ASSERT_NE(recorder, nullptr);
    recorder->flags |= session_active_recorder;
    const int16_t id = recorder->next_id;
    perform_undo(false);
    perform_redo();
    perform_redo();
    redo_command_handler(script_mode_execute, nullptr, nullptr, nullptr, 0);
    perform_undo(true); // a rollback is not recorded
    EXPECT_EQ(dispose_session(recorder), noErr);
    const Bytes expected = {0, 35, 0, 0, 0, 0, 0, 8, 0, 154, 0, 0, 0, 0, 0, 8};
    EXPECT_EQ(read_all(id), expected);
}

// A played script undoes and redoes the current document's steps.
TEST_F(UndoCommands, PlaybackUndoesAndRedoes) {
    undotest::document doc(undotest::make_document(300, 300));
    IPictureDatabase* image = slot_database(doc.c->image_plane);
    const auto before = undotest::read_plane(image, 300, 300);
    const Rect area{0, 0, 300, 300};
    begin_undo_rect(doc.c, &area, 1);
    undotest::fill_rect(image, area, 0x00101010);
    const auto after = undotest::read_plane(image, 300, 300);

    // A second undo with nothing left to undo is skipped by the player's need check, as is a redo with
    // nothing to redo.
    struct row {
        const char* script;
        bool changed;
    } rows[] = {{"undo\n", false}, {"redo\n", true}, {"undo\nundo\n", false}, {"redo\nredo\nundo\n", false}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.script);
        bool ok = false;
        int16_t id = compile_text(r.script, &ok);
        ASSERT_TRUE(ok);
        current_canvas = doc.c;
        EXPECT_TRUE(play_script_now(id, chain_kind_script));
        EXPECT_EQ(undotest::read_plane(image, 300, 300), r.changed ? after : before);
    }
}

} // namespace
