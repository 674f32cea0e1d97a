#pragma once
// The script list's tests: stored tokens written out byte by byte, the script header commands registered
// (their handlers describe the parameters of opened rows), and a library of the test's own made the
// current one, its scripts stored and read back through sessions.
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "script_test_support.h"

#include "Controls/current_script_library.h"
#include "Platform/DAR32_14/dar_files.h"
#include "Scripts/script_header_commands.h"
#include "Scripts/script_library.h"
#include "Scripts/script_library_stream.h"
#include "Scripts/script_list_view.h"
#include "support/pstring.h"

namespace script_list_test {

using Bytes = std::vector<uint8_t>;

// A token's header: its opcode, the extra word (row marks, value flags) and the token's length.
inline Bytes header(uint16_t opcode, uint16_t extra, int32_t length) {
    return {uint8_t(opcode >> 8),  uint8_t(opcode),       uint8_t(extra >> 8),  uint8_t(extra),
            uint8_t(length >> 24), uint8_t(length >> 16), uint8_t(length >> 8), uint8_t(length)};
}

inline Bytes join(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

// The script header commands in the command tables, unless a test before registered them.
inline void register_header_commands() {
    const script_opcode_entry* entry = script_opcode_entry_of(11);
    if (entry && entry->handler) return;
    for (script_command_handler handler :
         {start_time_command, end_time_command, artist_name_command, playback_reference_rectangle_command,
          start_random_command, is_gessary_3_command, script_version_number_command, view_rot_angle_command})
        handler(script_mode_register, nullptr, nullptr, nullptr, 0);
}

// A library of the test's own folder as the current script library, its scripts listed from it; the list's
// rows and the listed script are let go afterwards.
class ScriptListLibraryTest : public ScriptLibraryTest {
  protected:
    void SetUp() override {
        ScriptLibraryTest::SetUp();
        register_header_commands();
        ASSERT_EQ(path_to_folder(dir_, &volume_, &folder_), noErr);
        ASSERT_EQ(create_script_library(volume_, folder_, P("List.lib")), noErr);
        library_ = open_script_library(P("List.lib"), volume_, folder_, fsRdWrPerm);
        ASSERT_NE(library_, nullptr);
        set_current_script_library(library_);
        script_storage_kind = session_kind_library_script;
        first_visible_row = 0;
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

    // A new library script holding the bytes; its entry.
    int16_t store(const Bytes& script) {
        script_session* s = create_session(session_kind_library_script, chain_kind_script);
        EXPECT_NE(s, nullptr);
        if (!s) return -1;
        const int16_t entry = s->entry;
        if (!script.empty()) write_library_script(s, script.data(), int32_t(script.size()));
        EXPECT_EQ(dispose_session(s), noErr);
        return entry;
    }

    // Every byte of the library script at the entry.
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

} // namespace script_list_test
