// The small stores of the brush library: category data files, saved strokes and the older fixed variant
// record.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "AppShell/support_file_ref.h"
#include "Brushes/brush_dab_sets.h"
#include "Brushes/brush_definition.h"
#include "Brushes/category_data.h"
#include "Brushes/older_variant.h"
#include "Brushes/saved_strokes.h"
#include "Brushes/stroke_menu.h"
#include "Controls/alerts.h"
#include "support/dialog_fixture.h"
#include "Platform/DAR32_14/dar_files.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_menu_list.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Platform/Tollix/tollix_file.h"
#include "Strokes/kept_stroke.h"
#include "support/dialog_answers.h"

namespace {

// The first byte is the length, so the text needs no terminator and an empty name gives an empty
// string.
std::string pstr(const uint8_t* p) {
    return std::string(reinterpret_cast<const char*>(p + 1), p[0]);
}

// Nothing is checked here: the text may have at most 255 characters, and the caller's buffer needs
// one byte more than the text for the length.
void to_p(const std::string& text, uint8_t* out) {
    out[0] = static_cast<uint8_t>(text.size());
    std::memcpy(out + 1, text.data(), text.size());
}

// Gives each test its own temporary folder and an empty error record. Alerts are silenced because
// many of these tests feed in damaged files on purpose.
class BrushFilesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        set_alerts_silenced(true);
        clear_definition_errors();
        std::string pattern = std::filesystem::temp_directory_path().string() + "/brushfiles-XXXXXX";
        // mkdtemp replaces the X characters in the string itself, so the pattern holds the real
        // folder name only after this call.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override {
        std::filesystem::remove_all(dir_);
        set_alerts_silenced(false);
    }

    // Each call overwrites the same file, so a test that reads hundreds of texts leaves one file
    // behind. Binary mode keeps the bytes as given, line ends included.
    std::string put(const std::string& text) {
        const std::string path = dir_ + "/CategoryData.xml";
        FILE* f = std::fopen(path.c_str(), "wb");
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
        return path;
    }

    bool read_category(const std::string& text, uint8_t name[32]) {
        TQXFile* file = TQXFile::Create();
        file->SetPath(put(text).c_str());
        // The result is kept in a variable so that the file object is released after a refused
        // read as well.
        const bool result = read_category_data(file, name, "CategoryData.xml");
        file->Release();
        return result;
    }

    // Writes the category data into memory instead of a file, so that a test can compare the text
    // or damage it before reading it back.
    std::string written(const std::string& name) {
        uint8_t p[256];
        to_p(name, p);
        char* data = nullptr;
        size_t size = 0;
        FILE* f = open_memstream(&data, &size);
        EXPECT_TRUE(write_category_data(f, p));
        // The stream has to be closed before the buffer is used: data and size are only brought up
        // to date by a flush or a close. The buffer then belongs to this function, which frees it
        // after copying.
        std::fclose(f);
        std::string text(data, size);
        std::free(data);
        return text;
    }

    std::string dir_;
};

TEST_F(BrushFilesTest, CategoryDataLayoutAndRoundTrip) {
    EXPECT_EQ(
        written("Soft Round"),
        "<?xml version=\"1.0\"?>\n<!-- Gessary 9 Brush Category Data -->\n<gessary-brush-category-data>\n"
        "\t<status-parameters\n\t\tcurrent-variant=\"Soft Round\">\n\t</status-parameters>\n"
        "</gessary-brush-category-data>\n");
    // These names cover characters that mean something in XML, a byte above 127 and the empty
    // name. Each must come back byte for byte.
    for (const std::string name : {"Soft Round", "A & <B> \"c\"", "Caf\xE9", ""}) {
        uint8_t back[32] = {};
        ASSERT_TRUE(read_category(written(name), back)) << name;
        EXPECT_EQ(pstr(back), name);
    }
}

TEST_F(BrushFilesTest, CategoryDataNamesAreCutToTheirField) {
    uint8_t back[32] = {};
    ASSERT_TRUE(read_category(written(std::string(120, 'x')), back));
    // A 32-byte field holds the length byte and 31 characters, so 120 characters come back as 31.
    EXPECT_EQ(back[0], 31);
}

// A file that parses but does not start its status parameters with the current variant gives error
// 2. Unclosed or empty text, and the two files with a document type, give 0. Since 0 is a recorded
// error here, only the count tells it from no error at all.
TEST_F(BrushFilesTest, CategoryDataErrors) {
    struct Case {
        std::string text;
        int16_t error;
    } cases[] = {
        // Another attribute first: no current variant.
        {"<gessary-brush-category-data><status-parameters other=\"1\" current-variant=\"A\"/>"
         "</gessary-brush-category-data>",
         2},
        {"<gessary-brush-category-data></gessary-brush-category-data>", 2},
        {"<gessary-brush-category-data><status-parameters current-variant=\"A\">", 0},
        {"", 0},
        {"<?xml version=\"1.0\"?><!DOCTYPE d [<!ENTITY a \"aaaaaaaaaaaaaaaa\"><!ENTITY b "
         "\"&a;&a;&a;&a;&a;&a;\">]>"
         "<gessary-brush-category-data><status-parameters "
         "current-variant=\"&b;\"/></gessary-brush-category-data>",
         0},
        {"<!DOCTYPE d SYSTEM \"/etc/passwd\"><gessary-brush-category-data/>", 0},
    };
    for (const Case& c : cases) {
        clear_definition_errors();
        // The field starts with a name in it, to show that a refused read leaves the caller's old
        // name as it was.
        uint8_t back[32] = {3, 'o', 'l', 'd'};
        EXPECT_FALSE(read_category(c.text, back)) << c.text;
        EXPECT_EQ(definition_errors.first, c.error) << c.text;
        EXPECT_EQ(definition_errors.count, 1) << c.text;
        EXPECT_EQ(pstr(back), "old");
    }
}

// The fixed seed gives the same 300 damaged texts in each run, so a failure can be repeated.
TEST_F(BrushFilesTest, CategoryDataSeededMutations) {
    const std::string body = written("Variant Name");
    std::mt19937 random(1218);
    for (int round = 0; round < 300; ++round) {
        std::string text = body;
        for (int e = 0; e < 3; ++e) {
            // The position may be one past the last character. An insertion there is valid, but an
            // erasure has nothing to remove, hence the extra test on that branch.
            const size_t at = random() % (text.size() + 1);
            if (random() % 2)
                text.insert(at, 1, "<>&\"=/!x\x01"[random() % 9]);
            else if (at < text.size())
                text.erase(at, 1 + random() % 8);
        }
        uint8_t back[32] = {};
        // Some damaged texts still read, for instance when only a letter of the name changed. So
        // neither outcome is wrong in itself, and the test holds the reader to the size of the
        // name field.
        if (read_category(text, back)) {
            EXPECT_LE(back[0], 31);
        }
    }
}

// From i = 1 on, the eight values of a point all differ, so two fields swapped in reading or
// writing show up in a comparison. Point 2 is 131072, -65536, 20, 1002, 2002, 3002, 4002, 5002.
BrushSavePnt point(int i) {
    return BrushSavePnt{i * 65536, -i * 32768, i * 10, 1000 + i, 2000 + i, 3000 + i, 4000 + i, 5000 + i};
}

// Copies the bytes into a new handle that the caller has to free. An empty list gives a handle of
// size 0 and skips the copy.
Handle handle_of(const std::vector<uint8_t>& bytes) {
    Handle h = NewHandle(static_cast<int32_t>(bytes.size()));
    if (!bytes.empty()) std::memcpy(*h, bytes.data(), bytes.size());
    return h;
}

TEST(SavedStrokeData, BothFormsReadAndDamagedOnesRefused) {
    BrushSavePnt points[3] = {point(1), point(2), point(3)};
    Handle current = make_stroke_resource_data(3, points);
    ASSERT_NE(current, nullptr);
    // The data is a two-byte count and then 32 bytes a point: 2 + 32 * 3 = 98.
    EXPECT_EQ(get_handle_size(current), 2 + 32 * 3);
    BrushSavePnt back[4] = {};
    int16_t count = 0;
    ASSERT_TRUE(read_stroke_resource(current, &count, back, 4));
    EXPECT_EQ(count, 3);
    EXPECT_EQ(0, std::memcmp(back, points, sizeof points));

    // The older form: seven values a point, rotation 0.
    std::vector<uint8_t> older(2 + 28 * 2);
    const int16_t two = 2;
    // The count is stored in the machine's own byte order.
    std::memcpy(older.data(), &two, 2);
    for (int i = 0; i < 2; ++i)
        std::memcpy(older.data() + 2 + 28 * i, &points[i], 28);
    Handle old_handle = handle_of(older);
    BrushSavePnt old_back[2];
    // The list is filled with 0x55 first, so a rotation of 0 can only come from the reader writing
    // it.
    std::memset(old_back, 0x55, sizeof old_back);
    ASSERT_TRUE(read_stroke_resource(old_handle, &count, old_back, 4));
    EXPECT_EQ(count, 2);
    EXPECT_EQ(old_back[1].wheel, points[1].wheel);
    EXPECT_EQ(old_back[0].rotation, 0);
    EXPECT_EQ(old_back[1].rotation, 0);

    // In order: one byte short, three points claimed where two are held, a sound record of five
    // for a list of four, a negative count, a size between the two forms (122, where four points
    // take 114 or 130), and one byte, too short even for the count.
    struct Case {
        int16_t count;
        int32_t size;
    } damaged[] = {{3, 2 + 32 * 3 - 1}, {3, 2 + 32 * 2}, {5, 2 + 32 * 5}, {-1, 2}, {4, 2 + 30 * 4}, {0, 1}};
    for (const Case& c : damaged) {
        std::vector<uint8_t> bytes(static_cast<size_t>(c.size), 0);
        // The one-byte case has no room for the count, so its byte stays 0.
        if (c.size >= 2) std::memcpy(bytes.data(), &c.count, 2);
        Handle h = handle_of(bytes);
        BrushSavePnt target[4] = {};
        int16_t n = 77;
        EXPECT_FALSE(read_stroke_resource(h, &n, target, 4)) << c.count << " " << c.size;
        // A refused read must leave the count alone too, not just return false.
        EXPECT_EQ(n, 77);
        free_handle(h);
    }
    free_handle(current);
    free_handle(old_handle);
}

// The undamaged data holds six points for a list of four and is refused as it stands. A round is
// accepted only when the damage makes count and size agree on four points or fewer.
TEST(SavedStrokeData, SeededMutationsNeverWritePastTheList) {
    BrushSavePnt points[6];
    for (int i = 0; i < 6; ++i)
        points[i] = point(i);
    Handle good = make_stroke_resource_data(6, points);
    ASSERT_NE(good, nullptr);
    // The bytes are copied out so that the handle can go at once and each round starts from the
    // same undamaged data.
    std::vector<uint8_t> bytes(*good, *good + get_handle_size(good));
    free_handle(good);
    std::mt19937 random(105);
    for (int round = 0; round < 300; ++round) {
        std::vector<uint8_t> mutated = bytes;
        switch (random() % 3) {
        case 0:
            // The new length runs from 0 up to the full size, so even the count itself may be cut
            // off or gone.
            mutated.resize(random() % (mutated.size() + 1));
            break;
        case 1:
            mutated.insert(mutated.end(), random() % 64, 0xAB);
            break;
        default:
            break;
        }
        // The changes fall in the first four bytes, the count and the start of the first point,
        // because the count is what decides how much gets written. An empty record is skipped, as
        // there is no byte to pick.
        for (int e = 0; e < 2 && !mutated.empty(); ++e)
            mutated[random() % std::min<size_t>(mutated.size(), 4)] = random();
        Handle h = handle_of(mutated);
        // Exactly as many points as the list holds: the sanitizers catch any write past it.
        std::vector<BrushSavePnt> target(4);
        int16_t count = -5;
        if (read_stroke_resource(h, &count, target.data(), 4)) {
            EXPECT_GE(count, 0);
            EXPECT_LE(count, 4);
            const int32_t size = get_handle_size(h);
            // Accepted data has exactly the size its count calls for in one of the two forms. Four
            // points mean 130 or 114 bytes, and nothing between.
            EXPECT_TRUE(size == 2 + 32 * count || size == 2 + 28 * count);
        } else {
            EXPECT_EQ(count, -5);
        }
        free_handle(h);
    }
}

// Puts an empty resource file in the temporary folder in place of the program's support file, so
// the strokes these tests save go there.
class SavedStrokeFileTest : public BrushFilesTest {
  protected:
    void SetUp() override {
        // The base class comes first because it makes the folder that the path below is built
        // from.
        BrushFilesTest::SetUp();
        // The tests write straight into kept_stroke.points, so the list has to exist before they
        // start.
        ASSERT_TRUE(alloc_kept_points());
        const std::string path = dir_ + "/Support.rsr";
        ASSERT_EQ(create_resource_file_path(path, 0x72737263, 0x4753504C), noErr);
        saved_support_ = support_resource_file;
        support_resource_file = open_resource_file_path(path, fsRdWrPerm);
        ASSERT_NE(support_resource_file, -1);
        saved_count_ = kept_stroke.count;
    }
    void TearDown() override {
        // The file is closed while its folder still exists; the base class removes the folder at
        // the end.
        close_resource_file(support_resource_file);
        support_resource_file = saved_support_;
        kept_stroke.count = saved_count_;
        BrushFilesTest::TearDown();
    }
    int16_t saved_support_ = -1;
    int16_t saved_count_ = 0;
};

TEST_F(SavedStrokeFileTest, SavedStrokesReplaceTheirNamesakeAndLoadBack) {
    uint8_t name[32];
    to_p("Wave", name);
    kept_stroke.count = 0;
    EXPECT_FALSE(save_kept_stroke_as(name)); // an empty list saves nothing

    for (int i = 0; i < 5; ++i)
        kept_stroke.points[i] = point(i);
    kept_stroke.count = 5;
    ASSERT_TRUE(save_kept_stroke_as(name));
    // The second save has another point count and another first point, so the load below shows
    // which of the two saves is in the file.
    kept_stroke.count = 2;
    kept_stroke.points[0] = point(40);
    ASSERT_TRUE(save_kept_stroke_as(name));
    // The count covers the current resource file only, so the support file has to be made current
    // first.
    set_current_resource_file(support_resource_file);
    EXPECT_EQ(count_current_file_resources(kSavedStrokeType), 1);

    // With the count at 0, the 2 expected below must come from the load.
    kept_stroke.count = 0;
    ASSERT_TRUE(load_stroke_resource(name));
    EXPECT_EQ(kept_stroke.count, 2);
    EXPECT_EQ(kept_stroke.points[0].x, point(40).x);
    uint8_t missing[32];
    to_p("Nothing", missing);
    EXPECT_FALSE(load_stroke_resource(missing));
    // A name that is not found leaves the stroke loaded before it in place.
    EXPECT_EQ(kept_stroke.count, 2);
}

TEST_F(SavedStrokeFileTest, DamagedResourceLeavesTheKeptStroke) {
    uint8_t name[32];
    to_p("Broken", name);
    set_current_resource_file(support_resource_file);
    // 66 bytes are room for two points, while the count claims 1201, so the size fits neither
    // form.
    std::vector<uint8_t> bytes(2 + 32 * 2);
    const int16_t lie = 1201;
    std::memcpy(bytes.data(), &lie, 2);
    Handle h = handle_of(bytes);
    AddResource(h, kSavedStrokeType, 200, name);
    write_resource(h);
    // The handle belongs to the resource file from AddResource on. It has to be detached before it
    // is freed, and written before it is detached.
    detach_resource(h);
    free_handle(h);
    kept_stroke.points[0] = point(9);
    kept_stroke.count = 1;
    EXPECT_FALSE(load_stroke_resource(name));
    EXPECT_EQ(kept_stroke.count, 1);
    EXPECT_EQ(kept_stroke.points[0].x, point(9).x);
}

// An older record of the given version with a few fields set.
std::vector<uint8_t> older_record(uint16_t version) {
    std::vector<uint8_t> r(kOlderVariantSize, 0);
    // The version is a two-byte number at byte 114. It decides how the fields at the other offsets
    // are read.
    std::memcpy(r.data() + 114, &version, 2);
    return r;
}

// Copies byte by byte because offsets such as 6 and 22 are not aligned for a four-byte value. The
// caller keeps the offset plus the size of the value within the record.
template <typename T> void put_at(std::vector<uint8_t>& r, size_t offset, T value) {
    std::memcpy(r.data() + offset, &value, sizeof value);
}

// The same offset means different things by version: bytes 6 to 9 hold 0x00010000 in version 5, a
// 16.16 number, and the float 1.0 in version 6. Both must give a radius of 1.
TEST(OlderVariantRecord, FixedAndFloatFormsAndFlags) {
    std::vector<uint8_t> v5 = older_record(5);
    put_at<int32_t>(v5, 6, 0x00010000);
    put_at<uint16_t>(v5, 176, 65535);
    put_at<uint16_t>(v5, 178, 32768);
    put_at<int16_t>(v5, 118, 3);
    // This byte lands in bits 16 and up of the behavior flags, above the 3 stored at 118: 0x9 and
    // 3 make 0x90003.
    v5[200] = 0x1 | 0x8;
    put_at<int16_t>(v5, 0, -1);
    put_at<float>(v5, 22, 9.0f); // version 6 only: ignored
    std::vector<uint8_t> v6 = older_record(6);
    put_at<float>(v6, 6, 1.0f);
    put_at<uint16_t>(v6, 176, 0);
    put_at<float>(v6, 22, 9.0f);
    put_at<int32_t>(v6, 230, 0x00008000); // hue variability stays 16.16 whatever the version

    BrushVariant a;
    // Preset so that the check below can tell a field left alone from one set to 0 or to the 9.0
    // in the record.
    a.spread = 4.0f;
    ASSERT_TRUE(convert_older_variant_fields(v5.data(), v5.size(), &a));
    EXPECT_FLOAT_EQ(a.radius, 1.0f);
    // Resat is stored the other way round, as 65535 less the value, over 65536: 65535 gives 0, and
    // the 0 in the second record gives 65535/65536. Bleed beside it is stored directly, so 32768
    // gives 0.5.
    EXPECT_FLOAT_EQ(a.resat, 0.0f);
    EXPECT_FLOAT_EQ(a.bleed, 0.5f);
    EXPECT_EQ(a.behavior_flags, 0x90003u);
    // The stored -1 is 16 bits wide and is widened with its sign, which sets all 32 flags.
    EXPECT_EQ(a.dab_flags, 0xFFFFFFFFu);
    EXPECT_FLOAT_EQ(a.spread, 4.0f);
    EXPECT_EQ(a.version_number, 5);

    BrushVariant b;
    Handle h = handle_of(v6);
    uint8_t name[32];
    to_p("Old Pen", name);
    // The whole field is filled with a pattern, so the checks below show where the record's bytes
    // end.
    for (int i = 0; i < 44; ++i)
        b.private_data[i] = 0xAB;
    // Converting this record must not add a dab set to the shared list.
    const int16_t count_before = dab_set_count;
    ASSERT_TRUE(b.from_older_record(h, name));
    EXPECT_EQ(dab_set_count, count_before);
    EXPECT_FLOAT_EQ(b.radius, 1.0f);
    EXPECT_FLOAT_EQ(b.resat, 65535.0f / 65536.0f);
    EXPECT_FLOAT_EQ(b.spread, 9.0f);
    EXPECT_FLOAT_EQ(b.h_jitter, 0.5f);
    EXPECT_EQ(pstr(b.variant_name), "Old Pen");
    EXPECT_EQ(b.private_data[31], 0);
    EXPECT_EQ(b.private_data[32], 0xAB); // the last 12 bytes keep their value
    free_handle(h);
}

TEST(OlderVariantRecord, ShortRecordsAreRefused) {
    std::vector<uint8_t> r = older_record(6);
    // One byte below the full size is enough for a refusal.
    r.resize(kOlderVariantSize - 1);
    BrushVariant v;
    v.radius = 7.0f;
    EXPECT_FALSE(convert_older_variant_fields(r.data(), r.size(), &v));
    Handle h = handle_of(r);
    uint8_t name[2] = {1, 'x'};
    EXPECT_FALSE(v.from_older_record(h, name));
    EXPECT_FLOAT_EQ(v.radius, 7.0f);
    // The name stays empty too, so a refused record leaves no variant that is half filled in.
    EXPECT_EQ(v.variant_name[0], 0);
    free_handle(h);
}

TEST_F(SavedStrokeFileTest, StrokeMenuListsSavedStrokesAndLoadsTheChosenOne) {
    for (int i = 0; i < 3; ++i)
        kept_stroke.points[i] = point(i + 1);
    uint8_t name[32];
    for (const char* stroke : {"Wave", "Loop"}) {
        to_p(stroke, name);
        // The strokes have different point counts, 3 and 1, so the count after a choice tells
        // which of them was loaded.
        kept_stroke.count = stroke[0] == 'W' ? 3 : 1;
        ASSERT_TRUE(save_kept_stroke_as(name));
    }
    // The menu is reset after both strokes are saved, so that it lists these two and nothing from
    // before.
    reset_stroke_menu();
    MenuHandle menu = get_stroke_menu();
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(count_menu_items(menu), 2);
    Str255 text = {};
    get_menu_item_text(menu, 1, text);
    EXPECT_EQ(pstr(text), "Wave");

    kept_stroke.count = 0;
    select_stroke_menu_item(1, true);
    EXPECT_EQ(kept_stroke.count, 3);
    EXPECT_EQ(checked_stroke_item, 1);
    select_stroke_menu_item(2, true);
    EXPECT_EQ(kept_stroke.count, 1);
    EXPECT_EQ(checked_stroke_item, 2);
    // Choosing the second item must also take the mark off the first, as one stroke is checked at
    // a time.
    EXPECT_EQ(get_menu_item_mark(menu, 1), 0);
    select_stroke_menu_item(9, true); // no such item
    EXPECT_EQ(checked_stroke_item, 2);

    to_p("Wave", name);
    // This looks an item up by its name and returns its number, counted from 1. A name the menu
    // does not list gives 0.
    EXPECT_EQ(check_stroke_menu_item(menu, kSavedStrokeType, name), 1);
    EXPECT_NE(get_menu_item_mark(menu, 1), 0);
    EXPECT_EQ(get_menu_item_mark(menu, 2), 0);
    to_p("None", name);
    EXPECT_EQ(check_stroke_menu_item(menu, kSavedStrokeType, name), 0);
    free_stroke_menu();
}

// Save Stroke as the user meets it: the name dialog, and the question before a saved stroke is replaced.
class SaveStrokeDialog : public DialogFixture {
  protected:
    void SetUp() override {
        DialogFixture::SetUp();
        load_standard_dialog_filter();
        // A fatal failure inside a helper ends only the helper; this wrapper ends the set-up as
        // well.
        ASSERT_NO_FATAL_FAILURE(open_program_resources());
        ASSERT_TRUE(alloc_kept_points());
        std::string pattern = std::filesystem::temp_directory_path().string() + "/savestroke-XXXXXX";
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        ASSERT_EQ(create_resource_file_path(dir_ + "/Support.rsr", 0x72737263, 0x4753504C), noErr);
        saved_support_ = support_resource_file;
        support_resource_file = open_resource_file_path(dir_ + "/Support.rsr", fsRdWrPerm);
        ASSERT_NE(support_resource_file, -1);
        saved_count_ = kept_stroke.count;
        // The current stroke name is shared by the whole program, so it is kept here and put back
        // in TearDown. The name dialog then starts from a known text.
        std::memcpy(saved_name_, current_stroke_name, sizeof saved_name_);
        to_p("Untitled", current_stroke_name);
    }
    void TearDown() override {
        // Answers still waiting are dropped first, so that none is left for a dialog of a later
        // test.
        dialog_answers::clear();
        free_stroke_menu();
        close_resource_file(support_resource_file);
        support_resource_file = saved_support_;
        kept_stroke.count = saved_count_;
        std::memcpy(current_stroke_name, saved_name_, sizeof saved_name_);
        std::filesystem::remove_all(dir_);
        DialogFixture::TearDown();
    }
    // The point count of the saved stroke of that name; -1 when there is none.
    int16_t saved_count(const std::string& name) {
        uint8_t p[64];
        to_p(name, p);
        // Loading writes over the kept stroke, and only its count is put back here. The points do
        // not suffer in this test: each saved stroke is the beginning of the same four points.
        const int16_t kept = kept_stroke.count;
        kept_stroke.count = -1;
        const bool found = load_stroke_resource(p);
        const int16_t n = found ? kept_stroke.count : int16_t(-1);
        kept_stroke.count = kept;
        return n;
    }
    std::string dir_;
    int16_t saved_support_ = -1, saved_count_ = 0;
    uint8_t saved_name_[64] = {};
};

// The rows build on each other in one support file: the strokes saved by one row are those the
// next one finds, so their order matters. The fifth row tries to save four points as Wave and
// cancels, and Wave must still have the three from the second row.
TEST_F(SaveStrokeDialog, TheKeptStrokeIsSavedUnderTheTypedNameAndAskedForBeforeItReplacesOne) {
    for (int i = 0; i < 4; ++i)
        kept_stroke.points[i] = point(i + 1);
    enum class alert_answer { none, cancel, replace };
    struct row {
        const char* what;
        int16_t points;         // in the kept stroke
        std::string typed;      // replacing the offered name; empty: the offered name as it is
        bool cancel_name;       // Escape in the name dialog
        alert_answer alert;     // the question about a stroke of that name
        bool saved;             // the answer is the checked menu item, which names the stroke
        int16_t wave, loop;     // then the saved strokes' point counts
    } rows[] = {
        {"an empty stroke asks nothing and saves nothing", 0, "", false, alert_answer::none, false, -1, -1},
        {"a typed name saves it, listed and checked", 3, "Wave", false, alert_answer::none, true, 3, -1},
        {"Cancel in the name dialog saves nothing", 2, "Loop", true, alert_answer::none, false, 3, -1},
        {"a second name is listed beside the first", 2, "Loop", false, alert_answer::none, true, 3, 2},
        {"the same name asks, and Cancel keeps the saved one", 4, "Wave", false, alert_answer::cancel, false, 3,
         2},
        {"Replace takes the new stroke in its place", 4, "Wave", false, alert_answer::replace, true, 4, 2},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        kept_stroke.count = r.points;
        // The keys are sent before the call that opens the dialog. An empty stroke opens none, so
        // keys sent for it would stay behind for the next row.
        if (r.points > 0) {
            // Backspaces remove the offered name, which would otherwise stay in front of the typed
            // one. Forty are more than any name in the rows needs.
            for (int i = 0; i < 40; ++i)
                dialog_input::press_key(VK_BACK, 8);
            dialog_input::type_text(r.typed);
            if (r.cancel_name)
                dialog_input::press_escape();
            else
                dialog_input::press_return();
        }
        if (r.alert != alert_answer::none)
            // The layer makes an alert's window from its template: a dialog without an id of its own.
            dialog_answers::when_shown(0, [&r](WindowPtr alert) {
                // Item 1 of the alert replaces the saved stroke and item 2 cancels. The answer is
                // set up before the save because the call does not return while the alert is open.
                dialog_input::click_item(alert, r.alert == alert_answer::replace ? 1 : 2);
            });
        const int16_t item = save_current_stroke();
        // An answer left over means that the question never came up.
        EXPECT_EQ(dialog_answers::unanswered(), 0u);
        dialog_answers::clear();
        EXPECT_EQ(saved_count("Wave"), r.wave);
        EXPECT_EQ(saved_count("Loop"), r.loop);
        EXPECT_EQ(item > 0, r.saved) << item;
        if (item > 0) {
            // The menu and the current name must agree with what was typed: the returned number is
            // the checked item, and that item carries the stroke's name.
            EXPECT_EQ(pstr(current_stroke_name), r.typed);
            EXPECT_EQ(checked_stroke_item, item);
            Str255 text = {};
            get_menu_item_text(get_stroke_menu(), item, text);
            EXPECT_EQ(pstr(text), r.typed);
            EXPECT_NE(get_menu_item_mark(get_stroke_menu(), item), 0);
        }
    }
}

} // namespace
