// The library kinds as one table: each kind's storage, types, texts and services; a new library of each
// kind made by the open dialog's New button as the kind's own empty file; and the question a script asks
// for a missing item, answered by a click.
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "Controls/contents_manager.h"
#include "Controls/resource_files.h"
#include "Libraries/library_commands.h"
#include "Libraries/library_dialogs.h"
#include "Libraries/library_files.h"
#include "Libraries/library_kinds.h"
#include "Libraries/missing_item_question.h"
#include "Platform/DAR32_14/dar_controls.h"
#include "Platform/DAR32_14/dar_files.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Scripts/script_library.h"
#include "support/dialog_answers.h"
#include "support/dialog_fixture.h"
#include "support/file_dialog_input.h"
#include "support/numbered_messages.h"
#include "support/pstring.h"
#include "library_dialog_fixture.h"

namespace fs = std::filesystem;

namespace {

using enum library_storage;

struct kind_row {
    int16_t kind;
    library_storage storage;
    const char* item_type;
    const char* file_type;
    const char* extension;
    bool offers_new;
    const char* label; // as the program's texts give it
    int opens;         // 1 when the libraries open through the table, 0 when not, -1 installed by the shell
};

constexpr kind_row kRows[] = {
    {library_kind_paper, resource_file, "FSPG", "FSPP", ".PAP", false, "paper", 1},
    {library_kind_selection_path, resource_file, "FSKT", "FSPF", ".FRS", true, "Path ", 1},
    {library_kind_look, resource_file, "BLKS", "FSBL", ".BLK", false, "look", -1},
    {library_kind_script, script_file, "RECS", "P4SD", ".SSD", true, "script", 0},
    {library_kind_image_portfolio, block_file, "PICT", "PICD", ".POR", true, "image", 1},
    {library_kind_gradient, resource_file, "FSRA", "FSGZ", ".GRD", false, "gradient", 1},
    {library_kind_weave, resource_file, "WEAV", "FSWZ", ".WEV", false, "weave", 0},
    {library_kind_lighting, resource_file, "LITE", "FSLZ", ".LIT", true, "", 0},
    {library_kind_pattern, block_file, "PICT", "PATL", ".PTL", false, "pattern", 1},
    {library_kind_nozzle, block_file, "PICT", "NOZL", ".NZL", true, "nozzle", 1},
};

OSType code(const char* four) {
    return OSType(uint8_t(four[0])) << 24 | OSType(uint8_t(four[1])) << 16 | OSType(uint8_t(four[2])) << 8 |
           uint8_t(four[3]);
}

using LibraryKinds = LibraryDialogFixture;

TEST_F(LibraryKinds, OneRowForEachKind) {
    ASSERT_EQ(library_kinds().size(), std::size(kRows));
    for (const kind_row& r : kRows) {
        SCOPED_TRACE(r.kind);
        const library_kind_record* k = library_kind_of(r.kind);
        ASSERT_NE(k, nullptr);
        EXPECT_EQ(k->kind, r.kind);
        EXPECT_EQ(k->storage, r.storage);
        EXPECT_EQ(k->item_type, code(r.item_type));
        EXPECT_EQ(k->file_type, code(r.file_type));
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
        for (auto [list, item] : {std::pair{kLibraryKindTexts, t.choose_prompt},
                                  {kMessageList, t.new_prompt},
                                  {kMessageList, t.mover_title},
                                  {kLibraryKindTexts, t.mover_heading},
                                  {kMessageList, t.mover_open_prompt},
                                  {kMessageList, t.rename_title}}) {
            Str255 text{};
            get_indexed_pstring(text, list, item);
            EXPECT_NE(text[0], 0) << list << "/" << item;
        }
        if (r.opens >= 0) {
            EXPECT_EQ(library_kind_services_of(r.kind).open != nullptr, r.opens == 1);
        }
    }
    for (int16_t outside : {int16_t(0), int16_t(11), int16_t(-1)}) {
        EXPECT_EQ(library_kind_of(outside), nullptr);
        EXPECT_EQ(library_file_type(outside), 0u);
        EXPECT_EQ(library_kind_services_of(outside).open, nullptr);
    }
    Str255 label{};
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
        PreparedFileReply press_new;
        press_new.new_file = true;
        PreparedFileReply cancel;
        cancel.cancel = true;
        clear_file_dialog_replies();
        queue_file_dialog_reply(press_new);
        queue_file_dialog_reply(cancel);
        int16_t volume = 0;
        int32_t folder = 0;
        Str255 chosen{};
        EXPECT_FALSE(choose_library_file(r.kind, &volume, &folder, chosen));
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
        EXPECT_EQ(volume, volume_);
        EXPECT_EQ(folder, folder_);
        FileInfo info{};
        ASSERT_EQ(get_file_info_pb(volume, folder, chosen, &info), noErr);
        EXPECT_EQ(info.type, code(r.file_type));
        EXPECT_EQ(info.creator, kLibraryFileCreator);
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
        ASSERT_TRUE(create_library_file(P("Chosen"), volume_, folder_, r.type));
        PreparedFileReply chosen;
        chosen.folder = dir_;
        chosen.name = "Chosen";
        clear_file_dialog_replies();
        queue_file_dialog_reply(chosen);
        r.command();
        ASSERT_NE(r.item->GetLibrary(), nullptr);
        EXPECT_EQ(pstring_text(r.item->GetLibrary()->name), "Chosen");
        std::ofstream(dir_ + "/Broken") << "no library";
        chosen.name = "Broken";
        clear_file_dialog_replies();
        queue_file_dialog_reply(chosen);
        EXPECT_EQ(numbered_messages::shown_by(dir_ + "/strings.rsrc", [&] { r.command(); }), 19);
        ASSERT_NE(r.item->GetLibrary(), nullptr);
        EXPECT_EQ(pstring_text(r.item->GetLibrary()->name), "Chosen");
        r.item->SetLibrary(nullptr);
    }
}

TEST_F(LibraryKinds, ResourceLibraryThatCannotBeOpenedIsMessage19) {
    int16_t ref = 0;
    EXPECT_EQ(numbered_messages::shown_by(
                  dir_ + "/strings.rsrc",
                  [&] { ref = open_library_resource_file(P("None.PAP"), volume_, folder_); }),
              19);
    EXPECT_EQ(ref, -1);
}

// The question names the kind by its label, then the item, then the kind; the first button goes on.
TEST_F(LibraryKinds, MissingItemQuestionAnsweredByAClick) {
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
        dialog_answers::when_shown(152, [&](WindowPtr dialog) {
            Str255 text{};
            get_dialog_item_text(dialog, 3, text);
            message = pstring_text(text);
            get_control_title(dialog_item_control(dialog, 1), text);
            first = pstring_text(text);
            dialog_input::click_item(dialog, r.click);
        });
        EXPECT_EQ(ask_missing_library_item(r.kind, P("Rough"), r.mode), r.answer);
        EXPECT_EQ(dialog_answers::unanswered(), 0u);
        EXPECT_EQ(message, r.message);
        EXPECT_EQ(first, r.first_button);
    }
}

} // namespace
