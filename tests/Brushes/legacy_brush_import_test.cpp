// Older brush library files ('FSPB') made by the test, imported into library folders of the user's
// brushes folder: the folders, definitions, user copies, pictures, category data and icons they give, a
// second import beside the first, a library that opens, and seeded damage that never writes outside the
// user's brushes folder nor crashes.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "Brushes/brush_library.h"
#include "Brushes/legacy_brush_import.h"
#include "Brushes/older_variant.h"
#include "Controls/alerts.h"
#include "Platform/DAR32_14/dar_files.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_resources.h"

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<uint8_t>;

// Makes old brush files from scratch, imports them and looks at the folders and files that result.
// The helpers build the bytes of single resources, small_library() gathers them, and write_file()
// turns the list into a resource file. The fixture points the brush roots at a temporary tree with
// separate program, user and files folders, so a test can tell where the importer wrote. The last
// test damages the same small library before each import.
struct legacy_resource {
    ResType type;
    int16_t id;
    std::string name;
    Bytes data;
};

// A round pen in the older layout (version 6, real numbers), then the flag word and the name.
Bytes variant_record(const std::string& name, bool current) {
    // The name's length byte sits at 452 and its characters from 453, so kOlderVariantSize must be
    // at least 452 for the name to fit.
    Bytes r(kOlderVariantSize + 1 + name.size(), 0);
    auto put16 = [&](size_t at, int16_t v) { std::memcpy(r.data() + at, &v, 2); };
    // Several of these offsets, such as 6 and 10, aren't multiples of four; memcpy() stores a
    // float there without a misaligned write.
    auto put_float = [&](size_t at, float v) { std::memcpy(r.data() + at, &v, 4); };
    put16(114, 6);
    // The radius: the first test expects this 7 back from the imported variant.
    put_float(6, 7.0f);
    put_float(2, 1.0f);
    put_float(10, 1.0f);
    put_float(18, 1.0f);
    put16(54, 3);
    put16(108, 3);
    put16(116, 1);
    put_float(124, 0.1f);
    put_float(128, 0.1f);
    put_float(182, 1.0f);
    // The low bit marks the category's current variant, which the import must name in the category
    // data.
    const uint16_t flags = current ? 1 : 0;
    std::memcpy(r.data() + 450, &flags, 2);
    r[452] = uint8_t(name.size());
    std::memcpy(r.data() + 453, name.data(), name.size());
    return r;
}

// A 20-byte header that starts with the rows and columns, then one byte per pixel: 8 by 6 gives 20
// + 48 = 68 bytes.
Bytes grey_picture(int16_t rows, int16_t columns) {
    Bytes p(20 + size_t(rows) * size_t(columns), 0x80);
    std::memcpy(p.data(), &rows, 2);
    std::memcpy(p.data() + 2, &columns, 2);
    return p;
}

// An 8-byte Rect, then four bytes per pixel: a side of 30 gives 8 + 3600 = 3608 bytes.
Bytes icon(int16_t side) {
    Bytes p(8 + 4 * size_t(side) * size_t(side), 0x40);
    const int16_t rect[4] = {0, 0, side, side};
    std::memcpy(p.data(), rect, 8);
    return p;
}

// The resource name carries the category, the record inside carries the variant's name. PPIC has
// no name, so its id, 128, is its link to Thick Oil. Only Thick Oil has a BCVG, so the tests
// expect a user copy for it and none for Thin/Oil.
std::vector<legacy_resource> small_library() {
    return {
        {four_cc("FSVG"), 128, "Oils/Wet", variant_record("Thick Oil", true)},
        {four_cc("FSVG"), 129, "Oils/Wet", variant_record("Thin/Oil", false)},
        {four_cc("FSVG"), 130, "A category name longer than twenty-three", variant_record("Long", true)},
        {four_cc("BCVG"), 128, "Oils/Wet", variant_record("Thick Oil", true)},
        {four_cc("PPIC"), 128, "", grey_picture(8, 6)},
        {four_cc("FSBI"), 128, "Oils/Wet", icon(30)},
    };
}

class LegacyImport : public ::testing::Test {
  protected:
    void SetUp() override {
        set_alerts_silenced(true);
        // The brushes folder's name comes from the program's resources.
        resources_ = open_resource_file_path(std::string(GESSARY_BUILD_DIR) + "/Support/Gessary Sparlite.rsr",
                                             fsRdPerm);
        ASSERT_NE(resources_, -1);
        std::string pattern = fs::temp_directory_path().string() + "/legacyimport-XXXXXX";
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        base_ = pattern;
        fs::create_directories(base_ + "/program/Brushes");
        fs::create_directories(base_ + "/user");
        fs::create_directories(base_ + "/files");
        set_brush_roots_for_testing(base_ + "/program/", base_ + "/user/");
    }
    // The roots, the open resource file and the alert setting are shared by the whole process, so
    // each is put back for the tests that follow.
    void TearDown() override {
        set_brush_roots_for_testing("", "");
        close_resource_file(resources_);
        fs::remove_all(base_);
        set_alerts_silenced(false);
    }
    // Returns a value, so it can use only EXPECT here: ASSERT needs a void function.
    std::string write_file(const std::string& name, const std::vector<legacy_resource>& resources) {
        const std::string path = base_ + "/files/" + name;
        EXPECT_EQ(create_resource_file_path(path, four_cc("GESS"), kLegacyBrushFileType), noErr);
        const int16_t ref = open_resource_file_path(path, fsRdWrPerm);
        EXPECT_GE(ref, 0);
        // AddResource() adds to the current resource file, so the new file is made current for the
        // loop. The earlier one is restored afterwards, so the import runs with the same current
        // file as before.
        const int16_t previous = get_current_resource_file();
        set_current_resource_file(ref);
        for (const legacy_resource& r : resources) {
            Handle h = NewHandle(int32_t(r.data.size()));
            // The damage test can cut a resource down to nothing, and an empty vector's data() may
            // be null.
            if (!r.data.empty()) std::memcpy(*h, r.data.data(), r.data.size());
            Str255 name{};
            // One byte holds the length, so longer names are cut at 255. This name hides the
            // parameter, which is already part of path.
            name[0] = uint8_t(std::min<size_t>(r.name.size(), 255));
            std::memcpy(name + 1, r.name.data(), name[0]);
            AddResource(h, r.type, r.id, name);
            write_resource(h);
        }
        update_resource_file(ref);
        close_resource_file(ref);
        set_current_resource_file(previous);
        return path;
    }
    // Takes a name with its length in byte 0 and no terminator needed, so the string is built from
    // a pointer and a count.
    std::string library_folder(const uint8_t* name) const {
        return base_ + "/user/Brushes/" + std::string(reinterpret_cast<const char*>(name + 1), name[0]) + "/";
    }
    int16_t resources_ = -1;
    std::string base_;
};

TEST_F(LegacyImport, ASmallFileGivesALibraryThatOpens) {
    const std::string path = write_file("Oils.BRS", small_library());
    uint8_t library[64] = {};
    ASSERT_TRUE(import_brush_file(library, path.c_str()));
    const std::string folder = library_folder(library);
    // The library's name is the file's name without its extension, followed by " Brushes".
    EXPECT_EQ(folder, base_ + "/user/Brushes/Oils Brushes/");
    // '/' became '-' in category and variant names; names are cut to 23 characters.
    EXPECT_TRUE(fs::is_regular_file(folder + "Oils-Wet/Thick Oil.xml"));
    EXPECT_TRUE(fs::is_regular_file(folder + "Oils-Wet/c_Thick Oil.xml"));
    EXPECT_TRUE(fs::is_regular_file(folder + "Oils-Wet/Thick Oil.jpg"));
    EXPECT_TRUE(fs::is_regular_file(folder + "Oils-Wet/Thin-Oil.xml"));
    EXPECT_FALSE(fs::exists(folder + "Oils-Wet/c_Thin-Oil.xml"));
    EXPECT_TRUE(fs::is_regular_file(folder + "Oils-Wet/CategoryData.xml"));
    EXPECT_TRUE(fs::is_regular_file(folder + "Oils-Wet.jpg"));
    // The first 23 characters end in the space after "longer", and that space stays in the
    // folder's name.
    EXPECT_TRUE(
        fs::is_regular_file(folder + std::string("A category name longer ").substr(0, 23) + "/Long.xml"));
    uint8_t current[32] = {};
    // The imported library opens like any other, and its category data names the current variant.
    ASSERT_TRUE(open_brush_library(library, false));
    // The loaders below take only a variant name, so the category has to be set in the library
    // state first. Nine bytes are the length, 8, and the eight characters of "Oils-Wet".
    std::memcpy(brush_library_state.category_name, "\x08Oils-Wet", 9);
    ASSERT_TRUE(read_category_data_file(brush_library_state.category_name, current));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(current + 1), current[0]), "Thick Oil");
    // Its variants read back: the definition and the user copy.
    BrushVariant read;
    EXPECT_TRUE(load_saved_variant_file(reinterpret_cast<const uint8_t*>("\x09Thick Oil"), &read));
    EXPECT_FLOAT_EQ(read.radius, 7.0f);
    EXPECT_TRUE(load_variant_file(reinterpret_cast<const uint8_t*>("\x09Thick Oil"), &read));
}

// The name "Oils Brushes" is taken by the first import, so the second gets a number after it and
// leaves the first library's name alone.
TEST_F(LegacyImport, ASecondImportOfTheSameFileIsALibraryBesideTheFirst) {
    const std::string path = write_file("Oils.BRS", small_library());
    uint8_t first[64] = {}, second[64] = {};
    ASSERT_TRUE(import_brush_file(first, path.c_str()));
    ASSERT_TRUE(import_brush_file(second, path.c_str()));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(second + 1), second[0]), "Oils Brushes 1");
    EXPECT_TRUE(fs::is_regular_file(library_folder(second) + "Oils-Wet/Thick Oil.xml"));
}

TEST_F(LegacyImport, FilesThatAreNoResourceFilesMakeNothing) {
    const std::string plain = base_ + "/files/Plain.BRS";
    {
        std::FILE* f = std::fopen(plain.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fputs("not a resource file", f);
        // Closing flushes the text to disk; the importer opens the file by its path and must find
        // it there.
        std::fclose(f);
    }
    uint8_t library[64] = {};
    EXPECT_FALSE(import_brush_file(library, plain.c_str()));
    EXPECT_FALSE(import_brush_file(library, (base_ + "/files/Missing.BRS").c_str()));
    EXPECT_FALSE(fs::exists(base_ + "/user/Brushes/Plain Brushes"));
}

// Seeded damage to every resource: names, their length bytes, records cut short and icons whose Rect
// promises more pixels than the block holds. Every import ends, and nothing lands outside the user's
// brushes folder.
TEST_F(LegacyImport, SeededDamageNeverWritesOutsideTheUserBrushesFolder) {
    // The fixed seed and the plain remainders below give the same damage on every run and
    // platform, so a failing round can be repeated.
    std::mt19937 random(20261218);
    const std::vector<std::string> nasty = {"..", ".", "../../x", "a\x01b", "", "/", "Oils\\Wet"};
    for (int round = 0; round < 40; ++round) {
        std::vector<legacy_resource> resources = small_library();
        for (legacy_resource& r : resources) {
            // Five equal choices, the last of which leaves the resource whole, so damaged and
            // intact resources meet in one file.
            switch (random() % 5) {
            case 0:
                r.name = nasty[random() % nasty.size()];
                break;
            case 1:
                // The remainder is always below the old size: 3608 bytes become 0 to 3607. The
                // check for empty data avoids a remainder by zero.
                if (!r.data.empty()) r.data.resize(random() % r.data.size());
                break;
            case 2:
                // In a variant record this is the name's length byte, so it can promise up to 255
                // characters where "Long" has 4. The 68-byte picture is too short and is passed
                // over.
                if (r.data.size() > 452) r.data[452] = uint8_t(random());
                break;
            case 3:
                // Eight hits may land anywhere, including the Rect of an icon or the size of a
                // picture.
                for (int k = 0; k < 8 && !r.data.empty(); ++k)
                    r.data[random() % r.data.size()] = uint8_t(random());
                break;
            default:
                break;
            }
        }
        // The round number gives every file, and so every library, a name of its own.
        const std::string path = write_file("Damaged" + std::to_string(round) + ".BRS", resources);
        uint8_t library[64] = {};
        (void)import_brush_file(library, path.c_str());
    }
    for (const auto& entry : fs::recursive_directory_iterator(base_)) {
        const std::string p = entry.path().string();
        // rfind() with position 0 tests for a prefix. A category "../../x" followed from a
        // library's folder would end at user/x, which matches none of these and fails.
        const bool inside = p.rfind(base_ + "/user/Brushes", 0) == 0 || p.rfind(base_ + "/files", 0) == 0 ||
                            p == base_ + "/user" || p.rfind(base_ + "/program", 0) == 0;
        EXPECT_TRUE(inside) << p;
    }
    // The walk accepts whatever lies under the program folder, so this checks separately that the
    // import put nothing in its Brushes folder.
    EXPECT_TRUE(fs::is_empty(base_ + "/program/Brushes"));
}

} // namespace
