// Resource files through the layer's calls: round trips, the search chain and the current file, ids,
// names, loading, byte-order conversion and string lists.
#include "resources_test_support.h"

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

#include "Platform/DAR32_14/dar_file_replacement.h"
#include "Platform/DAR32_14/dar_files.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Platform/DAR32_14/dar_resource_format.h"

namespace {

constexpr ResType kTest = four_cc("TEST");
constexpr ResType kOther = four_cc("OTHR");
// The one test type that the converter table lists; kTest and kOther are left out of it.
constexpr ResType kSwapped = four_cc("SW16");

// The file must not exist yet, since creating it twice gives dupFNErr. Opening it also makes it
// the current file, so the add calls that follow go into it. The tests that need another file
// simply open the next one.
int16_t create_and_open(const std::string& p, int8_t permission = fsRdWrPerm) {
    EXPECT_EQ(create_resource_file_path(p, four_cc("rsrc"), four_cc("RUVI")), noErr);
    return open_resource_file_path(p, permission);
}

// Adds to the current file. On success the handle belongs to that file and must not be freed by
// the test. The assertion inside leaves only this helper, so a failure is recorded but the calling
// test runs on.
void add(ResType type, int16_t id, const std::string& name, const std::vector<uint8_t>& data) {
    Handle h = handle_with(data);
    auto n = pstr(name);
    AddResource(h, type, id, n.data());
    ASSERT_EQ(get_resource_error(), noErr);
}

using ResourceFileTest = ResourceFolder;

TEST_F(ResourceFileTest, AddedResourcesSurviveUpdateAndReopen) {
    std::string p = path("a.rsrc");
    int16_t ref = create_and_open(p);
    ASSERT_GT(ref, 0);
    EXPECT_EQ(get_current_resource_file(), ref);
    add(kTest, 128, "first", {1, 2, 3});
    // The edge case for storage: a negative id, no name and no data must still come back as a
    // resource of size 0.
    add(kTest, -5, "", {});
    add(kOther, 128, "other", std::vector<uint8_t>(1000, 0xAB));
    update_resource_file(ref);
    EXPECT_EQ(get_resource_error(), noErr);
    close_resource_file(ref);
    // No other file is open, so there is none to fall back to.
    EXPECT_EQ(get_current_resource_file(), -1);

    ref = open_resource_file_path(p, fsRdPerm);
    ASSERT_GT(ref, 0);
    OSType type = 0, creator = 0;
    ASSERT_TRUE(get_resource_file_type(ref, &type, &creator));
    EXPECT_EQ(type, four_cc("rsrc"));
    EXPECT_EQ(creator, four_cc("RUVI"));
    EXPECT_EQ(count_resources(kTest), 2);
    EXPECT_EQ(count_resources(kOther), 1);
    EXPECT_EQ(bytes_of(get_resource(kTest, 128)), (std::vector<uint8_t>{1, 2, 3}));
    // Asking twice must not load a second copy, or a change made through one handle would be
    // missing from the other.
    EXPECT_EQ(get_resource(kTest, 128), get_resource(kTest, 128)) << "one handle per resource";
    EXPECT_EQ(get_resource_size(get_resource(kTest, -5)), 0);
    auto name = pstr("other");
    Handle other = get_named_resource(kOther, name.data());
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(get_resource_size(other), 1000);
    // Indexes count from 1 in the order of adding, so the second kTest resource is the one with id
    // -5, and index 3 is past the end.
    Handle second = get_indexed_resource(kTest, 2);
    int16_t id = 0;
    ResType t = 0;
    Str255 n;
    ASSERT_TRUE(get_resource_info(second, &id, &t, n));
    EXPECT_EQ(id, -5);
    EXPECT_EQ(n[0], 0);
    EXPECT_EQ(get_indexed_resource(kTest, 3), nullptr);
    EXPECT_EQ(get_resource_error(), resNotFound);
    EXPECT_EQ(get_resource(kTest, 1), nullptr);
    EXPECT_EQ(get_resource_error(), resNotFound);
    close_resource_file(ref);
}

TEST_F(ResourceFileTest, ChangesReplaceDeleteAndRefusals) {
    std::string p = path("b.rsrc");
    int16_t ref = create_and_open(p);
    add(kTest, 1, "one", {1});
    add(kTest, 2, "two", {2});
    add(kTest, 3, "three", {3});
    update_resource_file(ref);

    // Same type and id twice is refused; the handle stays the caller's.
    Handle dup = handle_with({9});
    // Id 1 is already taken in this file. The null name is allowed and is not what makes the call
    // fail.
    AddResource(dup, kTest, 1, nullptr);
    EXPECT_EQ(get_resource_error(), addResFailed);
    // A handle that is already a resource cannot be added again.
    AddResource(get_resource(kTest, 2), kTest, 50, nullptr);
    EXPECT_EQ(get_resource_error(), addResFailed);
    free_handle(dup);

    Handle one = get_resource(kTest, 1);
    ASSERT_TRUE(set_handle_size(one, 4));
    // The handle is dereferenced after the resize, because growing the block from 1 to 4 bytes may
    // move it.
    std::memcpy(*one, "\x0A\x0B\x0C\x0D", 4);
    mark_resource_changed(one);
    EXPECT_TRUE(get_resource_attrs(one) & resChanged);
    write_resource(one);
    // Deleting and removing both take the entry out of the file. The difference lies in the
    // handle: after remove_resource it is still usable and has to be freed by the caller.
    delete_resource(get_resource(kTest, 2));
    EXPECT_EQ(get_resource_error(), noErr);
    Handle three = get_resource(kTest, 3);
    remove_resource(three);
    EXPECT_EQ(bytes_of(three), std::vector<uint8_t>{3}) << "a removed resource's handle is the caller's";
    // False because the handle no longer names a resource; the null outputs are allowed, as the
    // earlier name-only and full forms are.
    EXPECT_EQ(get_resource_info(three, nullptr, nullptr, nullptr), false);
    free_handle(three);
    // A change released without an explicit write is still kept for the file.
    Handle added = handle_with({7, 7});
    AddResource(added, kOther, 9, nullptr);
    release_resource(added);
    // No update comes before this, so closing must itself write what is pending: the deletion, the
    // removal and the new kOther resource. The reopened file is then checked for all three.
    close_resource_file(ref);

    ref = open_resource_file_path(p, fsRdPerm);
    EXPECT_EQ(bytes_of(get_resource(kTest, 1)), (std::vector<uint8_t>{0x0A, 0x0B, 0x0C, 0x0D}));
    EXPECT_EQ(get_resource(kTest, 2), nullptr);
    EXPECT_EQ(get_resource(kTest, 3), nullptr);
    EXPECT_EQ(bytes_of(get_resource(kOther, 9)), (std::vector<uint8_t>{7, 7}));

    // Read-only files refuse every change.
    Handle h = handle_with({1});
    AddResource(h, kTest, 77, nullptr);
    EXPECT_EQ(get_resource_error(), wrPermErr);
    // The refused add did not take the handle over, so it is freed here.
    free_handle(h);
    mark_resource_changed(get_resource(kTest, 1));
    EXPECT_EQ(get_resource_error(), wrPermErr);
    remove_resource(get_resource(kTest, 1));
    EXPECT_NE(get_resource_error(), noErr);
    // Nothing has been changed at this point, yet the call still reports the missing write
    // permission.
    update_resource_file(ref);
    EXPECT_EQ(get_resource_error(), wrPermErr);
    close_resource_file(ref);
}

TEST_F(ResourceFileTest, SearchChainRunsFromTheCurrentFileToOlderOnes) {
    // Three files are opened in the order a, b, c, each with its own kTest 1. The byte stored
    // under that id tells which file answered a lookup.
    int16_t a = create_and_open(path("a"));
    add(kTest, 1, "", {'a'});
    add(kOther, 5, "", {'A'});
    int16_t b = create_and_open(path("b"));
    add(kTest, 1, "", {'b'});
    int16_t c = create_and_open(path("c"));
    add(kTest, 1, "", {'c'});
    add(kTest, 2, "only c", {'C'});

    EXPECT_EQ(get_current_resource_file(), c);
    EXPECT_EQ(bytes_of(get_resource(kTest, 1)), std::vector<uint8_t>{'c'});
    EXPECT_EQ(bytes_of(get_resource(kOther, 5)), std::vector<uint8_t>{'A'}) << "older files are searched";
    EXPECT_EQ(get_current_file_resource(kOther, 5), nullptr) << "the current-file form searches one file";
    // Hidden duplicates count as well: one resource in a, one in b and two in c make 4, although
    // id 1 is found just once by a lookup.
    EXPECT_EQ(count_resources(kTest), 4);
    EXPECT_EQ(count_current_file_resources(kTest), 2);

    set_current_resource_file(b);
    EXPECT_EQ(bytes_of(get_resource(kTest, 1)), std::vector<uint8_t>{'b'});
    EXPECT_EQ(get_resource(kTest, 2), nullptr) << "files opened after the current one are not searched";
    // With b current the chain is b and a, each holding one kTest resource; the two in c drop out.
    EXPECT_EQ(count_resources(kTest), 2);
    // The resource is reached while b is current, but its home is the file that holds it.
    EXPECT_EQ(get_resource_home_file(get_resource(kOther, 5)), a);

    // Opening an open file again gives its reference and makes it current.
    EXPECT_EQ(open_resource_file_path(path("c"), fsRdWrPerm), c);
    EXPECT_EQ(get_current_resource_file(), c);
    // An unknown reference sets an error and leaves the current file as it was.
    set_current_resource_file(999);
    EXPECT_EQ(get_resource_error(), resFNotFound);
    EXPECT_EQ(get_current_resource_file(), c);

    // Closing the current file makes the one opened before it current.
    close_resource_file(c);
    EXPECT_EQ(get_current_resource_file(), b);
    // The oldest file is made current and then closed. Nothing was opened before it, so the file
    // still open, b, becomes current.
    set_current_resource_file(a);
    close_resource_file(a);
    EXPECT_EQ(get_current_resource_file(), b);
    close_resource_file(b);
    EXPECT_EQ(get_current_resource_file(), -1);
    EXPECT_EQ(get_resource(kTest, 1), nullptr);
}

TEST_F(ResourceFileTest, UniqueIdsAreFreeAndVary) {
    int16_t a = create_and_open(path("a"));
    // Takes ids 128 to 199 in the older file, while the current file b stays empty. A search of b
    // alone would find all of them free.
    for (int id = 128; id < 200; ++id)
        add(kTest, int16_t(id), "", {});
    create_and_open(path("b"));
    std::vector<int16_t> seen;
    for (int i = 0; i < 40; ++i) {
        int16_t id = get_unique_resource_id(kTest);
        EXPECT_GE(id, 128);
        EXPECT_FALSE(id >= 128 && id < 200) << "ids of older files in the chain are taken";
        seen.push_back(id);
    }
    // Sorting comes first because std::unique drops only neighbouring duplicates. What is left
    // must be more than 30 different ids out of 40 calls; a repeat now and then is accepted.
    std::sort(seen.begin(), seen.end());
    EXPECT_GT(std::unique(seen.begin(), seen.end()) - seen.begin(), 30) << "callers loop until an id fits";
    (void)a;
}

TEST_F(ResourceFileTest, LoadingOffGivesEmptyHandleUntilLoaded) {
    int16_t ref = create_and_open(path("a"));
    add(kTest, 1, "", {5, 6, 7});
    update_resource_file(ref);
    close_resource_file(ref);
    // The file is closed and opened again so that the data is no longer in memory and has to be
    // loaded.
    ref = open_resource_file_path(path("a"), fsRdWrPerm);
    // The switch is shared by later lookups, so it goes back on right after the one call that
    // needs it off.
    set_resource_load(false);
    Handle h = get_resource(kTest, 1);
    set_resource_load(true);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(get_handle_size(h), 0);
    // The resource size is known from the file and stays 3 while the handle itself is still empty.
    EXPECT_EQ(get_resource_size(h), 3);
    // Fills the handle already given out, so the pointer held by the caller stays good.
    load_resource(h);
    EXPECT_EQ(bytes_of(h), (std::vector<uint8_t>{5, 6, 7}));
    close_resource_file(ref);
}

// Swaps 16-bit units of the one listed type, as the program's converter does for its types.
int32_t swap16_converter(int32_t, int16_t index, int32_t size, void* data) {
    // The index is the type's place in the converter table counted from 0, so 1 is kSwapped; data
    // of other entries passes unchanged.
    if (index != 1) return 1;
    auto* p = static_cast<uint8_t*>(data);
    // Stops when no full pair is left. With a size of 3, bytes 0 and 1 are swapped and byte 2
    // stays.
    for (int32_t i = 0; i + 1 < size; i += 2)
        std::swap(p[i], p[i + 1]);
    return 1;
}
// No length is passed with the table; a zero entry closes it. The first entry is a filler that
// puts kSwapped at index 1, the value the converter tests for.
const uint32_t kConverterTable[] = {four_cc("NONE"), kSwapped, 0};

TEST_F(ResourceFileTest, ListedTypesAreStoredBigEndian) {
    // Set before anything is added, so that the writing and the later reading both use the
    // converter.
    set_resource_converter(swap16_converter, kConverterTable);
    int16_t ref = create_and_open(path("a"));
    uint16_t value = 0x1234; // memory order on this machine: 34 12
    std::vector<uint8_t> mem(2);
    std::memcpy(mem.data(), &value, 2);
    // The same two bytes go in under a listed and an unlisted type, so any difference in the file
    // comes from the conversion.
    add(kSwapped, 1, "", mem);
    add(kTest, 1, "", mem);
    update_resource_file(ref);
    // The handles the program holds stay in memory order after writing.
    EXPECT_EQ(bytes_of(get_resource(kSwapped, 1)), mem);
    close_resource_file(ref);

    ResourceImage image;
    // Reads the records as the file holds them, without the converter; going through get_resource
    // would swap the bytes back and hide how they were stored.
    ASSERT_EQ(read_resource_image_file(path("a"), image), noErr);
    ASSERT_EQ(image.records.size(), 2u);
    EXPECT_EQ(image.records[0].data, (std::vector<uint8_t>{0x12, 0x34}));
    EXPECT_EQ(image.records[1].data, mem) << "types outside the table are stored as they are";

    ref = open_resource_file_path(path("a"), fsRdPerm);
    // Loading converts the other way, so the round trip ends in memory order again.
    EXPECT_EQ(bytes_of(get_resource(kSwapped, 1)), mem);
    close_resource_file(ref);
}

TEST_F(ResourceFileTest, StringListsAreReadByIndex) {
    int16_t ref = create_and_open(path("a"));
    // A two-byte count of 3, then each string with its length byte in front: "one", an empty
    // string and "three".
    add(four_cc("STR#"), 3, "", {0, 3, 3, 'o', 'n', 'e', 0, 5, 't', 'h', 'r', 'e', 'e'});
    // A list whose count claims more strings than its data holds.
    add(four_cc("STR#"), 4, "", {0, 9, 2, 'o', 'k', 200, 'x'});
    close_resource_file(ref);
    ref = open_resource_file_path(path("a"), fsRdPerm);
    // Lists are read whole even while resource loading is off.
    set_resource_load(false);
    Str255 loaded;
    // The list was not loaded before, so this read cannot lean on data already in memory.
    get_indexed_pstring(loaded, 3, 3);
    set_resource_load(true);
    EXPECT_EQ(pstring_text(loaded), "three");
    // An empty result has several causes here: the string itself is empty (3, 2), the index is
    // outside the count (3, 0 and 3, 4), a length of 200 runs past the data (4, 2), the data ends
    // before the string (4, 9), or there is no such list (7, 1).
    struct Case {
        int16_t list, index;
        std::string want;
    } cases[] = {{3, 1, "one"}, {3, 2, ""}, {3, 3, "three"}, {3, 0, ""}, {3, 4, ""},
                 {4, 1, "ok"},  {4, 2, ""}, {4, 9, ""},      {7, 1, ""}};
    for (const Case& c : cases) {
        Str255 out;
        // A length the table does not expect, so a call that failed without writing the output
        // would be noticed.
        out[0] = 99;
        get_indexed_pstring(out, c.list, c.index);
        EXPECT_EQ(pstring_text(out), c.want) << c.list << "," << c.index;
    }
    // The open file holds nothing but the two string lists, so this handle is not read from it.
    Handle intl = get_intl_resource(0);
    ASSERT_NE(intl, nullptr);
    EXPECT_EQ((*intl)[0], '.');
    close_resource_file(ref);
}

TEST_F(ResourceFileTest, CreateAndOpenErrors) {
    std::string p = path("a");
    EXPECT_EQ(create_resource_file_path(p, 0, 0), noErr);
    // An existing file is not overwritten; the second create reports it instead.
    EXPECT_EQ(create_resource_file_path(p, 0, 0), dupFNErr);
    EXPECT_EQ(open_resource_file_path(path("missing"), fsRdPerm), -1);
    EXPECT_EQ(get_resource_error(), fnfErr);
    // A folder is not accepted as a resource file, although the path exists.
    EXPECT_EQ(open_resource_file_path(dir_, fsRdPerm), -1);
    close_resource_file(1234);
    EXPECT_EQ(get_resource_error(), resFNotFound);
    Handle plain = handle_with({1});
    // -1 marks a handle that is no resource and so differs from 0, the size of an empty resource.
    EXPECT_EQ(get_resource_size(plain), -1);
    release_resource(plain);
    EXPECT_EQ(get_resource_error(), resNotFound);
    EXPECT_TRUE(is_valid_handle(plain)) << "a plain handle is never freed by the resource calls";
    free_handle(plain);
    Handle orphan = handle_with({1});
    // The refusal leaves the handle with the caller, who frees it below.
    AddResource(orphan, kTest, 1, nullptr); // no current file
    EXPECT_EQ(get_resource_error(), resFNotFound);
    free_handle(orphan);
}

TEST_F(ResourceFileTest, FailedUpdateKeepsChangesAndTheOldFile) {
    std::string sub = path("sub");
    std::filesystem::create_directory(sub);
    std::string p = sub + "/a";
    int16_t ref = create_and_open(p);
    add(kTest, 1, "", {1});
    update_resource_file(ref);
    // With the folder gone the temporary file cannot be written.
    std::filesystem::remove_all(sub);
    // Adding works in memory alone, so it succeeds although the file and its folder are gone.
    add(kTest, 2, "", {2});
    update_resource_file(ref);
    EXPECT_NE(get_resource_error(), noErr);
    // Only the folder comes back, not the old file. The next update must therefore write the whole
    // file, the resource saved earlier included, which is why 2 are counted after reopening.
    std::filesystem::create_directory(sub);
    update_resource_file(ref);
    EXPECT_EQ(get_resource_error(), noErr) << "the pending change is still there to be written";
    close_resource_file(ref);
    ref = open_resource_file_path(p, fsRdPerm);
    EXPECT_EQ(count_resources(kTest), 2);
    close_resource_file(ref);
    // Counts the entries in the folder: the single one allowed is the resource file itself.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(sub), {}), 1) << "no temporary file is left";
}

// A preferences file kept elsewhere and linked into place stays linked, and private; a temporary file
// that an update killed midway left is gone after the next update.
TEST_F(ResourceFileTest, UpdatesWriteThroughALinkKeepingTheModeAndDropALeftover) {
    // The real file gets a folder of its own, apart from the link, so whatever an update leaves
    // behind can be counted there.
    std::string real = path("kept");
    std::filesystem::create_directory(real);
    ASSERT_EQ(create_resource_file_path(real + "/prefs", four_cc("rsrc"), four_cc("RUVI")), noErr);
    // The mode is narrowed before the update. A replacement file made with default permissions
    // would lose it, and the stat below would show that.
    ASSERT_EQ(chmod((real + "/prefs").c_str(), 0600), 0);
    std::string link = path("prefs");
    ASSERT_EQ(symlink((real + "/prefs").c_str(), link.c_str()), 0);
    // Puts a file where an interrupted update would have left its temporary one. The name comes
    // from the layer's own function, so the test keeps matching if the naming changes.
    std::ofstream(real + "/" + replacement_temporary_name("prefs")) << "left by a killed update";
    // Opened through the link, so the update has to find the target and replace that; replacing
    // the path as given would turn the link into an ordinary file.
    int16_t ref = open_resource_file_path(link, fsRdWrPerm);
    ASSERT_GT(ref, 0);
    add(kTest, 1, "", {7});
    update_resource_file(ref);
    EXPECT_EQ(get_resource_error(), noErr);
    close_resource_file(ref);
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    struct stat st {};
    ASSERT_EQ(stat((real + "/prefs").c_str(), &st), 0);
    // The mask drops the file type bits and keeps the permissions along with the set-id and sticky
    // bits.
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(real), {}), 1) << "only the file itself";
    // Opened by its real path this time, to show that the new resource reached the target.
    ref = open_resource_file_path(real + "/prefs", fsRdPerm);
    ASSERT_GT(ref, 0);
    EXPECT_EQ(count_resources(kTest), 1);
    close_resource_file(ref);
}

} // namespace

namespace {

using ResourceSpecTest = ResourceFolder;

// The forms named by volume, folder id and name reach the same files as the path forms.
TEST_F(ResourceSpecTest, FilesNamedByFolderAndName) {
    int16_t vref = 0;
    int32_t dir = 0;
    // Turns the test folder into the volume reference and folder id that the calls below take in
    // place of a path.
    ASSERT_EQ(path_to_folder(dir_, &vref, &dir), noErr);
    auto name = pstr("named.rsrc");
    // The argument order differs between the two calls: creating takes the name first, opening
    // takes the volume and folder first.
    EXPECT_EQ(create_resource_file_at(name.data(), vref, dir, four_cc("rsrc"), four_cc("RUVI")), noErr);
    EXPECT_EQ(create_resource_file_at(name.data(), vref, dir, 0, 0), dupFNErr);
    EXPECT_TRUE(std::filesystem::exists(path("named.rsrc")));
    int16_t ref = open_resource_file_at(vref, dir, name.data(), fsRdWrPerm);
    ASSERT_GT(ref, 0);
    // The path form finds the file already open, so it returns the same reference even though it
    // asks for read permission only.
    EXPECT_EQ(open_resource_file_path(path("named.rsrc"), fsRdPerm), ref) << "one file, one reference";
    auto missing = pstr("missing.rsrc");
    EXPECT_EQ(open_resource_file_at(vref, dir, missing.data(), fsRdPerm), -1);
    EXPECT_EQ(get_resource_error(), fnfErr);
    // An empty name picks out no file in the folder, so both opening and creating must fail.
    auto empty = pstr("");
    EXPECT_EQ(open_resource_file_at(vref, dir, empty.data(), fsRdPerm), -1);
    EXPECT_NE(create_resource_file_at(empty.data(), vref, dir, 0, 0), noErr);
    close_resource_file(ref);
}

} // namespace
