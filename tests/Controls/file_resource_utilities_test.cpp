// Resource files through the program's routines (the current file kept on every way out), 'nrct' sizes
// from damaged resources, string list blocks that cannot grow, memory savers, volumes and folders, and
// the float helpers.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Controls/file_location_path.h"
#include "Controls/float_utils.h"
#include "Controls/folders.h"
#include "Controls/free_memory.h"
#include "Controls/resource_files.h"
#include "Controls/string_lists.h"
#include "Controls/volume_space.h"
#include "Pictures/picture.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Platform/DAR32_14/dar_volumes.h"
#include "Platform/Tollix/tollix_allocator.h"
#include "support/pstring.h"

namespace {

// Gives each test its own temporary folder, known both as a path (dir_) and as the volume and
// folder numbers the resource routines take. Tests that arm a failure or leave files open are
// cleaned up in TearDown, so one that stops early doesn't affect the next.
class ResourceFileUtilities : public ::testing::Test {
  protected:
    void SetUp() override {
        char pattern[] = "/tmp/file_utilities_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        // Symbolic links are resolved first because VolumesAndFolders compares dir_ with a path
        // rebuilt from a folder number.
        char resolved[PATH_MAX];
        ASSERT_NE(realpath(pattern, resolved), nullptr);
        dir_ = resolved;
        ASSERT_EQ(path_to_folder(dir_, &volume_, &folder_), noErr);
    }
    void TearDown() override {
        set_memory_fail_countdown(0);
        fail_resource_write_for_testing(0, noErr);
        // Ends only because closing the current file makes another open file current, or -1 when
        // none is left. This has to happen before the folder is deleted.
        while (get_current_resource_file() != -1)
            close_resource_file(get_current_resource_file());
        std::filesystem::remove_all(dir_);
    }
    // A new resource file of the folder, open read-write.
    int16_t make_file(const char* name) {
        // EXPECT, not ASSERT: gtest's fatal checks can't be used in a function that returns a
        // value. The file opened here also becomes the current one.
        EXPECT_EQ(create_resource_file(P(name), volume_, folder_, four_cc("rsrc"), four_cc("RUVI")), noErr);
        return open_resource_file(volume_, folder_, P(name), fsRdWrPerm);
    }
    // The final false passed on means an existing type and id is refused, so callers need a fresh
    // id each time. A failed ASSERT leaves only this helper, not the calling test.
    static void add(int16_t file, ResType type, int16_t id, const std::vector<uint8_t>& bytes,
                    const char* name = "") {
        ASSERT_TRUE(write_resource_data(file, int32_t(bytes.size()), bytes.data(), type, id, P(name), false));
    }
    std::string dir_;
    int16_t volume_ = 0;
    int32_t folder_ = 0;
};

TEST_F(ResourceFileUtilities, OpenAndCreateByFolderAndName) {
    FSSpec spec{};
    ASSERT_EQ(create_resource_file(P("One.rsr"), volume_, folder_, four_cc("rsrc"), four_cc("RUVI"), &spec),
              noErr);
    EXPECT_EQ(pstring_text(spec.name), "One.rsr");
    EXPECT_EQ(spec.parID, folder_);
    EXPECT_EQ(create_resource_file(P("One.rsr"), volume_, folder_, 0, 0), dupFNErr);
    // The trailing arguments some callers pass carry nothing.
    const int16_t ref = open_resource_file(volume_, folder_, P("One.rsr"), fsRdWrPerm, 7, 9);
    ASSERT_GT(ref, 0);
    // Read permission is asked for while the file is open read-write; the same reference comes
    // back rather than a second one.
    EXPECT_EQ(open_resource_file_spec(spec, fsRdPerm), ref) << "an open file gives its reference";
    EXPECT_EQ(open_resource_file(volume_, folder_, P("Missing.rsr"), fsRdPerm), -1);
}

TEST_F(ResourceFileUtilities, ReadsAndWritesKeepTheCurrentFile) {
    const int16_t first = make_file("First.rsr");
    // Opened last, so this file is current. Everything below works on the first file by reference,
    // and the second must still be current after each step.
    const int16_t second = make_file("Second.rsr");
    ASSERT_GT(first, 0);
    ASSERT_GT(second, 0);
    add(first, four_cc("DATA"), 5, {1, 2, 3, 4}, "five");
    ASSERT_EQ(get_current_resource_file(), second);

    uint8_t got[4] = {};
    Str255 name{};
    EXPECT_TRUE(read_resource_by_id(first, 4, got, four_cc("DATA"), 5, name));
    EXPECT_EQ(std::vector<uint8_t>(got, got + 4), (std::vector<uint8_t>{1, 2, 3, 4}));
    EXPECT_EQ(pstring_text(name), "five");
    // A request shorter than the resource succeeds and gives its leading bytes, here 2 of 4; a
    // request longer than the resource fails, as the last miss below shows.
    uint8_t two[2] = {};
    EXPECT_TRUE(read_resource_by_name(first, 2, two, four_cc("DATA"), P("five")));
    EXPECT_EQ(two[1], 2);
    EXPECT_EQ(get_current_resource_file(), second);

    // Each row breaks one condition of a good read. The second file is open but lacks the
    // resource, so finding it in the first would be wrong: the search must stay within the file
    // given.
    struct Miss {
        const char* what;
        int16_t file;
        int32_t length;
        int16_t id;
    } misses[] = {{"no file", -1, 4, 5},
                  {"another file only", second, 4, 5},
                  {"missing id", first, 4, 6},
                  {"longer than the resource", first, 5, 5}};
    for (const Miss& m : misses) {
        SCOPED_TRACE(m.what);
        // Filled with 9 so that a failed read that still copies something shows up. Eight bytes
        // leave room for the longest request, 5.
        uint8_t untouched[8] = {9, 9, 9, 9, 9, 9, 9, 9};
        EXPECT_FALSE(read_resource_by_id(m.file, m.length, untouched, four_cc("DATA"), m.id, nullptr));
        EXPECT_EQ(untouched[0], 9);
        EXPECT_EQ(get_current_resource_file(), second);
    }

    const uint8_t other[3] = {7, 7, 7};
    EXPECT_FALSE(write_resource_data(first, 3, other, four_cc("DATA"), 5, P("x"), false));
    ASSERT_TRUE(read_resource_by_id(first, 4, got, four_cc("DATA"), 5, nullptr)) << "unchanged";
    EXPECT_EQ(got[3], 4);
    // With true the old resource gives way completely: 4 bytes named "five" become 3 bytes named
    // "x". The count of 1 further down shows it was replaced, not added beside the old one.
    EXPECT_TRUE(write_resource_data(first, 3, other, four_cc("DATA"), 5, P("x"), true));
    EXPECT_FALSE(read_resource_by_id(first, 4, got, four_cc("DATA"), 5, nullptr)) << "now 3 bytes";
    EXPECT_TRUE(read_resource_by_id(first, 3, got, four_cc("DATA"), 5, name));
    EXPECT_EQ(got[0], 7);
    EXPECT_EQ(pstring_text(name), "x");
    EXPECT_EQ(count_resources_in_file(first, four_cc("DATA")), 1);
    EXPECT_EQ(count_resources_in_file(second, four_cc("DATA")), 0);
    EXPECT_EQ(count_resources_in_file(-1, four_cc("DATA")), 0);
    EXPECT_EQ(get_current_resource_file(), second);

    // A replacement that cannot be written leaves the old resource in place.
    fail_resource_write_for_testing(1, -34);
    const uint8_t lost[2] = {1, 1};
    EXPECT_FALSE(write_resource_data(first, 2, lost, four_cc("DATA"), 5, P("y"), true));
    fail_resource_write_for_testing(0, noErr);
    // Length 3, value 7 and name "x" all come from the earlier replacement, so the failed write
    // must not have removed or renamed anything first.
    EXPECT_TRUE(read_resource_by_id(first, 3, got, four_cc("DATA"), 5, name));
    EXPECT_EQ(got[0], 7);
    EXPECT_EQ(pstring_text(name), "x");
    EXPECT_EQ(get_current_resource_file(), second);
}

// 'nrct': a count, then Rects (top, left, bottom, right). Short resources count as missing; the count is
// bounded by the Rects present.
TEST_F(ResourceFileUtilities, RectListSizesFromShortOrDamagedResources) {
    const int16_t file = make_file("Rects.rsr");
    ASSERT_GT(file, 0);
    // The count is passed apart from the Rects so the two can disagree, and cut drops bytes from
    // the end to imitate a truncated resource.
    auto list = [](int16_t count, std::vector<Rect> rects, size_t cut = 0) {
        std::vector<uint8_t> bytes(2 + rects.size() * sizeof(Rect));
        std::memcpy(bytes.data(), &count, 2);
        // An empty vector may return a null data pointer, which memcpy must not be given even for
        // zero bytes.
        if (!rects.empty()) std::memcpy(bytes.data() + 2, rects.data(), rects.size() * sizeof(Rect));
        bytes.resize(bytes.size() - cut);
        return bytes;
    };
    // Rect a is 70 - 20 = 50 wide and 40 - 10 = 30 high; b is 6 by 5. The unequal sides reveal
    // swapped width and height.
    const Rect a{10, 20, 40, 70}, b{0, 0, 5, 6};
    // Indexes start at 0, and 100 by 100 is the answer whenever the entry can't be read. With a
    // count of 9 but one Rect, index 1 passes the count yet has no data. Cutting one byte spoils
    // only the last Rect, so index 0 still reads.
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        int16_t index, width, height;
    } cases[] = {
        {"first rect", list(2, {a, b}), 0, 50, 30},
        {"second rect", list(2, {a, b}), 1, 6, 5},
        {"index past the count", list(1, {a, b}), 1, 100, 100},
        {"negative index", list(2, {a, b}), -1, 100, 100},
        {"count past the rects present", list(9, {a}), 1, 100, 100},
        {"last rect cut short", list(2, {a, b}, 1), 1, 100, 100},
        {"rect before the cut", list(2, {a, b}, 1), 0, 50, 30},
        {"count only", list(1, {}), 0, 100, 100},
        {"one byte", {1}, 0, 100, 100},
        {"empty", {}, 0, 100, 100},
        {"negative count", list(-1, {a}), 0, 100, 100},
    };
    // Raised before each use, so the cases take 601 to 611. They need separate ids because add
    // refuses to replace, and 999 stays free for the missing case.
    int16_t id = 600;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        add(file, kRectListType, ++id, c.bytes);
        // Starting at 0 proves that the fallback of 100 is written by the call and not left over
        // from an earlier case.
        int16_t width = 0, height = 0;
        get_rect_list_entry_size(id, c.index, &width, &height);
        EXPECT_EQ(width, c.width);
        EXPECT_EQ(height, c.height);
    }
    int16_t width = 0, height = 0;
    get_rect_list_entry_size(999, 0, &width, &height);
    EXPECT_EQ(width, 100) << "missing";
    EXPECT_EQ(height, 100);
}

std::string listed(Handle block, int16_t n) {
    Str255 s{};
    get_listed_string(s, block, n);
    return pstring_text(s);
}

TEST(StringLists, BlocksGrowByAThousandAfterTheThirdLongString) {
    Handle block = nullptr;
    int32_t used = 0, capacity = 0, last = -1;
    int16_t count = 0;
    // The longest Pascal string: 255 characters and a length byte take 256 bytes. After the 2
    // bytes at the front of the block, three of them end at 770, within the first 1000.
    const std::string long_text(255, 'x');
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(add_string_to_list(&block, &used, &capacity, &count, &last, P(long_text)), 2 + i * 256);
        EXPECT_EQ(get_handle_size(block), 1000);
    }
    // The position reported is where the newest string starts, not where it ends: the third begins
    // at 514.
    EXPECT_EQ(last, 2 + 2 * 256);
    // 770 + 256 = 1026 no longer fits in 1000, so the block grows by one more step of 1000.
    EXPECT_EQ(add_string_to_list(&block, &used, &capacity, &count, &last, P(long_text)), 2 + 4 * 256);
    EXPECT_EQ(get_handle_size(block), 2000);
    EXPECT_EQ(capacity, 2000);
    // Index 0 returns the number of strings and needs no destination; the strings themselves are
    // numbered from 1.
    EXPECT_EQ(get_listed_string(nullptr, block, 0), 4);
    EXPECT_EQ(listed(block, 4), long_text);
    free_handle(block);
}

TEST(StringLists, ABlockThatCannotGrowGetsNothing) {
    Handle block = nullptr;
    int32_t used = 0, capacity = 0;
    int16_t count = 0;
    set_memory_fail_countdown(1);
    EXPECT_EQ(add_string_to_list(&block, &used, &capacity, &count, nullptr, P("a")), 0) << "no first block";
    set_memory_fail_countdown(0);
    EXPECT_EQ(block, nullptr);

    // The failed first attempt left the block null and the sizes at 0, so the same variables can
    // start a list now.
    for (int i = 0; i < 3; ++i)
        add_string_to_list(&block, &used, &capacity, &count, nullptr, P(std::string(255, char('a' + i))));
    add_string_to_list(&block, &used, &capacity, &count, nullptr, P("tail"));
    ASSERT_EQ(used, 2 + 3 * 256 + 5);
    // The next long string needs the block to grow, which is refused: nothing is added or written.
    set_memory_fail_countdown(1);
    // 775 bytes are used and 256 more would make 1031, past the 1000 available. The unchanged
    // total is returned, so callers must compare it with the old one to notice the refusal.
    EXPECT_EQ(add_string_to_list(&block, &used, &capacity, &count, nullptr, P(std::string(255, 'z'))),
              2 + 3 * 256 + 5);
    set_memory_fail_countdown(0);
    EXPECT_EQ(count, 4);
    EXPECT_EQ(capacity, 1000);
    EXPECT_EQ(get_handle_size(block), 1000);
    EXPECT_EQ(get_listed_string(nullptr, block, 0), 4);
    EXPECT_EQ(listed(block, 4), "tail");
    EXPECT_EQ(listed(block, 5), "") << "past the count";
    free_handle(block);
}

TEST(StringLists, SortOrderComparesSignedBytes) {
    Handle block = nullptr;
    int32_t used = 0, capacity = 0;
    int16_t count = 0;
    // The comparison works on positions within the block, not on text, so each string's position
    // is kept as it is added.
    std::vector<int32_t> at;
    for (const char* text : {"Apple", "\x80high", "App", "Apple", "B"}) {
        int32_t position = 0;
        add_string_to_list(&block, &used, &capacity, &count, &position, P(text));
        at.push_back(position);
    }
    // string_list_greater receives only two positions, so the block they refer to must be set
    // beforehand.
    set_sorted_string_list(block);
    // As a signed byte 0x80 is -128, below 'A' at 65, so "Apple" is greater than the second
    // string. "App" is a prefix of "Apple" and sorts before it. Equal strings are not greater in
    // either role.
    struct Case {
        int a, b;
        bool greater;
    } cases[] = {{0, 1, true},  {1, 0, false}, {0, 2, true}, {2, 0, false},
                 {0, 3, false}, {4, 0, true},  {0, 4, false}};
    for (const Case& c : cases)
        EXPECT_EQ(string_list_greater(at[size_t(c.a)], at[size_t(c.b)]), c.greater) << c.a << " vs " << c.b;
    // Cleared before the block is freed, so the shared setting doesn't keep pointing at released
    // memory.
    set_sorted_string_list(nullptr);
    free_handle(block);
}

TEST(StringLists, TextConversions) {
    unsigned char p[256];
    cstring_into_pstring("hello", p);
    EXPECT_EQ(pstring_text(p), "hello");
    char c[256];
    pstring_into_cstring(p, c);
    EXPECT_STREQ(c, "hello");
    unsigned char copy[256];
    translate_pstring_ascii1(p, copy);
    EXPECT_EQ(pstring_text(copy), "hello");
    // Source and destination are the same buffer here, so the conversion has to work in place.
    translate_pstring_ascii0(copy, copy);
    EXPECT_EQ(pstring_text(copy), "hello");

    auto* text = static_cast<char*>(QXnewArrayMalloc(6));
    std::memcpy(text, "shown", 6);
    // The pointer is passed by address, so what is freed afterwards is whatever the call left in
    // it. That is why the text comes from the matching array allocator.
    ASSERT_TRUE(convert_text_for_display(&text));
    EXPECT_STREQ(text, "shown");
    QXdeleteArrayFree(text);
}

// Records its tag when asked and gives a fixed answer. Constructing one is enough to enrol it with
// ensure_free_memory. The log is held by reference and must outlive the saver.
class CountingSaver : public CMemorySaver {
  public:
    CountingSaver(bool gives, std::vector<int>& log, int tag) : gives_(gives), log_(log), tag_(tag) {}
    bool release() override {
        log_.push_back(tag_);
        return gives_;
    }

  private:
    bool gives_;
    std::vector<int>& log_;
    int tag_;
};

TEST(MemorySavers, NewestAskedFirstUntilOneGivesMemoryBack) {
    std::vector<int> log;
    CountingSaver oldest(true, log, 1);
    {
        CountingSaver middle(true, log, 2);
        CountingSaver newest(false, log, 3);
        // The newest (3) gives nothing, so the middle one (2) is asked; it succeeds and the search
        // stops before the oldest (1).
        EXPECT_TRUE(ensure_free_memory());
        EXPECT_EQ(log, (std::vector<int>{3, 2}));
    }
    log.clear();
    EXPECT_TRUE(ensure_free_memory());
    EXPECT_EQ(log, (std::vector<int>{1})) << "savers that are gone are not asked";
}

TEST_F(ResourceFileUtilities, VolumesAndFolders) {
    EXPECT_GT(get_volume_size(volume_), 0);
    EXPECT_GE(get_volume_size(volume_), get_volume_free_space(volume_));
    EXPECT_FALSE(is_volume_locked(volume_));
    EXPECT_EQ(get_volume_size(-30000), 0) << "unknown volume";
    EXPECT_EQ(get_volume_free_space(-30000), 0);

    std::filesystem::create_directory(dir_ + "/Inner");
    // The temporary stream closes at the end of this statement, so the file is complete on disk
    // before it is looked up.
    std::ofstream(dir_ + "/plain.txt") << "x";
    int16_t volume = 0;
    int32_t folder = 0;
    ASSERT_TRUE(get_folder_id(P("Inner"), &volume, &folder, volume_, folder_));
    EXPECT_EQ(volume, volume_);
    std::string path;
    ASSERT_EQ(folder_id_to_path(volume, folder, path), noErr);
    EXPECT_EQ(path, dir_ + "/Inner");
    // A plain file is refused just like a missing name. The volume held volume_ after the success
    // above, so 16000 shows that a failed lookup overwrites the caller's value.
    for (const char* name : {"plain.txt", "missing", ""}) {
        EXPECT_FALSE(get_folder_id(P(name), &volume, &folder, volume_, folder_)) << name;
        EXPECT_EQ(volume, 16000) << name;
    }

    canvas document{};
    document.file_volume = volume_;
    document.file_directory = folder_;
    // A Pascal string by hand: the length byte 8 and eight characters make 9 bytes, leaving out
    // the literal's terminator.
    std::memcpy(document.file_name, "\x08Kept.doc", 9);
    FSSpec spec{};
    copy_file_spec_fields(&document, &spec);
    EXPECT_EQ(spec.vRefNum, volume_);
    EXPECT_EQ(spec.parID, folder_);
    EXPECT_EQ(pstring_text(spec.name), "Kept.doc");

    TQXString1023 app;
    ASSERT_TRUE(make_app_folder_path("Help/index.htm", app));
    const std::string made = app.StrGet();
    // The expected folder comes from Linux's link to the running program, cut just after the last
    // slash.
    const std::string exe = std::filesystem::read_symlink("/proc/self/exe").string();
    EXPECT_EQ(made, exe.substr(0, exe.rfind('/') + 1) + "Help/index.htm");
}

TEST(FloatUtilities, ColoursPointsAndRects) {
    // Components are limited to 0 to 1, multiplied by 255 and truncated: 0.5 gives 127.5 and so
    // 0x7F, 0.999 gives 254.7 and so 0xFE. NaN becomes 0, and huge values end at the nearer limit.
    struct Colour {
        float r, g, b;
        uint32_t expected;
    } colours[] = {{1.2f, -0.5f, 0.5f, 0xFF007F},
                   {0.0f, 1.0f, 0.0f, 0x00FF00},
                   {NAN, 1e30f, -1e30f, 0x00FF00},
                   {0.999f, 0.004f, 0.5f, 0xFE017F}};
    for (const Colour& c : colours)
        EXPECT_EQ(floats_to_color(c.r, c.g, c.b), c.expected) << c.r << " " << c.g << " " << c.b;
    float r, g, b;
    color_to_floats(0x00FF8000, &r, &g, &b);
    EXPECT_FLOAT_EQ(r, 1.0f);
    EXPECT_FLOAT_EQ(g, 128.0f / 255.0f);
    EXPECT_FLOAT_EQ(b, 0.0f);

    // Equality allows a small tolerance: coordinates 0.000005 apart match, 0.0001 apart don't.
    EXPECT_TRUE(points_equal({1.0f, 2.0f}, {1.000005f, 1.999995f}));
    EXPECT_FALSE(points_equal({1.0f, 2.0f}, {1.0f, 2.0001f}));
    const float_point unit = normalize_vector({3.0f, -4.0f});
    EXPECT_FLOAT_EQ(unit.x, 0.6f);
    EXPECT_FLOAT_EQ(unit.y, -0.8f);
    // A zero vector has length 0, and dividing by it would give NaN, so it comes back as zero.
    const float_point zero = normalize_vector({0.0f, 0.0f});
    EXPECT_EQ(zero.x, 0.0f) << "no direction to keep";

    // Rect lists top, left, bottom, right, while float_rect lists x0, y0, x1, y1; so x0 is the
    // left, 20, and y1 the bottom, 30.
    float_rect rect = float_rect_from_rect(Rect{10, 20, 30, 40});
    EXPECT_EQ(rect.x0, 20.0f);
    EXPECT_EQ(rect.y1, 30.0f);
    // Only the edges the point lies beyond move: x1 goes from 40 to 50.5 and y0 from 10 to 5. The
    // centre is then (20 + 50.5) / 2 = 35.25 across.
    float_rect_include(rect, {50.5f, 5.0f});
    EXPECT_EQ(rect.x1, 50.5f);
    EXPECT_EQ(rect.y0, 5.0f);
    const float_point centre = float_rect_center(rect);
    EXPECT_FLOAT_EQ(centre.x, 35.25f);
    // Fractions are dropped towards zero, so -1.7 gives -1 and not -2. Values beyond 16 bits stop
    // at the limits instead of wrapping.
    const Rect back = rect_from_float_rect(float_rect{-1.7f, 2.9f, 1e9f, -1e9f});
    EXPECT_EQ(back.left, -1);
    EXPECT_EQ(back.top, 2);
    EXPECT_EQ(back.right, 32767);
    EXPECT_EQ(back.bottom, -32768);
    EXPECT_TRUE(float_rects_overlap({0, 0, 10, 10}, {10, 10, 20, 20})) << "touching";
    EXPECT_FALSE(float_rects_overlap({0, 0, 10, 10}, {10.5f, 0, 20, 10}));
    EXPECT_FALSE(float_rects_overlap({0, 0, 10, 10}, {0, -5, 10, -0.5f}));
    // Inverted means a start strictly past its end; a rectangle of zero width still counts as
    // proper.
    EXPECT_TRUE(float_rect_inverted(float_rect{2, 0, 1, 0}));
    EXPECT_FALSE(float_rect_inverted(float_rect{1, 0, 1, 0}));
    int16_t v = 0, h = 0;
    port_to_screen_point(7, 9, &v, &h, true);
    EXPECT_EQ(v, 7) << "kept as it is";
    EXPECT_EQ(h, 9);
    // Point lists vertical before horizontal: 10 is added to top and bottom, 20 to left and right.
    const Rect moved = offset_rect_by_point(Rect{1, 2, 3, 4}, Point{10, 20});
    EXPECT_EQ(moved.top, 11);
    EXPECT_EQ(moved.left, 22);
    EXPECT_EQ(moved.bottom, 13);
    EXPECT_EQ(moved.right, 24);
}

} // namespace
