// The gradient library and its script commands: the four commands' lines compile, print and compile back
// to the same token (bad lines refused); played, "gradation_options" sets the fill state and
// "capture_gradation" makes a gradient of the canvas's top row or left column; "gradation_body" adds a
// gradient to the library of the current library's folder, and hostile bodies (names that reach out of it,
// records that lie about their colours, names that do not fill their count) add nothing and crash nothing;
// choosing a gradient takes its options and refuses a record that cannot hold its colours; the angle ring
// follows the pointer by injected input.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Base/current_document.h"
#include "Base/older_version_folders.h"
#include "ColorManagement/gradient_library.h"
#include "ColorManagement/gradient_record.h"
#include "Controls/resource_files.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Libraries/gradient_script_commands.h"
#include "Network/network_script_streams.h"
#include "Palettes/custom_palette_commands.h"
#include "Pictures/picture.h"
#include "Pictures/picture_lifecycle.h"
#include "Platform/DAR32_14/dar_events.h"
#include "Platform/DAR32_14/dar_files.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Controls/alerts.h"
#include "Scripts/playback_state.h"
#include "PlugIns/suite_plugins.h"
#include "support/layer_script_support.h"
#include "support/numbered_messages.h"
#include "support/engine_test_setup.h"
#include "support/pstring.h"
#include "support/saved_globals.h"
#include "support/shell_opened_file.h"
#include "support/stored_scripts.h"

namespace gradient_library_test {

using Bytes = std::vector<uint8_t>;
constexpr int32_t kOne = 0x10000;

Bytes colour_list(const std::vector<uint32_t>& colours, int16_t type = 0, int16_t order = 0,
                  int32_t angle = 0, int32_t spirality = kOne, int16_t count = -1) {
    Bytes r(32 + 4 * colours.size(), 0);
    put_gradient_field16(r, 0, 2);
    put_gradient_field16(r, 2, type);
    put_gradient_field16(r, 4, count < 0 ? int16_t(colours.size()) : count);
    put_gradient_field16(r, 6, order);
    put_gradient_field32(r, 8, angle);
    put_gradient_field32(r, 12, spirality);
    for (size_t i = 0; i < colours.size(); ++i)
        put_gradient_field32(r, 32 + 4 * i, int32_t(colours[i]));
    return r;
}

std::string hex_lines(const Bytes& b) {
    std::string out;
    static const char* digits = "0123456789ABCDEF";
    for (size_t at = 0; at < b.size(); at += 64) {
        out += "  hex_data  ";
        for (size_t i = at; i < std::min(b.size(), at + 64); ++i) {
            out += digits[b[i] >> 4];
            out += digits[b[i] & 15];
        }
        out += "\n";
    }
    return out;
}

// The bytes of a record as a big-endian library file holds it (kind 2: every field and colour swapped).
Bytes file_order(Bytes r) {
    for (size_t i = 0; i < 8; i += 2)
        std::swap(r[i], r[i + 1]);
    for (size_t i = 8; i + 3 < r.size(); i += 4) {
        std::swap(r[i], r[i + 3]);
        std::swap(r[i + 1], r[i + 2]);
    }
    return r;
}

class GradientLibrary : public ::testing::Test {
  protected:
    void SetUp() override {
        kept_.keep(current_gradient, gradient_library, current_canvas);
        ASSERT_NO_FATAL_FAILURE(start_scratch_tile_library("gradient_library"));
        ASSERT_NO_FATAL_FAILURE(scripts_.start("gradient_library"));
        folder_path_ = scripts_.dir + "/gradients";
        std::filesystem::create_directories(folder_path_);
        ASSERT_EQ(path_to_folder(folder_path_, &volume_, &folder_), noErr);
        ASSERT_EQ(create_resource_file(P("Mine.GRD"), volume_, folder_, kGradientLibraryType, 0x52555649u),
                  noErr);
        ASSERT_TRUE(open_gradient_library(P("Mine.GRD"), volume_, folder_));
        current_gradient.record.clear();
        current_gradient.name.clear();
    }
    void TearDown() override {
        if (gradient_library.file >= 0) close_resource_file(gradient_library.file);
        gradient_library.file = -1;
        free_gradient_selector();
        if (canvas_) dispose_picture(canvas_);
        scripts_.stop();
        kept_.put_back();
    }
    // A canvas whose pixel (x, y) is 0x00XXYY00 with XX = x, YY = y, current.
    void make_canvas(int16_t height, int16_t width) {
        canvas_ = new_canvas(height, width, nullptr, 0, false);
        ASSERT_NE(canvas_, nullptr);
        std::vector<uint32_t> row(static_cast<size_t>(width));
        for (int16_t y = 0; y < height; ++y) {
            for (int16_t x = 0; x < width; ++x)
                row[size_t(x)] = uint32_t(x) << 16 | uint32_t(y) << 8;
            slot_database(canvas_->image_plane)->pb_put(y, 0, width, row.data());
        }
        current_canvas = canvas_;
    }
    saved_globals kept_;
    pictest::layer_scripts scripts_;
    std::string folder_path_;
    int16_t volume_ = 0;
    int32_t folder_ = 0;
    canvas* canvas_ = nullptr;
};

TEST_F(GradientLibrary, LinesCompilePrintAndCompileBack) {
    const Bytes record = colour_list({0x000000, 0xFFFFFF});
    const Bytes stored = file_order(record);
    Bytes body = {0, 166, 0, 0, 0, 0, 0, 8 + 2 + 4 + 2 + 40, 0, 6, 3, 'L', 'i', 'b', 1, 'G'};
    body.insert(body.end(), stored.begin(), stored.end());
    const std::string body_line = "gradation_body \"Lib\" \"G\" size 40\n" + hex_lines(stored);
    const struct {
        std::string text;
        Bytes token;
        std::string printed;
    } cases[] = {
        {"gradation \"Support\" \"Sunset\"\n",
         {0,   107, 0,   0,   0, 0,   0,   24,  7,   'S', 'u', 'p',
          'p', 'o', 'r', 't', 6, 'S', 'u', 'n', 's', 'e', 't', 0},
         "gradation \"Support\" \"Sunset\"\n"},
        // 90 degrees is pi / 2 in 16.16: 102944.
        {"gradation_options type 3 order 2 angle 90 spirality 1.5\n",
         {0, 121, 0, 0, 0, 0, 0, 20, 0, 3, 0, 2, 0, 1, 0x92, 0x20, 0, 1, 0x80, 0},
         "gradation_options type 3 order 2 angle   90.00 spirality  1.500\n"},
        // A real is stored times 65536 plus a half, truncated: -10 is -655359.
        {"gradation_options type 0 order 0 angle 0 spirality -10\n",
         {0, 121, 0, 0, 0, 0, 0, 20, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xF6, 0, 1},
         "gradation_options type 0 order 0 angle    0.00 spirality -10.000\n"},
        // Values beyond their ranges are held to them.
        {"gradation_options type 3 order 2 angle 400 spirality 11\n",
         {0, 121, 0, 0, 0, 0, 0, 20, 0, 3, 0, 2, 0, 6, 0x48, 0x7F, 0, 0x0A, 0, 0},
         "gradation_options type 3 order 2 angle  360.00 spirality 10.000\n"},
        {"capture_gradation \"Wide\"\n",
         {0, 120, 0, 0, 0, 0, 0, 14, 4, 'W', 'i', 'd', 'e', 0},
         "capture_gradation \"Wide\"\n"},
        {body_line, body, body_line},
        {"gradation \"Support\"\n", {}, ""},
        {"gradation \"a\" \"b\" more\n", {}, ""},
        {"gradation_options type 3 order 2 angle 10\n", {}, ""},
        {"capture_gradation\n", {}, ""},
        {"gradation_body \"Lib\" \"G\" size 2\n  hex_data  0G\n", {}, ""},
        {"gradation_body \"Lib\" \"G\" size 4\n  hex_data  0102\n", {}, ""},
        {"gradation_body \"Lib\" \"G\" size 2000000\n", {}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        stored_scripts::expect_text_round_trip(c.text, c.token, c.printed);
    }
}

TEST_F(GradientLibrary, ChoosingAGradientTakesItsOptionsAndRefusesARecordThatLies) {
    ASSERT_TRUE(add_gradient_to_library("Warm", colour_list({0x102030, 0xF0E0D0}, 3, 4, 12345, 0), 128));
    // A count beyond the colours the record holds is no gradient, nor one without colours: the library
    // refuses to store them, and a record stored around it is refused when chosen.
    EXPECT_FALSE(add_gradient_to_library("Liar", colour_list({1, 2}, 0, 0, 0, kOne, 9), 128));
    EXPECT_FALSE(add_gradient_to_library("Empty", colour_list({}, 0, 0, 0, kOne, 0), 128));
    const Bytes liar = colour_list({1, 2}, 0, 0, 0, kOne, 9);
    ASSERT_TRUE(write_resource_data(gradient_library.file, int32_t(liar.size()), liar.data(),
                                    kGradientRecordType, 300, P("Liar"), false));
    current_gradient.name = "before";
    EXPECT_FALSE(select_gradient("Liar"));
    EXPECT_EQ(current_gradient.name, "before");
    EXPECT_FALSE(select_gradient("Missing"));

    static int dab_told = 0;
    struct counting_recorders {
        gradient_recorders kept = gradient_recording();
        counting_recorders() {
            gradient_recorders counting = kept;
            counting.dab_changed = [] { ++dab_told; };
            set_gradient_recorders(counting);
        }
        ~counting_recorders() { set_gradient_recorders(kept); }
    } counting;
    ASSERT_TRUE(select_gradient("Warm"));
    EXPECT_EQ(dab_told, 1) << "the brush engine's dab is told of the choice";
    EXPECT_EQ(current_gradient.name, "Warm");
    EXPECT_EQ(current_gradient.type, 3);
    EXPECT_EQ(current_gradient.angle, 12345);
    EXPECT_EQ(current_gradient.spirality, kOne) << "a stored spirality 0 is 1.0";
    EXPECT_EQ(gradient_field32(current_gradient.record, 12), kOne);
    EXPECT_TRUE(current_gradient.fill_with);
    build_gradient_ramp();
    EXPECT_EQ(current_gradient.ramp[0], 0xF0E0D0u) << "order 4 (reverse mirror) starts at the far end";

    // The selector lists the library's gradients; choosing by index chooses the gradient.
    reload_gradient_selector();
    ASSERT_NE(get_gradient_selector(), nullptr);
    EXPECT_EQ(get_gradient_selector()->Count(), 2);
    set_gradient_order(1);
    EXPECT_EQ(gradient_field16(current_gradient.record, 6), 1);
    set_gradient_type(2);
    EXPECT_EQ(current_gradient.type, 2);
}

// An edited gradient's record: two stops (16 bytes each) and one linear segment (8 bytes) after the header.
Bytes two_stops(uint32_t from, uint32_t to) {
    Bytes r(32 + 2 * 16 + 8, 0);
    put_gradient_field16(r, 0, 3);
    put_gradient_field16(r, 4, 2);
    put_gradient_field32(r, 12, kOne);
    put_gradient_field32(r, 32 + 4, 0);
    put_gradient_field32(r, 32 + 8, int32_t(from));
    put_gradient_field32(r, 48 + 4, kOne);
    put_gradient_field32(r, 48 + 8, int32_t(to));
    put_gradient_field16(r, 64, 2); // linear
    put_gradient_field16(r, 66, 1); // RGB
    put_gradient_field32(r, 68, 0x8000);
    return r;
}

// Choosing an edited gradient reads its own stops: the ramp is never the stops of the one before.
TEST_F(GradientLibrary, AnEditedGradientChosenShowsItsOwnStops) {
    ASSERT_TRUE(add_gradient_to_library("Red Green", two_stops(0xFF0000, 0x00FF00), 128));
    ASSERT_TRUE(add_gradient_to_library("Black White", two_stops(0x000000, 0xFFFFFF), 128));
    ASSERT_TRUE(select_gradient("Red Green"));
    build_gradient_ramp();
    EXPECT_EQ(current_gradient.ramp[0], 0xFF0000u);
    ASSERT_TRUE(select_gradient("Black White"));
    build_gradient_ramp();
    EXPECT_EQ(current_gradient.ramp[0], 0x000000u);
    EXPECT_EQ(current_gradient.ramp[4096], 0xFFFFFFu);
}

// Seeded damage to a gradient body token: whatever the bytes, the player refuses or adds a record the
// library can hold, and nothing crashes.
TEST_F(GradientLibrary, DamagedGradientBodiesAreRefusedOrHeld) {
    const Bytes record = file_order(colour_list({0x102030, 0x405060, 0x708090}));
    Bytes token = {0, 166, 0, 0, 0, 0, 0, uint8_t(8 + 2 + 10 + 2 + record.size()), 0, 12, 8, 'M', 'i', 'n', 'e', '.', 'G', 'R', 'D', 0, 1, 'D'};
    token.insert(token.end(), record.begin(), record.end());
    uint32_t seed = 12345;
    auto next = [&] { return seed = seed * 1103515245u + 12345u; };
    for (int round = 0; round < 300; ++round) {
        Bytes damaged = token;
        for (int k = 0, n = 1 + int(next() % 4); k < n; ++k)
            damaged[8 + (next() >> 8) % (damaged.size() - 8)] = uint8_t(next() >> 16);
        if (round % 7 == 0) damaged.resize(8 + (next() >> 8) % (damaged.size() - 8));
        const int16_t id = 901;
        stored_scripts::store_raw(scripts_.ref, id, damaged);
        (void)scripts_.play(id);
        stored_scripts::remove_stored(scripts_.ref, id);
    }
    // Whatever was added is a record the library holds whole.
    for (int16_t i = 1; i <= count_resources_in_file(gradient_library.file, kGradientRecordType); ++i) {
        const int16_t saved = get_current_resource_file();
        set_current_resource_file(gradient_library.file);
        Handle h = get_current_file_indexed_resource(kGradientRecordType, i);
        set_current_resource_file(saved);
        ASSERT_NE(h, nullptr);
        Bytes r(reinterpret_cast<uint8_t*>(*h), reinterpret_cast<uint8_t*>(*h) + get_handle_size(h));
        release_resource(h);
        EXPECT_TRUE(gradient_record_valid(r));
    }
}

TEST_F(GradientLibrary, LibraryNamesFromOutsideAreOneFileOfTheFolder) {
    for (const char* bad :
         {"", ".", "..", "../Mine.GRD", "/etc/passwd", "sub/x.GRD", "C:x.GRD", "a\\b.GRD", "tab\tname"})
        EXPECT_FALSE(gradient_library_name_acceptable(bad)) << bad;
    for (const char* good : {"Mine.GRD", "Gradients 2", "x"})
        EXPECT_TRUE(gradient_library_name_acceptable(good)) << good;
    EXPECT_EQ(gradient_name_to_file_name("Mine"), "Mine.GRD");
    EXPECT_EQ(gradient_name_to_file_name("Mine.grd"), "Mine.grd");
}

TEST_F(GradientLibrary, AGradientBodyAddsTheGradientAndHostileBodiesAddNothing) {
    const Bytes record = colour_list({0x000000, 0xFF0000, 0x00FF00});
    auto body_token = [](const std::string& library, const std::string& gradient, const Bytes& data,
                         int names_fix = 0) {
        auto padded = [](const std::string& s) {
            Bytes b{uint8_t(s.size())};
            b.insert(b.end(), s.begin(), s.end());
            if ((b.size() & 1) != 0) b.push_back(0);
            return b;
        };
        const Bytes l = padded(library), g = padded(gradient);
        const int32_t names = int32_t(l.size() + g.size()) + names_fix;
        const int32_t length = 8 + 2 + int32_t(l.size() + g.size() + data.size());
        Bytes t = {0,
                   166,
                   0,
                   0,
                   uint8_t(length >> 24),
                   uint8_t(length >> 16),
                   uint8_t(length >> 8),
                   uint8_t(length),
                   uint8_t(names >> 8),
                   uint8_t(names)};
        t.insert(t.end(), l.begin(), l.end());
        t.insert(t.end(), g.begin(), g.end());
        t.insert(t.end(), data.begin(), data.end());
        return t;
    };
    const Bytes stored = file_order(record);
    Bytes lying_count = file_order(colour_list({1, 2}));
    lying_count[5] = 200; // 200 colours in 8 bytes
    Bytes no_colours = file_order(colour_list({1, 2}));
    no_colours[5] = 0;
    const struct {
        const char* what;
        Bytes token;
        const char* gradient;
        bool added;
    } rows[] = {
        {"a library of the folder", body_token("Mine.GRD", "Body", stored), "Body", true},
        {"a library out of the folder", body_token("../Mine.GRD", "Out", stored), "Out", false},
        {"an absolute path", body_token("/tmp/x.GRD", "Abs", stored), "Abs", false},
        {"a count beyond the record", body_token("Mine.GRD", "Count", lying_count), "Count", false},
        {"no colours", body_token("Mine.GRD", "None", no_colours), "None", false},
        {"a record cut short", body_token("Mine.GRD", "Short", Bytes(stored.begin(), stored.begin() + 20)),
         "Short", false},
        {"names that do not fill their size", body_token("Mine.GRD", "Size", stored, 2), "Size", false},
        {"a name too long for the library", body_token("Mine.GRD", std::string(40, 'n'), stored), "", false},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        const int16_t id = 900;
        stored_scripts::store_raw(scripts_.ref, id, r.token);
        (void)scripts_.play(id);
        stored_scripts::remove_stored(scripts_.ref, id);
        EXPECT_EQ(!library_gradient_record(r.gradient).empty(), r.added);
    }
    EXPECT_FALSE(std::filesystem::exists(scripts_.dir + "/Mine.GRD"));
    EXPECT_FALSE(std::filesystem::exists("/tmp/x.GRD"));
    // The body's gradient is the record, in memory order again.
    EXPECT_EQ(library_gradient_record("Body"), record);
}

TEST_F(GradientLibrary, PlayedOptionsAndCapturesChangeTheCurrentGradient) {
    Bytes recorded;
    ASSERT_TRUE(scripts_.play_line("gradation_options type 2 order 5 angle 90 spirality -1.5\n", &recorded));
    EXPECT_EQ(recorded.size(), size_t(20)) << "played, it records itself again";
    EXPECT_EQ(current_gradient.type, 2);
    EXPECT_EQ(gradient_field16(current_gradient.record, 6), 5);
    EXPECT_EQ(current_gradient.angle, 102944);
    EXPECT_EQ(current_gradient.spirality, -98303);

    // A 200 x 10 area captures its top row, 200 colours; a square one its left column.
    ASSERT_NO_FATAL_FAILURE(make_canvas(10, 200));
    ASSERT_TRUE(scripts_.play_line("capture_gradation \"Wide\"\n", &recorded));
    Bytes wide = library_gradient_record("Wide");
    ASSERT_EQ(wide.size(), size_t(32 + 4 * 200));
    EXPECT_EQ(gradient_field16(wide, 4), 200);
    EXPECT_EQ(gradient_field16(wide, 2), 2) << "the type of the gradient before";
    EXPECT_EQ(uint32_t(gradient_field32(wide, 32 + 4 * 199)), 199u << 16);
    EXPECT_EQ(current_gradient.name, "Wide");
    dispose_picture(canvas_);
    canvas_ = nullptr;
    ASSERT_NO_FATAL_FAILURE(make_canvas(10, 10));
    ASSERT_TRUE(scripts_.play_line("capture_gradation \"Tall\"\n", &recorded));
    Bytes tall = library_gradient_record("Tall");
    ASSERT_EQ(gradient_field16(tall, 4), 10);
    EXPECT_EQ(uint32_t(gradient_field32(tall, 32 + 4 * 9)), 9u << 8);
    // The library had no icons: capturing made them for its first gradients.
    EXPECT_EQ(count_resources_in_file(gradient_library.file, kGradientIconType), 2);
}

// A gradient library file made in a folder (made too) with the gradients given; its location.
void make_library(const std::string& folder_path, const char* file,
                  const std::vector<std::pair<std::string, Bytes>>& gradients, int16_t* volume,
                  int32_t* folder) {
    std::filesystem::create_directories(folder_path);
    ASSERT_EQ(path_to_folder(folder_path, volume, folder), noErr);
    ASSERT_EQ(create_resource_file(P(file), *volume, *folder, kGradientLibraryType, 0x52555649u), noErr);
    const int16_t saved = get_current_resource_file();
    const int16_t ref = open_resource_file(*volume, *folder, P(file), fsRdWrPerm);
    set_current_resource_file(saved);
    ASSERT_GE(ref, 0);
    int16_t id = 128;
    for (const auto& [name, record] : gradients)
        ASSERT_TRUE(write_resource_data(ref, int32_t(record.size()), record.data(), kGradientRecordType, id++,
                                        P(name), false));
    close_resource_file(ref);
}

// Played, "gradation" chooses the library and the gradient: the current library's own, another library
// of its folder, for a script of an older version the library of the older versions' folder that holds the
// gradient (the current folder first); each choice is recorded again. In a networked session no question
// is asked: a gradient missing from its library shows 341 and the first gradient is chosen; a library no
// folder holds shows 340 (after the library's own 314), stops the script and keeps the library that was
// current.
TEST_F(GradientLibrary, PlayedGradationChoosesTheLibraryAndItsGradient) {
    ASSERT_TRUE(add_gradient_to_library("Warm", colour_list({0x102030, 0xF0E0D0}), 128));
    ASSERT_TRUE(add_gradient_to_library("Cool", colour_list({0x000080, 0x80FFFF}), 128));
    int16_t other_volume = 0, old_volume = 0;
    int32_t other_folder = 0, old_folder = 0;
    ASSERT_NO_FATAL_FAILURE(make_library(folder_path_, "Other.GRD",
                                         {{"Sea", colour_list({0x0000FF, 0x00FFFF})}}, &other_volume,
                                         &other_folder));
    ASSERT_NO_FATAL_FAILURE(make_library(scripts_.dir + "/Ver 6", "Old.GRD",
                                         {{"Past", colour_list({0x804000, 0xFFC080})}}, &old_volume,
                                         &old_folder));
    ASSERT_NO_FATAL_FAILURE(make_library(scripts_.dir + "/Ver 6", "Mine.GRD",
                                         {{"Warm", colour_list({1, 2, 3})}}, &old_volume, &old_folder));
    struct older_folders_kept {
        older_version_folder folders[kOlderVersionFolders];
        older_folders_kept() {
            std::copy(older_version_folders, older_version_folders + kOlderVersionFolders, folders);
        }
        ~older_folders_kept() { std::copy(folders, folders + kOlderVersionFolders, older_version_folders); }
    } older_kept;
    for (older_version_folder& f : older_version_folders)
        f = {kMissingFolderVolume, 0};
    older_version_folders[1] = {old_volume, old_folder}; // "Ver 6"
    const struct {
        const char* what;
        const char* line;
        int16_t version;
        const char* library;
        int32_t folder;
        const char* gradient;
    } rows[] = {
        {"the current library's gradient", "gradation \"Mine.GRD\" \"Cool\"\n", 7, "Mine.GRD", folder_,
         "Cool"},
        {"a library of the same folder", "gradation \"Other.GRD\" \"Sea\"\n", 7, "Other.GRD", other_folder,
         "Sea"},
        {"an older script's library of the older folder", "gradation \"Old.GRD\" \"Past\"\n", 6, "Old.GRD",
         old_folder, "Past"},
        {"an older script takes the current folder's first", "gradation \"Mine.GRD\" \"Warm\"\n", 6,
         "Mine.GRD", folder_, "Warm"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        ASSERT_TRUE(open_gradient_library(P("Mine.GRD"), volume_, folder_));
        reload_gradient_selector();
        playback_node node{};
        node.script_version = r.version;
        const int16_t id = scripts_.compile(r.line);
        ASSERT_GE(id, 0);
        bool played = false;
        const Bytes recorded =
            scripts_.bytes_of(scripts_.recorded([&] { played = scripts_.play(id, &node); }));
        EXPECT_TRUE(played);
        EXPECT_EQ(
            std::string(reinterpret_cast<const char*>(gradient_library.name + 1), gradient_library.name[0]),
            r.library);
        EXPECT_EQ(gradient_library.folder, r.folder);
        EXPECT_EQ(current_gradient.name, r.gradient);
        ASSERT_GE(recorded.size(), size_t(8));
        EXPECT_EQ(recorded[1], 107) << "the choice is recorded";
    }

    ASSERT_TRUE(open_gradient_library(P("Mine.GRD"), volume_, folder_));
    reload_gradient_selector();
    saved_globals in_session(network_script_state);
    network_script_state.in_session = 1;
    const std::string messages = scripts_.dir + "/messages.rsr";
    playback_node node{};
    node.script_version = 7;
    const int16_t missing = scripts_.compile("gradation \"Mine.GRD\" \"Nope\"\n");
    EXPECT_EQ(numbered_messages::shown_by(messages, [&] { EXPECT_TRUE(scripts_.play(missing, &node)); }),
              341);
    const unsigned char* first = get_gradient_selector()->GetItemName(0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(current_gradient.name, std::string(reinterpret_cast<const char*>(first + 1), first[0]));
    playback_stopped = 0;
    const int16_t gone = scripts_.compile("gradation \"Gone.GRD\" \"X\"\n");
    const int alerts_before = layer_alerts_shown(nullptr);
    (void)numbered_messages::shown_by(messages, [&] { EXPECT_FALSE(scripts_.play(gone, &node)); });
    layer_alert_record last{};
    EXPECT_EQ(layer_alerts_shown(&last) - alerts_before, 2) << "the library's own message 314, then 340";
    EXPECT_STREQ(last.text, "message 340");
    EXPECT_EQ(playback_stopped, 1);
    playback_stopped = 0;
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(gradient_library.name + 1), gradient_library.name[0]),
              "Mine.GRD");
    EXPECT_GE(gradient_library.file, 0);
}

// The selector makes, for a custom palette's button, a command holding the library and the item's name; it
// chooses that gradient, shows the item's icon, and refuses a library that cannot be found.
TEST_F(GradientLibrary, TheSelectorsPaletteCommandChoosesItsGradient) {
    ASSERT_TRUE(add_gradient_to_library("Warm", colour_list({0x102030, 0xF0E0D0}), 128));
    ASSERT_TRUE(add_gradient_to_library("Cool", colour_list({0x000080, 0x80FFFF}), 128));
    reload_gradient_selector();
    CGradSelector* selector = get_gradient_selector();
    ASSERT_NE(selector, nullptr);
    ASSERT_EQ(selector->Count(), 2);
    EXPECT_EQ(selector->NewCommand(2), nullptr) << "beyond the items";
    EXPECT_EQ(selector->NewCommand(int16_t(0x8001)), nullptr) << "bit 15 set";
    const unsigned char* second = selector->GetItemName(1);
    ASSERT_NE(second, nullptr);
    const std::string name(reinterpret_cast<const char*>(second + 1), second[0]);
    std::unique_ptr<CCustomPalCommand> command(selector->NewCommand(1));
    ASSERT_NE(command, nullptr);
    auto* grad = dynamic_cast<CCmdSetGrad*>(command.get());
    ASSERT_NE(grad, nullptr);
    EXPECT_TRUE(equal_pstrings(grad->library, P("Mine.GRD")));
    EXPECT_TRUE(equal_pstrings(grad->name, second));
    EXPECT_TRUE(equal_pstrings(grad->label, second));
    EXPECT_EQ(grad->GetSelector(), selector);
    EXPECT_NE(grad->GetIcon(), nullptr) << "the item's icon";

    ASSERT_TRUE(select_gradient(name == "Warm" ? "Cool" : "Warm"));
    (void)take_suite_changes();
    record_gradient_choice("Mine.GRD", name);
    EXPECT_EQ(take_suite_changes(), kSuiteGradientChanged) << "a recorded choice tells suite plug-ins";
    EXPECT_TRUE(command->Run());
    EXPECT_EQ(current_gradient.name, name);
    EXPECT_TRUE(command->Run()) << "the current gradient already";

    CCmdSetGrad missing(P("Mine.GRD").s, P("Nope").s, P("Nope").s);
    EXPECT_FALSE(missing.Run());
    EXPECT_EQ(current_gradient.name, name);
    set_alerts_silenced(true);
    CCmdSetGrad nowhere(P("Nowhere.GRD").s, P("Sea").s, P("Sea").s);
    EXPECT_FALSE(nowhere.Run());
    set_alerts_silenced(false);
    EXPECT_TRUE(equal_pstrings(gradient_library.name, P("Mine.GRD")));
    EXPECT_EQ(current_gradient.name, name);
}

// A gradient library opened from the desktop (a file of type 'FSGZ' handed to the program) becomes the
// current library, its selector lists its gradients and they get their icons.
TEST_F(GradientLibrary, AGradientLibraryOpenedFromTheShellBecomesTheLibrary) {
    int16_t volume = 0;
    int32_t folder = 0;
    ASSERT_NO_FATAL_FAILURE(make_library(
        folder_path_, "Shell.GRD",
        {{"Dawn", colour_list({0x200040, 0xFFA060})}, {"Dusk", colour_list({0xFF8040, 0x100020})}}, &volume,
        &folder));
    ASSERT_NO_FATAL_FAILURE(shell_opened_file::open(folder_path_ + "/Shell.GRD"));
    EXPECT_TRUE(equal_pstrings(gradient_library.name, P("Shell.GRD")));
    ASSERT_NE(get_gradient_selector(), nullptr);
    EXPECT_EQ(get_gradient_selector()->Count(), 2);
    EXPECT_EQ(count_resources_in_file(gradient_library.file, kGradientIconType), 2);
    EXPECT_TRUE(current_gradient.name == "Dawn" || current_gradient.name == "Dusk") << current_gradient.name;
}

// The ring: a press and the pointer's moves as the mouse gives them, then the release.
class GradientRing : public ::testing::Test {
  protected:
    void SetUp() override {
        kept_.keep(current_gradient, gradient_library);
        current_gradient.record = colour_list({0, 0xFFFFFF}, 3);
        current_gradient.type = 3;
        current_gradient.angle = 0;
        current_gradient.spirality = kOne;
    }
    void TearDown() override { kept_.put_back(); }
    // Presses at the first point (v, h) and moves through the others; released at the last.
    bool drag(const std::vector<Point>& points, uint16_t modifiers) {
        size_t next = 1;
        return gradient_angle_ring_click(kRing, points[0], modifiers, nullptr, 0, [&](Point* p) {
            if (next >= points.size()) return false;
            *p = points[next++];
            return true;
        });
    }
    static constexpr Rect kRing{260, 260, 340, 340}; // centre (300, 300)
    saved_globals kept_;
};

TEST_F(GradientRing, TheAngleFollowsThePointer) {
    EXPECT_FALSE(drag({{255, 255}}, 0)) << "outside the ring's box";
    ASSERT_TRUE(drag({{335, 300}, {300, 330}, {265, 300}}, 0)); // released straight above the centre
    EXPECT_NEAR(current_gradient.angle, 102944, 2000) << "a quarter turn, y upward";
    EXPECT_EQ(gradient_field32(current_gradient.record, 8), current_gradient.angle);
    const Point knob = place_gradient_angle_knob(kRing);
    EXPECT_NEAR(knob.h, 300, 1);
    EXPECT_NEAR(knob.v, 300 - 34, 1);
}

TEST_F(GradientRing, TheAnimatedSquareTurnsWhileHeldAndComesBack) {
    current_gradient.angle = 5000;
    int held = 3;
    std::vector<int32_t> seen;
    EXPECT_EQ(animate_gradient_square([&] {
                  seen.push_back(current_gradient.angle);
                  return held-- > 0;
              }),
              3);
    EXPECT_EQ(seen, (std::vector<int32_t>{5000, 5000 + 3072, 5000 + 2 * 3072, 5000 + 3 * 3072}));
    EXPECT_EQ(current_gradient.angle, 5000) << "let go, the angle is what it was";
}

TEST_F(GradientRing, CtrlDraggingOnceAroundClockwiseTakesOneFromTheSpirality) {
    // Around the centre clockwise on the screen: right, below, left, above and right again.
    std::vector<Point> around;
    for (int k = 0; k <= 24; ++k) {
        const double a = -2 * M_PI * k / 24; // y upward: clockwise on the screen is a falling angle
        around.push_back(Point{int16_t(300 - std::lround(30 * std::sin(a))),
                               int16_t(300 + std::lround(30 * std::cos(a)))});
    }
    ASSERT_TRUE(drag(around, command_key));
    EXPECT_NEAR(double(current_gradient.spirality) / kOne, 0.0, 0.02);
    EXPECT_EQ(current_gradient.angle, 0) << "the spirality drag leaves the angle";
    std::reverse(around.begin(), around.end());
    ASSERT_TRUE(drag(around, command_key));
    EXPECT_NEAR(double(current_gradient.spirality) / kOne, 1.0, 0.02) << "counter-clockwise adds one";
}

} // namespace gradient_library_test
