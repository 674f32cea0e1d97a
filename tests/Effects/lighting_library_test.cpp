// The lighting library: the shipped entries of the support file listed and loaded, an entry written to a
// library file of the test's and read back, and damaged 'LITE' resources refused or held to the records
// they hold.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "AppShell/resource_byte_order.h"
#include "Controls/alerts.h"
#include "Effects/effect_startup.h"
#include "Effects/lighting_library.h"
#include "Effects/lighting_model.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_pictures.h"
#include "Platform/DAR32_14/dar_resource_format.h"
#include "Platform/DAR32_14/dar_resources.h"

namespace lighting_library_test {

namespace fs = std::filesystem;

// One light as a test writes it down. lite() lays the eight floats and the colour out in this
// order in a record, so a table row such as those of kTwo reads in record order.
struct light {
    float x, y, distance, dx, dy, dz, spread, brightness;
    uint32_t colour;
};

// A 'LITE' in memory order: the header, then 80 bytes a light; count as the header says it.
std::vector<uint8_t> lite(float exposure, float r, float g, float b, const std::vector<light>& lights,
                          int16_t count) {
    // The size comes from the lights given and not from count, so a test can make a header that
    // claims more or fewer records than follow it. The zero fill covers every byte that is not
    // written below.
    std::vector<uint8_t> v(size_t(kLightingHeaderBytes + kLightingRecordBytes * int32_t(lights.size())), 0);
    std::memcpy(v.data() + 2, &count, 2);
    const float header[] = {exposure, r, g, b};
    std::memcpy(v.data() + 4, header, sizeof header);
    for (size_t i = 0; i < lights.size(); ++i) {
        uint8_t* at = v.data() + kLightingHeaderBytes + kLightingRecordBytes * int32_t(i);
        const float f[] = {lights[i].x,  lights[i].y,  lights[i].distance, lights[i].dx,
                           lights[i].dy, lights[i].dz, lights[i].spread,   lights[i].brightness};
        // The eight floats take bytes 4 to 35 of the record and the colour bytes 36 to 39. The
        // first four bytes and the rest of the 80 stay zero.
        std::memcpy(at + 4, f, sizeof f);
        std::memcpy(at + 36, &lights[i].colour, 4);
    }
    return v;
}

// The two colours differ so that a test can tell the order in which the records were added. The
// second direction, (0, 0, 2), has a length of 2, so a loader that did not bring it to unit length
// would show.
const std::vector<light> kTwo = {{0.25f, 0.5f, 2, 0, 0, 1, 0.5f, 1, 0xff0000},
                                 {0.75f, 0.25f, 1, 0, 0, 2, 1, 0.5f, 0x00ff00}};

class LightingLibrary : public ::testing::Test {
  protected:
    // The library state is global, so it is copied before a test changes it. The converter has to
    // be in place before a resource file is opened, as the tests lay out their 'LITE' data in
    // memory order.
    void SetUp() override {
        set_alerts_silenced(true);
        set_resource_converter(swap_resource_by_type, resource_type_table);
        saved_ = lighting_library;
        clear_lights();
    }
    // The order matters: the list is freed while lighting_library still holds the test's own, and
    // only then is the saved state copied over it. The resource files are closed before the folder
    // that may hold them is removed.
    void TearDown() override {
        free_lighting_library_list();
        clear_lights();
        for (int16_t ref : opened_)
            close_resource_file(ref);
        lighting_library = saved_;
        set_resource_converter(nullptr, nullptr);
        set_alerts_silenced(false);
        if (!dir_.empty()) fs::remove_all(dir_);
    }
    // A sentinel setup that a refused 'LITE' must leave as it is.
    static void sentinel() {
        // Clearing first makes the sentinel the only light, which is_sentinel() relies on when it
        // wants a count of 1.
        clear_lights();
        lighting_setup.exposure = 0.3f;
        lighting_setup.ambient_red = lighting_setup.ambient_green = lighting_setup.ambient_blue = 0.7f;
        ASSERT_NE(add_light(0.1f, 0.1f, 3, 0, 0, 1, 0.2f, 0.4f, 0x123456), nullptr);
    }
    // Comparing floats with == is right here: the values were stored from the same literals, and a
    // refused load must not write them at all.
    static bool is_sentinel() {
        return lighting_setup.exposure == 0.3f && lighting_setup.ambient_red == 0.7f && light_count() == 1 &&
               first_light()->colour == 0x123456;
    }
    // A negative reference means the open failed. It is handed back for the caller to assert on
    // but not noted, so TearDown closes only files that did open.
    int16_t open(const std::string& path, int8_t permission) {
        const int16_t ref = open_resource_file_path(path, permission);
        if (ref >= 0) opened_.push_back(ref);
        return ref;
    }

    lighting_library_state saved_;
    std::vector<int16_t> opened_;
    std::string dir_;
};

TEST_F(LightingLibrary, DamagedSettingsAreRefusedOrHeldToTheRecordsPresent) {
    const std::vector<uint8_t> full = lite(1.25f, 0.1f, 0.2f, 0.3f, kTwo, 2);
    // Every length from 0 up to and including the whole resource is tried, so each field and each
    // record is cut at each of its bytes.
    for (size_t cut = 0; cut <= full.size(); ++cut) {
        SCOPED_TRACE(cut);
        sentinel();
        // The buffer stays whole and only the length passed shrinks, so the loader has to go by
        // that length and not by the count of 2 in the header.
        const bool loaded = load_lighting_settings(full.data(), int32_t(cut));
        if (cut < size_t(kLightingHeaderBytes)) {
            EXPECT_FALSE(loaded);
            EXPECT_TRUE(is_sentinel());
            continue;
        }
        ASSERT_TRUE(loaded);
        EXPECT_EQ(lighting_setup.exposure, 1.25f);
        EXPECT_EQ(lighting_setup.ambient_blue, 0.3f);
        // The division drops a record that is cut short: 79 bytes after the header give 0 lights,
        // 80 give 1, 159 still 1 and 160 give 2.
        EXPECT_EQ(light_count(), uint32_t((cut - kLightingHeaderBytes) / kLightingRecordBytes));
    }
    // A count beyond the records, or below zero, is held to them.
    struct count_case {
        int16_t count;
        uint32_t lights;
    };
    // Both records are present each time. A count of 5 is cut to the 2 there are, -3 is taken as 0
    // rather than as a huge unsigned number, and 1 loads the first record and leaves the second.
    for (const count_case& c : {count_case{5, 2}, count_case{-3, 0}, count_case{1, 1}, count_case{0, 0}}) {
        SCOPED_TRACE(c.count);
        const std::vector<uint8_t> v = lite(1, 1, 1, 1, kTwo, c.count);
        ASSERT_TRUE(load_lighting_settings(v.data(), int32_t(v.size())));
        EXPECT_EQ(light_count(), c.lights);
    }
    // Records are read in order and added at the front: the last one becomes the first light.
    const std::vector<uint8_t> v = lite(1, 1, 1, 1, kTwo, 2);
    ASSERT_TRUE(load_lighting_settings(v.data(), int32_t(v.size())));
    EXPECT_EQ(first_light()->colour, 0x00ff00u);
    EXPECT_FLOAT_EQ(first_light()->direction_z, 1); // (0, 0, 2) made of unit length
    EXPECT_EQ(next_light(first_light())->colour, 0xff0000u);
}

TEST_F(LightingLibrary, TheShippedEntriesAreListedAndLoaded) {
    const int16_t ref = open(std::string(GESSARY_BUILD_DIR) + "/Support/Support.rsr", fsRdPerm);
    ASSERT_GE(ref, 0);
    lighting_library_location.file = ref;
    // The first byte of the name is its length, so this empties it, and the name checked further
    // down is one the fill has put there.
    lighting_library.current_entry_name[0] = 0;
    // The index counts from 0, so 1 asks for the second entry, Warm and Cool.
    fill_lighting_library_list(nullptr, nullptr, 1);
    ASSERT_EQ(lighting_library.entry_count, 3);
    // The names are Pascal strings: a length byte, then that many characters with no closing zero
    // to rely on.
    const auto name_of = [](const unsigned char* p) {
        return std::string(reinterpret_cast<const char*>(p + 1), p[0]);
    };
    EXPECT_EQ(name_of(lighting_library.entry_names[0]), "Spotlight");
    EXPECT_EQ(name_of(lighting_library.entry_names[1]), "Warm and Cool");
    EXPECT_EQ(name_of(lighting_library.entry_names[2]), "Soft Daylight");
    EXPECT_EQ(name_of(lighting_library.current_entry_name), "Warm and Cool");
    ASSERT_EQ(light_count(), 2u);
    EXPECT_EQ(first_light()->colour, 0x80A0FFu); // the entry's second record
    EXPECT_FLOAT_EQ(lighting_setup.ambient_blue, 0.25f);
    // Chosen by name, the third.
    static const unsigned char kDaylight[] = "\x0dSoft Daylight";
    // The name wins over the index 0 passed with it: entry 2 becomes the current one.
    fill_lighting_library_list(nullptr, kDaylight, 0);
    EXPECT_EQ(lighting_library.current_entry_index, 2);
    EXPECT_EQ(light_count(), 1u);
    EXPECT_FLOAT_EQ(lighting_setup.ambient_red, 0.5f);
}

TEST_F(LightingLibrary, AnEntryWrittenToALibraryFileReadsBack) {
    char pattern[] = "/tmp/lighting_library_XXXXXX";
    // mkdtemp writes the folder's name over the X's, so pattern has to be a writable array and not
    // a pointer to a literal.
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
    const std::string path = dir_ + "/Lights.rsr";
    ASSERT_EQ(create_resource_file_path(path, four_cc("rsrc"), four_cc("RUVI")), noErr);
    const int16_t ref = open(path, fsRdWrPerm);
    ASSERT_GE(ref, 0);
    // AddResource adds to the current resource file, so the new file must be made current before
    // the loop.
    set_current_resource_file(ref);
    struct entry {
        int16_t id;
        const char* name;
        std::vector<uint8_t> settings;
    };
    // Each name begins with its length byte. The hex escape ends at the first character that is no
    // hex digit, so a name beginning with A to F would have to be split from its escape.
    const std::vector<entry> entries = {
        {200, "\x04Good", lite(0.75f, 0.5f, 0.25f, 0.125f, kTwo, 2)},
        {150, "\x05Short", std::vector<uint8_t>(59, 0)}, // under its header: refused
        {300, "\x07Pictured", {}},                       // a picture without settings
    };
    for (const entry& e : entries) {
        const auto* name = reinterpret_cast<const unsigned char*>(e.name);
        if (!e.settings.empty()) {
            // The handle is not disposed of here, because AddResource makes it part of the
            // resource file.
            Handle h = NewHandle(int32_t(e.settings.size()));
            std::memcpy(*h, e.settings.data(), e.settings.size());
            AddResource(h, four_cc("LITE"), e.id, name);
        }
        const uint32_t pixels[4] = {0xff0000, 0x00ff00, 0x0000ff, 0xffffff};
        Handle p = pixels_to_picture(pixels, 2, 2);
        ASSERT_NE(p, nullptr);
        swap16_array(*p, 10); // the picture's size and frame as memory holds them
        // Picture and settings belong together by their id. Pictured gets only the picture and is
        // still listed, which the count of 3 below confirms.
        AddResource(p, four_cc("LITP"), e.id, name);
        ASSERT_EQ(get_resource_error(), noErr);
    }
    update_resource_file(ref);
    close_resource_file(ref);
    // The file is closed already. Left in opened_, its number would be closed a second time in
    // TearDown, when it may stand for the file opened next.
    opened_.clear();
    const int16_t again = open(path, fsRdPerm);
    ASSERT_GE(again, 0);
    lighting_library_location.file = again;
    // Sorted by id: Short, Good, Pictured.
    sentinel();
    // Index 0 is Short, added second but lowest in id at 150. Its 59 bytes are refused, so the
    // sentinel has to survive the fill.
    fill_lighting_library_list(nullptr, nullptr, 0);
    ASSERT_EQ(lighting_library.entry_count, 3);
    EXPECT_TRUE(is_sentinel()) << "a 'LITE' under its header loads nothing";
    fill_lighting_library_list(nullptr, nullptr, 2);
    EXPECT_TRUE(is_sentinel()) << "an entry without settings loads nothing";
    fill_lighting_library_list(nullptr, nullptr, 1);
    EXPECT_EQ(lighting_setup.exposure, 0.75f);
    EXPECT_EQ(lighting_setup.ambient_green, 0.25f);
    ASSERT_EQ(light_count(), 2u);
    EXPECT_EQ(first_light()->colour, 0x00ff00u);
    EXPECT_FLOAT_EQ(first_light()->spread, 1);
    // A library that cannot be opened is reported and the one before stays.
    static const unsigned char kMissing[] = "\x0eNo Such Lights";
    // The name's length byte, 0x0e, is 14, the length of "No Such Lights".
    EXPECT_FALSE(open_lighting_library(kMissing, 0, 0));
    EXPECT_EQ(lighting_library_location.file, again);
}

} // namespace lighting_library_test
