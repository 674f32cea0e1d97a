// The nozzle library: a document that describes its grid of items stored in the held block file and kept
// there over a reopen, chosen from the selector as the image hose's nozzle (its description read into the
// hose's state, its reduced copies one chain for each item), checked out as a document that describes
// itself; documents and items that describe no nozzle that fits refused, the hose's nozzle kept.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

#include "Base/current_document.h"
#include "Controls/alerts.h"
#include "Controls/contents_manager.h"
#include "Controls/dialog_utilities.h"
#include "Controls/dialog_values.h"
#include "Libraries/library_choice_scripts.h"
#include "Libraries/library_commands.h"
#include "Libraries/library_files.h"
#include "Libraries/library_kinds.h"
#include "Libraries/library_nozzle_picture.h"
#include "Libraries/material_choices.h"
#include "Libraries/material_token_writers.h"
#include "Libraries/mip.h"
#include "Libraries/nozzle_library.h"
#include "Libraries/pattern_library.h"
#include "Pictures/layer_tree.h"
#include "Pictures/picture.h"
#include "Pictures/picture_lifecycle.h"
#include "Platform/DAR32_14/dar_files.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Platform/Win32/win32.h"
#include "Strokes/nozzle_state.h"
#include "support/dialog_answers.h"
#include "support/dialog_input.h"
#include "support/dialog_layer.h"
#include "support/engine_test_setup.h"
#include "support/layer_script_support.h"
#include "support/numbered_messages.h"
#include "support/pstring.h"
#include "support/token_bytes.h"

namespace {

namespace fs = std::filesystem;

// Every pixel tells its place; the top byte is the item's coverage and varies too.
uint32_t place_colour(int x, int y) {
    return (uint32_t((x * 7 + y * 3) & 0xFF) << 24) | ((uint32_t(y) << 12) ^ uint32_t(x) ^ 0x00400000u);
}

std::vector<uint32_t> picture_pixels(const picture* pic) {
    std::vector<uint32_t> px(size_t(pic->width) * size_t(pic->height));
    IPictureDatabase* db = slot_database(pic->image_plane);
    for (int16_t y = 0; y < pic->height; ++y)
        db->pb_get(y, 0, pic->width, px.data() + size_t(y) * pic->width);
    return px;
}

canvas* painted_canvas(int16_t width, int16_t height, const char* note) {
    canvas* c = new_canvas(height, width, nullptr, 0x00FFFFFF, false);
    if (!c) return nullptr;
    std::vector<uint32_t> row(static_cast<size_t>(width));
    for (int16_t y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            row[size_t(x)] = place_colour(x, y);
        slot_database(c->image_plane)->pb_put(y, 0, width, row.data());
    }
    if (note) {
        ensure_layer_note(c);
        set_pstring(c->note, note);
    }
    return c;
}

std::string note_text(const picture* pic) {
    return pic && pic->note ? pstring_text(pic->note) : std::string();
}

class NozzleLibrary : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { ASSERT_NO_FATAL_FAILURE(start_scratch_tile_library("nozzle_library")); }
    void SetUp() override {
        set_alerts_silenced(true);
        dir_ = fs::temp_directory_path() / ("nozzle_library_" + std::to_string(getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        ASSERT_EQ(path_to_folder(dir_.string(), &volume_, &folder_), noErr);
        // 4 x 2 items of 20 x 20.
        doc_ = painted_canvas(80, 40, "image hose 8 items (height 20, width 20)");
        ASSERT_NE(doc_, nullptr);
        current_canvas = doc_;
    }
    void TearDown() override {
        delete_nozzle_selector();
        release_library_nozzle();
        release_nozzle();
        nozzle_state = {};
        set_pattern_window_opener(nullptr);
        held()->SetLibrary(nullptr);
        dispose_picture(doc_);
        current_canvas = nullptr;
        set_alerts_silenced(false);
        fs::remove_all(dir_);
    }
    static PortfolioDataFile* held() { return ContentsManager::Instance()->nozzlePortfolio; }
    bool open(const std::string& name) {
        return library_kind_services_of(library_kind_nozzle).open(P(name), volume_, folder_);
    }
    int shown_by(const std::function<void()>& run) {
        return numbered_messages::shown_by((dir_ / "strings.rsrc").string(), run);
    }
    // Stores a picture item with the settings given, as a damaged or foreign file might hold it.
    bool store_raw(const std::string& name, int32_t w, int32_t h, const uint32_t settings[4]) {
        const std::vector<uint32_t> px(size_t(w) * size_t(h), 0x00336699);
        return store_library_picture_item(held()->GetLibrary(), P(name), w, h, px.data(), w, settings);
    }

    fs::path dir_;
    int16_t volume_ = 0;
    int32_t folder_ = 0;
    canvas* doc_ = nullptr;
};

// The four settings hold the grid; settings that hold none are told apart.
TEST_F(NozzleLibrary, GridSettingsHoldTheGrid) {
    const nozzle_item_grid grid{3, {5, 2, 7}, 40, 30};
    uint32_t settings[4] = {};
    nozzle_grid_settings(grid, settings);
    nozzle_item_grid back;
    ASSERT_TRUE(nozzle_grid_from_settings(settings, &back));
    EXPECT_EQ(back.ranks, 3);
    EXPECT_EQ(back.count[0], 5);
    EXPECT_EQ(back.count[1], 2);
    EXPECT_EQ(back.count[2], 7);
    EXPECT_EQ(back.item_width, 40);
    EXPECT_EQ(back.item_height, 30);
    struct {
        const char* what;
        uint32_t settings[4];
    } bad[] = {
        {"no settings", {0, 0, 0, 0}},
        {"no rank", {0, 0x00010001, 1, 0x00140014}},
        {"four ranks", {4, 0x00010001, 1, 0x00140014}},
        {"count 0", {1, 0x00000001, 1, 0x00140014}},
        {"last count past 16 bits", {1, 0x00010001, 0x10001, 0x00140014}},
        {"count past 32767", {1, 0x80000001, 1, 0x00140014}},
        {"item width 0", {1, 0x00010001, 1, 0x00140000}},
        {"item height 0", {1, 0x00010001, 1, 0x00000014}},
    };
    for (const auto& r : bad)
        EXPECT_FALSE(nozzle_grid_from_settings(r.settings, &back)) << r.what;
}

// A document whose description names its grid is stored; after the file is closed and opened again the
// selector lists it, and choosing it makes its picture the hose's nozzle with the grid read into the
// hose's state and reduced copies for every item.
TEST_F(NozzleLibrary, AddedNozzleIsKeptOverAReopenAndChosenAsTheHosesNozzle) {
    ASSERT_TRUE(open("Nozzles.NZL"));
    EXPECT_TRUE(fs::exists(dir_ / "Nozzles.NZL")) << "a missing library is made empty";
    ASSERT_TRUE(describes_nozzle(doc_));
    ASSERT_TRUE(add_nozzle_from_document(doc_, P("Leaves")));
    held()->SetLibrary(nullptr);
    ASSERT_TRUE(open("Nozzles.NZL"));
    ASSERT_EQ(held()->GetLibrary()->item_count, 1);

    CLibraryItemSelector* selector = get_nozzle_selector();
    ASSERT_NE(selector, nullptr);
    ASSERT_EQ(selector->Count(), 1);
    EXPECT_EQ(pstring_text(selector->GetItemName(0)), "Leaves");
    EXPECT_NE(selector->GetItemData(0), nullptr) << "the cell shows the thumbnail";
    select_nozzle_by_index(1); // no such item: nothing changes
    EXPECT_EQ(library_nozzle_picture(), nullptr);
    select_nozzle_by_index(0);

    canvas* pic = library_nozzle_picture();
    ASSERT_NE(pic, nullptr);
    EXPECT_EQ(nozzle_state.nozzle_canvas, pic) << "one nozzle state: the hose's";
    EXPECT_EQ(pstring_text(nozzle_name()), "Leaves");
    EXPECT_EQ(pstring_text(nozzle_library_name()), "Nozzles.NZL");
    EXPECT_EQ(nozzle_state.ranks, 1);
    EXPECT_EQ(nozzle_state.count[0], 8);
    EXPECT_EQ(nozzle_state.item_width, 20);
    EXPECT_EQ(nozzle_state.item_height, 20);
    EXPECT_EQ(nozzle_state.columns, 4);
    EXPECT_EQ(nozzle_state.rows, 2);
    EXPECT_NE(nozzle_state.row_buffer[0], nullptr);
    EXPECT_EQ(note_text(pic), "image hose 8 items (height 20, width 20)");
    EXPECT_TRUE(picture_pixels(pic) == picture_pixels(doc_)) << "coverage bytes and colours kept";
    auto* mip = dynamic_cast<Mip*>(pic->mip);
    ASSERT_NE(mip, nullptr);
    EXPECT_EQ(mip->TilesAcross(), 4);
    EXPECT_EQ(mip->TilesDown(), 2);
    EXPECT_GT(mip->Levels(), 1) << "the reduced copies are built";

    // Releasing the library's nozzle leaves the hose without one rather than with a freed picture.
    release_library_nozzle();
    EXPECT_EQ(nozzle_state.nozzle_canvas, nullptr);
    EXPECT_EQ(library_nozzle_picture(), nullptr);
}

// Every rank count survives the library: the description the hose reads back is the document's.
TEST_F(NozzleLibrary, DescriptionsOfEveryRankCountComeBack) {
    ASSERT_TRUE(open("Nozzles.NZL"));
    struct {
        const char* name;
        const char* note;
        int16_t ranks;
    } rows[] = {
        {"One", "image hose 6 items (height 20, width 20)", 1},
        {"Two", "image hose 4 by 2 items (height 20, width 20)", 2},
        {"Three", "image hose 2 by 2 by 2 items (height 20, width 20)", 3},
        {"Tall", "image hose 4 items (height 10, width 40)", 1},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        set_pstring(doc_->note, r.note);
        ASSERT_TRUE(add_nozzle_from_document(doc_, P(r.name)));
        ASSERT_TRUE(select_nozzle_by_name(P(r.name)));
        EXPECT_EQ(note_text(library_nozzle_picture()), r.note);
        EXPECT_EQ(nozzle_state.ranks, r.ranks);
        EXPECT_EQ(nozzle_state.nozzle_canvas, library_nozzle_picture());
    }
    EXPECT_EQ(held()->GetLibrary()->item_count, 4);
}

// Check Out Nozzle hands the window opener a new document of the nozzle's pixels that describes its grid,
// so that it can be stored or loaded again; without a chosen nozzle a message says so.
TEST_F(NozzleLibrary, CheckOutOpensTheNozzleAsADocumentThatDescribesItself) {
    static canvas* shown = nullptr;
    shown = nullptr;
    set_pattern_window_opener([](canvas* c) {
        shown = c;
        return true;
    });
    ASSERT_TRUE(open("Nozzles.NZL"));
    EXPECT_EQ(shown_by(check_out_nozzle), 637);
    EXPECT_EQ(shown, nullptr);
    ASSERT_TRUE(add_nozzle_from_document(doc_, P("Leaves")));
    ASSERT_TRUE(load_nozzle(P("Leaves")));
    check_out_nozzle();
    ASSERT_NE(shown, nullptr);
    EXPECT_NE(shown, library_nozzle_picture()) << "a document of its own";
    EXPECT_EQ(shown->width, 80);
    EXPECT_EQ(shown->height, 40);
    EXPECT_TRUE(picture_pixels(shown) == picture_pixels(doc_));
    EXPECT_EQ(note_text(shown), "image hose 8 items (height 20, width 20)");
    EXPECT_TRUE(describes_nozzle(shown));
    dispose_picture(shown);
}

// What describes no nozzle that fits is refused: the document is not stored, a damaged item is not
// loaded (message 334), and the hose keeps the nozzle it had.
TEST_F(NozzleLibrary, WhatDescribesNoNozzleIsRefusedAndTheHoseKeepsItsNozzle) {
    ASSERT_TRUE(open("Nozzles.NZL"));
    ASSERT_TRUE(add_nozzle_from_document(doc_, P("Good")));
    ASSERT_TRUE(load_nozzle(P("Good")));
    canvas* kept = nozzle_state.nozzle_canvas;
    ASSERT_NE(kept, nullptr);

    struct {
        const char* what;
        const char* note; // null: no note at all
    } documents[] = {
        {"no note", nullptr},
        {"a plain note", "painted on Tuesday"},
        {"more items than cells", "image hose 9 items (height 20, width 20)"},
        {"items larger than the picture", "image hose 1 items (height 50, width 20)"},
        {"count 0", "image hose 0 items (height 20, width 20)"},
    };
    for (const auto& r : documents) {
        SCOPED_TRACE(r.what);
        canvas* c = painted_canvas(80, 40, r.note);
        ASSERT_NE(c, nullptr);
        EXPECT_FALSE(describes_nozzle(c));
        EXPECT_FALSE(add_nozzle_from_document(c, P("Bad")));
        current_canvas = c;
        EXPECT_EQ(shown_by(add_nozzle_to_library), 334) << "no name is asked in vain";
        current_canvas = doc_;
        dispose_picture(c);
    }
    EXPECT_EQ(held()->GetLibrary()->item_count, 1);

    struct {
        const char* what;
        uint32_t settings[4];
    } items[] = {
        {"no grid", {0, 0, 0, 0}},
        {"five ranks", {5, 0x00010001, 1, 0x00140014}},
        {"more items than cells", {1, 0x00090001, 1, 0x00140014}},
        {"items wider than the picture", {1, 0x00010001, 1, 0x00140064}},
    };
    for (const auto& r : items) {
        SCOPED_TRACE(r.what);
        ASSERT_TRUE(store_raw("Damaged", 80, 40, r.settings));
        EXPECT_EQ(shown_by([] { EXPECT_FALSE(load_nozzle(P("Damaged"))); }), 334);
        EXPECT_EQ(nozzle_state.nozzle_canvas, kept);
        EXPECT_EQ(library_nozzle_picture(), kept);
        EXPECT_EQ(nozzle_state.count[0], 8);
        EXPECT_EQ(pstring_text(nozzle_name()), "Good");
    }
    EXPECT_FALSE(load_nozzle(P("Missing")));
    EXPECT_FALSE(load_nozzle(P("")));
    EXPECT_EQ(nozzle_state.nozzle_canvas, kept);

    // A nozzle chosen after a refusal replaces the kept one (the old picture freed, as the sanitizers see).
    ASSERT_TRUE(add_nozzle_from_document(doc_, P("Second")));
    ASSERT_TRUE(load_nozzle(P("Second")));
    EXPECT_NE(library_nozzle_picture(), nullptr);
    EXPECT_EQ(nozzle_state.nozzle_canvas, library_nozzle_picture());
}

// Without a held library nothing is stored or loaded, and the command says so.
TEST_F(NozzleLibrary, WithoutALibraryNothingIsStored) {
    held()->SetLibrary(nullptr);
    EXPECT_FALSE(add_nozzle_from_document(doc_, P("Leaves")));
    EXPECT_FALSE(load_nozzle(P("Leaves")));
    EXPECT_EQ(shown_by(add_nozzle_to_library), 19);
    EXPECT_EQ(get_nozzle_selector()->Count(), 0);
}

// Add Nozzle To Library as a user answers dialog 48: the document's name proposed, a name typed over it,
// Cancel adding nothing.
class NozzleNameDialog : public NozzleLibrary {
  protected:
    void SetUp() override {
        NozzleLibrary::SetUp();
        resources_ = open_resource_file_path(std::string(GESSARY_BUILD_DIR) + "/Support/Gessary Sparlite.rsr",
                                             fsRdPerm);
        ASSERT_GE(resources_, 0);
        ASSERT_NO_FATAL_FAILURE(layer_.start());
        load_standard_dialog_filter();
        ASSERT_TRUE(open("Nozzles.NZL"));
        set_pstring(doc_->name, "Leaf Sheet", sizeof doc_->name);
    }
    void TearDown() override {
        dialog_answers::clear();
        layer_.stop();
        if (resources_ >= 0) close_resource_file(resources_);
        NozzleLibrary::TearDown();
    }
    dialog_layer layer_;
    int16_t resources_ = -1;
};

TEST_F(NozzleNameDialog, TheDialogNamesTheNozzle) {
    struct {
        const char* what;
        const char* typed; // null: Escape
        const char* added;
    } rows[] = {
        {"Cancel", nullptr, nullptr},
        {"the proposed name", "", "Leaf Sheet"},
        {"a name typed over it", "Maple", "Maple"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        bool shown = false;
        dialog_answers::when_shown(48, [&](WindowPtr dialog) {
            shown = true;
            EXPECT_EQ(dialog_item_string(dialog, 3), "Leaf Sheet") << "the document's name proposed";
            if (!r.typed) {
                dialog_input::press_escape();
                return;
            }
            if (r.typed[0] != 0) {
                select_item_text(dialog, 3, 0, 0x7FFF);
                dialog_input::type_text(r.typed);
            }
            dialog_input::press_return();
        });
        const int32_t before = held()->GetLibrary()->item_count;
        add_nozzle_to_library();
        EXPECT_TRUE(shown);
        dialog_answers::clear();
        if (!r.added) {
            EXPECT_EQ(held()->GetLibrary()->item_count, before);
            continue;
        }
        EXPECT_EQ(held()->GetLibrary()->item_count, before + 1);
        EXPECT_NE(locate_library_item(held()->GetLibrary(), P(r.added)).block, -1);
    }
}

// The nozzle's choice as a script token: a choice in the selector records "nozzle_change" with the library
// and nozzle, a new recording's snapshot writes it, playing it chooses the nozzle again, and a missing
// nozzle or library stops the script with the hose's nozzle kept.
TEST_F(NozzleLibrary, TheChoiceIsRecordedAndPlayed) {
    using namespace token_bytes;
    auto token = [](const std::string& nozzle) {
        bytes names;
        for (const std::string& n : {std::string("Nozzles.NZL"), nozzle}) {
            names.push_back(uint8_t(n.size()));
            names.insert(names.end(), n.begin(), n.end());
            if (names.size() & 1) names.push_back(0);
        }
        return head(opcode_nozzle_change, int32_t(8 + names.size())) + names;
    };
    pictest::layer_scripts scripts;
    ASSERT_NO_FATAL_FAILURE(scripts.start("nozzle_scripts"));
    struct stopper {
        pictest::layer_scripts& s;
        ~stopper() { s.stop(); }
    } stop{scripts};
    ASSERT_TRUE(open("Nozzles.NZL"));
    ASSERT_TRUE(add_nozzle_from_document(doc_, P("Leaves")));
    ASSERT_TRUE(add_nozzle_from_document(doc_, P("Pebbles")));
    reload_nozzle_selector();

    const int16_t chosen = scripts.recorded([] { select_nozzle_by_index(0); });
    EXPECT_EQ(pstring_text(nozzle_name()), "Leaves");
    EXPECT_EQ(scripts.bytes_of(chosen), token("Leaves"));
    int16_t id = -1;
    script_session* recorder = scripts.start_recorder(&id);
    ASSERT_NE(recorder, nullptr);
    write_nozzle_change_token(recorder);
    EXPECT_EQ(dispose_session(recorder), noErr);
    EXPECT_EQ(scripts.bytes_of(id), token("Leaves"));

    bytes recorded;
    ASSERT_TRUE(scripts.play_line("nozzle_change \"Nozzles.NZL\" \"Pebbles\"\n", &recorded));
    EXPECT_EQ(pstring_text(nozzle_name()), "Pebbles");
    EXPECT_EQ(recorded, token("Pebbles")) << "recorded once";
    for (const char* refused :
         {"nozzle_change \"Nozzles.NZL\" \"Missing\"\n", "nozzle_change \"Missing.NZL\" \"Leaves\"\n",
          "nozzle_change \"../Nozzles.NZL\" \"Leaves\"\n"}) {
        SCOPED_TRACE(refused);
        EXPECT_FALSE(scripts.play_line(refused, &recorded));
        EXPECT_EQ(pstring_text(nozzle_name()), "Pebbles");
        EXPECT_EQ(pstring_text(nozzle_library_name()), "Nozzles.NZL");
    }
    EXPECT_FALSE(fs::exists(dir_ / "Missing.NZL")) << "a missing library is not made";
}

} // namespace
