// Whole commands cut, copied, pasted and cleared in the listed library script through the script list's
// own clipboard.
#include "script_test_support.h"

#include "AppShell/current_script_library.h"
#include "Platform/DAR32_14/dar_files.h"
#include "Scripts/param_descriptions.h"
#include "Scripts/script_header_commands.h"
#include "Scripts/script_library.h"
#include "Scripts/script_library_stream.h"
#include "Scripts/script_list_clipboard.h"
#include "Scripts/script_list_commands.h"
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

// Commands of the rows used below: A (8 bytes), B (16), C (8), D (16), E (8).
const Bytes kA = header(132, 0, 8);
const Bytes kB = join({header(54, 0, 16), {0, 1, 0, 2, 0, 3, 0, 4}});
const Bytes kC = header(132, 0, 8);
const Bytes kD = join({header(105, 0, 16), {0, 0, 0, 5, 0, 0, 0, 6}});
const Bytes kE = header(132, 0, 8);

Bytes selected(Bytes token) {
    token[2] |= 0x40;
    return token;
}

class ScriptListClipboard : public ScriptLibraryTest {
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
        ASSERT_EQ(create_script_library(volume_, folder_, P("Clip.lib")), noErr);
        library_ = open_script_library(P("Clip.lib"), volume_, folder_, fsRdWrPerm);
        ASSERT_NE(library_, nullptr);
        set_current_script_library(library_);
        script_storage_kind = session_kind_library_script;
        first_visible_row = 0;
        recorded_length = 0;
    }
    void TearDown() override {
        listed_script = -1;
        script_storage_kind = session_kind_resource_chain;
        set_current_script_library(nullptr);
        if (library_) close_script_library(library_);
        ScriptLibraryTest::TearDown();
    }

    int16_t store(const Bytes& script) {
        script_session* s = create_session(session_kind_library_script, chain_kind_script);
        EXPECT_NE(s, nullptr);
        if (!s) return -1;
        const int16_t entry = s->entry;
        if (!script.empty()) write_library_script(s, script.data(), int32_t(script.size()));
        EXPECT_EQ(dispose_session(s), noErr);
        return entry;
    }

    Bytes stored(int16_t entry) {
        script_session* s = open_session(session_kind_library_script, entry, chain_kind_script, nullptr);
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

// Cutting two separate runs removes both, one after the other; the clipboard keeps the first run only,
// the second being reported as not following it.
TEST_F(ScriptListClipboard, CuttingTwoRunsRemovesBoth) {
    listed_script = store(join({kA, selected(kB), selected(kC), kD, selected(kE)}));
    const int boxes = message_boxes();
    cut_script_items();
    EXPECT_EQ(message_boxes(), boxes + 1);
    EXPECT_EQ(stored(listed_script), join({kA, kD}));
    EXPECT_EQ(script_list_clipboard_size(), int32_t(kB.size() + kC.size()));
    EXPECT_EQ(has_selection, 0);

    // Pasted before the one selected row, the run comes back in its place, still selected.
    ASSERT_TRUE(select_script_list_row(1));
    paste_script_items();
    EXPECT_EQ(stored(listed_script), join({kA, selected(kB), selected(kC), kD}));
}

TEST_F(ScriptListClipboard, PastingNeedsOneSelectedRowUnlessTheScriptIsEmpty) {
    const int16_t source = store(join({selected(kD), kA}));
    listed_script = source;
    copy_script_items();
    ASSERT_EQ(script_list_clipboard_size(), int32_t(kD.size()));
    // Copying leaves the script as it was.
    EXPECT_EQ(stored(source), join({selected(kD), kA}));

    // Two rows selected: nothing happens.
    listed_script = store(join({selected(kA), selected(kC)}));
    paste_script_items();
    EXPECT_EQ(stored(listed_script), join({selected(kA), selected(kC)}));
    // No row selected: nothing happens either.
    listed_script = store(join({kA, kC}));
    paste_script_items();
    EXPECT_EQ(stored(listed_script), join({kA, kC}));
    // An empty script takes the rows at its start.
    listed_script = store({});
    paste_script_items();
    EXPECT_EQ(stored(listed_script), selected(kD));
    // No listed script: nothing.
    listed_script = -1;
    paste_script_items();
    cut_script_items();
}

// Clearing removes every selected command with its parameters, also when the command is opened and its
// parameter rows lie between it and the next selected command; the clipboard is left alone.
TEST_F(ScriptListClipboard, ClearingRemovesOpenedCommandsWhole) {
    listed_script = store(join({kA, kB}));
    ASSERT_TRUE(select_script_list_row(0));
    copy_script_items();
    const int32_t copied = script_list_clipboard_size();
    Bytes opened = selected(kB);
    opened[2] |= 0x80;
    listed_script = store(join({selected(kA), opened, kC, kD}));
    ASSERT_EQ(total_script_list_rows(), 8);
    clear_script_items();
    EXPECT_EQ(stored(listed_script), join({kC, kD}));
    EXPECT_EQ(script_list_clipboard_size(), copied);
    // With nothing selected, clearing changes nothing.
    clear_script_items();
    EXPECT_EQ(stored(listed_script), join({kC, kD}));
}

} // namespace
