// The script list's rows of a library script: scrolling to a row, opening rows and selecting them through
// the marks kept in the stored token headers, and the recorded length that ends the list of a script
// still being recorded.
#include "script_test_support.h"

#include "AppShell/current_script_library.h"
#include "Platform/DAR32_14/dar_files.h"
#include "Scripts/param_descriptions.h"
#include "Scripts/playback_state.h"
#include "Scripts/script_header_commands.h"
#include "Scripts/script_library.h"
#include "Scripts/script_library_stream.h"
#include "Scripts/script_list_view.h"
#include "support/pstring.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes header(uint16_t opcode, uint16_t extra, int32_t length) {
    return {uint8_t(opcode >> 8),  uint8_t(opcode),       uint8_t(extra >> 8),  uint8_t(extra),
            uint8_t(length >> 24), uint8_t(length >> 16), uint8_t(length >> 8), uint8_t(length)};
}

Bytes join(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

class ScriptListView : public ScriptLibraryTest {
  protected:
    void SetUp() override {
        ScriptLibraryTest::SetUp();
        const script_opcode_entry* entry = script_opcode_entry_of(11);
        if (!entry || !entry->handler)
            for (script_command_handler handler :
                 {start_time_command, end_time_command, artist_name_command,
                  playback_reference_rectangle_command, start_random_command, is_gessary_3_command,
                  script_version_number_command, view_rot_angle_command})
                handler(script_mode_register, nullptr, nullptr, nullptr, 0);
        ASSERT_EQ(path_to_folder(dir_, &volume_, &folder_), noErr);
        ASSERT_EQ(create_script_library(volume_, folder_, P("List.lib")), noErr);
        library_ = open_script_library(P("List.lib"), volume_, folder_, fsRdWrPerm);
        ASSERT_NE(library_, nullptr);
        set_current_script_library(library_);
        script_storage_kind = session_kind_library_script;
        first_visible_row = 0;
        visible_rows = 8;
        recorded_length = 0;
    }
    void TearDown() override {
        listed_script = -1;
        highlighted_row = -1;
        first_visible_row = 0;
        recorded_length = 0;
        script_storage_kind = session_kind_resource_chain;
        set_current_script_library(nullptr);
        if (library_) close_script_library(library_);
        ScriptLibraryTest::TearDown();
    }

    int16_t list(const Bytes& script) {
        script_session* s = create_session(session_kind_library_script, chain_kind_script);
        EXPECT_NE(s, nullptr);
        if (!s) return -1;
        listed_script = s->entry;
        write_library_script(s, script.data(), int32_t(script.size()));
        EXPECT_EQ(dispose_session(s), noErr);
        return listed_script;
    }

    Bytes stored() {
        script_session* s =
            open_session(session_kind_library_script, listed_script, chain_kind_script, nullptr);
        EXPECT_NE(s, nullptr);
        Bytes out;
        if (!s) return out;
        out.resize(size_t(library_script_remaining(s)));
        if (!out.empty()) {
            EXPECT_TRUE(read_library_script(s, out.data(), int32_t(out.size())));
        }
        release_session_data(s);
        EXPECT_EQ(dispose_session(s), noErr);
        return out;
    }

    int16_t volume_ = 0;
    int32_t folder_ = 0;
    script_library* library_ = nullptr;
};

// Four commands: one without parameters, one with four short values, a value token and one with two
// long values.
Bytes four_commands() {
    return join({header(132, 0, 8),
                 header(54, 0, 16),
                 {0, 1, 0, 2, 0, 3, 0, 4},
                 header(263, 0, 10),
                 {0, 3},
                 header(105, 0, 16),
                 {0, 0, 0, 5, 0, 0, 0, 6}});
}

TEST_F(ScriptListView, ScrollingToARowMakesItTheMiddleRow) {
    Bytes script;
    for (int i = 0; i < 30; ++i) {
        const Bytes h = header(132, 0, 8);
        script.insert(script.end(), h.begin(), h.end());
    }
    list(script);
    ASSERT_EQ(total_script_list_rows(), 30);
    struct row {
        int32_t first_before, row, first_after;
        bool scrolled;
    } rows[] = {{0, 25, 21, true}, {0, 28, 22, true}, {20, 2, 0, true},
                {0, 12, 8, true},  {0, 7, 0, false},  {21, 21, 21, false}};
    for (const row& r : rows) {
        SCOPED_TRACE(r.row);
        first_visible_row = r.first_before;
        EXPECT_EQ(scroll_script_list_to_row(r.row), r.scrolled);
        EXPECT_EQ(first_visible_row, r.first_after);
    }
    int32_t min = -1, value = -1, page = -1, max = -1;
    script_list_scroll_metrics(&min, &value, &page, &max);
    EXPECT_EQ(min, 0);
    EXPECT_EQ(value, 21);
    EXPECT_EQ(page, 8);
    EXPECT_EQ(max, 30);
    // A taller list shows more rows; the first row moves up so that the rows still fill it.
    resize_script_list(20 * 12 + 1);
    EXPECT_EQ(visible_rows, 12);
    EXPECT_EQ(first_visible_row, 18);
}

// Opening a command adds its parameter rows below it; the mark is bit 15 of the token's stored extra
// field and nothing else of the script changes.
TEST_F(ScriptListView, OpeningARowListsItsParametersAndMarksTheToken) {
    const Bytes script = four_commands();
    list(script);
    ASSERT_EQ(total_script_list_rows(), 4);
    EXPECT_TRUE(toggle_script_list_row(1));
    EXPECT_EQ(total_script_list_rows(), 8);
    Bytes expected = script;
    expected[8 + 2] = 0x80;
    EXPECT_EQ(stored(), expected);
    // The value row of the opened command lies one below; the last command is row 7 now.
    EXPECT_TRUE(toggle_script_list_row(7));
    EXPECT_EQ(total_script_list_rows(), 10);
    // A parameter row carries no marks.
    EXPECT_FALSE(toggle_script_list_row(2));
    EXPECT_FALSE(select_script_list_row(3));
    EXPECT_EQ(total_script_list_rows(), 10);
    EXPECT_TRUE(toggle_script_list_row(1));
    EXPECT_EQ(total_script_list_rows(), 6);
    expected[8 + 2] = 0;
    expected[34 + 2] = 0x80;
    EXPECT_EQ(stored(), expected);
    // Rows past the end, and no listed script, change nothing.
    EXPECT_FALSE(toggle_script_list_row(40));
    listed_script = -1;
    EXPECT_FALSE(toggle_script_list_row(0));
    EXPECT_EQ(total_script_list_rows(), 0);
}

TEST_F(ScriptListView, SelectedRowsAreFoundAndCleared) {
    list(four_commands());
    int32_t count = -1, first_row = -1, first_position = -1;
    EXPECT_FALSE(find_selected_rows(&count, &first_row, &first_position));
    EXPECT_EQ(count, 0);
    EXPECT_TRUE(select_script_list_row(2));
    EXPECT_TRUE(select_script_list_row(3));
    // Selecting a selected row leaves it selected.
    EXPECT_TRUE(select_script_list_row(3));
    ASSERT_TRUE(find_selected_rows(&count, &first_row, &first_position));
    EXPECT_EQ(count, 2);
    EXPECT_EQ(first_row, 2);
    EXPECT_EQ(first_position, 24);
    refresh_script_list(true);
    EXPECT_EQ(has_selection, 1);

    select_all_script_list_rows();
    ASSERT_TRUE(find_selected_rows(&count, &first_row, &first_position));
    EXPECT_EQ(count, 4);
    EXPECT_EQ(first_row, 0);
    EXPECT_EQ(first_position, 0);
    EXPECT_EQ(has_selection, 1);

    deselect_all_script_list_rows();
    EXPECT_FALSE(find_selected_rows(&count, &first_row, &first_position));
    EXPECT_EQ(has_selection, 0);
    EXPECT_EQ(stored(), four_commands());
}

// A script still being recorded is listed up to the length it had when it was listed.
TEST_F(ScriptListView, TheRecordedLengthEndsTheList) {
    list(four_commands());
    recorded_length = 24;
    EXPECT_EQ(total_script_list_rows(), 2);
    recorded_length = 0;
    EXPECT_EQ(total_script_list_rows(), 4);
}

// A paused playback lists the playing script and marks the row of the next token to play; the next pause
// moves the mark on, and rows the user selected keep theirs.
TEST_F(ScriptListView, APausedPlaybackMarksTheNextRow) {
    const Bytes script = four_commands();
    const int16_t entry = list(script);
    listed_script = -1;
    script_session* played = open_session(session_kind_library_script, entry, chain_kind_script, nullptr);
    ASSERT_NE(played, nullptr);
    playback_node node{};
    node.session = played;
    node.chain_kind = chain_kind_script;
    playback_stack = &node;

    ASSERT_TRUE(session_set_position(played, 8));
    follow_playback();
    EXPECT_EQ(listed_script, entry);
    EXPECT_EQ(highlighted_row, 1);
    int32_t count = 0, first_row = 0, first_position = 0;
    ASSERT_TRUE(find_selected_rows(&count, &first_row, &first_position));
    EXPECT_EQ(count, 1);
    EXPECT_EQ(first_row, 1);

    ASSERT_TRUE(select_script_list_row(3));
    // The value token's row is next.
    ASSERT_TRUE(session_set_position(played, 24));
    follow_playback();
    EXPECT_EQ(highlighted_row, 2);
    ASSERT_TRUE(find_selected_rows(&count, &first_row, &first_position));
    EXPECT_EQ(count, 2);
    EXPECT_EQ(first_row, 2);
    EXPECT_EQ(first_position, 24);

    playback_stack = nullptr;
    release_session_data(played);
    EXPECT_EQ(dispose_session(played), noErr);
    // Without a playback nothing changes.
    follow_playback();
    EXPECT_EQ(highlighted_row, 2);
}

} // namespace
