/*
 * Checks that SavedSFState writes its folder slots to one 'SVSF' resource and reads them back,
 * even from damaged records. The state is a single shared instance, so the fixture deletes it
 * before and after its tests to keep slots from leaking between them. Save and Load take no file
 * argument: a test opens the preferences file, calls them, then closes it. Tests of bad input
 * build the record's bytes by hand and store them before loading. The last two tests need no file
 * and cover the library kinds and the last used file folder.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "FileFormats/saved_sf_state.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Platform/DAR32_14/dar_resources.h"

namespace {

// A preferences-like resource file in a temporary folder, current while the test runs.
class SavedStateTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "svsf_test_XXXXXX").string();
        // mkdtemp replaces the six X's in the buffer it is given, so the pattern must be a
        // writable string, and dir_ is copied only afterwards.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        prefs_ = dir_ + "/prefs.rsr";
        ASSERT_EQ(create_resource_file_path(prefs_, four_cc("rsrc"), four_cc("RUVI")), noErr);
        SavedSFState::DeleteInstance();
        for (const char* sub : {"a", "b", "c"})
            std::filesystem::create_directory(dir_ + "/" + sub);
    }
    void TearDown() override {
        SavedSFState::DeleteInstance();
        std::filesystem::remove_all(dir_);
    }
    int16_t open_prefs() {
        int16_t ref = open_resource_file_path(prefs_, fsRdWrPerm);
        EXPECT_GT(ref, 0);
        return ref;
    }
    // Gives the volume and folder id that a slot should hold for a subfolder. The path is passed
    // without a closing separator, unlike the paths kept in the record. The buffer holds a length
    // byte and up to 255 characters.
    folder_location location_of(const std::string& sub) {
        unsigned char path[256];
        set_pstring(path, (dir_ + "/" + sub).c_str());
        folder_location l{};
        EXPECT_EQ(folder_path_to_location(&l, path), 0);
        return l;
    }
    // Writes a raw 'SVSF' record into the file.
    void store_record(const uint8_t* bytes, int32_t size) {
        int16_t ref = open_prefs();
        Handle h = NewHandle(size);
        std::memcpy(*h, bytes, size_t(size));
        AddResource(h, four_cc("SVSF"), 0, nullptr);
        write_resource(h);
        release_resource(h);
        close_resource_file(ref);
    }

    std::string dir_, prefs_;
};

bool same(const folder_location& a, const folder_location& b) {
    return a.folder_id == b.folder_id && a.negated_volume == b.negated_volume;
}

TEST_F(SavedStateTest, SlotsSurviveSaveAndLoad) {
    SavedSFState& state = SavedSFState::Instance();
    const int16_t stored[] = {1, 2, 3, 4, 5, 6, 7, 11, 12, 16, 21};
    // Odd slots get folder "a" and even ones "b", so slot 1 read from slot 2's place would show as
    // the wrong folder.
    for (int16_t n : stored)
        *state.Slot(n) = location_of(n % 2 ? "a" : "b");
    *state.Slot(9) = location_of("c"); // not stored
    int16_t ref = open_prefs();
    state.Save();
    close_resource_file(ref);

    Handle raw = nullptr;
    ref = open_prefs();
    raw = get_current_file_resource(four_cc("SVSF"), 0);
    ASSERT_NE(raw, nullptr);
    EXPECT_EQ(get_handle_size(raw), kSavedSFRecordSize);
    const auto* bytes = reinterpret_cast<const uint8_t*>(*raw);
    // After the 4-byte mark come entries of 256 bytes: slot 1 at 4, slot 2 at 260, an unused one
    // at 516 and slot 5 at 772. Slot 3 comes later, at 4 + 6 * 256 = 1540.
    EXPECT_EQ(bytes[0], 0x57);
    // Slot 3 sits at 1540, slot 5 at 772; each a length-prefixed path ending with the separator.
    const std::string slot3 = pstring_text(bytes + 1540);
    EXPECT_EQ(slot3, dir_ + "/a/");
    EXPECT_EQ(bytes[516], 0) << "the unused range stays zero";
    release_resource(raw);

    // A new instance starts without the values set above, so the slots can match only if Load
    // filled them from the record.
    SavedSFState::DeleteInstance();
    SavedSFState& again = SavedSFState::Instance();
    again.Load();
    close_resource_file(ref);
    for (int16_t n : stored)
        EXPECT_TRUE(same(*again.Slot(n), location_of(n % 2 ? "a" : "b"))) << "slot " << n;
    EXPECT_EQ(again.Slot(9)->negated_volume, 0) << "slot 9 is not stored";
}

TEST_F(SavedStateTest, BadMagicIsDeletedAndSlotsKeepTheirDefaults) {
    std::vector<uint8_t> record(kSavedSFRecordSize, 0);
    // Only the mark is wrong. The path put in slot 1's entry is well formed, so slot 1 would come
    // back as folder "a" if Load ignored the mark.
    record[0] = 1;
    std::string path = dir_ + "/a/";
    record[4] = uint8_t(path.size());
    std::memcpy(&record[5], path.data(), path.size());
    store_record(record.data(), kSavedSFRecordSize);

    SavedSFState& state = SavedSFState::Instance();
    state.SetInitialFolder(location_of("c").negated_volume, location_of("c").folder_id);
    int16_t ref = open_prefs();
    state.Load();
    EXPECT_EQ(get_current_file_resource(four_cc("SVSF"), 0), nullptr) << "the record was deleted";
    close_resource_file(ref);
    EXPECT_EQ(state.Slot(1)->negated_volume, 0);
    EXPECT_TRUE(same(*state.Slot(5), location_of("c"))) << "slot 5 falls back to slot 0";
}

TEST_F(SavedStateTest, EmptyAndForeignEntries) {
    std::vector<uint8_t> record(kSavedSFRecordSize, 0);
    std::memset(record.data(), 0x57, 4);
    // Writes a length byte and then the text: the 12 characters of the first path below put 12 at
    // byte 4 and the text at bytes 5 to 16.
    auto put = [&](int32_t offset, const std::string& text) {
        record[size_t(offset)] = uint8_t(text.size());
        std::memcpy(&record[size_t(offset) + 1], text.data(), text.size());
    };
    put(4, "A:\\Pictures\\"); // a removable drive: slot 1 comes back empty
    put(260, dir_ + "/b/");   // slot 2
    put(772, dir_ + "/a/");   // slot 5 stored
    store_record(record.data(), kSavedSFRecordSize);

    SavedSFState& state = SavedSFState::Instance();
    *state.Slot(11) = location_of("c"); // the support folder default; the stored entry is empty
    *state.Slot(1) = location_of("a");
    int16_t ref = open_prefs();
    state.Load();
    close_resource_file(ref);
    // Slot 1 held folder "a" before the load, so the foreign path actively clears it. An empty
    // entry does not: slot 11 keeps what it had.
    EXPECT_EQ(state.Slot(1)->negated_volume, 0);
    EXPECT_TRUE(same(*state.Slot(2), location_of("b")));
    EXPECT_TRUE(same(*state.Slot(5), location_of("a")));
    EXPECT_TRUE(same(*state.Slot(11), location_of("c")));
}

TEST_F(SavedStateTest, ShortRecordFillsOnlyWholeFields) {
    // A damaged record shorter than its fixed size is read only as far as its bytes go.
    std::vector<uint8_t> record(300, 0);
    std::memset(record.data(), 0x57, 4);
    std::string path = dir_ + "/a/";
    record[4] = uint8_t(path.size());
    std::memcpy(&record[5], path.data(), path.size());
    store_record(record.data(), int32_t(record.size()));
    SavedSFState& state = SavedSFState::Instance();
    *state.Slot(2) = location_of("b");
    int16_t ref = open_prefs();
    state.Load();
    close_resource_file(ref);
    EXPECT_TRUE(same(*state.Slot(1), location_of("a")));
    EXPECT_TRUE(same(*state.Slot(2), location_of("b"))) << "slot 2 lies beyond the bytes present";
}

TEST(SavedStateLibraries, LibraryKindsMapToTheirSlots) {
    SavedSFState& state = SavedSFState::Instance();
    const int16_t expected[11] = {-1, 19, 6, 16, 7, 18, 9, 8, 10, 20, 17};
    // Pointers are compared, not contents: the call must return the slot itself, so that a change
    // made through it reaches the state. Kind 1 gives slot 19 and kind 10 slot 17; entry 0 is only
    // a filler.
    for (int16_t kind = 1; kind <= 10; ++kind)
        EXPECT_EQ(state.GetLibraryFolder(kind), state.Slot(expected[kind]));
    EXPECT_EQ(state.GetLibraryFolder(0), nullptr);
    EXPECT_EQ(state.GetLibraryFolder(11), nullptr);
}

TEST(LastFileFolder, BracketKeepsAnEmptySlotFromChangingTheStart) {
    set_last_file_folder(-3, 77);
    folder_location empty{};
    last_file_folder_from_slot(empty);
    int16_t v;
    int32_t f;
    get_last_file_folder(&v, &f);
    EXPECT_EQ(v, -3);
    EXPECT_EQ(f, 77);
    // folder_location lists the folder id before the volume, while set_last_file_folder takes the
    // volume first. So {12, -4} reads back as volume -4 and folder 12.
    folder_location slot{12, -4};
    last_file_folder_from_slot(slot);
    get_last_file_folder(&v, &f);
    EXPECT_EQ(v, -4);
    EXPECT_EQ(f, 12);
    set_last_file_folder(-5, 9);
    last_file_folder_to_slot(slot);
    EXPECT_EQ(slot.negated_volume, -5);
    EXPECT_EQ(slot.folder_id, 9);
}

} // namespace
