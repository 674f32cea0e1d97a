#pragma once
// A script library of its own in a private folder for tests of layer commands in scripts: text compiled
// into a stored script, its bytes, its printed text, and playing it through the handlers.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>

#include "Platform/DAR32_14/dar_files.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Scripts/playback_state.h"
#include "Scripts/script_registry.h"
#include "Scripts/script_session.h"
#include "Scripts/script_token.h"
#include "Scripts/text_script_compile.h"
#include "Scripts/text_script_print.h"
#include "WetMedia/script_library_refnum.h"
#include "support/stored_scripts.h"

namespace pictest {

class layer_scripts {
  public:
    using Bytes = std::vector<uint8_t>;
    void start(const std::string& tag) {
        dir = (std::filesystem::temp_directory_path() / (tag + "_" + std::to_string(getpid()))).string();
        std::filesystem::create_directories(dir);
        ASSERT_EQ(create_resource_file_path(dir + "/Scripts.rsr", four_cc("rsrc"), four_cc("RUVI")), noErr);
        ref = open_resource_file_path(dir + "/Scripts.rsr", fsRdWrPerm);
        ASSERT_GE(ref, 0);
        set_script_library_refnum(ref);
        ASSERT_TRUE(register_script_commands());
    }
    void stop() {
        set_script_library_refnum(-1);
        while (get_current_resource_file() != -1)
            close_resource_file(get_current_resource_file());
        std::filesystem::remove_all(dir);
    }
    int16_t compile(const std::string& text) { return stored_scripts::compile(text); }
    Bytes bytes_of(int16_t id) { return stored_scripts::bytes_of(id); }
    std::string printed(int16_t id) { return stored_scripts::printed(id); }
    // Plays every token of a stored script through its handler, with the given playing node if any; false at
    // the first refused token.
    bool play(int16_t id, playback_node* node = nullptr) {
        script_session* s = open_session(session_kind_resource_chain, id, chain_kind_script, nullptr);
        if (!s) return false;
        bool ok = true;
        script_token t{};
        while (ok && session_get_bytes(s, &t, kScriptTokenHeaderSize, script_data_token) == session_read_ok) {
            script_command_handler h = nullptr;
            if (t.opcode == opcode_long_value || t.opcode == opcode_short_value) {
                if (const script_value_entry* v = script_value_entry_of(t.extra & 0xFF)) h = v->handler;
            } else if (const script_opcode_entry* e = script_opcode_entry_of(t.opcode)) {
                h = e->handler;
            }
            ok = h && h(script_mode_execute, s, &t, node, 0);
        }
        release_session_data(s);
        EXPECT_EQ(dispose_session(s), noErr);
        return ok;
    }
    // A recorder that takes every token recorded until it is stopped; stop gives its script id.
    script_session* start_recorder(int16_t* id) {
        script_session* recorder = create_session(session_kind_resource_chain, chain_kind_script);
        EXPECT_NE(recorder, nullptr);
        if (recorder == nullptr) return nullptr;
        recorder->flags |= session_active_recorder;
        *id = recorder->next_id;
        return recorder;
    }
    // The id of the script holding what run records while one recorder takes it.
    template <typename Run> int16_t recorded(Run run) {
        int16_t id = -1;
        script_session* recorder = start_recorder(&id);
        run();
        EXPECT_EQ(dispose_session(recorder), noErr);
        return id;
    }
    // A script of one line compiled and played; whether the player took it, and what the run recorded.
    bool play_line(const std::string& line, Bytes* recorded_bytes) {
        const int16_t id = compile(line);
        EXPECT_GE(id, 0) << line;
        bool played = false;
        const int16_t r = recorded([&] { played = play(id); });
        *recorded_bytes = bytes_of(r);
        return played;
    }
    std::string dir;
    int16_t ref = -1;
};

} // namespace pictest
