// Loading the separation tables by name from the print resources file, keeping what is held in step with
// what was built, letting go of tables only by the use that loaded them, and converting RGB to CMYK and
// back through the shipped standard set.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "ColorManagement/printable_colors.h"
#include "ColorManagement/separation_tables.h"
#include "FileFormats/separation_table_use.h"
#include "Platform/DAR32_14/dar_alerts.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "support/numbered_messages.h"
#include "support/print_resources.h"
#include "support/pstring.h"

namespace {

using bytes = std::vector<uint8_t>;

// The standard set's two resources as the loader sees them (memory order).
bytes shipped_resource(ResType type) {
    const int16_t ref = open_resource_file_path(print_resources::shipped_path(), fsRdPerm);
    if (ref == -1) return {};
    const Handle h = get_current_file_named_resource(type, kStandardSeparations);
    bytes out;
    if (h) out.assign(*h, *h + get_handle_size(h));
    close_resource_file(ref);
    return out;
}

class SeparationTableLoads : public ::testing::Test {
  protected:
    void SetUp() override {
        set_alerts_silenced(true);
        char pattern[] = "/tmp/separation_tables_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
        tables_ = std::make_unique<print_resources::scope>(dir_ + "/Print Resources.rsr");
        setup_ = shipped_resource(four_cc("FSEP"));
        model_ = shipped_resource(four_cc("FSMX"));
        ASSERT_EQ(setup_.size(), 4400u) << "the shipped print resources hold the standard setup";
        ASSERT_GT(model_.size(), 1436u);
        // A file of this test's own: the standard set, a setup naming a model that is not there, and one
        // naming a model too short for its grid.
        const std::string path = dir_ + "/Print Resources.rsr";
        ASSERT_EQ(create_resource_file_path(path, four_cc("rsrc"), four_cc("RUVI")), noErr);
        const int16_t ref = open_resource_file_path(path, fsRdWrPerm);
        ASSERT_NE(ref, -1);
        add(four_cc("FSEP"), 128, "Standard", setup_);
        add(four_cc("FSMX"), 128, "Standard", model_);
        add(four_cc("FSEP"), 129, "Lost model", with_model_name("Nowhere"));
        add(four_cc("FSEP"), 130, "Short model", with_model_name("Short"));
        add(four_cc("FSMX"), 130, "Short", bytes(model_.begin(), model_.begin() + 1436));
        update_resource_file(ref);
        close_resource_file(ref);
    }
    void TearDown() override {
        tables_.reset();
        std::filesystem::remove_all(dir_);
    }
    bytes with_model_name(const char* name) const {
        bytes b = setup_;
        std::memset(b.data() + 350, 0, 128);
        std::memcpy(b.data() + 350, name, std::strlen(name));
        return b;
    }
    static void add(ResType type, int16_t id, const char* name, const bytes& data) {
        Handle h = NewHandle(int32_t(data.size()));
        std::memcpy(*h, data.data(), data.size());
        AddResource(h, type, id, P(name));
    }
    // The message a load shows (0 none), and what it answers.
    int load_showing(const char* name, bool* answer) {
        const P n(name);
        return numbered_messages::shown_by(dir_ + "/strings.rsr",
                                           [&] { *answer = load_separation_tables(n); });
    }

    std::string dir_;
    std::unique_ptr<print_resources::scope> tables_;
    bytes setup_, model_;
};

struct load_case {
    const char* what;
    const char* name;
    bool answer;
    int message;
    bool setup_held;
};

TEST_F(SeparationTableLoads, ALoadHoldsWhatItBuiltAndNothingElse) {
    const load_case cases[] = {
        {"the standard set", "Standard", true, 0, true},
        {"no setup of that name", "Missing", false, 158, false},
        {"a setup whose model is missing", "Lost model", false, 157, true},
        {"a model too short for its grid", "Short model", false, 0, false},
    };
    for (bool loaded_before : {false, true}) {
        for (const load_case& k : cases) {
            SCOPED_TRACE(std::string(k.what) + (loaded_before ? ", after the standard set" : ""));
            free_color_tables();
            if (loaded_before) {
                ASSERT_TRUE(load_separation_tables(kStandardSeparations));
            }
            const int16_t current = get_current_resource_file();
            bool answer = !k.answer;
            EXPECT_EQ(load_showing(k.name, &answer), k.message);
            EXPECT_EQ(answer, k.answer);
            EXPECT_EQ(separation_tables_loaded(), k.answer);
            EXPECT_EQ(!separation_handles.setup.empty(), k.setup_held);
            EXPECT_EQ(get_current_resource_file(), current) << "the current resource file stays current";
            // Tables that are not loaded convert nothing: no conversion reads tables that are gone.
            uint32_t pixel = 0xFF000000u, rgb = 0x123456;
            cmyk_to_rgb_pixels(&pixel, &rgb, 1);
            EXPECT_EQ(rgb != 0x123456, k.answer);
        }
    }
}

TEST_F(SeparationTableLoads, NoFileGivesNoTables) {
    std::filesystem::remove(dir_ + "/Print Resources.rsr");
    bool answer = true;
    EXPECT_EQ(load_showing("Standard", &answer), 0);
    EXPECT_FALSE(answer);
    EXPECT_FALSE(separation_tables_loaded());
}

TEST_F(SeparationTableLoads, OnlyTheUseThatLoadedTheTablesFreesThem) {
    struct release_case {
        const char* what;
        bool loaded;
        uint8_t loaded_here;
        bool loaded_after;
    } cases[] = {
        {"loaded before, kept", true, 0, true},
        {"not loaded, nothing to keep", false, 0, false},
        {"loaded here, freed", true, 1, false},
        {"not loaded, freeing does nothing", false, 1, false},
    };
    for (const release_case& k : cases) {
        SCOPED_TRACE(k.what);
        free_color_tables();
        if (k.loaded) {
            ASSERT_TRUE(load_separation_tables(kStandardSeparations));
        }
        release_separation_tables(k.loaded_here);
        EXPECT_EQ(separation_tables_loaded(), k.loaded_after);
    }
    // ensure_separation_tables loads only what is not loaded, and says so.
    free_color_tables();
    uint8_t loaded_here = 7;
    const int opened = print_resources::scope::opened();
    EXPECT_TRUE(ensure_separation_tables(kStandardSeparations, &loaded_here));
    EXPECT_EQ(loaded_here, 1);
    EXPECT_TRUE(ensure_separation_tables(kStandardSeparations, &loaded_here));
    EXPECT_EQ(loaded_here, 0);
    EXPECT_EQ(print_resources::scope::opened(), opened + 1) << "tables already loaded are not loaded again";
    release_separation_tables(loaded_here);
    EXPECT_TRUE(separation_tables_loaded());
}

// The standard set, made from the press profile: paper is no ink, white comes back white, every ink of a
// colour the press prints well comes back near it, and the inks are where a press puts them.
TEST_F(SeparationTableLoads, TheStandardSetConvertsBothWays) {
    ASSERT_TRUE(load_separation_tables(kStandardSeparations));
    struct colour_case {
        const char* what;
        uint32_t rgb;
        int most_ink;   // the plate (0 cyan .. 3 black) with the most ink; -1: no ink at all
        int round_trip; // the largest channel difference after inks and back
    } cases[] = {
        {"white", 0xFFFFFF, -1, 1},    {"red", 0xE02020, 1, 48},        {"cyan-blue", 0x2080C0, 0, 48},
        {"mid grey", 0x808080, 0, 24}, {"dark brown", 0x604020, 2, 32}, {"light green", 0xA0D0A0, 2, 32},
    };
    for (const colour_case& k : cases) {
        SCOPED_TRACE(k.what);
        uint32_t cmyk = 0, back = 0;
        const uint32_t rgb = 0xAB000000u | k.rgb; // the top byte is not looked at
        rgb_to_cmyk_pixels(&rgb, &cmyk, 1);
        int most = -1, amount = 0;
        for (int p = 0; p < 4; ++p)
            if (int ink = int(cmyk >> (24 - 8 * p) & 0xFF); ink > amount) most = p, amount = ink;
        EXPECT_EQ(most, k.most_ink) << std::hex << cmyk;
        cmyk_to_rgb_pixels(&cmyk, &back, 1);
        EXPECT_EQ(back >> 24, 0u);
        for (int shift = 0; shift <= 16; shift += 8)
            EXPECT_NEAR(int((back >> shift) & 0xFF), int((k.rgb >> shift) & 0xFF), k.round_trip)
                << std::hex << back;
    }
    // A row converts in place, the same colour twice from the one-pixel cache.
    uint32_t row[3] = {0xFF0000, 0xFF0000, 0xFFFFFF};
    rgb_to_cmyk_pixels(row, row, 3);
    EXPECT_EQ(row[0], row[1]);
    EXPECT_GT(int(row[0] >> 16 & 0xFF), 200) << "red is mostly magenta";
    EXPECT_EQ(row[2], 0u);
}

// The printable colours: a colour goes to inks and back while the option is on and tables are loaded.
TEST_F(SeparationTableLoads, PrintableColoursGoThroughTheInks) {
    // What the standard set's inks make of a colour: to CMYK and back.
    auto through_inks = [](uint32_t colour) {
        uint32_t inks = 0, back = 0;
        rgb_to_cmyk_pixels(&colour, &inks, 1);
        cmyk_to_rgb_pixels(&inks, &back, 1);
        return back;
    };
    ASSERT_TRUE(load_separation_tables(kStandardSeparations));
    const uint32_t red = through_inks(0xFF0000), grey = through_inks(0x808080);
    EXPECT_NE(red, 0xFF0000u) << "pure red lies outside what the press prints";
    struct printable_case {
        const char* what;
        bool on, tables;
        uint32_t colour, limited;
    } cases[] = {
        {"off", false, true, 0xFFFF0000, 0xFFFF0000},
        {"on without tables", true, false, 0xFFFF0000, 0xFFFF0000},
        {"on, red", true, true, 0xFFFF0000, red},
        {"on, mid grey", true, true, 0x12808080, grey},
    };
    for (const printable_case& k : cases) {
        SCOPED_TRACE(k.what);
        free_color_tables();
        if (k.tables) {
            ASSERT_TRUE(load_separation_tables(kStandardSeparations));
        }
        printable_colors_on = k.on;
        uint32_t colour = k.colour;
        limit_to_printable(&colour);
        printable_colors_on = 0;
        EXPECT_EQ(colour, k.limited) << std::hex << colour;
    }
}

} // namespace
