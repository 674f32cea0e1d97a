#pragma once
// A temporary script library resource file, the command tables with a small vocabulary of test commands
// that follow the five-mode handler protocol, and helpers to write and read sessions.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

#include "Platform/DAR32_14/dar_alerts.h"
#include "AppShell/current_document.h"
#include "Brushes/look_library.h"
#include "Controls/alerts.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Platform/Win32/win32.h"
#include "Scripts/script_player.h"
#include "Scripts/script_registry.h"
#include "Scripts/script_session.h"
#include "Scripts/script_text_args.h"
#include "Scripts/script_text_scanner.h"
#include "Scripts/script_token.h"
#include "Scripts/text_script_print.h"
#include "WetMedia/script_library_refnum.h"

// Opcodes and slots of the test vocabulary.
constexpr int16_t kDabOpcode = 200;    // "dab h v size": two 32-bit values and a double
constexpr int16_t kLabelOpcode = 201;  // "label \"text\"": a string command
constexpr int16_t kClearOpcode = 202;  // "clear": needs a document
constexpr int16_t kLayerOpcode = 203;  // "layer_op": needs a current layer
constexpr int16_t kNewOpcode = 204;    // "new_doc": makes a new document
constexpr int16_t kFailOpcode = 205;   // "fail": its execution fails
constexpr int16_t kOpacitySlot = 10;   // long, percent
constexpr int16_t kAngleSlot = 11;     // long, degrees
constexpr int16_t kCountSlot = 12;     // short
constexpr int16_t kAntialiasSlot = 13; // short, check box

// Every executed command appends a line here.
std::vector<std::string>& executed_commands();
// Takes the program's commands that hold any of these opcodes, slots or names out of the tables, so that
// test commands may register there.
void withdraw_program_commands(std::initializer_list<int16_t> opcodes, std::initializer_list<int16_t> slots,
                               std::initializer_list<const char*> names);
// Registers the test vocabulary into freshly built tables, in the place of the program's commands that
// hold its numbers and names.
void register_test_commands();

std::vector<uint8_t> pstring_of(const std::string& s);

class ScriptLibraryTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    std::string path(const std::string& name) const { return dir_ + "/" + name; }
    // Every byte of a script resource chain, read back through a session.
    std::vector<uint8_t> read_all(int16_t id, int16_t chain_kind = chain_kind_script);
    // The tokens of a text script compiled into a new script; the script's first id.
    int16_t compile_text(const std::string& text, bool* ok);
    // Stores raw bytes as script id (one 'RECS' chunk).
    void store_raw_script(int16_t id, const std::vector<uint8_t>& bytes, const char* name = "raw");
    int message_boxes() const { return layer_alerts_shown(nullptr); }
    std::string last_message() const;

    std::string dir_;
    int16_t ref_ = -1;
    int16_t look_ref_ = -1;
};
