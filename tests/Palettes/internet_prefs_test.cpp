// The internet preferences kept as 'INET' 1 of the preferences file: the defaults without one, a record
// set and read back at the next load, and damaged records (cut short, strings longer than their fields)
// read without going past them.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "AppShell/resource_byte_order.h"
#include "Palettes/add_resource_alert.h"
#include "Palettes/internet_prefs.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_resources.h"

namespace {

// The length comes from the first byte, not from a terminator, so a field that fills its space to
// the last byte is still read correctly.
std::string text(const unsigned char* p) {
    return std::string(reinterpret_cast<const char*>(p) + 1, p[0]);
}

// Each test gets the program's resource file, opened read-only, and a new, writable preferences
// file in a temporary folder of its own, so no record is carried from one test to the next.
struct InternetPrefs : ::testing::Test {
    int16_t file = -1, prefs = -1;
    std::string dir;
    void SetUp() override {
        set_resource_converter(swap_resource_by_type, resource_type_table);
        file = open_resource_file_path(std::string(GESSARY_BUILD_DIR) + "/Support/Gessary Sparlite.rsr",
                                       fsRdPerm);
        ASSERT_GE(file, 0);
        // mkdtemp writes the final name over the X's, so this has to be a writable array and not a
        // pointer to a literal.
        char pattern[] = "/tmp/internet_prefs_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        const std::string path = dir + "/prefs";
        ASSERT_EQ(create_resource_file_path(path, four_cc("FSST"), four_cc("RUVI")), noErr);
        prefs = open_resource_file_path(path, fsRdWrPerm);
        ASSERT_GT(prefs, 0);
        // The tests begin with the program's file current, which lets them check that a load or a
        // set switches back to it.
        set_current_resource_file(file);
    }
    void TearDown() override {
        if (prefs >= 0) close_resource_file(prefs);
        close_resource_file(file);
        set_resource_converter(nullptr, nullptr);
        std::filesystem::remove_all(dir);
    }
    // Adds raw bytes as the record without going through set_internet_prefs, so a test can store
    // sizes and lengths that a filled internet_prefs would not give.
    void store(const uint8_t* bytes, int32_t size) {
        set_current_resource_file(prefs);
        Handle h = NewHandle(size);
        std::memcpy(*h, bytes, size_t(size));
        AddResource(h, four_cc("INET"), 1, nullptr);
        ASSERT_EQ(get_resource_error(), noErr);
        write_resource(h);
        update_resource_file(prefs);
        // After AddResource the handle belongs to the resource file, so it is released as a
        // resource, and only once the file has been updated.
        release_resource(h);
        set_current_resource_file(file);
    }
};

TEST_F(InternetPrefs, WithoutARecordTheDocumentNameIsTheDefault) {
    load_internet_prefs(prefs);
    internet_prefs p{};
    get_internet_prefs(&p);
    Str255 expected{};
    get_indexed_pstring(expected, 400, 37);
    EXPECT_EQ(text(p.doc_name), text(expected));
    EXPECT_EQ(p.option, 0u);
    EXPECT_EQ(p.folder_path[0], 0);
    EXPECT_EQ(get_current_resource_file(), file) << "the current file is given back";
}

TEST_F(InternetPrefs, ASetRecordIsReadBackAtTheNextLoad) {
    internet_prefs p{};
    // Four different bytes make a wrong byte order visible: swapped, the value would read
    // 0x04030201.
    p.option = 0x01020304;
    std::strcpy(p.folder_path, "/tmp");
    std::memcpy(p.text, "\x05hello", 6);
    std::memcpy(p.doc_name, "\x07Untitle", 8);
    set_internet_prefs(prefs, p);
    EXPECT_EQ(get_current_resource_file(), file);
    // Loading the defaults in between clears the values just set, so what the next load finds must
    // come from the file.
    load_internet_prefs(-1); // no file: the defaults
    internet_prefs q{};
    get_internet_prefs(&q);
    EXPECT_EQ(q.option, 0u);
    load_internet_prefs(prefs);
    get_internet_prefs(&q);
    EXPECT_EQ(q.option, 0x01020304u);
    EXPECT_STREQ(q.folder_path, "/tmp");
    EXPECT_EQ(text(q.text), "hello");
    EXPECT_EQ(text(q.doc_name), "Untitle");
    // Written under its name, 388 bytes.
    set_current_resource_file(prefs);
    Handle h = get_current_file_resource(four_cc("INET"), 1);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(get_handle_size(h), kInternetPrefsBytes);
    int16_t id = 0;
    ResType type = 0;
    Str255 name{};
    get_resource_info(h, &id, &type, name);
    EXPECT_EQ(text(name), "Internet Prefs");
    release_resource(h);
    set_current_resource_file(file);
}

TEST_F(InternetPrefs, DamagedRecordsAreReadWithinTheirFields) {
    // Cut short: the defaults.
    uint8_t bytes[kInternetPrefsBytes];
    // No byte is zero, so nothing ends the path, and option would read 0x78787878 if the short
    // record were taken.
    std::memset(bytes, 'x', sizeof bytes);
    store(bytes, 100);
    load_internet_prefs(prefs);
    internet_prefs p{};
    get_internet_prefs(&p);
    EXPECT_EQ(p.option, 0u);
    // Whole, with lengths past their fields and a path without its end: cut to the fields.
    set_current_resource_file(prefs);
    // The short record goes first, so that the next store does not add a second one under the same
    // type and id.
    delete_resource(get_current_file_resource(four_cc("INET"), 1));
    set_current_resource_file(file);
    // These are the length bytes of text and doc_name: 4 bytes of option and 256 of path end at
    // 260, and 64 bytes of text end at 324. Both lengths must come back as 63, the most a 64-byte
    // field holds after its length byte.
    bytes[260] = 200;
    bytes[324] = 255;
    store(bytes, sizeof bytes);
    load_internet_prefs(prefs);
    get_internet_prefs(&p);
    EXPECT_EQ(p.text[0], 63);
    EXPECT_EQ(p.doc_name[0], 63);
    EXPECT_EQ(std::strlen(p.folder_path), 255u);
}

TEST(AddResourceAlert, TheTextNamesTheCodeTheTypesLastLetterAndTheId) {
    char out[96];
    add_resource_error_text(-194, four_cc("INET"), 1, out, sizeof out);
    EXPECT_STREQ(out, "AddResource error -194\n type '   T', id 1");
}

} // namespace
