// The weave library: weave records read whole or refused, a library of weaves opened (its first weave
// current, the scales taken over), the selector choosing a weave, the fiber type and the thread layouts
// the scale commits lay out, the weave's colours made a colour set and a colour set's colours put back in
// it, and the commands without a weave answered by a message.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "Color/color_set_edit.h"
#include "Color/current_color_set.h"
#include "Controls/alerts.h"
#include "Controls/dialog_utilities.h"
#include "Platform/DAR32_14/dar_dialogs.h"
#include "Controls/resource_files.h"
#include "EditOps/fill_painting.h"
#include "EditOps/fill_tool_settings.h"
#include "Libraries/generated_weaves.h"
#include "Libraries/library_commands.h"
#include "Libraries/library_kinds.h"
#include "Libraries/material_choices.h"
#include "Libraries/weave_library.h"
#include "Libraries/weave_state.h"
#include "Platform/DAR32_14/dar_files.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "support/dialog_input.h"
#include "support/numbered_messages.h"
#include "support/pstring.h"
#include "library_dialog_fixture.h"

namespace {

constexpr int32_t kOne = 1 << 16;

// Three colours, four warp threads, two weft threads: a plain weave.
weave_record plain_weave() {
    weave_record w;
    w.fiber_type = 2;
    w.h_scale = 4 * kOne;
    w.v_scale = 6 * kOne;
    w.h_thickness = kOne / 2;
    w.v_thickness = 3 * kOne / 4;
    w.colors = {0x00FF0000, 0x0000FF00, 0x000000FF};
    w.warp = {0, 1, 2, 1};
    w.weft = {2, 0};
    w.draft = {1, 0, 1, 0, 0, 1, 0, 1};
    return w;
}

class WeaveLibrary : public LibraryDialogFixture {
  protected:
    void SetUp() override {
        LibraryDialogFixture::SetUp();
        set_alerts_silenced(true);
        weave_made = 0;
    }
    void TearDown() override {
        delete_weave_selector();
        release_weave_library();
        set_alerts_silenced(false);
        LibraryDialogFixture::TearDown();
    }
    // A weave library file holding the records under the names, in that order.
    void make_library(const std::string& file,
                      const std::vector<std::pair<std::string, std::vector<uint8_t>>>& weaves) {
        ASSERT_EQ(create_resource_file(P(file), volume_, folder_, library_file_type(library_kind_weave),
                                       kLibraryFileCreator),
                  noErr);
        const int16_t ref = open_resource_file(volume_, folder_, P(file), fsRdWrPerm);
        ASSERT_GE(ref, 0);
        int16_t id = 200;
        for (const auto& [name, bytes] : weaves)
            ASSERT_TRUE(write_resource_data(ref, int32_t(bytes.size()), bytes.data(), kWeaveType, id++,
                                            P(name), false));
        close_resource_file(ref);
    }
    bool open(const std::string& file) {
        return library_kind_services_of(library_kind_weave).open(P(file), volume_, folder_);
    }
    int shown_by(const std::function<void()>& run) {
        return numbered_messages::shown_by(dir_ + "/strings.rsrc", run);
    }
};

TEST_F(WeaveLibrary, RecordsAreReadWholeOrRefused) {
    const weave_record w = plain_weave();
    const std::vector<uint8_t> bytes = weave_record_bytes(w);
    ASSERT_EQ(bytes.size(), 26u + 12u + 4u + 2u + 8u);
    weave_record back;
    ASSERT_TRUE(parse_weave_record(bytes.data(), int32_t(bytes.size()), &back));
    EXPECT_EQ(back.fiber_type, 2);
    EXPECT_EQ(back.h_scale, 4 * kOne);
    EXPECT_EQ(back.v_thickness, 3 * kOne / 4);
    EXPECT_EQ(back.colors, w.colors);
    EXPECT_EQ(back.warp, w.warp);
    EXPECT_EQ(back.weft, w.weft);
    EXPECT_EQ(back.draft, w.draft);

    struct {
        const char* what;
        size_t at; // the byte changed, or the size cut to when cut
        int value; // -1: cut there; -2: one byte more
    } damaged[] = {
        {"cut short", bytes.size() - 1, -1},
        {"a byte past its end", 0, -2},
        {"no head", 10, -1},
        {"version 2", 1, 2},
        {"fiber type 0", 2, 0},
        {"fiber type 5", 2, 5},
        {"h scale below 0", 4, 0x80},
        {"no colours", 21, 0},
        {"no warp", 23, 0},
        {"past 1024 weft threads", 24, 4},
        {"warp index past the colours", 26 + 12, 3},
        {"weft index past the colours", 26 + 12 + 4 + 1, 9},
        {"a draft byte 2", 26 + 12 + 6, 2},
    };
    for (const auto& r : damaged) {
        SCOPED_TRACE(r.what);
        std::vector<uint8_t> bad = bytes;
        if (r.value == -1)
            bad.resize(r.at);
        else if (r.value == -2)
            bad.push_back(0);
        else
            bad[r.at] = uint8_t(r.value);
        weave_record out = plain_weave();
        out.fiber_type = 4;
        EXPECT_FALSE(parse_weave_record(bad.data(), int32_t(bad.size()), &out));
        EXPECT_EQ(out.fiber_type, 4) << "a refused record changes nothing";
    }
    EXPECT_FALSE(parse_weave_record(nullptr, 0, &back));

    // Seeded mutations, cut or not: a record read is whole, every index within its colours.
    std::mt19937 random(66);
    for (int round = 0; round < 2000; ++round) {
        std::vector<uint8_t> mutated = bytes;
        for (int n = 0; n < 3; ++n)
            mutated[random() % mutated.size()] = uint8_t(random());
        if (round % 4 == 0) mutated.resize(random() % mutated.size());
        weave_record out;
        if (!parse_weave_record(mutated.data(), int32_t(mutated.size()), &out)) continue;
        ASSERT_EQ(out.draft.size(), out.warp.size() * out.weft.size()) << "round " << round;
        for (uint8_t index : out.warp)
            ASSERT_LT(index, out.colors.size()) << "round " << round;
        for (uint8_t index : out.weft)
            ASSERT_LT(index, out.colors.size()) << "round " << round;
        EXPECT_EQ(weave_record_bytes(out).size(), mutated.size()) << "round " << round;
    }
}

TEST_F(WeaveLibrary, ThreadLayoutsFollowScaleAndThickness) {
    struct {
        double scale, thickness;
        int32_t period, width, gap;
    } rows[] = {
        {4.0, 0.75, 4, 3, 1}, {4.4, 0.5, 4, 2, 2},  {4.6, 0.5, 5, 3, 2},    {0.2, 1.0, 1, 1, 0},
        {3.0, 2.0, 3, 3, 0},  {3.0, 0.01, 3, 1, 2}, {10.0, 0.25, 10, 3, 7},
    };
    for (const auto& r : rows) {
        const weave_thread_layout l = weave_layout_of(int32_t(r.scale * kOne), int32_t(r.thickness * kOne));
        EXPECT_EQ(l.period, r.period) << r.scale << " x " << r.thickness;
        EXPECT_EQ(l.width, r.width) << r.scale << " x " << r.thickness;
        EXPECT_EQ(l.gap, r.gap) << r.scale << " x " << r.thickness;
    }
}

// Opening a library makes its first weave current with its settings; the selector chooses another, and a
// library that holds the current weave keeps it.
TEST_F(WeaveLibrary, OpenedLibrarysWeavesAreChosenInTheSelector) {
    weave_record twill = plain_weave();
    twill.fiber_type = 3;
    twill.h_scale = 8 * kOne;
    make_library("Weaves.WEV",
                 {{"Plain", weave_record_bytes(plain_weave())}, {"Twill", weave_record_bytes(twill)}});
    make_library("Other.WEV",
                 {{"Satin", weave_record_bytes(plain_weave())}, {"Twill", weave_record_bytes(twill)}});
    ASSERT_TRUE(open("Weaves.WEV"));
    EXPECT_GE(weave_library_refnum(), 0);
    EXPECT_EQ(pstring_text(weave_library_name()), "Weaves.WEV");
    ASSERT_NE(current_weave(), nullptr);
    EXPECT_EQ(pstring_text(current_weave_name()), "Plain");
    EXPECT_EQ(g_material_scales.weave_v_scale, 6 * kOne) << "the weave's scales taken over";
    EXPECT_EQ(current_weave_h_layout().width, 2);

    CLibraryItemSelector* selector = get_weave_selector();
    ASSERT_NE(selector, nullptr);
    ASSERT_EQ(selector->Count(), 2);
    EXPECT_EQ(pstring_text(selector->GetItemName(1)), "Twill");
    weave_made = 1;
    select_weave_by_index(5); // no such item
    EXPECT_EQ(pstring_text(current_weave_name()), "Plain");
    select_weave_by_index(1);
    EXPECT_EQ(pstring_text(current_weave_name()), "Twill");
    EXPECT_EQ(current_weave()->fiber_type, 3);
    EXPECT_EQ(g_material_scales.weave_h_scale, 8 * kOne);
    EXPECT_EQ(weave_made, 0) << "a weave just chosen has nothing to save";

    ASSERT_TRUE(open("Other.WEV"));
    EXPECT_EQ(pstring_text(current_weave_name()), "Twill") << "the new library holds it";
    EXPECT_EQ(get_weave_selector()->Count(), 2);
    EXPECT_EQ(pstring_text(get_weave_selector()->GetItemName(0)), "Satin");
    ASSERT_TRUE(open("Weaves.WEV"));
    make_library("Lone.WEV", {{"Satin", weave_record_bytes(plain_weave())}});
    ASSERT_TRUE(open("Lone.WEV"));
    EXPECT_EQ(pstring_text(current_weave_name()), "Satin") << "else its first weave";

    EXPECT_EQ(shown_by([&] { EXPECT_FALSE(open("Missing.WEV")); }), 313);
    EXPECT_EQ(shown_by([&] { EXPECT_FALSE(open("../Lone.WEV")); }), 313) << "one file name only";
    EXPECT_EQ(pstring_text(weave_library_name()), "Lone.WEV") << "the library kept";
}

// A damaged weave is refused with message 19 and the current weave stays.
TEST_F(WeaveLibrary, DamagedWeaveIsRefused) {
    std::vector<uint8_t> damaged = weave_record_bytes(plain_weave());
    damaged.pop_back();
    make_library("Weaves.WEV", {{"Plain", weave_record_bytes(plain_weave())}, {"Torn", damaged}});
    ASSERT_TRUE(open("Weaves.WEV"));
    EXPECT_EQ(shown_by([] { EXPECT_FALSE(load_weave(P("Torn"))); }), 19);
    EXPECT_EQ(pstring_text(current_weave_name()), "Plain");
    EXPECT_FALSE(load_weave(P("Absent")));
}

// The fiber type is set once for each change; the scale commits keep the whole scale and lay the threads
// out again, the thickness commits leave the scale as it was.
TEST_F(WeaveLibrary, FiberTypeAndCommitsChangeTheCurrentWeave) {
    set_weave_fiber_type(1); // no weave: nothing
    EXPECT_EQ(weave_made, 0);
    make_library("Weaves.WEV", {{"Plain", weave_record_bytes(plain_weave())}});
    ASSERT_TRUE(open("Weaves.WEV"));
    set_weave_fiber_type(1); // its own type already
    EXPECT_EQ(weave_made, 0);
    set_weave_fiber_type(3);
    EXPECT_EQ(current_weave()->fiber_type, 4);
    EXPECT_EQ(weave_made, 1);
    set_weave_fiber_type(4); // no fifth type
    EXPECT_EQ(current_weave()->fiber_type, 4);

    set_weave_h_scale(int32_t(4.6 * kOne));
    commit_weave_h_scale();
    EXPECT_EQ(g_material_scales.weave_h_scale, 5 * kOne) << "the whole scale kept";
    EXPECT_EQ(current_weave()->h_scale, 5 * kOne);
    EXPECT_EQ(current_weave_h_layout().period, 5);
    EXPECT_EQ(current_weave_h_layout().width, 3);
    const int32_t v_scale = int32_t(3.3 * kOne);
    set_weave_v_scale(v_scale);
    set_weave_v_thickness(kOne / 2);
    commit_weave_v_thickness();
    EXPECT_EQ(g_material_scales.weave_v_scale, v_scale) << "a thickness commit keeps the scale";
    EXPECT_EQ(current_weave_v_layout().period, 3);
    EXPECT_EQ(current_weave_v_layout().width, 2);
    EXPECT_EQ(current_weave_v_layout().gap, 1);
}

// The weave as a fill paints it: the warp down at columns 0-1 of every 4, the weft across at rows 0-4 of
// every 6, the draft choosing the top thread where they cross, white between; it repeats both ways, left
// of and above the origin too; rounder fibers darken a thread's edges.
TEST_F(WeaveLibrary, TheWeavePaintsItsThreadsAndDraft) {
    EXPECT_EQ(weave_pixel(0, 0), 0x00FFFFFFu) << "no weave: the cloth's white";
    make_library("Weaves.WEV", {{"Plain", weave_record_bytes(plain_weave())}});
    ASSERT_TRUE(open("Weaves.WEV"));
    set_weave_fiber_type(0); // flat threads
    ASSERT_EQ(current_weave()->fiber_type, 1);
    constexpr uint32_t red = 0x00FF0000, green = 0x0000FF00, blue = 0x000000FF, white = 0x00FFFFFF;
    struct {
        int32_t x, y;
        uint32_t colour;
        const char* what;
    } rows[] = {
        {0, 0, red, "warp 0 over weft 0"},
        {4, 0, blue, "weft 0 over warp 1"},
        {2, 0, blue, "weft alone"},
        {0, 5, red, "warp alone"},
        {2, 5, white, "between the threads"},
        {4, 6, green, "warp 1 over weft 1"},
        {16, 0, red, "the warp repeats"},
        {0, 12, red, "the weft repeats"},
        {-4, 6, green, "left of the origin: warp 3 over weft 1"},
        {-2, -1, white, "above and left of the origin, between"},
    };
    for (const auto& r : rows)
        EXPECT_EQ(weave_pixel(r.x, r.y), r.colour) << r.what;
    std::vector<uint32_t> row(9);
    weave_fill_row(6, -4, 9, row.data());
    for (int32_t i = 0; i < 9; ++i)
        EXPECT_EQ(row[size_t(i)], weave_pixel(i - 4, 6)) << i;
    // A fill with Fill With set to the weave paints these rows.
    std::vector<uint32_t> filled(9);
    make_fill_source_row(fill_source_weave, 6, -4, 9, filled.data());
    EXPECT_EQ(filled, row);
    set_weave_fiber_type(1);
    EXPECT_EQ(weave_pixel(0, 5), 0x00DF0000u) << "a round fiber darkens towards its edge";
}

// Get Weave Color Set makes a swatch of each colour; Put Color Set In Weave gives the weave the set's
// colours, threads past them wrapping; an empty set and a missing weave are told by a message.
TEST_F(WeaveLibrary, ColoursGoToAColourSetAndBack) {
    for (void (*command)() : {edit_weave, get_weave_color_set, put_color_set_in_weave})
        EXPECT_EQ(shown_by(command), 638);
    make_library("Weaves.WEV", {{"Plain", weave_record_bytes(plain_weave())}});
    ASSERT_TRUE(open("Weaves.WEV"));
    EXPECT_FALSE(current_weave_editable());
    edit_weave();
    EXPECT_TRUE(current_weave_editable());

    get_weave_color_set();
    ASSERT_EQ(g_color_set.count, 3);
    for (int32_t i = 0; i < 3; ++i) {
        color_set_entry e;
        ASSERT_TRUE(color_set_entry_at(i, &e));
        EXPECT_EQ(e.color, plain_weave().colors[size_t(i)]);
        EXPECT_EQ(color_set_entry_name(i), "Thread " + std::to_string(i + 1));
    }

    ASSERT_TRUE(new_color_set());
    EXPECT_EQ(shown_by(put_color_set_in_weave), 640);
    EXPECT_EQ(current_weave()->colors, plain_weave().colors) << "an empty set changes nothing";
    add_named_color_to_color_set(0x00123456, P("Ink"));
    add_named_color_to_color_set(0x00ABCDEF, P("Sky"));
    weave_made = 0;
    put_color_set_in_weave();
    EXPECT_EQ(current_weave()->colors, (std::vector<uint32_t>{0x00123456, 0x00ABCDEF}));
    EXPECT_EQ(current_weave()->warp, (std::vector<uint8_t>{0, 1, 0, 1}))
        << "the third colour wraps to the first";
    EXPECT_EQ(current_weave()->weft, (std::vector<uint8_t>{0, 0}));
    EXPECT_EQ(weave_made, 1);
}

// A changed weave stored under a new name is kept in the file over a reopen, with its icon; stored under
// its own name it replaces itself; a name empty or too long stores nothing.
TEST_F(WeaveLibrary, StoredWeaveIsKeptOverAReopen) {
    make_library("Weaves.WEV", {{"Plain", weave_record_bytes(plain_weave())}});
    ASSERT_TRUE(open("Weaves.WEV"));
    set_current_weave_colors({0x00102030, 0x00405060});
    ASSERT_TRUE(store_current_weave(P("Dusk")));
    EXPECT_EQ(pstring_text(current_weave_name()), "Dusk");
    EXPECT_FALSE(store_current_weave(P(std::string(32, 'n'))));
    EXPECT_FALSE(store_current_weave(P("")));
    release_weave_library();
    ASSERT_TRUE(open("Weaves.WEV"));
    EXPECT_EQ(pstring_text(current_weave_name()), "Plain") << "the first weave";
    CLibraryItemSelector* selector = get_weave_selector();
    ASSERT_EQ(selector->Count(), 2);
    EXPECT_EQ(pstring_text(selector->GetItemName(1)), "Dusk");
    EXPECT_NE(selector->GetItemData(1), nullptr) << "its icon";
    ASSERT_TRUE(load_weave(P("Dusk")));
    EXPECT_EQ(current_weave()->colors, (std::vector<uint32_t>{0x00102030, 0x00405060}));
    ASSERT_TRUE(store_current_weave(P("Plain")));
    EXPECT_EQ(count_resources_in_file(weave_library_refnum(), kWeaveType), 2) << "Plain replaced";
}

// Save Weave as a user answers dialog 49: the weave's name proposed, a new name typed; without a weave a
// message asks for one.
TEST_F(WeaveLibrary, SaveWeaveNamesTheWeaveInItsDialog) {
    EXPECT_EQ(shown_by(save_weave), 638);
    make_library("Weaves.WEV", {{"Plain", weave_record_bytes(plain_weave())}});
    ASSERT_TRUE(open("Weaves.WEV"));
    weave_made = 1;
    std::string proposed;
    dialog_answers::when_shown(49, [&](WindowPtr dialog) {
        Str255 text{};
        get_dialog_item_text(dialog, 3, text);
        proposed = pstring_text(text);
        set_dialog_item_text(dialog, 3, P("Evening"));
        dialog_input::click_item(dialog, 1);
    });
    EXPECT_EQ(shown_by(save_weave), 0);
    EXPECT_EQ(dialog_answers::unanswered(), 0u);
    EXPECT_EQ(proposed, "Plain");
    EXPECT_EQ(pstring_text(current_weave_name()), "Evening");
    EXPECT_EQ(count_resources_in_file(weave_library_refnum(), kWeaveType), 2);
    EXPECT_EQ(weave_made, 0) << "nothing left to save";
}

// File > Libraries > Weaves > Open Library... opens the file chosen in the kind's open dialog.
TEST_F(WeaveLibrary, OpenLibraryCommandOpensTheChosenFile) {
    make_library("Chosen.WEV", {{"Plain", weave_record_bytes(plain_weave())}});
    PreparedFileReply chosen;
    chosen.folder = dir_;
    chosen.name = "Chosen.WEV";
    clear_file_dialog_replies();
    queue_file_dialog_reply(chosen);
    open_weave_library_command();
    EXPECT_EQ(pstring_text(weave_library_name()), "Chosen.WEV");
    EXPECT_EQ(pstring_text(current_weave_name()), "Plain");
    PreparedFileReply cancel;
    cancel.cancel = true;
    queue_file_dialog_reply(cancel);
    open_weave_library_command();
    EXPECT_EQ(pstring_text(weave_library_name()), "Chosen.WEV");
}

} // namespace

namespace {

// Each generated weave is a whole record: its bytes read back as it was made.
TEST(GeneratedWeaves, EachIsAWholeRecord) {
    ASSERT_GT(generated_weave_count(), 1);
    EXPECT_EQ(generated_weave_at(-1), nullptr);
    EXPECT_EQ(generated_weave_at(generated_weave_count()), nullptr);
    for (int32_t i = 0; i < generated_weave_count(); ++i) {
        const generated_weave* g = generated_weave_at(i);
        SCOPED_TRACE(g->name);
        const weave_record made = g->make();
        const std::vector<uint8_t> bytes = weave_record_bytes(made);
        weave_record back;
        ASSERT_TRUE(parse_weave_record(bytes.data(), int32_t(bytes.size()), &back));
        EXPECT_EQ(back.colors, made.colors);
        EXPECT_EQ(back.draft, made.draft);
        EXPECT_EQ(weave_record_bytes(back), bytes);
    }
}

// A first run makes the weave library with the generated weaves, the first current, so a weave fill paints
// threads at once; a library that holds a weave gets none added; a file that is no library is refused and
// left as it was.
TEST_F(WeaveLibrary, AFirstRunMakesTheDefaultLibrary) {
    const auto& services = library_kind_services_of(library_kind_weave);
    ASSERT_NE(services.open_at_start, nullptr);
    ASSERT_TRUE(services.open_at_start(P("Weaves.wev"), volume_, folder_));
    CLibraryItemSelector* selector = get_weave_selector();
    ASSERT_NE(selector, nullptr);
    ASSERT_EQ(selector->Count(), generated_weave_count());
    for (int16_t i = 0; i < selector->Count(); ++i)
        EXPECT_EQ(pstring_text(selector->GetItemName(i)), generated_weave_at(i)->name);
    ASSERT_NE(current_weave(), nullptr);
    EXPECT_EQ(pstring_text(current_weave_name()), generated_weave_at(0)->name);
    EXPECT_EQ(weave_record_bytes(*current_weave()), weave_record_bytes(generated_weave_at(0)->make()));
    std::vector<uint32_t> row(64);
    weave_fill_row(0, 0, int32_t(row.size()), row.data());
    EXPECT_TRUE(std::any_of(row.begin(), row.end(), [](uint32_t p) { return p != 0x00FFFFFFu; }));
    select_weave_by_index(3);
    EXPECT_EQ(pstring_text(current_weave_name()), generated_weave_at(3)->name) << "each is chosen whole";

    delete_weave_selector();
    release_weave_library();
    make_library("Own.wev", {{"Plain", weave_record_bytes(plain_weave())}});
    ASSERT_TRUE(services.open_at_start(P("Own.wev"), volume_, folder_));
    ASSERT_EQ(get_weave_selector()->Count(), 1);
    EXPECT_EQ(pstring_text(current_weave_name()), "Plain");

    delete_weave_selector();
    release_weave_library();
    const std::string damaged = dir_ + "/Damaged.wev";
    {
        std::FILE* f = std::fopen(damaged.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fputs("not a library", f);
        std::fclose(f);
    }
    EXPECT_EQ(shown_by([&] { EXPECT_FALSE(services.open_at_start(P("Damaged.wev"), volume_, folder_)); }),
              313);
    EXPECT_EQ(std::filesystem::file_size(damaged), 13u) << "left as it was";
    EXPECT_EQ(current_weave(), nullptr);
}

} // namespace
