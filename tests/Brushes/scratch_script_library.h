/*
 * Gives each test an empty script resource file of its own, set as the script library while the
 * test runs. Text or raw bytes become a stored script known by its id, and that id is what the
 * reading, printing and playing helpers take. Playing sends the script's tokens to their
 * registered handlers while a second session records, so a test can compare the recorded bytes
 * with the stored ones. Every helper disposes the sessions it opens before it returns.
 */
#pragma once
// A script library in a temporary folder for the Brushes tests that compile, print, record and play script
// commands through the registry; the current document made by a test is disposed at its end.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "Base/current_document.h"
#include "Controls/alerts.h"
#include "Pictures/picture.h"
#include "Pictures/picture_lifecycle.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Scripts/script_registry.h"
#include "Scripts/script_session.h"
#include "Scripts/script_token.h"
#include "Scripts/text_script_compile.h"
#include "Scripts/text_script_print.h"
#include "WetMedia/script_library_refnum.h"
#include "support/engine_test_setup.h"

using Bytes = std::vector<uint8_t>;

class scratch_script_library : public ::testing::Test {
  protected:
    // Googletest calls this once for each suite built on the fixture, so the static flag keeps the
    // tile library to one start per process. A failed start returns before the flag is set, and
    // the next suite tries again.
    static void SetUpTestSuite() {
        static bool started = false;
        if (!started) {
            ASSERT_NO_FATAL_FAILURE(start_scratch_tile_library("brushscripts"));
            started = true;
        }
    }
    void SetUp() override {
        set_alerts_silenced(true);
        ASSERT_TRUE(register_script_commands());
        // mkdtemp writes the chosen name over the X characters, so this has to be a writable array
        // and dir_ can be filled only afterwards.
        char pattern[] = "/tmp/brush_scripts_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
        const std::string file = dir_ + "/Scripts.rsr";
        ASSERT_EQ(create_resource_file_path(file, four_cc("rsrc"), four_cc("RUVI")), noErr);
        ref_ = open_resource_file_path(file, fsRdWrPerm);
        ASSERT_GE(ref_, 0);
        set_script_library_refnum(ref_);
    }
    // Runs even when SetUp stopped at a failed assertion, hence the check of ref_ before closing.
    void TearDown() override {
        if (current_canvas) {
            dispose_picture(current_canvas);
            current_canvas = nullptr;
        }
        // The library number is withdrawn before its file is closed, so it never names a closed
        // file.
        set_script_library_refnum(-1);
        if (ref_ >= 0) close_resource_file(ref_);
        std::filesystem::remove_all(dir_);
        set_alerts_silenced(false);
    }

    // Reads byte by byte until the session reports anything but 0. The result is empty both for an
    // empty script and for one that cannot be opened.
    Bytes read_all(int16_t id) {
        Bytes out;
        script_session* s = open_session(session_kind_resource_chain, id, chain_kind_script, nullptr);
        if (!s) return out;
        uint8_t b = 0;
        while (session_read_raw(s, &b, 1) == 0)
            out.push_back(b);
        release_session_data(s);
        EXPECT_EQ(dispose_session(s), noErr);
        return out;
    }
    // The stored script's id, -1 when the text does not compile.
    int16_t compile(const std::string& text) {
        script_session* s = create_session(session_kind_resource_chain, chain_kind_script);
        if (!s) return -1;
        // The id has to be taken while the session still exists; after dispose_session it is the
        // only way back to the script.
        const int16_t id = s->next_id;
        const bool ok = compile_text_script_text(s, text.data(), text.size());
        EXPECT_EQ(dispose_session(s), noErr);
        return ok ? id : -1;
    }
    // Stores the bytes as they are, without the compiler, so a test can supply scripts that no
    // text produces. The length is passed as 16 bits: at most 65535 bytes.
    int16_t store(const Bytes& bytes) {
        script_session* s = create_session(session_kind_resource_chain, chain_kind_script);
        if (!s) return -1;
        const int16_t id = s->next_id;
        session_put_bytes(s, bytes.data(), uint16_t(bytes.size()), script_data_raw);
        EXPECT_EQ(dispose_session(s), noErr);
        return id;
    }
    // The printer writes to a FILE, so the text goes through a temporary one and is read back from
    // its start.
    std::string print(int16_t id) {
        script_session* s = open_session(session_kind_resource_chain, id, chain_kind_script, nullptr);
        if (!s) return {};
        FILE* f = std::tmpfile();
        print_session_as_text(s, f);
        release_session_data(s);
        EXPECT_EQ(dispose_session(s), noErr);
        std::string text;
        std::rewind(f);
        for (int c = std::fgetc(f); c != EOF; c = std::fgetc(f))
            text.push_back(static_cast<char>(c));
        std::fclose(f);
        return text;
    }
    // Plays every token of a stored script through the handler the registry holds for it, while a new
    // session records; the recorded bytes.
    Bytes play_recording(int16_t id, bool* played) {
        script_session* recorder = create_session(session_kind_resource_chain, chain_kind_script);
        EXPECT_NE(recorder, nullptr);
        // The flag marks this session as the one that records; it must be set before the first
        // handler runs.
        recorder->flags |= session_active_recorder;
        const int16_t recorded = recorder->next_id;
        *played = true;
        script_session* s = open_session(session_kind_resource_chain, id, chain_kind_script, nullptr);
        script_token t{};
        // Only the token's header is read here; the handler gets the session along with it.
        // Playing ends at the first read that is not ok, or at a token whose handler is missing or
        // returns false.
        while (s && *played &&
               session_get_bytes(s, &t, kScriptTokenHeaderSize, script_data_token) == session_read_ok) {
            script_command_handler h = nullptr;
            // Short values share one opcode, so their handler is looked up by the token's extra
            // field; other tokens are looked up by opcode.
            if (t.opcode == opcode_short_value) {
                const script_value_entry* e = script_value_entry_of(t.extra);
                h = e ? e->handler : nullptr;
            } else {
                const script_opcode_entry* e = script_opcode_entry_of(t.opcode);
                h = e ? e->handler : nullptr;
            }
            *played = h && h(script_mode_execute, s, &t, nullptr, 0);
        }
        if (s) {
            release_session_data(s);
            EXPECT_EQ(dispose_session(s), noErr);
        }
        // The recorder is disposed before its script is opened again by id for reading.
        EXPECT_EQ(dispose_session(recorder), noErr);
        return read_all(recorded);
    }
    // The checks here do not stop the test: a failure names the text, and whatever was recorded up
    // to that point is still returned.
    Bytes play_text(const std::string& text) {
        const int16_t id = compile(text);
        EXPECT_NE(id, -1) << text;
        bool played = false;
        Bytes out = play_recording(id, &played);
        EXPECT_TRUE(played) << text;
        return out;
    }
    // Height comes before width. TearDown disposes only the document current_canvas holds at the
    // end, so a test that makes a second one must dispose the first itself.
    canvas* make_document(int16_t height, int16_t width) {
        canvas* c = new_canvas(height, width, nullptr, 0x00FFFFFF, false);
        EXPECT_NE(c, nullptr);
        current_canvas = c;
        return c;
    }

    std::string dir_;
    // Stays -1 until a file has been opened.
    int16_t ref_ = -1;
};
