// The library kinds as one table: each kind's storage, types, texts and services; a new library of each
// kind made by the open dialog's New button as the kind's own empty file; and the question a script asks
// for a missing item, answered by a click.
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "Controls/alerts.h"
#include "Controls/contents_manager.h"
#include "Controls/resource_files.h"
#include "Libraries/library_commands.h"
#include "Libraries/library_dialogs.h"
#include "Libraries/library_files.h"
#include "Libraries/library_item_operations.h"
#include "Libraries/library_kinds.h"
#include "Libraries/missing_item_question.h"
#include "Platform/DAR32_14/dar_controls.h"
#include "Platform/DAR32_14/dar_files.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Controls/current_script_library.h"
#include "Scripts/library_script_previews.h"
#include "Scripts/script_library.h"
#include "Scripts/script_library_stream.h"
#include "Scripts/script_session.h"
#include "support/dialog_answers.h"
#include "support/dialog_fixture.h"
#include "support/file_dialog_input.h"
#include "support/numbered_messages.h"
#include "support/pstring.h"
#include "library_dialog_fixture.h"

namespace fs = std::filesystem;

namespace {

using enum library_storage;

// What the test expects of one kind. Types are kept as text and turned into numbers by code(), so
// a row can be read against the program's table.
struct kind_row {
    int16_t kind;
    library_storage storage;
    const char* item_type;
    const char* file_type;
    const char* extension;
    bool offers_new;
    // Compared exactly, so the trailing blank of "Path " and the empty label of the lighting kind
    // count.
    const char* label; // as the program's texts give it
    int opens;         // 1 when the libraries open through the table, 0 when not, -1 installed by the shell
};

// Written out apart from the program's own table, so a changed entry there fails a check here. New
// is offered by five kinds, and among them all three storage forms occur.
constexpr kind_row kRows[] = {
    {library_kind_paper, resource_file, "FSPG", "FSPP", ".PAP", false, "paper", 1},
    {library_kind_selection_path, resource_file, "FSKT", "FSPF", ".FRS", true, "Path ", 1},
    {library_kind_look, resource_file, "BLKS", "FSBL", ".BLK", false, "look", -1},
    {library_kind_script, script_file, "RECS", "P4SD", ".SSD", true, "script", 0},
    {library_kind_image_portfolio, block_file, "PICT", "PICD", ".POR", true, "image", 1},
    {library_kind_gradient, resource_file, "FSRA", "FSGZ", ".GRD", false, "gradient", 1},
    {library_kind_weave, resource_file, "WEAV", "FSWZ", ".WEV", false, "weave", 1},
    {library_kind_lighting, resource_file, "LITE", "FSLZ", ".LIT", true, "", -1},
    {library_kind_pattern, block_file, "PICT", "PATL", ".PTL", false, "pattern", 1},
    {library_kind_nozzle, block_file, "PICT", "NOZL", ".NZL", true, "nozzle", 1},
};

// Packs four characters with the first in the top byte: "PATL" becomes 0x5041544C. Going through
// uint8_t keeps a character above 127 from spreading its sign into the other bytes. The text must
// have at least four characters.
OSType code(const char* four) {
    return OSType(uint8_t(four[0])) << 24 | OSType(uint8_t(four[1])) << 16 | OSType(uint8_t(four[2])) << 8 |
           uint8_t(four[3]);
}

using LibraryKinds = LibraryDialogFixture;

TEST_F(LibraryKinds, OneRowForEachKind) {
    // With equal sizes and each expected kind found below, the program's table can't hold a
    // further kind that this one doesn't know.
    ASSERT_EQ(library_kinds().size(), std::size(kRows));
    for (const kind_row& r : kRows) {
        SCOPED_TRACE(r.kind);
        const library_kind_record* k = library_kind_of(r.kind);
        ASSERT_NE(k, nullptr);
        EXPECT_EQ(k->kind, r.kind);
        EXPECT_EQ(k->storage, r.storage);
        EXPECT_EQ(k->item_type, code(r.item_type));
        EXPECT_EQ(k->file_type, code(r.file_type));
        // The type is also to be had by kind number alone, and both ways must agree.
        EXPECT_EQ(library_file_type(r.kind), code(r.file_type));
        EXPECT_STREQ(k->extension, r.extension);
        EXPECT_EQ(k->offers_new, r.offers_new);
        Str255 label{};
        get_library_kind_label(r.kind, label);
        EXPECT_EQ(pstring_text(label), r.label);
        Str255 name{};
        new_library_default_name(r.kind, name);
        EXPECT_EQ(pstring_text(name), std::string("Untitled") + r.extension);
        // Every text a dialog of the kind shows is in the program's texts.
        const library_kind_texts& t = k->texts;
        // Each entry pairs a text list with an item in it. The first is spelled out as a
        // std::pair, which fixes the type for the plain braces after it.
        for (auto [list, item] : {std::pair{kLibraryKindTexts, t.choose_prompt},
                                  {kMessageList, t.new_prompt},
                                  {kMessageList, t.mover_title},
                                  {kLibraryKindTexts, t.mover_heading},
                                  {kMessageList, t.mover_open_prompt},
                                  {kMessageList, t.rename_title}}) {
            // Cleared on every turn, so a lookup that writes nothing leaves length 0 and fails the
            // check instead of passing with the previous text.
            Str255 text{};
            get_indexed_pstring(text, list, item);
            EXPECT_NE(text[0], 0) << list << "/" << item;
        }
        // Rows marked -1 are left out: their open service is put in from elsewhere, so whether it
        // is there depends on what has run before.
        if (r.opens >= 0) {
            EXPECT_EQ(library_kind_services_of(r.kind).open != nullptr, r.opens == 1);
        }
    }
    // Numbers beside the table must give null, type 0 and no open service, not a neighbour's row.
    for (int16_t outside : {int16_t(0), int16_t(11), int16_t(-1)}) {
        EXPECT_EQ(library_kind_of(outside), nullptr);
        EXPECT_EQ(library_file_type(outside), 0u);
        EXPECT_EQ(library_kind_services_of(outside).open, nullptr);
    }
    Str255 label{};
    // 11 has a label although the table has no kind 11, as the loop above shows, so labels can't
    // come from the table's rows alone.
    get_library_kind_label(11, label);
    EXPECT_EQ(pstring_text(label), "brush library");
    get_library_kind_label(12, label);
    EXPECT_EQ(pstring_text(label), "brush variant");
}

// New in the open dialog asks for a name and makes an empty library of the kind's own form there; a
// cancelled name makes nothing.
TEST_F(LibraryKinds, NewMakesAnEmptyLibraryOfTheKindsForm) {
    for (const kind_row& r : kRows) {
        if (!r.offers_new) continue;
        SCOPED_TRACE(r.kind);
        const std::string name = std::string("Fresh") + r.extension;
        // The first reply answers the open dialog by pressing New; the next in the queue answers
        // the save dialog that New leads to. Their order in the queue is what steers the test.
        PreparedFileReply press_new;
        press_new.new_file = true;
        PreparedFileReply cancel;
        cancel.cancel = true;
        // Replies left over from the previous kind would be used first and shift all the later
        // ones.
        clear_file_dialog_replies();
        queue_file_dialog_reply(press_new);
        queue_file_dialog_reply(cancel);
        int16_t volume = 0;
        int32_t folder = 0;
        Str255 chosen{};
        EXPECT_FALSE(choose_library_file(r.kind, &volume, &folder, chosen));
        // The last dialog asked for was a save dialog, so the false result came from the cancelled
        // name and not from the open dialog.
        EXPECT_TRUE(last_file_dialog_request().save);
        EXPECT_FALSE(fs::exists(dir_ + "/" + name));

        PreparedFileReply named;
        named.folder = dir_;
        named.name = name;
        clear_file_dialog_replies();
        queue_file_dialog_reply(press_new);
        queue_file_dialog_reply(named);
        ASSERT_TRUE(choose_library_file(r.kind, &volume, &folder, chosen));
        EXPECT_EQ(pstring_text(chosen), name);
        // The library is reported where the name was given, in the fixture's folder, and not at
        // the zeros set before.
        EXPECT_EQ(volume, volume_);
        EXPECT_EQ(folder, folder_);
        FileInfo info{};
        ASSERT_EQ(get_file_info_pb(volume, folder, chosen, &info), noErr);
        EXPECT_EQ(info.type, code(r.file_type));
        EXPECT_EQ(info.creator, kLibraryFileCreator);
        // Each form is opened by its own opener, which is the proof that New wrote a file of that
        // form and not just one with the right type.
        switch (r.storage) {
        case block_file: {
            library_file* library = open_library_file(chosen, volume, folder);
            ASSERT_NE(library, nullptr);
            EXPECT_EQ(library->item_count, 0);
            close_library_file(library);
            break;
        }
        case script_file: {
            script_library* library = open_script_library(chosen, volume, folder, fsRdPerm);
            EXPECT_NE(library, nullptr);
            close_script_library(library);
            break;
        }
        case resource_file: {
            const int16_t ref = open_library_resource_file(chosen, volume, folder);
            ASSERT_NE(ref, -1);
            // None of the kind's item resources may be there: a new library starts without items.
            EXPECT_EQ(count_resources_in_file(ref, code(r.item_type)), 0);
            close_resource_file(ref);
            break;
        }
        }
    }
}

// Open Library of a block-file kind holds the chosen file as the kind's library; a file that is no
// library is refused with message 19 and the held one stays.
TEST_F(LibraryKinds, OpenLibraryCommandHoldsTheChosenBlockFile) {
    // One command, the portfolio whose held library it should change, and the file type it works
    // on.
    struct row {
        void (*command)();
        PortfolioDataFile* item;
        OSType type;
    } rows[] = {
        {open_pattern_library_command, ContentsManager::Instance()->patternPortfolio, four_cc("PATL")},
        {open_nozzle_library_command, ContentsManager::Instance()->nozzlePortfolio, four_cc("NOZL")},
        {open_image_library_command, ContentsManager::Instance()->imagePortfolio, four_cc("PICD")}};
    for (const row& r : rows) {
        ASSERT_NE(r.item, nullptr);
        // The same file name serves every row, so each turn makes the file again with the next
        // kind's type.
        ASSERT_TRUE(create_library_file(P("Chosen"), volume_, folder_, r.type));
        PreparedFileReply chosen;
        chosen.folder = dir_;
        chosen.name = "Chosen";
        clear_file_dialog_replies();
        queue_file_dialog_reply(chosen);
        r.command();
        ASSERT_NE(r.item->GetLibrary(), nullptr);
        EXPECT_EQ(pstring_text(r.item->GetLibrary()->name), "Chosen");
        // The stream closes at the end of the statement, so the ten characters are on disk before
        // the command opens the file.
        std::ofstream(dir_ + "/Broken") << "no library";
        chosen.name = "Broken";
        clear_file_dialog_replies();
        queue_file_dialog_reply(chosen);
        EXPECT_EQ(numbered_messages::shown_by(dir_ + "/strings.rsrc", [&] { r.command(); }), 19);
        ASSERT_NE(r.item->GetLibrary(), nullptr);
        // The name shows which library is held: the refused file must not have replaced the
        // earlier one or emptied the place.
        EXPECT_EQ(pstring_text(r.item->GetLibrary()->name), "Chosen");
        // The portfolios belong to the shared ContentsManager and outlast this test, so the
        // library is let go before the next row makes its file anew and before the directory is
        // removed.
        r.item->SetLibrary(nullptr);
    }
}

TEST_F(LibraryKinds, ResourceLibraryThatCannotBeOpenedIsMessage19) {
    // Starts at 0 so that the -1 checked below can only have come from the call.
    int16_t ref = 0;
    EXPECT_EQ(numbered_messages::shown_by(
                  dir_ + "/strings.rsrc",
                  [&] { ref = open_library_resource_file(P("None.PAP"), volume_, folder_); }),
              19);
    EXPECT_EQ(ref, -1);
}

// The question names the kind by its label, then the item, then the kind; the first button goes on.
TEST_F(LibraryKinds, MissingItemQuestionAnsweredByAClick) {
    // Mode 0 words the question for a running script, mode 1 for the current library. Clicking
    // item 1 must give the answer 1 and item 2 the answer 0.
    struct row {
        int16_t kind;
        int16_t mode;
        int16_t click;
        const char* message;
        const char* first_button;
        int16_t answer;
    } rows[] = {
        {library_kind_paper, 0, 1,
         "The paper \"Rough\" the script names is missing. Go on with the script without this paper?",
         "Continue", 1},
        {library_kind_gradient, 0, 2,
         "The gradient \"Rough\" the script names is missing. Go on with the script without this gradient?",
         "Continue", 0},
        {library_kind_pattern, 1, 1,
         "The pattern \"Rough\" is not in the current library. Go on with the current pattern instead?",
         "Go On", 1},
        {missing_item_brush_variant, 0, 2,
         "The brush variant \"Rough\" the script names is missing. Go on with the script without this brush "
         "variant?",
         "Continue", 0},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.kind);
        std::string message, first;
        // Set up before the question is asked, since the call below doesn't return until the
        // dialog has been answered. The function runs when dialog 152 is shown.
        dialog_answers::when_shown(152, [&](WindowPtr dialog) {
            Str255 text{};
            get_dialog_item_text(dialog, 3, text);
            message = pstring_text(text);
            get_control_title(dialog_item_control(dialog, 1), text);
            first = pstring_text(text);
            // The click comes last because it ends the dialog; the message in item 3 and the title
            // of button 1 have to be read before.
            dialog_input::click_item(dialog, r.click);
        });
        EXPECT_EQ(ask_missing_library_item(r.kind, P("Rough"), r.mode), r.answer);
        // Nothing left waiting means that the dialog really appeared and took its answer.
        EXPECT_EQ(dialog_answers::unanswered(), 0u);
        EXPECT_EQ(message, r.message);
        EXPECT_EQ(first, r.first_button);
    }
}

// One library of a kind in its own storage form, as the mover holds it: opened, listed, an item added,
// copied to another, renamed, deleted, closed and opened again.
struct kind_library {
    // Points into the program's table and is not owned. Its storage picks the branch in most
    // methods below.
    const library_kind_record* kind;
    std::string name;
    // The objects are filled by position: kind, name, volume, ref, folder. The -1 in those lists
    // is this ref, so moving a field means changing them too.
    int16_t volume, ref = -1;
    int32_t folder;
    // Of block, script and ref at most one is set, the one for the kind's storage; null, null and
    // -1 mean closed.
    library_file* block = nullptr;
    script_library* script = nullptr;
    // Counted up with each added resource, so items of one type in one file never share an id.
    int16_t next_id = 300;

    // Makes the file without opening it; open() has to follow before items can be added or listed.
    bool create() const {
        switch (kind->storage) {
        case block_file:
            return create_library_file(P(name), volume, folder, kind->file_type);
        case script_file:
            return create_script_library(volume, folder, P(name)) == noErr;
        case resource_file:
            return create_resource_file(P(name), volume, folder, kind->file_type, kLibraryFileCreator) ==
                   noErr;
        }
        return false;
    }
    // Opens for reading and writing and keeps the result in the field of the kind's form. After a
    // failure that field holds null or -1, so close() has nothing to do.
    bool open() {
        switch (kind->storage) {
        case block_file:
            return (block = open_library_file(P(name), volume, folder)) != nullptr;
        case script_file:
            return (script = open_script_library(P(name), volume, folder, fsRdWrPerm)) != nullptr;
        case resource_file:
            return (ref = open_resource_file(volume, folder, P(name), fsRdWrPerm)) != -1;
        }
        return false;
    }
    void close() {
        if (block) close_library_file(block);
        if (script) close_script_library(script);
        if (ref != -1) close_resource_file(ref);
        // Cleared so that a second close does nothing and the same object can be opened again.
        block = nullptr;
        script = nullptr;
        ref = -1;
    }
    // Each form gets a small item with the given name. The contents don't matter to the test,
    // which compares names.
    bool add(const std::string& item) {
        switch (kind->storage) {
        case block_file: {
            std::vector<uint32_t> px(16 * 16, 0x00336699);
            return store_library_picture_item(block, P(item), 16, 16, px.data(), 16, nullptr);
        }
        case script_file: {
            script_library* kept = get_current_script_library();
            // A new session writes into the current script library, so this one is made current
            // for the while and the former one is put back afterwards.
            set_current_script_library(script);
            script_session* s = create_session(session_kind_library_script, chain_kind_script);
            if (!s) return false;
            const uint8_t bytes[] = {1, 2, 3, 4, 5, 6, 7, 8};
            write_library_script(s, bytes, sizeof bytes);
            // Taken before the session is disposed of, since the name is set afterwards by this
            // entry number.
            const int16_t entry = s->entry;
            const bool stored = dispose_session(s) == noErr;
            set_current_script_library(kept);
            set_library_script_name(script, entry, P(item));
            // The header is flushed after the name is set, so that the name is on disk along with
            // the script.
            return stored && flush_library_header(script) == noErr;
        }
        case resource_file: {
            const std::vector<uint8_t> data(64, 0);
            // The id is used and then raised: the first item gets 300, the second 301.
            return write_resource_data(ref, int32_t(data.size()), data.data(), kind->item_type, next_id++,
                                       P(item), false);
        }
        }
        return false;
    }
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        if (block) return names_in(block);
        if (script) {
            for (int16_t n = 0, count = library_script_count(script); n < count; ++n) {
                // Room for a length byte and 31 characters.
                unsigned char text[32] = {};
                bool has_preview = false;
                // The entry is found by its place in the list, then asked for its name; an entry
                // that gives none is left out. The preview flag has to be passed but isn't used.
                if (get_library_script_name(script, nth_library_script(script, n), text, &has_preview))
                    out.emplace_back(reinterpret_cast<const char*>(text + 1), text[0]);
            }
            return out;
        }
        // Counting and indexing work on the current resource file, so it is switched to this one
        // and switched back after the loop. Without that a later call would look in the wrong
        // file.
        const int16_t saved = get_current_resource_file();
        set_current_resource_file(ref);
        // Resources are numbered from 1, unlike the scripts above, which start at 0.
        for (int16_t i = 1, n = count_current_file_resources(kind->item_type); i <= n; ++i) {
            Handle h = get_current_file_indexed_resource(kind->item_type, i);
            int16_t id = 0;
            ResType type = 0;
            Str255 text{};
            if (h && get_resource_info(h, &id, &type, text)) out.emplace_back(pstring_text(text));
            if (h) release_resource(h);
        }
        set_current_resource_file(saved);
        return out;
    }
    // Both libraries must be open and of the same kind: this one's storage decides which field of
    // the target is read.
    bool copy_to(kind_library& target, const std::string& item) {
        switch (kind->storage) {
        case block_file:
            return copy_portfolio_item(block, target.block, P(item));
        case script_file:
            return copy_library_script(script, target.script, P(item));
        case resource_file:
            return copy_library_resource_item(kind->kind, ref, target.ref, P(item));
        }
        return false;
    }
    bool rename(const std::string& from, const std::string& to) {
        switch (kind->storage) {
        case block_file:
            return rename_portfolio_item(block, P(from), P(to));
        case script_file:
            return rename_library_script(script, P(from), P(to));
        case resource_file:
            // The resource calls take the kind number too, since the file reference alone doesn't
            // say which type of item is meant.
            return rename_library_resource_item(kind->kind, ref, P(from), P(to));
        }
        return false;
    }
    bool remove(const std::string& item) {
        switch (kind->storage) {
        case block_file:
            return delete_library_item(block, P(item));
        case script_file:
            return delete_library_script_named(script, P(item));
        case resource_file:
            return delete_library_resource_item(kind->kind, ref, P(item));
        }
        return false;
    }
};

// Every kind of the table, in the storage form it declares: an item added to a new library, listed, copied
// into a second library, renamed there and deleted from the first; both files opened again hold just that;
// a damaged file of the kind's type is refused.
TEST_F(LibraryKinds, EveryKindsItemsCopyRenameDeleteAndSurviveAReopen) {
    // Opening the damaged files below may put up messages, which nobody is there to answer.
    set_alerts_silenced(true);
    for (const library_kind_record& kind : library_kinds()) {
        SCOPED_TRACE(kind.material);
        // The kind number in the name keeps the files of the ten kinds apart in the one directory.
        const std::string stem = std::string("kind") + std::to_string(kind.kind);
        kind_library first{&kind, stem + "_first" + kind.extension, volume_, -1, folder_};
        kind_library second{&kind, stem + "_second" + kind.extension, volume_, -1, folder_};
        ASSERT_TRUE(first.create());
        ASSERT_TRUE(second.create());
        ASSERT_TRUE(first.open());
        ASSERT_TRUE(second.open());
        EXPECT_TRUE(first.names().empty());
        ASSERT_TRUE(first.add("Rough"));
        ASSERT_TRUE(first.add("Smooth"));
        EXPECT_EQ(first.names(), (std::vector<std::string>{"Rough", "Smooth"}));
        EXPECT_TRUE(first.copy_to(second, "Rough"));
        EXPECT_EQ(second.names(), (std::vector<std::string>{"Rough"}));
        // The copy is renamed in the second library and the original deleted from the first, so
        // each file ends with one name that the other lacks: "Smooth" and "Grain".
        EXPECT_TRUE(second.rename("Rough", "Grain"));
        EXPECT_FALSE(second.rename("Missing", "Other"));
        EXPECT_TRUE(first.remove("Rough"));
        EXPECT_FALSE(first.remove("Rough"));
        first.close();
        second.close();
        // Up to here the lists could come from memory; now they have to come from the files.
        ASSERT_TRUE(first.open());
        ASSERT_TRUE(second.open());
        EXPECT_EQ(first.names(), (std::vector<std::string>{"Smooth"}));
        EXPECT_EQ(second.names(), (std::vector<std::string>{"Grain"}));
        first.close();
        second.close();

        kind_library damaged{&kind, stem + "_damaged" + kind.extension, volume_, -1, folder_};
        // Made properly first, so the file carries the kind's type, then its contents are
        // overwritten with 300 equal bytes. The inner block closes the stream before the open.
        ASSERT_TRUE(damaged.create());
        {
            std::ofstream out(dir_ + "/" + damaged.name, std::ios::binary | std::ios::trunc);
            out << std::string(300, '\xA5');
        }
        EXPECT_FALSE(damaged.open()) << "a damaged " << kind.material << " library";
        damaged.close();
    }
    set_alerts_silenced(false);
}

} // namespace
