// The image hose nozzle: its description parsed against the picture's size, the record handed to the
// engine, and loading a nozzle picture by name from a script, played through the registry.
#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "driver_test_support.h"
#include "support/file_dialog_input.h"
#include "support/recording_widget.h"

#include "Controls/alerts.h"
#include "Controls/element_ids.h"
#include "Platform/Win32/win32.h"
#include "FileFormats/document_resources.h"
#include "FileFormats/native_writer.h"
#include "FileFormats/saved_sf_state.h"
#include "Pictures/layer_tree.h"
#include "Pictures/picture.h"
#include "Pictures/picture_lifecycle.h"
#include "Platform/DAR32_14/dar_files.h"
#include "Scripts/script_registry.h"
#include "Scripts/script_session.h"
#include "Scripts/script_token.h"
#include "Strokes/nozzle_state.h"
#include "Strokes/stroke_records.h"

using namespace stroketest;

namespace {

// A length-prefixed copy of text.
std::basic_string<unsigned char> pstr(const std::string& text) {
    // The first byte is the length, so this form holds at most 255 characters; a longer text would
    // have its length cut to 8 bits while every character was still appended.
    std::basic_string<unsigned char> p(1, uint8_t(text.size()));
    p.append(text.begin(), text.end());
    return p;
}

// Everything but the two sizes stays zero. The argument order is height, then width, the same as
// in the notes' text.
picture sized(int16_t height, int16_t width) {
    picture p{};
    p.height = height;
    p.width = width;
    return p;
}

struct description_case {
    const char* note;
    int16_t height, width; // the picture's
    bool accepted;
    // A zero in ranks or columns means the value is not compared for that row, and a zero in
    // columns skips rows as well. The three counts are compared in every row, refused ones
    // included.
    int16_t ranks, columns, rows, count1, count2, count3;
};

// The cells come from whole divisions: a picture 120 high and 160 wide with items 40 high and 30
// wide gives 120 / 40 = 3 rows and 160 / 30 = 5 columns, so 15 cells. That is why 15 items are
// accepted and 16 refused, while 12 may leave cells empty.
TEST(NozzleDescription, NotesAreReadAgainstThePictureSize) {
    const description_case cases[] = {
        {"image hose 12 items (height 40, width 30)", 120, 160, true, 1, 5, 3, 12, 1, 1},
        {"  Image HOSE 3 By 4 items ( height 40 , width 30 ) ", 120, 160, true, 2, 5, 3, 3, 4, 1},
        {"image hose 2 by 3 by 2 items (height 10, width 10)", 20, 60, true, 3, 6, 2, 2, 3, 2},
        // Not multiples of the item size: the parser takes the whole cells.
        {"image hose 9 items (height 30, width 30)", 100, 100, true, 1, 3, 3, 9, 1, 1},
        {"image hose 15 items (height 40, width 30)", 120, 160, true, 1, 5, 3, 15, 1, 1},
        {"image hose 16 items (height 40, width 30)", 120, 160, false, 1, 5, 3, 16, 1, 1},
        {"image hose 12 items (height 40, width 30) more", 120, 160, false, 0, 0, 0, 12, 1, 1},
        {"image hose 12 items (height 40 width 30)", 120, 160, false, 0, 0, 0, 12, 1, 1},
        {"image hose 12 items height 40, width 30)", 120, 160, false, 0, 0, 0, 12, 1, 1},
        {"image hose 12 items (height 40, width 30", 120, 160, false, 0, 0, 0, 12, 1, 1},
        {"image hosepipe 12 items (height 40, width 30)", 120, 160, false, 0, 0, 0, 1, 1, 1},
        {"image hose 12 items (height 0, width 30)", 120, 160, false, 0, 0, 0, 12, 1, 1},
        {"image hose 12 items (height 40, width -30)", 120, 160, false, 0, 0, 0, 12, 1, 1},
        {"image hose 12 items (height 400, width 30)", 120, 160, false, 0, 0, 0, 12, 1, 1},
        // Counts below 1 are refused.
        {"image hose 0 items (height 40, width 30)", 120, 160, false, 0, 0, 0, 0, 1, 1},
        {"image hose 3 by -2 items (height 40, width 30)", 120, 160, false, 0, 0, 0, 3, -2, 1},
        // 256 x 256 items wrap to 0 in 16 bits; the grid of 256 cells holds far fewer.
        {"image hose 256 by 256 items (height 1, width 1)", 16, 16, false, 0, 16, 16, 256, 256, 1},
        {"", 120, 160, false, 0, 0, 0, 1, 1, 1},
    };
    for (const description_case& c : cases) {
        // The parser writes into the one global record, so it is emptied before each case;
        // otherwise counts from the case before could satisfy the checks.
        nozzle_state = nozzle_record{};
        const picture pic = sized(c.height, c.width);
        const auto note = pstr(c.note);
        EXPECT_EQ(parse_nozzle_description(note.c_str(), &pic), c.accepted) << c.note;
        // The counts are compared even where the note is refused: "3 by -2" must leave 3 and -2 in
        // the record, and a note that fails before any number must leave 1, 1, 1. A false result
        // therefore does not mean an untouched record.
        EXPECT_EQ(nozzle_state.count[0], c.count1) << c.note;
        EXPECT_EQ(nozzle_state.count[1], c.count2) << c.note;
        EXPECT_EQ(nozzle_state.count[2], c.count3) << c.note;
        // The row with 16 items has ranks 1 although it is refused, so the rank and the grid are
        // already stored when the item count is found too large for the cells.
        if (c.ranks) {
            EXPECT_EQ(nozzle_state.ranks, c.ranks) << c.note;
        }
        if (c.columns) {
            EXPECT_EQ(nozzle_state.columns, c.columns) << c.note;
            EXPECT_EQ(nozzle_state.rows, c.rows) << c.note;
        }
    }
    const picture pic = sized(10, 10);
    // A null note must be answered with false before its length byte is read.
    EXPECT_FALSE(parse_nozzle_description(nullptr, &pic));
    nozzle_state = nozzle_record{};
}

// The writer and the parser are checked against each other for one, two and three ranks. The item
// counts are 3, then 3 x 4 = 12, then 3 x 4 x 2 = 24. Items of 20 by 10 give a 200 by 100 picture
// 100 cells whichever way round they lie, so the grid never causes a refusal.
TEST(NozzleDescription, WrittenFormsParseBack) {
    const int16_t counts[3] = {3, 4, 2};
    for (int16_t ranks = 1; ranks <= 3; ++ranks) {
        char text[256];
        write_nozzle_description(text, sizeof text, ranks, counts, 20, 10);
        nozzle_state = nozzle_record{};
        const picture pic = sized(200, 100);
        // The temporary from pstr lives until the end of this full expression, which is long
        // enough for the parser to read it through c_str.
        EXPECT_TRUE(parse_nozzle_description(pstr(text).c_str(), &pic)) << text;
        EXPECT_EQ(nozzle_state.ranks, ranks);
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(nozzle_state.count[k], k < ranks ? counts[k] : 1) << text;
    }
    nozzle_state = nozzle_record{};
}

// The settings are compared by value, but the buffer width, the indices and the row buffers are
// compared by address. The engine thus works on the program's own record, and nozzle_state has to
// outlive any use of the parameters.
TEST(NozzleDescription, TheEngineRecordPointsAtTheRunningState) {
    nozzle_state = nozzle_record{};
    nozzle_state.columns = 4;
    nozzle_state.item_width = 30;
    nozzle_state.item_height = 40;
    nozzle_state.count[0] = 5;
    nozzle_state.count[1] = 2;
    nozzle_state.count[2] = 1;
    nozzle_state.ranks = 2;
    nozzle_state.use_brush_grid = 1;
    StructuredCloneParams p{};
    fill_nozzle_params(&p);
    EXPECT_EQ(p.columns, 4);
    EXPECT_EQ(p.item_width, 30);
    EXPECT_EQ(p.item_height, 40);
    EXPECT_EQ(p.rank_count[0], 5);
    EXPECT_EQ(p.rank_count[1], 2);
    EXPECT_EQ(p.ranks, 2);
    EXPECT_EQ(p.use_brush_grid, 1);
    EXPECT_EQ(p.buffer_width, &nozzle_state.buffer_width);
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(p.index[k], &nozzle_state.index[k]);
        EXPECT_EQ(p.row_buffer[k], &nozzle_state.row_buffer[k]);
    }
    // The engine's advance reaches the program's record.
    ++*p.index[1];
    // The index was zero after the reset above, so 1 here can only have come through the pointer
    // in the parameters.
    EXPECT_EQ(nozzle_state.index[1], 1);
    nozzle_state = nozzle_record{};
}

// A temporary folder remembered as the folder of native documents, holding nozzle pictures.
class NozzleLoading : public ::testing::Test {
  protected:
    void SetUp() override {
        ensure_engine();
        // The document's note is one of its resources, written and read through these hooks.
        install_document_resource_hooks();
        set_alerts_silenced(true);
        // mkdtemp replaces the X characters in place, so the pattern must be a writable array and
        // not a pointer to a literal.
        char pattern[] = "/tmp/nozzle_load_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
        ASSERT_EQ(path_to_folder(dir_, &volume_, &folder_), noErr);
        folder_location* slot = SavedSFState::Instance().Slot(sf_slot_native_only);
        // The slot belongs to a single instance shared by the whole process, so its contents are
        // copied before they are overwritten and put back in TearDown.
        saved_slot_ = *slot;
        // The slot keeps the volume number with its sign turned: volume 3 would be stored as -3.
        // Storing it unchanged would make the remembered folder name another volume.
        slot->negated_volume = int16_t(-volume_);
        slot->folder_id = folder_;
    }
    void TearDown() override {
        // The nozzle is released while the record still holds its pointers; emptying the record
        // first would lose them.
        release_nozzle();
        nozzle_state = nozzle_record{};
        *SavedSFState::Instance().Slot(sf_slot_native_only) = saved_slot_;
        set_alerts_silenced(false);
        std::string command = "rm -rf '" + dir_ + "'";
        EXPECT_EQ(std::system(command.c_str()), 0);
    }

    // A native picture of height x width in the folder whose note is the text given.
    void write_picture(const std::string& name, int16_t height, int16_t width, const std::string& note) {
        const std::string path = dir_ + "/" + name;
        // An empty file is created first, so that the name already exists in the folder when the
        // canvas is written to it.
        std::FILE* f = std::fopen(path.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fclose(f);
        file_reference file{};
        file.volume = volume_;
        file.directory = folder_;
        file.name[0] = uint8_t(name.size());
        std::memcpy(file.name + 1, name.data(), name.size());
        canvas* c = new_canvas(height, width, &file, 0x00FF0000u, false);
        // A failed ASSERT returns from this helper alone, not from the test, which is why the
        // callers wrap it in ASSERT_NO_FATAL_FAILURE.
        ASSERT_NE(c, nullptr);
        ensure_layer_note(c);
        ASSERT_NE(c->note, nullptr);
        // The note is length-prefixed too: its length goes in the first byte and the characters
        // follow without a terminating zero.
        c->note[0] = uint8_t(note.size());
        std::memcpy(c->note + 1, note.data(), note.size());
        EXPECT_EQ(write_native_document(c, true), 0);
        dispose_layer(c);
    }

    // Compiles one line into a stored script; its id (-1 when the line does not compile).
    int16_t compile_line(const std::string& line) {
        bool ok = false;
        const Bytes bytes = lib_.compile(line, &ok);
        // A failed compile is reported but does not stop the test; the -1 returned makes play
        // answer false without opening a session.
        EXPECT_TRUE(ok) << line;
        return ok ? lib_.store(bytes) : int16_t(-1);
    }
    // Plays the stored script's first token through the handler the registry holds for its opcode.
    bool play(int16_t id) {
        if (id < 0) return false;
        script_session* s = open_session(session_kind_resource_chain, id, chain_kind_script, nullptr);
        if (!s) return false;
        script_token t{};
        bool played = false;
        // This reads the token's header and leaves the payload in the session for the handler. If
        // the header can't be read, no handler runs and the result stays false.
        if (session_get_bytes(s, &t, kScriptTokenHeaderSize, script_data_token) == session_read_ok) {
            // Value tokens go to the handler of their slot.
            script_command_handler h = nullptr;
            if (t.opcode == opcode_short_value || t.opcode == opcode_long_value) {
                const script_value_entry* v = script_value_entry_of(t.extra);
                h = v ? v->handler : nullptr;
            } else {
                const script_opcode_entry* e = script_opcode_entry_of(t.opcode);
                // An opcode without an entry gives a null handler, which counts as not played
                // instead of being called.
                h = e ? e->handler : nullptr;
            }
            played = h && h(script_mode_execute, s, &t, nullptr, 0);
        }
        // The data is released and the session disposed on every path that opened one, whether or
        // not the handler succeeded.
        release_session_data(s);
        EXPECT_EQ(dispose_session(s), noErr);
        return played;
    }
    bool play_line(const std::string& line) { return play(compile_line(line)); }

    std::string dir_;
    int16_t volume_ = 0;
    int32_t folder_ = 0;
    folder_location saved_slot_{};
    script_file lib_;
};

TEST_F(NozzleLoading, AScriptLoadsANozzleFromTheRememberedFolder) {
    ASSERT_NO_FATAL_FAILURE(
        write_picture("leaves.rif", 120, 160, "image hose 3 by 4 items (height 40, width 30)"));
    // These values are set before the load, so that the checks further down can tell an index that
    // was kept from one that was reset to zero.
    nozzle_state.index[0] = 2;
    nozzle_state.index[1] = 1;
    const int16_t id = compile_line("load_nozzle \"leaves.rif\"\n");
    // The line is compiled beforehand, so what is recorded here comes from playing it alone.
    Bytes recorded = lib_.record([&] { EXPECT_TRUE(play(id)); });
    ASSERT_NE(nozzle_state.nozzle_canvas, nullptr);
    EXPECT_EQ(nozzle_state.ranks, 2);
    EXPECT_EQ(nozzle_state.count[0], 3);
    EXPECT_EQ(nozzle_state.count[1], 4);
    EXPECT_EQ(nozzle_state.columns, 5);
    EXPECT_EQ(nozzle_state.rows, 3);
    EXPECT_EQ(nozzle_state.buffer_width, 30);
    for (uint32_t* row : nozzle_state.row_buffer)
        EXPECT_NE(row, nullptr);
    // A script load keeps the running indices.
    EXPECT_EQ(nozzle_state.index[0], 2);
    EXPECT_EQ(nozzle_state.index[1], 1);
    // The load is recorded again with the picture's file name.
    const std::vector<token_info> tokens = split_tokens(recorded);
    ASSERT_EQ(tokens.size(), 1u);
    EXPECT_EQ(tokens[0].opcode, 114);
    EXPECT_EQ(lib_.print(lib_.store(recorded)), "load_nozzle \"leaves.rif\"\n");
}

TEST_F(NozzleLoading, NamesThatAreNotOneFileNameAreNeverOpened) {
    ASSERT_NO_FATAL_FAILURE(
        write_picture("leaves.rif", 120, 160, "image hose 12 items (height 40, width 30)"));
    // The folder has to exist, since "sub/../leaves.rif" could not be resolved on disk without it
    // and would fail for the wrong reason.
    const std::string sub = dir_ + "/sub";
    ASSERT_EQ(mkdir(sub.c_str(), 0700), 0);
    // Each of these would reach leaves.rif as a path; the name is refused and the user is asked (here
    // the dialog is cancelled: error 333, no nozzle).
    const std::string names[] = {"../" + dir_.substr(5) + "/leaves.rif",
                                 dir_ + "/leaves.rif",
                                 "sub/../leaves.rif",
                                 "sub\\..\\leaves.rif",
                                 "..",
                                 "."};
    for (const std::string& name : names) {
        // The beep counter keeps running through the process, so it is read again for each name
        // and compared as a difference of one.
        const int before = int(win32_message_beeps());
        EXPECT_FALSE(play_line("load_nozzle \"" + name + "\"\n")) << name;
        EXPECT_EQ(nozzle_state.nozzle_canvas, nullptr) << name;
        EXPECT_EQ(int(win32_message_beeps()), before + 1) << name;
    }
}

TEST_F(NozzleLoading, AnUnusablePictureIsRefusedAndAMissingOneAsked) {
    ASSERT_NO_FATAL_FAILURE(write_picture("plain.rif", 50, 50, "a picture of a tree"));
    // This file exists and opens, but its note describes no nozzle: the load fails with one beep
    // and no nozzle is kept.
    int before = int(win32_message_beeps());
    EXPECT_FALSE(play_line("load_nozzle \"plain.rif\"\n"));
    EXPECT_EQ(nozzle_state.nozzle_canvas, nullptr);
    EXPECT_EQ(int(win32_message_beeps()), before + 1);

    // A missing file: the user is asked and chooses a usable picture in another name.
    ASSERT_NO_FATAL_FAILURE(write_picture("grass.rif", 40, 40, "image hose 4 items (height 20, width 20)"));
    PreparedFileReply reply;
    reply.folder = dir_;
    reply.name = "grass.rif";
    // The reply must be waiting before the line is played, because the missing file brings up the
    // file dialog during that call.
    queue_file_dialog_reply(reply);
    before = int(win32_message_beeps());
    EXPECT_TRUE(play_line("load_nozzle \"missing.rif\"\n"));
    ASSERT_NE(nozzle_state.nozzle_canvas, nullptr);
    // The picture is 40 by 40 with items of 20 by 20, so its 2 x 2 cells hold exactly the 4 items
    // named.
    EXPECT_EQ(nozzle_state.count[0], 4);
    EXPECT_EQ(int(win32_message_beeps()), before);
}

TEST_F(NozzleLoading, TheBrushGridBoxIsSetAndShownAndAddToMaskChangesNothing) {
    // The listeners are made before anything is played, so that they hear the changes that follow.
    element_listener grid(kElementNozzleUseBrushGrid);
    element_listener name(kElementNozzleName);
    const int16_t on = compile_line("use_brush_grid checked\n");
    const int16_t off = compile_line("use_brush_grid unchecked\n");
    const int16_t mask = compile_line("add_to_mask checked\n");
    EXPECT_EQ(lib_.print(on), "use_brush_grid checked\n");
    EXPECT_EQ(lib_.print(mask), "add_to_mask checked\n");
    // The recorded token is 10 bytes long: 8 of header, with the slot in its second pair of bytes,
    // and 2 for the value 1.
    Bytes recorded = lib_.record([&] { EXPECT_TRUE(play(on)); });
    EXPECT_EQ(nozzle_state.use_brush_grid, 1);
    EXPECT_TRUE(grid.heard().on);
    // Recorded again: a short value for slot 55.
    EXPECT_EQ(recorded, (Bytes{0, 6, 0, 55, 0, 0, 0, 10, 0, 1}));
    // The command is accepted and its handler succeeds, yet it records no token and leaves the
    // grid setting at 1.
    recorded = lib_.record([&] { EXPECT_TRUE(play(mask)); });
    EXPECT_TRUE(recorded.empty());
    EXPECT_EQ(nozzle_state.use_brush_grid, 1);
    EXPECT_TRUE(play(off));
    EXPECT_EQ(nozzle_state.use_brush_grid, 0);
    EXPECT_FALSE(grid.heard().on);
    // A failed load shows the empty name.
    EXPECT_FALSE(play_line("load_nozzle \"absent.rif\"\n"));
    EXPECT_EQ(name.heard().text, "");
}

TEST_F(NozzleLoading, DamagedTokensAreRefused) {
    // A string whose length byte passes the payload, and a payload longer than any name.
    const Bytes tokens[] = {
        {0, 114, 0, 0, 0, 0, 0, 12, 9, 'a', 'b', 'c'},
        {0, 114, 0, 0, 0, 0, 0, 8},
    };
    for (const Bytes& b : tokens) {
        // The bytes are stored directly, without the compiler. The first token has length 12, so 4
        // bytes of payload, but its string claims 9 characters where 3 follow.
        const int16_t id = lib_.store(b);
        script_session* s = open_session(session_kind_resource_chain, id, chain_kind_script, nullptr);
        ASSERT_NE(s, nullptr);
        script_token t{};
        // The header itself must read properly, so that the refusal below comes from the handler's
        // look at the payload.
        ASSERT_EQ(session_get_bytes(s, &t, kScriptTokenHeaderSize, script_data_token), session_read_ok);
        const script_opcode_entry* e = script_opcode_entry_of(t.opcode);
        ASSERT_NE(e, nullptr);
        EXPECT_FALSE(e->handler(script_mode_execute, s, &t, nullptr, 0));
        release_session_data(s);
        EXPECT_EQ(dispose_session(s), noErr);
        EXPECT_EQ(nozzle_state.nozzle_canvas, nullptr);
    }
}

} // namespace
