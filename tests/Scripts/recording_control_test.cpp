// Recording scripts: the header tokens a recording starts with, naming and replacing at its end, a
// cancelled name that removes everything stored, the preview of the document, and looks.
#include "Controls/current_script_library.h"
#include "Base/app_globals.h"
#include "Pictures/picture.h"
#include "Controls/alerts.h"
#include "Controls/script_selector.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Scripts/text_script_compile.h"
#include "Pictures/layer_tree.h"
#include "Pictures/picture_lifecycle.h"
#include "Platform/DAR32_14/dar_files.h"
#include "Scripts/library_script_previews.h"
#include "Scripts/recording_control.h"
#include "Scripts/script_buttons.h"
#include "Scripts/script_header_commands.h"
#include "Scripts/script_library.h"
#include "Scripts/script_recording.h"
#include "script_test_support.h"
#include "support/pstring.h"

namespace {

using Bytes = std::vector<uint8_t>;

class Recording : public ScriptLibraryTest {
  protected:
    void SetUp() override {
        ScriptLibraryTest::SetUp();
        record_option = 0;
    }
    void TearDown() override {
        set_current_script_library(nullptr);
        script_storage_kind = session_kind_resource_chain;
        if (library_) close_script_library(library_);
        ScriptLibraryTest::TearDown();
    }

    void use_library() {
        int16_t volume = 0;
        int32_t folder = 0;
        ASSERT_EQ(path_to_folder(dir_, &volume, &folder), noErr);
        ASSERT_EQ(create_script_library(volume, folder, P("Rec.lib")), noErr);
        library_ = open_script_library(P("Rec.lib"), volume, folder, fsRdWrPerm);
        ASSERT_NE(library_, nullptr);
        set_current_script_library(library_);
        script_storage_kind = session_kind_library_script;
    }

    // The user types the name into the naming dialog (58 for scripts, 94 for looks) and presses Return.
    static void answer_name(const std::string& name, int16_t dialog = 58) {
        answer_dialog(dialog, {name, "\r"});
    }

    // The opcodes of a stored resource chain script, in order.
    std::vector<uint16_t> opcodes(int16_t id) {
        const Bytes b = read_all(id);
        std::vector<uint16_t> out;
        for (size_t at = 0; at + 8 <= b.size();) {
            out.push_back(uint16_t(b[at] << 8 | b[at + 1]));
            const size_t length =
                size_t(b[at + 4]) << 24 | size_t(b[at + 5]) << 16 | size_t(b[at + 6]) << 8 | b[at + 7];
            if (length < 8) break;
            at += length;
        }
        return out;
    }

    int16_t chain_named(const std::string& name) {
        const int16_t saved = get_current_resource_file();
        set_current_resource_file(ref_);
        Handle h = get_current_file_named_resource(four_cc("RECS"), P(name));
        int16_t id = -1;
        ResType type = 0;
        if (h) {
            get_resource_info(h, &id, &type, nullptr);
            release_resource(h);
        }
        set_current_resource_file(saved);
        return id;
    }

    script_library* library_ = nullptr;
};

// Without the recording option a recording starts with exactly the four header tokens, and the reference
// rectangle when the document has a rectangular selection; the first byte says 8-byte headers.
TEST_F(Recording, StartsWithTheHeaderTokens) {
    canvas document{};
    document.is_canvas = 1;
    for (bool selection : {false, true}) {
        SCOPED_TRACE(selection);
        document.selection_active = selection ? 1 : 0;
        document.selection_is_rect = 1;
        document.selection_bounds = Rect{1, 2, 30, 40};
        current_canvas = &document;
        script_session* s = start_script_recording(false);
        ASSERT_NE(s, nullptr);
        EXPECT_TRUE(s->flags & session_active_recorder);
        const int16_t id = s->next_id;
        answer_name(selection ? "With selection" : "Plain");
        stop_script_recording(s);
        std::vector<uint16_t> expected = {132, 263, 13, 11};
        if (selection) expected.push_back(54);
        expected.push_back(12);
        EXPECT_EQ(opcodes(id), expected);
        const Bytes stored = read_all(id);
        ASSERT_FALSE(stored.empty());
        EXPECT_EQ(stored[0], 0);
        EXPECT_EQ(chain_named(selection ? "With selection" : "Plain"), id);
    }
    current_canvas = nullptr;
}

// Cancelling the name removes every chunk the recording stored, also of a recording longer than a chunk.
TEST_F(Recording, ACancelledNameRemovesTheChain) {
    script_session* s = start_script_recording(true);
    ASSERT_NE(s, nullptr);
    const int16_t id = s->next_id;
    const Bytes filler(70000, 0x11);
    for (size_t at = 0; at < filler.size(); at += 1000)
        record_token(filler.data() + at, 1000, script_data_raw);
    stop_script_recording(s); // no prepared hit: the dialog answers Cancel
    EXPECT_TRUE(read_all(id).empty());
    EXPECT_TRUE(read_all(int16_t(id + 1)).empty());
    EXPECT_EQ(first_recorder(), nullptr);
}

// While the name is asked the menus rest; they come back once it is given.
TEST_F(Recording, TheMenusRestWhileTheNameIsAsked) {
    script_session* s = start_script_recording(false);
    ASSERT_NE(s, nullptr);
    g_app.menus_modal = 0;
    int modal_while_shown = -1;
    dialog_answers::when_shown(58, [&](WindowPtr dialog) {
        modal_while_shown = g_app.menus_modal;
        act_in_dialog(dialog, {"Rested", "\r"});
    });
    stop_script_recording(s);
    EXPECT_EQ(modal_while_shown, 1);
    EXPECT_EQ(g_app.menus_modal, 0);
}

// A name longer than 31 characters is refused with message 335 and the dialog stays open.
TEST_F(Recording, LongNamesAreRefused) {
    script_session* s = start_script_recording(false);
    ASSERT_NE(s, nullptr);
    const int16_t id = s->next_id;
    // Return closes the message; the name is selected again, and the next one typed over it.
    answer_dialog(58, {std::string(32, 'x'), "\r", "\r", std::string(31, 'y'), "\r"});
    const int boxes = message_boxes();
    stop_script_recording(s);
    EXPECT_EQ(message_boxes(), boxes + 1);
    EXPECT_EQ(chain_named(std::string(31, 'y')), id);
}

// In a script library: the name goes into the directory with a preview; an old script of that name is
// replaced after alert 83 answered with its first button; a cancelled name leaves the library as before.
TEST_F(Recording, LibraryScriptsAreNamedReplacedOrRemoved) {
    use_library();
    script_session* s = start_script_recording(false);
    ASSERT_NE(s, nullptr);
    const int16_t first = s->entry;
    answer_name("Sky");
    stop_script_recording(s);
    EXPECT_EQ(find_library_script(library_, P("Sky")), first);
    bool has_preview = false;
    unsigned char name[32];
    ASSERT_TRUE(get_library_script_name(library_, first, name, &has_preview));
    EXPECT_TRUE(has_preview);
    Handle preview = NewHandleClear(kLibraryPreviewBytes);
    ASSERT_TRUE(read_library_script_preview(library_, first, preview));
    const Rect frame = *reinterpret_cast<Rect*>(*preview);
    EXPECT_EQ(frame.bottom, 64);
    EXPECT_EQ(frame.right, 64);
    EXPECT_EQ(reinterpret_cast<uint32_t*>(*preview + 8)[100], 0xFFFFFFFFu); // blank without a document
    free_handle(preview);

    // The same name again: alert 83's first button (silenced alerts take it) deletes the old script.
    s = start_script_recording(false);
    ASSERT_NE(s, nullptr);
    const int16_t second = s->entry;
    answer_name("Sky");
    set_alerts_silenced(true);
    stop_script_recording(s);
    set_alerts_silenced(false);
    EXPECT_EQ(find_library_script(library_, P("Sky")), second);
    EXPECT_EQ(library_script_count(library_), 1);

    const int16_t before = library_script_count(library_);
    s = start_script_recording(false);
    ASSERT_NE(s, nullptr);
    stop_script_recording(s);
    EXPECT_EQ(library_script_count(library_), before);
}

// The menu command starts and stops a recording; without a session it shows message 11 and leaves the
// flag off.
TEST_F(Recording, ToggleCommandStartsAndStops) {
    toggle_script_recording();
    ASSERT_EQ(script_recording, 1);
    ASSERT_NE(current_recording, nullptr);
    const int16_t id = current_recording->next_id;
    answer_name("Toggled");
    toggle_script_recording();
    EXPECT_EQ(script_recording, 0);
    EXPECT_EQ(current_recording, nullptr);
    EXPECT_EQ(chain_named("Toggled"), id);

    set_script_library_refnum(-1);
    const int boxes = message_boxes();
    toggle_script_recording();
    EXPECT_EQ(script_recording, 0);
    EXPECT_EQ(current_recording, nullptr);
    EXPECT_EQ(message_boxes(), boxes + 1);
}

// A document twice as wide as high fills the top half of the 64 by 64 preview; the rest stays white.
TEST_F(Recording, PreviewKeepsTheDocumentsProportions) {
    canvas* c = new_canvas(50, 100, nullptr, 0x00FF0000, false);
    ASSERT_NE(c, nullptr);
    current_canvas = c;
    Handle preview = make_script_preview(false);
    ASSERT_NE(preview, nullptr);
    const auto* pixels = reinterpret_cast<const uint32_t*>(*preview + 8);
    EXPECT_EQ(pixels[0] & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(pixels[31 * 64 + 63] & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(pixels[32 * 64], 0xFFFFFFFFu);
    EXPECT_EQ(pixels[63 * 64 + 63], 0xFFFFFFFFu);
    free_handle(preview);
    current_canvas = nullptr;
    dispose_layer(c);
}

// A look is a small recording of the settings in the look library, named by dialog 94.
TEST_F(Recording, LooksAreSavedAndReplaced) {
    std::string preset;
    dialog_answers::when_shown(94, [&](WindowPtr dialog) {
        preset = dialog_text(dialog, 3);
        act_in_dialog(dialog, {"Soft", "\r"});
    });
    int16_t id = -1;
    ASSERT_TRUE(save_look(&id));
    EXPECT_GE(id, 0);
    // The name is preset with string 6 of list 1.
    Str255 default_name{};
    get_indexed_pstring(default_name, 1, 6);
    EXPECT_EQ(preset, pstring_text(default_name));
    const Bytes tokens = read_all(id, chain_kind_look);
    ASSERT_GE(tokens.size(), 18u);
    EXPECT_EQ(tokens[1], 132);
    // Cancel: nothing more is stored.
    int16_t other = -1;
    EXPECT_FALSE(save_look(&other));
    EXPECT_TRUE(read_all(int16_t(id + 1), chain_kind_look).empty());
    // The same name: alert 95's first button replaces the old look.
    answer_name("Soft", 94);
    int16_t again = -1;
    set_alerts_silenced(true);
    ASSERT_TRUE(save_look(&again));
    set_alerts_silenced(false);
    EXPECT_NE(again, id);
    EXPECT_TRUE(read_all(id, chain_kind_look).empty());
    EXPECT_FALSE(read_all(again, chain_kind_look).empty());
}

// Through the palette's own buttons into a script library file: record, a command, stop, the name
// answered; the file holds the script with its header tokens and preview; reopened, the selector lists
// the script and playing it runs the recorded command.
TEST_F(Recording, ThePalettesButtonsRecordIntoALibraryFile) {
    use_library();
    record_script_button(nullptr, 1);
    ASSERT_EQ(script_recording, 1);
    script_session* recording = current_recording;
    ASSERT_NE(recording, nullptr);
    const int16_t entry = recording->entry;
    const std::string command = "dab 1 2 3\n";
    ASSERT_TRUE(compile_text_script_text(recording, command.data(), command.size()));
    answer_name("Library take");
    stop_script(nullptr, 1);
    EXPECT_EQ(script_recording, 0);
    // The header tokens, the command and the end time, read back from the file.
    script_session* s = open_session(session_kind_library_script, entry, chain_kind_script, nullptr);
    ASSERT_NE(s, nullptr);
    std::vector<uint16_t> opcodes;
    script_token t{};
    while (session_get_bytes(s, &t, kScriptTokenHeaderSize, script_data_token) == session_read_ok &&
           skip_token_payload(s, &t))
        opcodes.push_back(t.opcode);
    release_session_data(s);
    EXPECT_EQ(dispose_session(s), noErr);
    EXPECT_EQ(opcodes, (std::vector<uint16_t>{132, 263, 13, 11, kDabOpcode, 12}));

    int16_t volume = library_->vRefNum;
    int32_t folder = library_->dirID;
    set_current_script_library(nullptr);
    close_script_library(library_);
    library_ = open_script_library(P("Rec.lib"), volume, folder, fsRdWrPerm);
    ASSERT_NE(library_, nullptr);
    set_current_script_library(library_);
    CScriptSelector* selector = get_script_selector();
    selector->LoadItems();
    ASSERT_EQ(selector->Count(), 1);
    EXPECT_EQ(pstring_text(selector->GetItemName(0)), "Library take");
    bool has_preview = false;
    unsigned char name[32];
    ASSERT_TRUE(get_library_script_name(library_, entry, name, &has_preview));
    EXPECT_TRUE(has_preview);
    canvas document{};
    list_init(&document.undo_list);
    list_init(&document.redo_list);
    current_canvas = &document;
    executed_commands().clear();
    EXPECT_TRUE(play_script_now(entry, chain_kind_script));
    EXPECT_EQ(executed_commands(), std::vector<std::string>{command});
    current_canvas = nullptr;
}

// Deleting a look removes its first resource and every continuation after it, and nothing of another look;
// a name the library does not hold changes nothing.
TEST_F(Recording, DeletingALookRemovesItsWholeChain) {
    auto add = [&](ResType type, int16_t id, const char* name) {
        const int16_t saved = get_current_resource_file();
        set_current_resource_file(look_ref_);
        Handle h = NewHandle(4);
        ASSERT_NE(h, nullptr);
        const std::vector<uint8_t> p = pstring_of(name);
        AddResource(h, type, id, name[0] ? p.data() : nullptr);
        write_resource(h);
        release_resource(h);
        set_current_resource_file(saved);
    };
    auto held = [&](ResType type, int16_t id) {
        const int16_t saved = get_current_resource_file();
        set_current_resource_file(look_ref_);
        Handle h = get_current_file_resource(type, id);
        if (h != nullptr) release_resource(h);
        set_current_resource_file(saved);
        return h != nullptr;
    };
    add(four_cc("BLKS"), 500, "Chalky");
    add(four_cc("BLKC"), 501, "");
    add(four_cc("BLKC"), 502, "");
    add(four_cc("BLKS"), 503, "Wet");
    add(four_cc("BLKC"), 504, "");
    delete_look(P("Nothing"));
    EXPECT_TRUE(held(four_cc("BLKS"), 500));
    delete_look(P("Chalky"));
    EXPECT_FALSE(held(four_cc("BLKS"), 500));
    EXPECT_FALSE(held(four_cc("BLKC"), 501));
    EXPECT_FALSE(held(four_cc("BLKC"), 502));
    EXPECT_TRUE(held(four_cc("BLKS"), 503));
    EXPECT_TRUE(held(four_cc("BLKC"), 504));
}

} // namespace
