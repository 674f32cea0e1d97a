/*
 * Builds the surroundings of a script test and takes them down again: temporary resource files,
 * the command tables, a dialog layer and prepared dialog answers. The handlers here make up a
 * small command vocabulary; one function per command registers it, compiles its text into a token,
 * and reads that token back to print or execute it. Execution only appends a line to a shared
 * list, which SetUp empties and tests inspect. The dialog helpers turn short step strings into
 * injected keys and clicks, which are given when the awaited dialog is shown, so answers must be
 * prepared before the code that opens it runs.
 */
#include "Platform/DAR32_14/dar_alerts.h"
#include "support/alert_templates.h"
#include "script_test_support.h"

#include "Controls/dialog_utilities.h"
#include "Controls/dialog_values.h"
#include "Scripts/script_chooser.h"

#include <cstdio>

#include "Platform/DAR32_14/dar_pstring.h"
#include "Scripts/text_script_compile.h"

namespace {

// Outlives the single test, which is why SetUp clears it. The handlers append in execution order.
std::vector<std::string> g_executed;

// Registering and compiling return from the switch. Printing and executing share the code after
// it, since both first have to read the token's payload. The header has already been read by then
// and arrives as token.
bool dab_handler(int16_t mode, script_session* session, script_token* token, void* context, int32_t) {
    switch (mode) {
    case script_mode_register:
        register_script_name_unique("dab", dab_handler, false);
        register_script_opcode(kDabOpcode, dab_handler, 0);
        return true;
    case script_mode_compile: {
        char** cursor = static_cast<char**>(context);
        int32_t hv[2];
        double size = 0;
        // The whole line is parsed, including the check that nothing follows, before the first
        // byte is put into the session. A faulty line therefore leaves no partial token behind.
        if (!parse_long_arg(cursor, nullptr, &hv[0], 1, 0) ||
            !parse_long_arg(cursor, nullptr, &hv[1], 1, 0) ||
            !parse_double_arg(cursor, nullptr, &size, 1, 0) || !expect_end_of_line(cursor))
            return false;
        // The length counts the header too: 8 bytes of header, 8 for the two 32-bit values and 12
        // for the size, 28 in all.
        script_token header{uint16_t(kDabOpcode), 0, 8 + 8 + 12};
        session_put_bytes(session, &header, 8, script_data_token);
        session_put_bytes(session, hv, 8, script_data_fixed);
        // 12 is the size of the number as stored in the script, not that of the double in memory.
        // The read below has to name the same size and data kind.
        session_put_bytes(session, &size, 12, script_data_extended);
        return true;
    }
    default:
        break;
    }
    // The payload has a fixed size, so a token of another length is refused before anything is
    // read from the session.
    if (token->length != 8 + 8 + 12) return false;
    int32_t hv[2];
    double size = 0;
    if (session_get_bytes(session, hv, 8, script_data_fixed) ||
        session_get_bytes(session, &size, 12, script_data_extended))
        return false;
    char line[128];
    // For h 3, v 4 and size 2.5 the line is "dab 3 4 2.5". Tests compare these lines literally,
    // including the newline.
    std::snprintf(line, sizeof line, "dab %d %d %.6g\n", int(hv[0]), int(hv[1]), size);
    if (mode == script_mode_print) print_script_line(line);
    if (mode == script_mode_execute) g_executed.push_back(line);
    return true;
}

bool label_handler(int16_t mode, script_session* session, script_token* token, void* context, int32_t) {
    switch (mode) {
    case script_mode_register:
        register_script_name_unique("label", label_handler, false);
        register_script_opcode(kLabelOpcode, label_handler, 0);
        return true;
    case script_mode_compile: {
        char** cursor = static_cast<char**>(context);
        unsigned char text[256];
        if (!parse_string_arg(cursor, text) || !expect_end_of_line(cursor)) return false;
        session_put_pstring_command(session, uint16_t(kLabelOpcode), text);
        return true;
    }
    default:
        break;
    }
    unsigned char text[257];
    if (session_get_pstring(session, text)) return false;
    // Unlike in dab_handler, the length can be checked only after reading, because the payload
    // size depends on the string's own length byte.
    if (token->length != 8 + pstring_payload_size(text[0])) return false;
    std::string line = "label \"" + pstring_text(text) + "\"\n";
    if (mode == script_mode_print) print_script_line(line.c_str());
    if (mode == script_mode_execute) g_executed.push_back(line);
    return true;
}

// Argument-less commands share one handler; the opcode tells them apart.
struct plain_command {
    const char* name;
    int16_t opcode;
    // Conditions given to the registry along with the opcode, such as the need for a document.
    uint16_t flags;
    // Effects of the command, set by a separate call after registration and only when there are
    // some.
    uint16_t play_flags;
};
// The position of a row is the template argument of its handler. A new row needs a matching
// plain_handler entry in kTestHandlers, and moving a row changes which command a handler serves.
constexpr plain_command kPlainCommands[] = {
    {"clear", kClearOpcode, opcode_needs_document, 0},
    {"layer_op", kLayerOpcode, opcode_needs_layer, 0},
    {"new_doc", kNewOpcode, 0, opcode_changes_documents | opcode_makes_new_document},
    {"fail", kFailOpcode, 0, 0},
};

template <int I>
bool plain_handler(int16_t mode, script_session* session, script_token* token, void* context, int32_t) {
    const plain_command& c = kPlainCommands[I];
    switch (mode) {
    case script_mode_register:
        register_script_name_unique(c.name, plain_handler<I>, false);
        register_script_opcode(c.opcode, plain_handler<I>, c.flags);
        if (c.play_flags) set_script_opcode_flags(c.opcode, c.play_flags);
        return true;
    case script_mode_compile:
        if (!expect_end_of_line(static_cast<char**>(context))) return false;
        session_put_command(session, uint16_t(c.opcode));
        return true;
    default:
        break;
    }
    // These commands have no payload, so the token is exactly its 8-byte header.
    if (token->length != 8) return false;
    std::string line = std::string(c.name) + "\n";
    if (mode == script_mode_print) print_script_line(line.c_str());
    if (mode == script_mode_execute) {
        g_executed.push_back(line);
        // The line is appended before the failure is reported, so a test can see that the command
        // was reached although it failed.
        if (c.opcode == kFailOpcode) return false;
    }
    return true;
}

// A setting kept under a slot number. The unit also decides the width: percent and degrees are
// stored as 32-bit values, the others as 16-bit ones.
struct value_command {
    const char* name;
    int16_t slot;
    int16_t unit; // 0 short, 5 check box
};
constexpr value_command kValueCommands[] = {
    {"opacity", kOpacitySlot, value_unit_percent},
    {"angle", kAngleSlot, value_unit_degrees},
    {"count", kCountSlot, 0},
    {"antialias", kAntialiasSlot, 5},
};

template <int I>
bool value_handler(int16_t mode, script_session* session, script_token* token, void* context, int32_t) {
    const value_command& c = kValueCommands[I];
    // The registry is told the width, and it has to agree with the compile function chosen below
    // for the same unit.
    bool is_long = c.unit == value_unit_percent || c.unit == value_unit_degrees;
    switch (mode) {
    case script_mode_register:
        register_script_name_unique(c.name, value_handler<I>, false);
        register_script_value(c.slot, value_handler<I>, is_long);
        return true;
    case script_mode_compile: {
        char** cursor = static_cast<char**>(context);
        if (c.unit == 0) return compile_short_value(session, cursor, uint16_t(c.slot));
        if (c.unit == 5) return compile_checkbox_value(session, cursor, uint16_t(c.slot));
        return compile_long_value(session, cursor, uint16_t(c.slot), c.unit);
    }
    default:
        break;
    }
    char line[128];
    // On reading, the token's opcode decides the width, not the table's unit. A long value takes 8
    // + 4 = 12 bytes and a short one 8 + 2 = 10; another length is refused.
    if (token->opcode == opcode_long_value) {
        int32_t v = 0;
        if (token->length != 12 || session_get_bytes(session, &v, 4, script_data_fixed)) return false;
        if (mode == script_mode_print) print_fixed_value_line(c.name, v, c.unit);
        // The executed line shows the raw 32-bit value in hexadecimal, for example "opacity
        // 0x10000", so comparisons do not depend on how the printed form converts or rounds it.
        std::snprintf(line, sizeof line, "%s 0x%X\n", c.name, unsigned(v));
    } else {
        int16_t v = 0;
        if (token->length != 10 || session_get_bytes(session, &v, 2, script_data_short)) return false;
        if (mode == script_mode_print) {
            if (c.unit == 5)
                print_checkbox_line(c.name, v);
            else
                print_short_line(c.name, v);
        }
        std::snprintf(line, sizeof line, "%s %d\n", c.name, int(v));
    }
    if (mode == script_mode_execute) g_executed.push_back(line);
    return true;
}

// Holds one instantiation for every row of the two command tables, next to the two handlers
// written out in full.
constexpr script_command_handler kTestHandlers[] = {
    dab_handler,      label_handler,    plain_handler<0>, plain_handler<1>, plain_handler<2>,
    plain_handler<3>, value_handler<0>, value_handler<1>, value_handler<2>, value_handler<3>,
};

} // namespace

std::vector<std::string>& executed_commands() {
    return g_executed;
}

// Looks each key up in the present tables and withdraws the handler found there. Keys that nobody
// holds are passed over, so it does no harm to name a command both by opcode and by name.
void withdraw_program_commands(std::initializer_list<int16_t> opcodes, std::initializer_list<int16_t> slots,
                               std::initializer_list<const char*> names) {
    for (int16_t opcode : opcodes)
        if (const script_opcode_entry* e = script_opcode_entry_of(opcode))
            withdraw_script_handler(e->handler);
    for (int16_t slot : slots)
        if (const script_value_entry* e = script_value_entry_of(slot)) withdraw_script_handler(e->handler);
    for (const char* name : names)
        for (int32_t i = 0; i < script_name_count(); ++i)
            if (std::strcmp(script_name_text(script_name_entry_at(i)), name) == 0) {
                // Withdrawing changes the table being walked, so the loop is left at once and the
                // next name starts again from the first entry.
                withdraw_script_handler(script_name_entry_at(i)->handler);
                break;
            }
}

void register_test_commands() {
    // The old holders have to go before the test handlers register. The lists must name every
    // number and name the two command tables and the dab and label handlers use.
    withdraw_program_commands(
        {kDabOpcode, kLabelOpcode, kClearOpcode, kLayerOpcode, kNewOpcode, kFailOpcode},
        {kOpacitySlot, kAngleSlot, kCountSlot, kAntialiasSlot},
        {"dab", "label", "clear", "layer_op", "new_doc", "fail", "opacity", "angle", "count", "antialias"});
    for (script_command_handler handler : kTestHandlers)
        handler(script_mode_register, nullptr, nullptr, nullptr, 0);
}

// Gives a length byte, the text and zeros up to 257 bytes: "hi" becomes 2, 'h', 'i', 0 and so on.
// The text may have at most 255 characters, the most the length byte can count.
std::vector<uint8_t> pstring_of(const std::string& s) {
    std::vector<uint8_t> p(257, 0);
    p[0] = uint8_t(s.size());
    std::memcpy(p.data() + 1, s.data(), s.size());
    return p;
}

void ScriptLibraryTest::SetUp() {
    char pattern[] = "/tmp/scripts_test_XXXXXX";
    // mkdtemp replaces the X characters in place, so pattern must be a writable array and holds
    // the real directory name afterwards.
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
    // The program's script dialogs, below everything else, answered by injected keys and clicks.
    ASSERT_TRUE(dialog_input::compile_resources(
        std::string(GESSARY_TEST_DATA) + "/../../Resources/script_dialogs.r", path("Dialogs.rsr")));
    ASSERT_GE(open_resource_file_path(path("Dialogs.rsr"), fsRdPerm), 0);
    load_standard_dialog_filter();
    dialog_answers::clear();
    // A failed ASSERT inside start() only leaves start() itself. This wrapper makes SetUp stop as
    // well.
    ASSERT_NO_FATAL_FAILURE(dialog_layer_.start());
    // The alerts the scripts show, below the libraries.
    ASSERT_NE(alert_templates::open_file(path("Alerts.rsr"), {6, 83, 146}), -1);
    ASSERT_EQ(create_resource_file_path(path("Scripts.rsr"), four_cc("rsrc"), four_cc("RUVI")), noErr);
    ref_ = open_resource_file_path(path("Scripts.rsr"), 3);
    ASSERT_GE(ref_, 0);
    ASSERT_EQ(create_resource_file_path(path("Looks.rsr"), four_cc("rsrc"), four_cc("RUVI")), noErr);
    look_ref_ = open_resource_file_path(path("Looks.rsr"), 3);
    ASSERT_GE(look_ref_, 0);
    // Sessions find their files through these settings, so both libraries must be open before a
    // test creates a session.
    set_script_library_refnum(ref_);
    set_look_library(look_ref_, 0);
    // The program's own commands come first, since register_test_commands then takes out those
    // that stand in its way.
    ASSERT_TRUE(register_script_commands());
    register_test_commands();
    g_executed.clear();
    current_canvas = nullptr;
}

void type_each_and_return(const std::vector<std::string>& texts) {
    for (const std::string& t : texts) {
        dialog_input::type_text(t);
        dialog_input::press_return();
    }
}

namespace {

// The chooser's row of a script name: where it is listed, or where it will be once it is stored.
int chooser_row(const std::string& name) {
    Str255 wanted{};
    wanted[0] = uint8_t(std::min<size_t>(name.size(), 255));
    std::memcpy(wanted + 1, name.data(), wanted[0]);
    int row = 0;
    for (const script_choice& c : stored_script_choices()) {
        if (c.name[0] == wanted[0] && std::memcmp(c.name + 1, wanted + 1, wanted[0]) == 0) return row;
        if (script_name_before(wanted, c.name)) return row;
        ++row;
    }
    return row;
}

// "#n" names row n itself.
void click_chooser_row(WindowPtr dialog, const std::string& name, bool twice) {
    int16_t kind = 0;
    Handle h = nullptr;
    Rect box{};
    get_dialog_item(dialog, kChooserList, &kind, &h, &box);
    const bool numbered = name.size() > 1 && name[0] == '#';
    const int row = numbered ? std::stoi(name.substr(1)) : chooser_row(name);
    // Rows are 16 pixels high and start one pixel below the top of the box; the added 8 aims at
    // the middle. Row 2 is clicked at top + 1 + 32 + 8 = top + 41. This counts from the top of the
    // box and so expects a list that is not scrolled.
    const Point at{int16_t(box.top + 1 + row * 16 + 8), int16_t(box.left + 20)};
    dialog_input::click_at(dialog, at);
    if (twice) dialog_input::click_at(dialog, at);
}

} // namespace

void act_in_dialog(WindowPtr dialog, const std::vector<std::string>& steps) {
    for (const std::string& step : steps) {
        // The double sign has to be tested before the single one, or "@@name" would become a
        // single click on a script called "@name". "@#2" clicks row 2 of the chooser, whereas "#2"
        // clicks dialog item 2. A lone "#" is typed as text.
        if (step.rfind("@@", 0) == 0)
            click_chooser_row(dialog, step.substr(2), true);
        else if (!step.empty() && step[0] == '@')
            click_chooser_row(dialog, step.substr(1), false);
        else if (step.size() > 1 && step[0] == '#')
            dialog_input::click_item(dialog, int16_t(std::stoi(step.substr(1))));
        else if (step == "\r")
            dialog_input::press_return();
        else if (step == "\x1b")
            dialog_input::press_escape();
        else if (step == "\t")
            dialog_input::press_tab();
        else if (step == "\b")
            dialog_input::press_key(VK_BACK, 8);
        else if (step == "\x1e")
            dialog_input::press_key(VK_UP);
        else if (step == "\x1f")
            dialog_input::press_key(VK_DOWN);
        else
            dialog_input::type_text(step);
    }
}

void answer_dialog(int16_t dialog_id, std::vector<std::string> steps) {
    // The steps are captured by value because they are used only when the dialog appears, after
    // this function has returned.
    dialog_answers::when_shown(dialog_id, [steps](WindowPtr dialog) { act_in_dialog(dialog, steps); });
}

void answer_dialogs(const std::vector<dialog_part>& parts) {
    if (parts.empty()) return;
    const int16_t first = parts.front().dialog;
    // Static because the callbacks below run after this function has returned and still have to
    // share the window. It is cleared on every call, so that no window of an earlier answer
    // remains.
    static WindowPtr first_window = nullptr;
    first_window = nullptr;
    const std::vector<std::string> opening = parts.front().steps;
    dialog_answers::when_shown(first, [opening](WindowPtr dialog) {
        first_window = dialog;
        act_in_dialog(dialog, opening);
    });
    for (size_t i = 1; i < parts.size(); ++i) {
        if (parts[i].dialog == first) continue;
        std::vector<std::string> own = parts[i].steps;
        std::vector<dialog_part> after;
        // Collects the run of first-dialog parts directly behind this one. For the parts A, B, A,
        // A, C the callback of B gets both later A parts, and the callback of C gets none.
        for (size_t j = i + 1; j < parts.size() && parts[j].dialog == first; ++j)
            after.push_back(parts[j]);
        dialog_answers::when_shown(parts[i].dialog, [own, after](WindowPtr dialog) {
            act_in_dialog(dialog, own);
            // These steps go to the first dialog's window, which its own callback has stored by
            // now, since that dialog is shown before the ones it opens.
            for (const dialog_part& p : after)
                act_in_dialog(first_window, p.steps);
        });
    }
}

int& dialogs_shown() {
    static int count = 0;
    return count;
}

void count_shown_dialogs() {
    dialogs_shown() = 0;
    set_window_shown_observer([](WindowPtr w) {
        if (is_dialog_window(w)) ++dialogs_shown();
        // Passing the window on keeps the prepared answers working while this observer is in
        // place.
        dialog_answers::on_shown(w);
    });
}

void settle_dialog(WindowPtr dialog) {
    // The number of steps is limited so that a dialog that stays open cannot hold up the test. The
    // loop stops early if the dialog ends.
    for (int i = 0; i < 20; ++i) {
        int16_t item = 0;
        if (next_dialog_step(dialog, &item) == dialog_step::end) return;
    }
}

std::string dialog_text(WindowPtr dialog, int16_t item) {
    Str255 text{};
    get_dialog_item_text(dialog, item, text);
    return std::string(reinterpret_cast<const char*>(text + 1), text[0]);
}

void ScriptLibraryTest::TearDown() {
    // Checked before clear(), which would throw away the very answers that are being counted.
    EXPECT_EQ(dialog_answers::unanswered(), 0u) << "a dialog the test answers was not shown";
    dialog_answers::clear();
    while (WindowPtr w = get_window_list()) {
        // Looks only at the front window each time and stops at the first one that is not a
        // dialog.
        if (!is_dialog_window(w)) break;
        close_dialog(w);
    }
    end_playback(true);
    // These are global variables, so they are reset here to keep one test's playback out of the
    // next.
    playback_stopped = 0;
    playing = 0;
    save_frames_on_playback = 0;
    // The libraries are unset before their files are closed, so that neither setting still refers
    // to a closed file.
    set_script_library_refnum(-1);
    set_look_library(-1, 0);
    current_canvas = nullptr;
    // Closing the current file makes another open one current, and -1 means that none is left. The
    // directory can be removed only after that.
    while (get_current_resource_file() != -1)
        close_resource_file(get_current_resource_file());
    dialog_layer_.stop();
    std::filesystem::remove_all(dir_);
}

std::vector<uint8_t> ScriptLibraryTest::read_all(int16_t id, int16_t chain_kind) {
    std::vector<uint8_t> out;
    script_session* s = open_session(session_kind_resource_chain, id, chain_kind, nullptr);
    if (!s) return out;
    uint8_t byte;
    // Reads single bytes so that a chain of any length is read to its exact end; with larger reads
    // a short rest would need handling of its own. A chain that cannot be opened gives an empty
    // vector.
    while (session_get_bytes(s, &byte, 1, script_data_raw) == session_read_ok)
        out.push_back(byte);
    release_session_data(s);
    EXPECT_EQ(dispose_session(s), noErr);
    return out;
}

int16_t ScriptLibraryTest::compile_text(const std::string& text, bool* ok) {
    script_session* s = create_session(session_kind_resource_chain, chain_kind_script);
    EXPECT_NE(s, nullptr);
    if (!s) return -1;
    // Read before compiling, while it is still the id of the chain's first chunk. It is returned
    // whether or not the text compiled, so callers have to look at *ok.
    int16_t id = s->next_id;
    *ok = compile_text_script_text(s, text.data(), text.size());
    EXPECT_EQ(dispose_session(s), noErr);
    return id;
}

// Goes around the session code, so a test can store tokens that no recording or compilation would
// produce.
void ScriptLibraryTest::store_raw_script(int16_t id, const std::vector<uint8_t>& bytes, const char* name) {
    int16_t saved = get_current_resource_file();
    set_current_resource_file(ref_);
    Handle h = NewHandle(int32_t(bytes.size()));
    ASSERT_NE(h, nullptr);
    // An empty script is stored as a resource of zero bytes, with nothing to copy.
    if (!bytes.empty()) std::memcpy(*h, bytes.data(), bytes.size());
    std::vector<uint8_t> p = pstring_of(name);
    AddResource(h, four_cc("RECS"), id, p.data());
    // The resource is written before it is released, while the handle still holds the bytes.
    write_resource(h);
    release_resource(h);
    set_current_resource_file(saved);
}

std::string ScriptLibraryTest::last_message() const {
    layer_alert_record last{};
    // With no alert shown the record has nothing to offer, so the answer is an empty string.
    if (layer_alerts_shown(&last) == 0) return "";
    return last.text;
}
