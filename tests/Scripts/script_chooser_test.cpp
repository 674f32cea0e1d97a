// The script chooser, the commands that play what it returns, and the playback options dialog, answered
// through prepared dialog hits.
#include <fstream>
#include <iterator>
#include <memory>

#include "Base/ring_list.h"
#include "Pictures/picture.h"
#include "Controls/alerts.h"
#include "Platform/DAR32_14/dar_events.h"
#include "Platform/DAR32_14/dar_files.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Controls/current_script_library.h"
#include "Scripts/script_chooser.h"
#include "Scripts/script_library.h"
#include "Scripts/text_script_compile.h"
#include "script_test_support.h"

#include "Platform/DAR32_14/dar_controls.h"
#include "support/pstring.h"
#include "support/file_dialog_input.h"

namespace {

// Adds to the script library fixture the helpers that answer the chooser and look straight into
// the script file. Helpers that change the current resource file put the former one back before
// they return, so a check never alters where later resource calls go.
class ScriptChooser : public ScriptLibraryTest {
  protected:
    // The user's steps in the chooser alone.
    static void answer_chooser(std::vector<std::string> steps) { answer_dialog(kChooserDialog, steps); }
    static std::string name_of(const script_choice& c) { return pstring_text(c.name); }
    // The lookup is limited to the current resource file, so ref_ is made current first; a
    // resource of the same type and number in another open file does not count. The handle is
    // released at once, and afterwards only its being null or not matters.
    bool has_resource(const char* type, int16_t id) {
        const int16_t saved = get_current_resource_file();
        set_current_resource_file(ref_);
        Handle h = get_current_file_resource(four_cc_of(type), id);
        if (h != nullptr) release_resource(h);
        set_current_resource_file(saved);
        return h != nullptr;
    }
    // Stores a four-byte resource whose contents are never set, because only its presence is
    // checked later. It is written before it is released, as releasing drops the copy in memory.
    void add_resource(const char* type, int16_t id) {
        const int16_t saved = get_current_resource_file();
        set_current_resource_file(ref_);
        Handle h = NewHandle(4);
        AddResource(h, four_cc_of(type), id, nullptr);
        write_resource(h);
        release_resource(h);
        set_current_resource_file(saved);
    }
    // Packs the first character into the highest byte, so "RECS" gives 0x52454353. Going through
    // uint8_t keeps a character above 0x7F from spreading its sign into the higher bytes. The text
    // must have at least four characters.
    static ResType four_cc_of(const char* t) {
        return ResType(uint8_t(t[0])) << 24 | ResType(uint8_t(t[1])) << 16 | ResType(uint8_t(t[2])) << 8 |
               ResType(uint8_t(t[3]));
    }
};

// The list order is by name, not by number or order of storing. "Alpha" comes before "alp" because
// 'A' is 65 and 'a' is 97, and "alp" comes before "alpha" because it is its prefix. The first
// stored script is still 300, although the list begins with 304.
TEST_F(ScriptChooser, NamesSortBySignedBytesWithPrefixesFirst) {
    store_raw_script(300, {}, "beta");
    store_raw_script(301, {}, "alpha");
    store_raw_script(302, {}, "Alpha");
    store_raw_script(303, {}, "alp");
    // As a signed byte 0xC0 is -64, below all the letters. The hex escape ends at 'z' because that
    // is not a hex digit; a letter from a to f there would become part of the number.
    store_raw_script(304, {}, "\xC0z"); // a byte above 0x7F counts as negative
    std::vector<std::string> names;
    std::vector<int16_t> numbers;
    for (const auto& c : stored_script_choices()) {
        names.push_back(name_of(c));
        numbers.push_back(c.number);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"\xC0z", "Alpha", "alp", "alpha", "beta"}));
    EXPECT_EQ(numbers, (std::vector<int16_t>{304, 302, 303, 301, 300}));
    EXPECT_EQ(first_stored_script(), 300);
}

// In the steps "@name" clicks a row, "@@name" double-clicks it and "#n" clicks dialog item n,
// while "\r", "\x1b", "\x1e" and "\x1f" are Return, Escape and the up and down arrows. The rows
// are sorted, alp (301) above beta (300), so two down arrows reach 300 and one up arrow from beta
// gives 301. Leaving without a choice gives -1.
TEST_F(ScriptChooser, ReturnsWhatTheUserPicks) {
    store_raw_script(300, {}, "beta");
    store_raw_script(301, {}, "alp");
    struct row {
        const char* what;
        std::vector<std::string> steps;
        int16_t expected;
    } rows[] = {
        {"click then choose", {"@beta", "#1"}, 300},
        {"double click", {"@@alp"}, 301},
        {"click another row then choose", {"@beta", "@alp", "#1"}, 301},
        {"Return chooses", {"@beta", "\r"}, 300},
        {"the down arrow selects the first row, then the next", {"\x1f", "\x1f", "\r"}, 300},
        {"the up arrow goes back", {"@beta", "\x1e", "\r"}, 301},
        {"choose with nothing selected is dimmed", {"#1", "\r"}, -1},
        {"below the last row", {"@#2", "#1"}, -1},
        {"cancel after a click", {"@beta", "#2"}, -1},
        {"Escape after a click", {"@alp", "\x1b"}, -1},
        {"no answer at all", {}, -1},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        answer_chooser(r.steps);
        EXPECT_EQ(choose_script(-1, 158), r.expected);
        // Nothing may be left over: a prepared answer that stays unused would mean that the
        // chooser closed early or was not shown, even if the returned number happened to fit.
        EXPECT_EQ(dialog_answers::unanswered(), 0u);
    }
}

// Delete removes the chain, its continuation and its settings, and the list is built again with nothing
// selected: Choose is dimmed until a row is clicked.
TEST_F(ScriptChooser, DeleteRemovesTheWholeChain) {
    store_raw_script(300, {1, 2, 3}, "gone");
    // The continuation of chain 300 carries the next number, 301, under its own type, while the
    // settings share the script's number. Deletion has to find both from 300 alone.
    add_resource("RECC", 301);
    add_resource("SESP", 300);
    store_raw_script(310, {}, "kept");
    // Item 3 deletes the selected script. The "#1" right after it falls on a dimmed button, then
    // "@#0" clicks the first row, counting from zero, and the last "#1" chooses it.
    answer_chooser({"@gone", "#3", "#1", "@#0", "#1"});
    EXPECT_EQ(choose_script(-1, 158), 310); // "gone" is no longer listed: the first row is "kept"
    EXPECT_FALSE(has_resource("RECS", 300));
    EXPECT_FALSE(has_resource("RECC", 301));
    EXPECT_FALSE(has_resource("SESP", 300));
    EXPECT_TRUE(has_resource("RECS", 310));
}

// Covers both ways to start a script: the default command, which asks only when there is more than
// one script, and the play command, which is answered through the chooser here. Playback is ended
// after each start so that the next check of playback_stack begins from null.
TEST_F(ScriptChooser, PlayCommandsStartTheChosenOrOnlyScript) {
    // Playback works on current_canvas, which is only a plain pointer to this object. It is set
    // back to null at the end, before the unique_ptr frees the canvas.
    auto document = std::make_unique<canvas>();
    list_init(&document->undo_list);
    list_init(&document->redo_list);
    current_canvas = document.get();
    bool ok = false;
    const int16_t first = compile_text("clear\n", &ok);
    ASSERT_TRUE(ok);

    // One script: it plays without the chooser.
    count_shown_dialogs();
    play_default_script();
    EXPECT_EQ(dialogs_shown(), 0);
    ASSERT_NE(playback_stack, nullptr);
    end_playback(true);

    // Two scripts: the chooser asks, and a cancel plays nothing.
    const int16_t second = compile_text("clear\n", &ok);
    ASSERT_TRUE(ok);
    ASSERT_NE(second, first);
    // No answer is prepared for this chooser, and one that runs out of input cancels itself. The
    // count of shown dialogs goes from 0 to 1, and nothing starts.
    play_default_script();
    EXPECT_EQ(dialogs_shown(), 1);
    EXPECT_EQ(playback_stack, nullptr);

    const auto scripts = stored_script_choices();
    ASSERT_EQ(scripts.size(), 2u);
    // The names come from the list itself because these scripts were compiled without naming them
    // here. The double click selects and chooses in one step.
    answer_chooser({"@@" + name_of(scripts[1])});
    play_script_command();
    ASSERT_NE(playback_stack, nullptr);
    EXPECT_EQ(playing, 1);
    end_playback(true);
    current_canvas = nullptr;
}

TEST_F(ScriptChooser, DefaultScriptWithNothingStoredPlaysNothing) {
    play_default_script();
    EXPECT_EQ(playback_stack, nullptr);
    EXPECT_EQ(playing, 0);
}

// The field counts in steps of six ticks, which are tenths of a second at 60 ticks a second: 60
// ticks are shown as 10, and typing 25 stores 150. Values from 1 to 1000 are accepted, also with
// spaces around them; 0, 1001, "2x" and an empty field are refused. Items 3 and 4 are the two
// check boxes, and a cancel drops their changes too.
TEST_F(ScriptChooser, OptionsDialogChecksTheInterval) {
    // The interval starts selected; a refused number shows a message, which Return closes, and is
    // selected again.
    struct row {
        const char* what;
        std::vector<std::string> steps;
        uint8_t record, frames;
        int32_t ticks;
        int errors;
    } rows[] = {
        {"toggles and a new interval", {"#3", "#4", "25", "#1"}, 0, 1, 150, 0},
        {"the interval as shown is kept", {"#1"}, 1, 0, 60, 0},
        {"limits accepted", {" 1000 ", "\r"}, 1, 0, 6000, 0},
        {"zero refused, then cancel", {"0", "\r", "\r", "#2"}, 1, 0, 60, 1},
        {"too large refused, then one", {"1001", "#1", "\r", "1", "\r"}, 1, 0, 6, 1},
        {"not a number refused", {"#4", "2x", "\r", "\r", "\x1b"}, 1, 0, 60, 1},
        {"an empty field refused", {"1", "\b", "\r", "\r", "#2"}, 1, 0, 60, 1},
        {"cancel keeps the old values", {"#3", "#4", "9", "\x1b"}, 1, 0, 60, 0},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        // An accepted dialog writes these globals, so every row sets them again and does not
        // inherit the values of the row before.
        record_option = 1;
        save_frames_on_playback = 0;
        frame_interval_ticks = 60;
        std::string shown;
        // Both start as the opposite of what is expected, so the checks fail if the callback below
        // never runs.
        bool shown_record = false, shown_frames = true;
        // The callback runs inside script_options_dialog and reads the controls before it acts,
        // because the steps toggle the boxes and replace the interval.
        dialog_answers::when_shown(135, [&](WindowPtr dialog) {
            shown = dialog_text(dialog, 5);
            shown_record = get_control_value(dialog_item_control(dialog, 3)) != 0;
            shown_frames = get_control_value(dialog_item_control(dialog, 4)) != 0;
            act_in_dialog(dialog, r.steps);
        });
        // The message count keeps running from row to row, so only the difference across the
        // dialog is compared.
        const int boxes = message_boxes();
        script_options_dialog();
        EXPECT_EQ(dialog_answers::unanswered(), 0u);
        EXPECT_EQ(shown, "10");
        EXPECT_TRUE(shown_record);
        EXPECT_FALSE(shown_frames);
        EXPECT_EQ(record_option, r.record);
        EXPECT_EQ(save_frames_on_playback, r.frames);
        EXPECT_EQ(frame_interval_ticks, r.ticks);
        EXPECT_EQ(message_boxes() - boxes, r.errors);
    }
    // These globals outlive the test, and the last row need not leave them as the rows began. They
    // are put back for the tests that follow.
    record_option = 1;
    save_frames_on_playback = 0;
    frame_interval_ticks = 60;
}

} // namespace

namespace {

// Builds a token stream by hand, with big-endian numbers. Each header is eight bytes: opcode, two
// zero bytes, and a length that includes the header itself. With the artist the tokens take 12 +
// 22 + 8 = 42 bytes, without it 30.
std::vector<uint8_t> info_script(bool with_artist) {
    std::vector<uint8_t> b;
    auto header = [&](uint16_t opcode, int32_t length) {
        b.insert(b.end(), {uint8_t(opcode >> 8), uint8_t(opcode), 0, 0, uint8_t(length >> 24),
                           uint8_t(length >> 16), uint8_t(length >> 8), uint8_t(length)});
    };
    if (with_artist) {
        // The payload is the length byte 3 and three letters, four bytes, which makes the token 12
        // bytes long.
        header(13, 8 + 4); // "Ann" and its pad byte
        b.insert(b.end(), {3, 'A', 'n', 'n'});
    }
    header(11, 8 + 14); // 2026-12-17 09:05:00, a Thursday
    // Seven 16-bit values make the 14 payload bytes; 2026 is stored as 07 EA. The last one is the
    // weekday, counted from Sunday as 1, so Thursday is 5.
    for (int16_t v : {2026, 12, 17, 9, 5, 0, 5})
        b.insert(b.end(), {uint8_t(uint16_t(v) >> 8), uint8_t(v)});
    header(202, 8); // clear
    return b;
}

// Gives an empty string when the file cannot be opened, so a comparison with expected text then
// fails instead of stopping the run.
std::string read_file(const std::string& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The information dialog opens on top of the chooser, so its callback can still read the chooser's
// window through the pointer that the first callback kept. Both callbacks are registered before
// choose_script, which does not return until the dialogs are closed.
TEST_F(ScriptChooser, InformationNeedsArtistAndStartTime) {
    store_raw_script(300, info_script(true), "signed");
    store_raw_script(310, info_script(false), "unsigned");
    std::string name, size, artist, when, chooser_size;
    WindowPtr chooser = nullptr;
    dialog_answers::when_shown(kChooserDialog, [&](WindowPtr dialog) {
        chooser = dialog;
        settle_dialog(dialog);
        EXPECT_FALSE(dialog_input::write_window_png(dialog, "script_chooser_dialog.png").empty());
        act_in_dialog(dialog, {"@signed", "#4"});
    });
    dialog_answers::when_shown(84, [&](WindowPtr dialog) {
        name = dialog_text(dialog, 2);
        size = dialog_text(dialog, 3);
        artist = dialog_text(dialog, 4);
        when = dialog_text(dialog, 5);
        // The chooser below shows the selected script's size too.
        chooser_size = dialog_text(chooser, kChooserSize);
        settle_dialog(dialog);
        EXPECT_FALSE(dialog_input::write_window_png(dialog, "script_info_dialog.png").empty());
        // OK closes the information; Escape then leaves the chooser.
        dialog_input::click_item(dialog, 1);
        // Both inputs are given while the information is in front. The click closes it, and the
        // Escape that is left goes to the chooser, hence the -1.
        dialog_input::press_escape();
    });
    EXPECT_EQ(choose_script(-1, 158), -1);
    EXPECT_EQ(dialog_answers::unanswered(), 0u);
    EXPECT_EQ(name, "signed");
    EXPECT_EQ(size, std::to_string(info_script(true).size()));
    EXPECT_EQ(chooser_size, size);
    EXPECT_EQ(artist, "Ann");
    EXPECT_EQ(when, "12/17/2026 9:05");

    const uint32_t beeps = beep_count();
    // This script has a start time but no artist. Item 4 then only beeps, the chooser stays open,
    // and item 2 cancels it.
    answer_chooser({"@unsigned", "#4", "#2"});
    count_shown_dialogs();
    choose_script(-1, 158);
    EXPECT_EQ(beep_count(), beeps + 1);
    EXPECT_EQ(dialogs_shown(), 1); // the chooser only
}

// Export writes the script as text into the chosen file, replacing what was there, and leaves no
// temporary file beside it.
TEST_F(ScriptChooser, ExportWritesTheTextScript) {
    bool ok = false;
    compile_text("clear\n", &ok);
    ASSERT_TRUE(ok);
    const std::string name = name_of(stored_script_choices().at(0));
    // The old text is longer than the six bytes of "clear\n", so a file that was overwritten but
    // not shortened would show its old tail. The temporary stream closes at the end of this
    // statement, before the export starts.
    std::ofstream(path("out.txt")) << "old contents that are longer than the script\n";
    clear_file_dialog_replies();
    queue_file_dialog_reply(PreparedFileReply{false, dir_, "out.txt", four_cc("TEXT")});
    // Nothing follows the export button, so the chooser cancels when its input runs out, and
    // choose_script gives -1 although the export was made.
    answer_chooser({"@" + name, "#9"});
    EXPECT_EQ(choose_script(-1, 158), -1);
    EXPECT_EQ(read_file(path("out.txt")), "clear\n");
    int files = 0;
    // Counts the names that begin with "out.txt", so a temporary file made by adding a suffix to
    // that name is counted as well.
    for (const auto& e : std::filesystem::directory_iterator(dir_))
        files += e.path().filename().string().rfind("out.txt", 0) == 0;
    EXPECT_EQ(files, 1);
}

// The rows share one script file and build on each other: "fresh" and "later" stay in the list for
// the rows after them, so the order of the rows matters. The failed compile comes last and must
// leave the whole list as it was.
TEST_F(ScriptChooser, ImportCompilesUnderTheGivenName) {
    std::ofstream(path("good.txt")) << "clear\nlayer_op\n";
    std::ofstream(path("bad.txt")) << "clear\nno_such_command 1\n";
    store_raw_script(300, {}, "taken");
    auto names = [] {
        std::vector<std::string> out;
        for (const auto& c : stored_script_choices())
            out.push_back(name_of(c));
        return out;
    };
    struct row {
        const char* what;
        const char* file;
        // The part for 57 that follows 58 answers the chooser when it takes input again after the
        // import. The name field starts selected, so typed text replaces it and "\b" empties it.
        std::vector<dialog_part> answer; // the chooser's and the name dialog's steps
        int16_t chooser_result_is_new;   // 1: the chooser returns the new script
        std::vector<std::string> after;
        bool replace =
            false; // alerts silenced: the question to replace the taken name takes its first button
    } rows[] = {
        {"cancel the name", "good.txt", {{57, {"#8"}}, {58, {"\x1b"}}}, 0, {"taken"}},
        {"a new name",
         "good.txt",
         {{57, {"#8"}}, {58, {"fresh", "\r"}}, {57, {"@fresh", "#1"}}},
         1,
         {"fresh", "taken"}},
        {"an empty name is asked again",
         "good.txt",
         {{57, {"#8"}}, {58, {"\b", "\r", "later", "\r"}}, {57, {"#2"}}},
         0,
         {"fresh", "later", "taken"}},
        {"a taken name replaced",
         "good.txt",
         {{57, {"#8"}}, {58, {"taken", "\r"}}, {57, {"#2"}}},
         0,
         {"fresh", "later", "taken"},
         true},
        {"a failed compile leaves nothing",
         "bad.txt",
         {{57, {"#8"}}, {58, {"broken", "\r"}}, {57, {"#2"}}},
         0,
         {"fresh", "later", "taken"}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        clear_file_dialog_replies();
        queue_file_dialog_reply(PreparedFileReply{false, dir_, r.file, four_cc("TEXT")});
        answer_dialogs(r.answer);
        // Silencing lasts only for this one call. With it, the question about the taken name
        // answers itself with its first button, so no step for it appears in the row.
        set_alerts_silenced(r.replace);
        const int16_t result = choose_script(-1, 158);
        set_alerts_silenced(false);
        EXPECT_EQ(dialog_answers::unanswered(), 0u);
        EXPECT_EQ(names(), r.after);
        // A chosen import may get any free number, so it is checked only for being valid and for
        // not being 300, the number of the script stored beforehand.
        if (r.chooser_result_is_new) {
            EXPECT_GE(result, 0);
            EXPECT_NE(result, 300);
        } else {
            EXPECT_EQ(result, -1);
        }
    }
    // The replaced script is the compiled one now: it holds tokens, the old one held none.
    for (const auto& c : stored_script_choices())
        if (name_of(c) == "taken") {
            // Replacing stores the new script under another number and does not write into 300, so
            // both the number and the contents show that the old one is gone.
            EXPECT_NE(c.number, 300);
            EXPECT_FALSE(read_all(c.number).empty());
        }
}

// A script file that does not take the compiled script: one message, and no script or chunk of it is left.
TEST_F(ScriptChooser, ImportThatCannotBeStoredIsReportedOnceAndLeavesNothing) {
    std::ofstream(path("good.txt")) << "clear\nlayer_op\n";
    store_raw_script(300, {1, 2}, "kept");
    // Two ways for storing to fail: the file is open for reading only, or the first resource write
    // reports a full disk. A failing_write of 0 makes no write fail.
    struct row {
        const char* what;
        bool read_only;
        int32_t failing_write;
    } rows[] = {
        {"a read-only script file", true, 0},
        {"a full disk", false, 1},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        // The file is closed and opened again under the same member, because the helpers use ref_
        // while the program uses the library refnum. Both have to name the new opening.
        if (r.read_only) {
            close_resource_file(ref_);
            ref_ = open_resource_file_path(path("Scripts.rsr"), fsRdPerm);
            ASSERT_GE(ref_, 0);
            set_script_library_refnum(ref_);
        }
        clear_file_dialog_replies();
        queue_file_dialog_reply(PreparedFileReply{false, dir_, "good.txt", four_cc("TEXT")});
        // The message about the script that could not be stored is closed with Return.
        answer_dialogs({{57, {"#8"}}, {58, {"lost", "\r", "\r"}}, {57, {"#2"}}});
        const int boxes = message_boxes();
        // Set just before the chooser and cleared right after it, so that only the import's own
        // writes can fail.
        fail_resource_write_for_testing(r.failing_write, dskFulErr);
        EXPECT_EQ(choose_script(-1, 158), -1);
        fail_resource_write_for_testing(0, noErr);
        EXPECT_EQ(message_boxes() - boxes, 1);
        ASSERT_EQ(stored_script_choices().size(), 1u);
        EXPECT_EQ(name_of(stored_script_choices()[0]), "kept");
        // With 300 taken, 301 is the next script number and 302 its continuation, so neither may
        // remain from the failed import.
        EXPECT_FALSE(has_resource("RECS", 301));
        EXPECT_FALSE(has_resource("RECC", 302));
        // Writing is possible again before the next row, whose failure must come from the
        // simulated full disk and not from the read-only file.
        if (r.read_only) {
            close_resource_file(ref_);
            ref_ = open_resource_file_path(path("Scripts.rsr"), fsRdWrPerm);
            ASSERT_GE(ref_, 0);
            set_script_library_refnum(ref_);
        }
    }
}

} // namespace

namespace {

// Runs the same chooser and commands on a script library instead of resources. Two globals make
// the switch, the current library and the storage kind, and both are put back afterwards so that
// later tests use resources again.
class LibraryChooser : public ScriptChooser {
  protected:
    void SetUp() override {
        // The base comes first because it provides dir_, the folder in which the library is
        // created.
        ScriptChooser::SetUp();
        ASSERT_EQ(path_to_folder(dir_, &volume_, &folder_), noErr);
        ASSERT_EQ(create_script_library(volume_, folder_, P("Scripts.lib")), noErr);
        library_ = open_script_library(P("Scripts.lib"), volume_, folder_, fsRdWrPerm);
        ASSERT_NE(library_, nullptr);
        set_current_script_library(library_);
        script_storage_kind = session_kind_library_script;
    }
    void TearDown() override {
        // The global pointer is cleared before the library is closed, so it never points at a
        // closed one. TearDown also runs when an assertion in SetUp has failed, and library_ may
        // then still be null.
        set_current_script_library(nullptr);
        script_storage_kind = session_kind_resource_chain;
        if (library_) close_script_library(library_);
        ScriptChooser::TearDown();
    }
    // A script compiled into the library under the name; its entry. With keep_open the session is
    // returned still writing, so the entry stays marked as being written.
    int16_t add_script(const std::string& name, const std::string& text,
                       script_session** keep_open = nullptr) {
        script_session* s = create_session(session_kind_library_script, chain_kind_script);
        // ASSERT_NE cannot be used in a function that returns a value, so the failure is recorded
        // here and the next line leaves with -1.
        EXPECT_NE(s, nullptr);
        if (!s) return -1;
        // Kept now because dispose_session ends the session, while the entry number is still
        // needed as the result. A session handed back through keep_open belongs to the caller, who
        // must dispose of it before TearDown closes the library.
        const int16_t entry = s->entry;
        EXPECT_TRUE(compile_text_script_text(s, text.data(), text.size()));
        set_library_script_name(library_, entry, P(name));
        if (keep_open)
            *keep_open = s;
        else
            EXPECT_EQ(dispose_session(s), noErr);
        return entry;
    }

    int16_t volume_ = 0;
    int32_t folder_ = 0;
    script_library* library_ = nullptr;
};

// Library scripts are listed by name with their directory sizes; one still being recorded cannot be
// acted on, and a deleted one leaves the directory.
TEST_F(LibraryChooser, ListsSizesDimsAndDeletes) {
    const int16_t b = add_script("b", "clear\nclear\n");
    const int16_t a = add_script("a", "clear\n");
    script_session* open = nullptr;
    const int16_t c = add_script("c", "clear\n", &open);
    std::vector<std::string> names;
    for (const auto& s : stored_script_choices())
        names.push_back(name_of(s));
    ASSERT_EQ(names.size(), 3u);
    EXPECT_EQ(names[0], "a");
    EXPECT_EQ(names[1], "b");
    const std::string recording = names[2]; // "c", or string 533 where the program's strings have it

    script_library_entry entry{};
    ASSERT_TRUE(get_library_entry(library_, b, &entry));
    EXPECT_EQ(script_size(b), int32_t(entry.length));
    EXPECT_GT(script_size(b), script_size(a));

    // The size of the selected script, read while the import's name dialog is open over the chooser.
    std::string size;
    WindowPtr chooser = nullptr;
    dialog_answers::when_shown(kChooserDialog, [&](WindowPtr dialog) {
        chooser = dialog;
        // Item 8 starts the import for which a file reply is prepared below, and the name dialog
        // then opens over the chooser with b still selected. Escape there drops the import, so the
        // file's contents are never stored.
        act_in_dialog(dialog, {"@b", "#8"});
    });
    dialog_answers::when_shown(58, [&](WindowPtr) {
        size = dialog_text(chooser, kChooserSize);
        dialog_input::press_escape();
    });
    std::ofstream(path("unused.txt")) << "clear\n";
    clear_file_dialog_replies();
    queue_file_dialog_reply(PreparedFileReply{false, dir_, "unused.txt", four_cc("TEXT")});
    EXPECT_EQ(choose_script(-1, 158), -1);
    EXPECT_EQ(size, std::to_string(entry.length));

    answer_chooser({"@#2", "#1", "#3"}); // both dimmed: the chooser then runs out of input and cancels
    EXPECT_EQ(choose_script(-1, 158), -1);
    EXPECT_EQ(stored_script_choices().size(), 3u);
    // A double click on the same row does return the entry, although Choose and Delete are dimmed
    // for it.
    answer_chooser({"@@#2"});
    EXPECT_EQ(choose_script(-1, 158), c);
    (void)recording;

    answer_chooser({"@a", "#3", "#1", "#2"});
    EXPECT_EQ(choose_script(-1, 158), -1);
    EXPECT_EQ(find_library_script(library_, P("a")), -1);
    // Entry b keeps its number after a is deleted, so numbers held elsewhere stay valid when
    // another script leaves the directory.
    EXPECT_EQ(find_library_script(library_, P("b")), b);
    EXPECT_EQ(dispose_session(open), noErr);
}

} // namespace

namespace {

// Hot keys find scripts of the library too, never one still being recorded.
TEST_F(LibraryChooser, HotKeysFindLibraryScripts) {
    add_script("Fill\\B", "clear\n");
    const int16_t second = add_script("Clear it\\a", "clear\n");
    script_session* open = nullptr;
    add_script("Later\\c", "clear\n", &open);
    struct row {
        char key;
        int16_t played; // -1: a beep and nothing plays
    } rows[] = {{'A', second}, {'c', -1}, {'z', -1}};
    for (const row& r : rows) {
        SCOPED_TRACE(r.key);
        // The key is put into the event queue first, because play_hot_key_script takes no argument
        // and gets its key from there.
        ASSERT_EQ(post_event(key_down_event, uintptr_t(r.key)), noErr);
        const uint32_t beeps = beep_count();
        play_hot_key_script();
        if (r.played < 0) {
            EXPECT_EQ(beep_count(), beeps + 1);
            EXPECT_EQ(playback_stack, nullptr);
            continue;
        }
        ASSERT_NE(playback_stack, nullptr);
        EXPECT_EQ(playback_stack->session->entry, r.played);
        end_playback(true);
    }
    EXPECT_EQ(dispose_session(open), noErr);
}

// A library that does not take the imported script's blocks: one message, and the script is not listed.
TEST_F(LibraryChooser, ImportIntoALibraryThatCannotBeWrittenIsReportedOnce) {
    add_script("kept", "clear\n");
    close_script_library(library_);
    // "kept" had to be stored while the library could still be written. The new pointer replaces
    // the closed one in library_, which TearDown closes, and in the current library, which the
    // chooser uses.
    library_ = open_script_library(P("Scripts.lib"), volume_, folder_, fsRdPerm);
    ASSERT_NE(library_, nullptr);
    set_current_script_library(library_);
    std::ofstream(path("good.txt")) << "clear\nlayer_op\n";
    clear_file_dialog_replies();
    queue_file_dialog_reply(PreparedFileReply{false, dir_, "good.txt", four_cc("TEXT")});
    // The first Return accepts the name "lost", the second closes the message about the failed
    // store, and item 2 then cancels the chooser.
    answer_dialogs({{57, {"#8"}}, {58, {"lost", "\r", "\r"}}, {57, {"#2"}}});
    const int boxes = message_boxes();
    EXPECT_EQ(choose_script(-1, 158), -1);
    EXPECT_EQ(message_boxes() - boxes, 1);
    ASSERT_EQ(stored_script_choices().size(), 1u);
    EXPECT_EQ(name_of(stored_script_choices()[0]), "kept");
}

} // namespace
