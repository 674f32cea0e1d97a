// The core library's resource files over the window layer's: look-ups in one file only, resources added,
// written, released and removed, the file written to disk, and the current file left as it was.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Platform/DAR32_14/dar_files.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Platform/Tollix/tollix_resource_file.h"

namespace {

constexpr uint32_t kType = 0x54455354; // 'TEST'

// Gives each test a temporary folder of its own, so file names can repeat between tests.
class TollixResources : public ::testing::Test {
  protected:
    void SetUp() override {
        char pattern[] = "/tmp/tollix_res_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
    }
    void TearDown() override {
        // Closes whichever file is current until none is left, so a test that stopped at a failed
        // assertion leaves no open file for the next one. The loop relies on each close making
        // another file current, or -1 after the last.
        while (get_current_resource_file() != -1)
            close_resource_file(get_current_resource_file());
        std::filesystem::remove_all(dir_);
    }
    // Uses EXPECT because ASSERT cannot stand in a function that returns a value; callers check
    // for -1 themselves. The opened file also becomes the current one.
    int16_t open_new(const std::string& name) {
        const std::string path = dir_ + "/" + name;
        EXPECT_EQ(create_resource_file_path(path, four_cc("rsrc"), four_cc("RUVI")), noErr);
        return open_resource_file_path(path, fsRdWrPerm);
    }
    // Copies the data, so the result outlives the resource; a resource without data, such as a
    // released one, gives an empty vector.
    std::vector<uint8_t> bytes(const TQXResource& r) {
        const auto* p = static_cast<const uint8_t*>(r.GetData());
        return p ? std::vector<uint8_t>(p, p + r.GetSize()) : std::vector<uint8_t>();
    }
    std::string dir_;
};

TEST_F(TollixResources, AddedResourceIsWrittenFoundAgainAndRemoved) {
    const int16_t ref = open_new("a.rsr");
    ASSERT_NE(ref, -1);
    TQXResourceFile file(ref);
    const std::vector<uint8_t> data = {1, 2, 3, 4, 5};

    std::unique_ptr<TQXResource> found;
    EXPECT_EQ(file.GetNamedResource(kType, "ramp", found, 1), resNotFound);
    EXPECT_EQ(found, nullptr);

    const int16_t id = file.UniqueResourceID(kType);
    EXPECT_GE(id, 128);
    // The new resource belongs to no file at first, and its life follows a fixed order: Write
    // fails until AddResource has taken it in, and a second AddResource is refused. Only after the
    // write may its data be released, since GetData is null from then on.
    TQXResource added(data.data(), int32_t(data.size()), id, kType, "ramp");
    ASSERT_TRUE(added.IsValid());
    EXPECT_EQ(added.Write(), resNotFound) << "not in a file yet";
    EXPECT_EQ(file.AddResource(added), noErr);
    EXPECT_EQ(file.AddResource(added), addResFailed) << "already in the file";
    EXPECT_EQ(added.Write(), noErr);
    EXPECT_EQ(added.ReleaseResource(), noErr);
    EXPECT_EQ(added.GetData(), nullptr);
    // Puts the file on disk. Closing and reopening it afterwards shows that the bytes and the ID
    // come from there and not from memory.
    EXPECT_EQ(file.UpdateResFile(nullptr), noErr);
    close_resource_file(ref);

    // Found again after the file is opened anew.
    const int16_t again = open_resource_file_path(dir_ + "/a.rsr", fsRdWrPerm);
    ASSERT_NE(again, -1);
    TQXResourceFile reopened(again);
    ASSERT_EQ(reopened.GetNamedResource(kType, "ramp", found, 1), noErr);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(bytes(*found), data);
    EXPECT_EQ(found->GetID(), id);
    EXPECT_EQ(reopened.GetNamedResource(kType, "other", found, 1), resNotFound);

    // Looked up again, so that found holds the resource whatever the miss just before did with it.
    ASSERT_EQ(reopened.GetNamedResource(kType, "ramp", found, 1), noErr);
    EXPECT_EQ(found->Remove(), noErr);
    EXPECT_EQ(bytes(*found), data) << "the removed data is the object's own";
    EXPECT_EQ(found->Remove(), rmvResFailed);
    found.reset(); // frees the removed data
    std::unique_ptr<TQXResource> gone;
    EXPECT_EQ(reopened.GetNamedResource(kType, "ramp", gone, 1), resNotFound);
}

TEST_F(TollixResources, LooksInItsOwnFileAndKeepsTheCurrentFile) {
    const int16_t first = open_new("first.rsr");
    ASSERT_NE(first, -1);
    {
        // The object is gone at the end of this block while its file stays open; the look-up
        // further down shows that the file keeps the resource without it.
        TQXResource r("x", 1, 200, kType, "only here");
        ASSERT_EQ(TQXResourceFile(first).AddResource(r), noErr);
    }
    const int16_t second = open_new("second.rsr");
    ASSERT_NE(second, -1);
    // Opening makes the second file current. Work on the first file has to switch to it and back,
    // which the repeated checks of the current file watch.
    ASSERT_EQ(get_current_resource_file(), second);

    std::unique_ptr<TQXResource> found;
    EXPECT_EQ(TQXResourceFile(second).GetNamedResource(kType, "only here", found, 1), resNotFound)
        << "the files opened before are not searched";
    EXPECT_EQ(TQXResourceFile(first).GetNamedResource(kType, "only here", found, 1), noErr);
    EXPECT_EQ(get_current_resource_file(), second);
    TQXResource added("yz", 2, 201, kType, "added");
    EXPECT_EQ(TQXResourceFile(first).AddResource(added), noErr);
    EXPECT_EQ(get_current_resource_file(), second);

    // A file that is not open, and a name the layer cannot hold.
    EXPECT_EQ(TQXResourceFile(int16_t(second + 100)).GetNamedResource(kType, "added", found, 1),
              resFNotFound);
    TQXResource other("z", 1, 202, kType, "z");
    EXPECT_EQ(TQXResourceFile(int16_t(second + 100)).AddResource(other), resFNotFound);
    EXPECT_EQ(get_current_resource_file(), second);
    // 256 characters are one more than a single length byte can count. The name is refused as a
    // whole and not shortened, so neither adding nor looking up can hit a resource with a cut
    // name.
    const std::string long_name(256, 'n');
    TQXResource too_long("z", 1, 203, kType, long_name.c_str());
    EXPECT_FALSE(too_long.IsValid());
    EXPECT_EQ(TQXResourceFile(first).AddResource(too_long), addResFailed);
    EXPECT_EQ(TQXResourceFile(first).GetNamedResource(kType, long_name.c_str(), found, 1), resNotFound);
}

TEST_F(TollixResources, ReadOnlyFileRefusesAdditions) {
    const int16_t ref = open_new("ro.rsr");
    ASSERT_NE(ref, -1);
    // The file has to exist before it can be opened for reading only, so it is created writable,
    // closed and opened again.
    close_resource_file(ref);
    const int16_t ro = open_resource_file_path(dir_ + "/ro.rsr", fsRdPerm);
    ASSERT_NE(ro, -1);
    TQXResource r("x", 1, 300, kType, "r");
    // The refused addition leaves ownership where it was, which is why the object can still
    // release its data afterwards.
    EXPECT_EQ(TQXResourceFile(ro).AddResource(r), wrPermErr);
    EXPECT_TRUE(r.IsValid()) << "the data stays with the object";
    EXPECT_EQ(r.ReleaseResource(), noErr);
}

} // namespace
