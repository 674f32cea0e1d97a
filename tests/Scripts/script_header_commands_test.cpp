// The commands that describe a script: their text lines compile, print and compile back to the same tokens,
// the reference rectangle maps recorded positions onto a rectangular selection, the random seeds and the
// format marks reach the generators and the playing node, and each token is read exactly to its end.
#include <cstdio>
#include <fstream>

#include "Base/random_generator.h"
#include "BrushControls/brush_generator.h"
#include "Pictures/picture.h"
#include "Scripts/playback_mapping.h"
#include "Scripts/script_header_commands.h"
#include "Scripts/text_script_compile.h"
#include "script_test_support.h"

namespace {

using Bytes = std::vector<uint8_t>;

constexpr script_command_handler kHeaderHandlers[] = {
    start_time_command,
    end_time_command,
    artist_name_command,
    playback_session_command,
    playback_reference_rectangle_command,
    view_rot_angle_command,
    instruction_string_command,
    start_random_command,
    is_gessary_3_command,
    script_version_number_command,
};

class HeaderCommands : public ScriptLibraryTest {
  protected:
    void SetUp() override {
        ScriptLibraryTest::SetUp();
        const script_opcode_entry* entry = script_opcode_entry_of(11);
        if (!entry || !entry->handler)
            for (script_command_handler handler : kHeaderHandlers)
                handler(script_mode_register, nullptr, nullptr, nullptr, 0);
        document_.is_canvas = 1;
        list_init(&document_.undo_list);
        list_init(&document_.redo_list);
    }

    std::string print(int16_t id) {
        const std::string file = path("printed.txt");
        FILE* f = std::fopen(file.c_str(), "w");
        EXPECT_NE(f, nullptr);
        convert_script_to_text(id, chain_kind_script, f);
        std::fclose(f);
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    // Executes the script's tokens one by one with a node of our own, as the player hands them over.
    void execute(int16_t id, playback_node* node) {
        script_session* s = open_session(session_kind_resource_chain, id, chain_kind_script, nullptr);
        ASSERT_NE(s, nullptr);
        node->session = s;
        script_token t{};
        while (session_get_bytes(s, &t, kScriptTokenHeaderSize, script_data_token) == session_read_ok) {
            const script_opcode_entry* entry = script_opcode_entry_of(t.opcode);
            ASSERT_TRUE(entry && entry->handler) << t.opcode;
            ASSERT_TRUE(entry->handler(script_mode_execute, s, &t, node, 0)) << t.opcode;
        }
        node->session = nullptr;
        release_session_data(s);
        EXPECT_EQ(dispose_session(s), noErr);
    }

    static int32_t be32(const Bytes& b, size_t at) {
        return int32_t(uint32_t(b[at]) << 24 | uint32_t(b[at + 1]) << 16 | uint32_t(b[at + 2]) << 8 |
                       b[at + 3]);
    }

    canvas document_{};
};

// Every one of the ten lines compiles, prints, and the printed text compiles to the same tokens.
TEST_F(HeaderCommands, TextLinesCompilePrintAndCompileBack) {
    DateTimeRec when{2021, 3, 14, 15, 9, 0, 1};
    Str255 date{};
    format_date_time_text(&when, date);
    const std::string date_text(reinterpret_cast<const char*>(date + 1), date[0]);
    const std::string text = "is_gessary_3\n"
                             "script_version_number version 3\n"
                             "artist_name \"Ann Example\"\n"
                             "start_time " +
                             date_text +
                             "\n"
                             "playback_reference_rectangle top 10 left 20 bottom 110 right 220\n"
                             "start_random 5 77\n"
                             "view_rot_angle 102944\n"
                             "instruction_string \"Paint the sky first\"\n"
                             "playback_session \"Other script\"\n"
                             "end_time " +
                             date_text + "\n";
    bool ok = false;
    const int16_t first = compile_text(text, &ok);
    ASSERT_TRUE(ok);
    const Bytes tokens = read_all(first);
    const std::string printed = print(first);
    EXPECT_EQ(std::count(printed.begin(), printed.end(), '\n'), 10) << printed;
    for (const char* line :
         {"is_gessary_3\n", "script_version_number version 3\n", "artist_name \"Ann Example\"\n",
          "playback_reference_rectangle top 10 left 20 bottom 110 right 220\n", "start_random 5 77\n",
          "view_rot_angle \"1.570801\"\n", "instruction_string \"Paint the sky first\"\n",
          "playback_session \"Other script\"\n"})
        EXPECT_NE(printed.find(line), std::string::npos) << line << printed;
    const int16_t second = compile_text(printed, &ok);
    ASSERT_TRUE(ok) << printed;
    EXPECT_EQ(read_all(second), tokens);
    EXPECT_EQ(print(second), printed);

    // The token forms: headers of 8 bytes, each with its length.
    struct row {
        size_t at;
        uint16_t opcode;
        int32_t length;
    } rows[] = {{0, 132, 8},  {8, 263, 10},  {18, 13, 20}, {38, 11, 22},
                {60, 54, 16}, {76, 105, 16}, {92, 80, 12}};
    for (const row& r : rows) {
        SCOPED_TRACE(r.opcode);
        ASSERT_LT(r.at + 8, tokens.size());
        EXPECT_EQ(uint16_t(tokens[r.at] << 8 | tokens[r.at + 1]), r.opcode);
        EXPECT_EQ(be32(tokens, r.at + 4), r.length);
    }
    EXPECT_EQ(be32(tokens, 92 + 8), 102944);
}

// Wrong lines are refused with the parsers' failures.
TEST_F(HeaderCommands, BadLinesAreRefused) {
    for (const char* line : {"script_version_number version 9 extra\n",
                             "playback_reference_rectangle top 1 left 2\n", "artist_name unquoted\n",
                             "start_random\n", "view_rot_angle \"not a number\"\n", "is_gessary_3 now\n"}) {
        SCOPED_TRACE(line);
        bool ok = true;
        compile_text(line, &ok);
        EXPECT_FALSE(ok);
    }
}

// "start_random 5" takes the brush generator's state of that moment as its second seed; a recorded token
// with one seed prints one number and sets only the main generator.
TEST_F(HeaderCommands, RandomSeeds) {
    seed_brush_generator(4242);
    bool ok = false;
    const int16_t id = compile_text("start_random 5\n", &ok);
    ASSERT_TRUE(ok);
    const Bytes tokens = read_all(id);
    ASSERT_EQ(tokens.size(), 16u);
    EXPECT_EQ(be32(tokens, 4), 16);
    EXPECT_EQ(be32(tokens, 8), 5);
    EXPECT_EQ(be32(tokens, 12), 4242);
    EXPECT_EQ(print(id), "start_random 5 4242\n");

    store_raw_script(40, {0, 105, 0, 0, 0, 0, 0, 12, 0, 0, 0, 99});
    EXPECT_EQ(print(40), "start_random 99\n");
    seed_brush_generator(7);
    random_state = 1;
    playback_node node{};
    execute(40, &node);
    EXPECT_EQ(random_state, 99);
    EXPECT_EQ(random_seeded, 1);
    EXPECT_EQ(brush_generator_state(), 7);
    // A length that is neither one nor two seeds is a read error.
    store_raw_script(41, {0, 105, 0, 0, 0, 0, 0, 10, 0, 1});
    EXPECT_EQ(print(41), "");
}

// The reference rectangle maps a recorded stroke into a rectangular selection twice as wide; an empty
// recorded rectangle or no rectangular selection plays positions as recorded.
TEST_F(HeaderCommands, ReferenceRectangleMapsOntoTheSelection) {
    current_canvas = &document_;
    document_.selection_active = 1;
    document_.selection_is_rect = 1;
    document_.selection_bounds = Rect{10, 20, 110, 220};
    bool ok = false;
    const int16_t id = compile_text("playback_reference_rectangle top 0 left 0 bottom 100 right 100\n", &ok);
    ASSERT_TRUE(ok);
    playback_node node{};
    execute(id, &node);
    ASSERT_EQ(node.map_to_selection, 1);
    EXPECT_EQ(node.scale_h, 2 * 65536);
    EXPECT_EQ(node.scale_v, 65536);
    // A stroke across the recorded rectangle lands across the selection, twice as wide.
    struct pt {
        int32_t x, y, mapped_x, mapped_y;
    } stroke[] = {{0, 0, 20, 10}, {25, 50, 70, 60}, {50, 50, 120, 60}, {100, 100, 220, 110}};
    for (const pt& p : stroke) {
        BrushSavePnt point{};
        point.x = p.x << 16;
        point.y = p.y << 16;
        map_playback_point(&node, &point);
        EXPECT_EQ(point.x, p.mapped_x << 16) << p.x;
        EXPECT_EQ(point.y, p.mapped_y << 16) << p.y;
    }

    struct row {
        const char* what;
        const char* line;
        bool rectangular;
    } rows[] = {
        {"no width", "playback_reference_rectangle top 0 left 50 bottom 100 right 50\n", true},
        {"negative height", "playback_reference_rectangle top 100 left 0 bottom 0 right 100\n", true},
        {"no rectangular selection", "playback_reference_rectangle top 0 left 0 bottom 100 right 100\n",
         false},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        document_.selection_is_rect = r.rectangular ? 1 : 0;
        const int16_t other = compile_text(r.line, &ok);
        ASSERT_TRUE(ok);
        node.map_to_selection = 1;
        execute(other, &node);
        EXPECT_EQ(node.map_to_selection, 0);
    }
    current_canvas = nullptr;
}

// The format marks reach the playing node; the recorded tokens are recorded again to a running recording.
TEST_F(HeaderCommands, FormatAndVersionReachThePlayingNode) {
    bool ok = false;
    const int16_t id = compile_text("is_gessary_3\nscript_version_number version 2\n", &ok);
    ASSERT_TRUE(ok);
    script_session* recorder = create_session(session_kind_resource_chain, chain_kind_script);
    ASSERT_NE(recorder, nullptr);
    recorder->flags |= session_active_recorder;
    playback_node node{};
    execute(id, &node);
    EXPECT_EQ(node.current_format, 1);
    EXPECT_EQ(node.script_version, 2);
    const int16_t recorded = recorder->next_id;
    EXPECT_EQ(dispose_session(recorder), noErr);
    EXPECT_EQ(read_all(recorded), read_all(id));
}

// Executing the text commands consumes exactly their payload: the command after them runs.
TEST_F(HeaderCommands, ExecutionReadsEachTokenToItsEnd) {
    current_canvas = &document_;
    bool ok = false;
    const int16_t id = compile_text("instruction_string \"odd\"\nview_rot_angle 7\nartist_name \"\"\n"
                                    "start_time date 1/1/2001\nclear\n",
                                    &ok);
    ASSERT_TRUE(ok);
    ASSERT_TRUE(play_script_now(id, chain_kind_script));
    EXPECT_EQ(executed_commands(), std::vector<std::string>{"clear\n"});
    current_canvas = nullptr;
}

// playback_session plays the named script beside the playing one; twelve nested playbacks are the most.
TEST_F(HeaderCommands, PlaybackSessionFindsTheScriptBesideThePlayingOne) {
    store_raw_script(60, {0, 202, 0, 0, 0, 0, 0, 8}, "Other script");
    bool ok = false;
    const int16_t id = compile_text("playback_session \"Other script\"\nplayback_session \"Missing\"\n", &ok);
    ASSERT_TRUE(ok);
    playback_node node{};
    node.chain_kind = chain_kind_script;
    execute(id, &node);
    ASSERT_NE(playback_stack, nullptr);
    end_playback(true);

    std::vector<playback_node> nested(kMostNestedPlaybacks);
    for (size_t i = 0; i + 1 < nested.size(); ++i)
        nested[i].next = &nested[i + 1];
    playback_stack = &nested[0];
    script_session* s = open_session(session_kind_resource_chain, id, chain_kind_script, nullptr);
    ASSERT_NE(s, nullptr);
    script_token t{};
    ASSERT_EQ(session_get_bytes(s, &t, kScriptTokenHeaderSize, script_data_token), session_read_ok);
    const int boxes = message_boxes();
    EXPECT_FALSE(playback_session_command(script_mode_execute, s, &t, &node, 0));
    EXPECT_EQ(message_boxes(), boxes + 1);
    playback_stack = nullptr;
    release_session_data(s);
    EXPECT_EQ(dispose_session(s), noErr);
}

} // namespace
