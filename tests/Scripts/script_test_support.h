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

#include "Base/current_document.h"
#include "Platform/DAR32_14/dar_alerts.h"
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
#include "support/dialog_answers.h"
#include "support/dialog_input.h"
#include "support/dialog_layer.h"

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

// The user's answers in a shown dialog: each text typed over the selected field, then Return.
void type_each_and_return(const std::vector<std::string>& texts);
// A user's steps in a shown dialog, in order: "#n" clicks item n, "\r" presses Return (also to close a
// message shown meanwhile), "\x1b" Escape, "\t" Tab, "\b" Backspace, "\x1e" and "\x1f"
// the up and down arrows, any other text is typed.
void act_in_dialog(WindowPtr dialog, const std::vector<std::string>& steps);
// Answers the next dialog of that id with those steps.
void answer_dialog(int16_t dialog_id, std::vector<std::string> steps);
// One dialog's share of a user's answer.
struct dialog_part {
    int16_t dialog;
    std::vector<std::string> steps;
};
// Answers a dialog and the dialogs it opens. The first part answers the first dialog when it is shown;
// each part of another dialog is given when that dialog is shown, with the parts of the first dialog that
// follow it, which the first dialog takes once the other has closed. In the script chooser (dialog 57)
// "@name" clicks the row of that script and "@@name" double-clicks it; a name not stored yet is looked
// for where the list will place it; "@#n" clicks row n.
void answer_dialogs(const std::vector<dialog_part>& parts);
// How many dialog windows were shown since the last reset, counted while the answers of
// dialog_answers::when_shown still run: call after the last when_shown.
int& dialogs_shown();
void count_shown_dialogs();
// Lets a dialog just shown take the events waiting for it (activation, drawing) through its own loop's
// step, as before the user's first input; then it looks as the user first sees it.
void settle_dialog(WindowPtr dialog);
// The text of a dialog item.
std::string dialog_text(WindowPtr dialog, int16_t item);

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
    dialog_layer dialog_layer_; // the window layer for the dialogs the scripts open
};
