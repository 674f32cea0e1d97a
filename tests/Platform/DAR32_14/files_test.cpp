/*
 * Runs the file layer against real files in a temporary folder and checks its results both through
 * the layer and through plain POSIX calls. The layer addresses files by volume number, folder ID
 * and a length-prefixed name, so tests first turn a path into these numbers with path_to_folder
 * and then pass them to the other calls. An FSSpec carries the same three values in one piece and
 * can be turned back into a path. The default folder, the file type table, the environment and the
 * prepared dialog replies outlive a single call, so tests that change them put them back or clear
 * them.
 */
#include "Platform/DAR32_14/dar_files.h"

#include <climits>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <vector>

#include "Platform/DAR32_14/dar_file_blocks.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "support/pstring.h"
#include "support/evt_fixture.h"
#include "support/file_dialog_input.h"

namespace {

// Resolves links in the path, so that the root compares equal to the paths the layer gives back
// even where /tmp is itself a link. The result is empty if the path cannot be resolved.
std::string real(const std::string& path) {
    char buffer[PATH_MAX];
    return realpath(path.c_str(), buffer) ? std::string(buffer) : std::string();
}

// Every test starts with a folder "a" holding a file "f" of five bytes. vol and dir stand for the
// root folder above "a", so the partial path "/a/f" leads to that file.
class FilesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        char pattern[] = "/tmp/dar_files_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root = real(pattern);
        ASSERT_EQ(mkdir((root + "/a").c_str(), 0755), 0);
        write(root + "/a/f", "hello");
        ASSERT_EQ(path_to_folder(root, &vol, &dir), noErr);
    }
    void TearDown() override { std::system(("rm -rf '" + root + "'").c_str()); }
    static void write(const std::string& path, const std::string& data) { std::ofstream(path) << data; }
    std::string path_of(const FSSpec& spec) {
        std::string path;
        // This is an EXPECT because an ASSERT can only be used in a function that returns void;
        // after a failure the caller compares against whatever path holds.
        EXPECT_TRUE(fsspec_to_path(spec, path));
        return path;
    }
    std::string root;
    int16_t vol = 0;
    int32_t dir = 0;
};

TEST_F(FilesTest, MakeSpecFormsAndResults) {
    // A missing last name and a missing folder on the way are told apart: "/a/new" gives fnfErr,
    // "/missing/x" gives dirNFErr. Dot names are refused even where they would lead to an existing
    // file, as in "/a/../a/f".
    const struct {
        std::string name;
        OSErr err;
        std::string path; // expected path of the FSSpec, relative to the fixture's root
    } cases[] = {
        {"a", noErr, "/a"},
        {"missing", fnfErr, "/missing"},
        {"/a/f", noErr, "/a/f"}, // partial path from the folder
        {"/a/new", fnfErr, "/a/new"},
        {"/a/", noErr, "/a"}, // a trailing separator names the folder
        {"/missing/x", dirNFErr, ""},
        {"/a/../a/f", bdNamErr, ""},
        {"..", bdNamErr, ""},
        {".", bdNamErr, ""},
        {std::string("a\0b", 3), bdNamErr, ""},
    };
    for (const auto& c : cases) {
        FSSpec spec;
        EXPECT_EQ(FSMakeFSSpec(vol, dir, P(c.name), &spec), c.err) << c.name;
        // With fnfErr the FSSpec is filled in all the same, because a caller needs it to create
        // the file. After the other errors its contents are not looked at.
        if (c.err == noErr || c.err == fnfErr) {
            EXPECT_EQ(path_of(spec), root + c.path) << c.name;
        }
    }
}

TEST_F(FilesTest, FullPathsAndTheFolderItself) {
    FSSpec spec;
    // With volume and folder both 0 the leading separator means the top of the file system; with
    // vol and dir given, as below, the same form starts from that folder.
    ASSERT_EQ(FSMakeFSSpec(0, 0, P(root + "/a/f"), &spec), noErr);
    EXPECT_EQ(pstring_text(spec.name), "f");
    EXPECT_EQ(path_of(spec), root + "/a/f");
    FSSpec same;
    ASSERT_EQ(FSMakeFSSpec(vol, dir, P("/a/f"), &same), noErr);
    // Both routes give the same numbers for the folder, so two FSSpecs of one file can be compared
    // field by field.
    EXPECT_EQ(same.vRefNum, spec.vRefNum);
    EXPECT_EQ(same.parID, spec.parID);
    // An empty name gives the folder as an entry of its parent.
    ASSERT_EQ(FSMakeFSSpec(vol, dir, P(""), &spec), noErr);
    EXPECT_EQ(path_of(spec), root);
    ASSERT_EQ(path_to_fsspec(root + "/a/f", &same), noErr);
    EXPECT_EQ(path_of(same), root + "/a/f");
}

TEST_F(FilesTest, UnknownVolumesAndFolders) {
    FSSpec spec;
    EXPECT_EQ(FSMakeFSSpec(-99, 2, P("x"), &spec), nsvErr);
    EXPECT_EQ(FSMakeFSSpec(vol, 0x7FFFFFF0, P("x"), &spec), dirNFErr);
    // The name is a length byte followed by its characters, here one character, "x". The volume is
    // known and the folder is not.
    FSSpec made{vol, 0x7FFFFFF0, {1, 'x'}};
    std::string path;
    EXPECT_FALSE(fsspec_to_path(made, path));
    // Now the folder is known and the volume is not, so each half of the address is shown to be
    // checked.
    made.vRefNum = -99;
    made.parID = dir;
    EXPECT_FALSE(fsspec_to_path(made, path));
    // A folder that disappeared is unknown from then on.
    int16_t v;
    int32_t gone;
    ASSERT_EQ(mkdir((root + "/gone").c_str(), 0755), 0);
    ASSERT_EQ(path_to_folder(root + "/gone", &v, &gone), noErr);
    rmdir((root + "/gone").c_str());
    // The ID was valid when it was handed out, so the layer has to look at the disk again when it
    // is used.
    EXPECT_EQ(FSMakeFSSpec(v, gone, P("x"), &spec), dirNFErr);
}

TEST_F(FilesTest, SpecNamesMustBeSingleNames) {
    // FSMakeFSSpec accepts partial paths and an empty name, but a finished FSSpec may hold
    // neither. The last entry is built with its length so that the zero byte stays part of the
    // name.
    const std::string refused[] = {"a/f", "/a", "..", ".", "", std::string("a\0", 2)};
    for (const std::string& name : refused) {
        FSSpec spec{vol, dir, {}};
        // The extra byte is the length in front: "a/f" takes four bytes. The temporary P lives
        // until the end of the statement, long enough for the copy.
        std::memcpy(spec.name, P(name).s, name.size() + 1);
        std::string path;
        EXPECT_FALSE(fsspec_to_path(spec, path)) << name;
        EXPECT_FALSE(is_single_component_name(spec.name)) << name;
        int16_t ref;
        // These calls take a name without going through FSMakeFSSpec, so each has to refuse a path
        // by itself; otherwise ".." or "a/f" would reach outside the given folder.
        EXPECT_EQ(open_file(vol, dir, spec.name, fsRdPerm, &ref), bdNamErr) << name;
        EXPECT_EQ(create_file(vol, dir, spec.name, four_cc("RUVI"), four_cc("TEXT")), bdNamErr) << name;
        EXPECT_EQ(delete_file(vol, dir, spec.name), bdNamErr) << name;
    }
    // Only one or two dots alone are special; three dots are an ordinary file name.
    EXPECT_TRUE(is_single_component_name(P("...")));
    EXPECT_TRUE(is_single_component_name(P("a b.txt")));
}

TEST_F(FilesTest, FolderIdsAreStableAndFollowLinks) {
    int16_t v1, v2, v3;
    int32_t d1, d2, d3;
    ASSERT_EQ(path_to_folder(root + "/a", &v1, &d1), noErr);
    ASSERT_EQ(path_to_folder(root + "/a/", &v2, &d2), noErr);
    // An ID belongs to the folder and not to the way its path is written, so a link and a trailing
    // separator both lead to the same number.
    ASSERT_EQ(symlink((root + "/a").c_str(), (root + "/link").c_str()), 0);
    ASSERT_EQ(path_to_folder(root + "/link", &v3, &d3), noErr);
    EXPECT_EQ(d1, d2);
    EXPECT_EQ(d1, d3);
    EXPECT_EQ(v1, v3);
    EXPECT_NE(d1, dir);
    EXPECT_EQ(path_to_folder(root + "/a/f", &v1, &d1), dirNFErr); // a file is no folder
    int32_t parent;
    // The numbers are fetched again because the failed call above was given the same variables.
    ASSERT_EQ(path_to_folder(root + "/a", &v1, &d1), noErr);
    ASSERT_EQ(folder_parent(v1, d1, &parent), noErr);
    EXPECT_EQ(parent, dir);
    int16_t rv;
    int32_t rd;
    ASSERT_EQ(path_to_folder("/", &rv, &rd), noErr);
    // The top folder has a fixed ID, which lets callers name a volume's root without looking it
    // up.
    EXPECT_EQ(rd, kRootFolderID);
    char full[256];
    ASSERT_EQ(get_full_path(v1, d1, full), noErr);
    EXPECT_EQ(std::string(full), root + "/a");
}

TEST_F(FilesTest, DataReadWritePositionAndLength) {
    ASSERT_EQ(create_file(vol, dir, P("data"), four_cc("RUVI"), four_cc("TEXT")), noErr);
    EXPECT_EQ(create_file(vol, dir, P("data"), four_cc("RUVI"), four_cc("TEXT")), dupFNErr);
    int16_t ref;
    ASSERT_EQ(open_file(vol, dir, P("data"), fsRdWrPerm, &ref), noErr);
    EXPECT_GT(ref, 0);
    // The count goes both ways: the bytes wanted on the call, the bytes moved on return. It
    // therefore has to be set again before each transfer.
    int32_t count = 10;
    EXPECT_EQ(write_file(ref, &count, "0123456789"), noErr);
    EXPECT_EQ(count, 10);
    int32_t length = 0, position = 0;
    EXPECT_EQ(get_file_length(ref, &length), noErr);
    EXPECT_EQ(length, 10);
    EXPECT_EQ(set_file_position(ref, fsFromStart, 4), noErr);
    char buffer[16] = {};
    count = 3;
    EXPECT_EQ(read_file(ref, &count, buffer), noErr);
    EXPECT_EQ(std::string(buffer, 3), "456");
    // The earlier read went from 4 to 7, so only three of the ten bytes asked for are left. They
    // are delivered together with eofErr, so a caller must look at the count as well as the
    // result.
    count = 10;
    EXPECT_EQ(read_file(ref, &count, buffer), eofErr); // fewer bytes than asked
    EXPECT_EQ(count, 3);
    EXPECT_EQ(std::string(buffer, 3), "789");
    // Two bytes back from the end of ten gives position 8.
    EXPECT_EQ(set_file_position(ref, fsFromLEOF, -2), noErr);
    EXPECT_EQ(get_file_position(ref, &position), noErr);
    EXPECT_EQ(position, 8);
    // 8 + 5 would be 13 in a file of 10 bytes. The call reports eofErr but still moves the
    // position, to 10.
    EXPECT_EQ(set_file_position(ref, fsFromMark, 5), eofErr); // beyond the end stops at the end
    EXPECT_EQ(get_file_position(ref, &position), noErr);
    EXPECT_EQ(position, 10);
    EXPECT_EQ(set_file_position(ref, fsFromStart, -1), posErr);
    EXPECT_EQ(set_file_length(ref, 4), noErr);
    EXPECT_EQ(get_file_length(ref, &length), noErr);
    EXPECT_EQ(length, 4);
    EXPECT_EQ(get_file_position(ref, &position), noErr);
    // The position stood at 10 and is pulled back with the end, so it never lies beyond the data.
    EXPECT_EQ(position, 4);

    // A second writer is refused with the first reference; a reader is let in.
    int16_t second;
    EXPECT_EQ(open_file(vol, dir, P("data"), fsRdWrPerm, &second), opWrErr);
    // The refused open still writes to its output, the reference of the open writer. The caller
    // does not own it and must not close it as its own.
    EXPECT_EQ(second, ref);
    int16_t reader;
    ASSERT_EQ(open_file(vol, dir, P("data"), fsRdPerm, &reader), noErr);
    count = 1;
    EXPECT_EQ(write_file(reader, &count, "x"), wrPermErr);
    EXPECT_EQ(set_file_length(reader, 0), wrPermErr);
    // Both references are still open here; the same delete succeeds once they are closed.
    EXPECT_EQ(delete_file(vol, dir, P("data")), fBsyErr);
    EXPECT_EQ(close_file(reader), noErr);
    EXPECT_EQ(close_file(ref), noErr);
    // A closed reference has to be refused rather than reach a file opened later under the same
    // number.
    EXPECT_EQ(close_file(ref), rfNumErr);
    count = 1;
    EXPECT_EQ(read_file(ref, &count, buffer), rfNumErr);
    EXPECT_EQ(delete_file(vol, dir, P("data")), noErr);
    EXPECT_EQ(delete_file(vol, dir, P("data")), fnfErr);
    EXPECT_EQ(open_file(vol, dir, P("data"), fsRdPerm, &ref), fnfErr);
    EXPECT_EQ(open_file(vol, dir, P("a"), fsRdPerm, &ref), fnfErr); // a folder has no data to open
}

// The parameter-block forms of create and open: each stores its result in the block as well.
TEST_F(FilesTest, BlockCreateAndOpen) {
    // The block keeps only a pointer to the name, so the name must be a variable that outlives the
    // calls; a temporary would be gone at the end of the assignment.
    const P made("made");
    file_param_block pb{};
    pb.ioNamePtr = made;
    pb.ioVRefNum = vol;
    pb.ioDirID = dir;
    pb.ioFlType = four_cc("BMP ");
    pb.ioFlCreator = four_cc("RUVI");
    ASSERT_EQ(create_file_pb(&pb), noErr);
    // The same block is used again, so dupFNErr has to overwrite the noErr stored by the first
    // call.
    EXPECT_EQ(create_file_pb(&pb), dupFNErr);
    EXPECT_EQ(pb.ioResult, dupFNErr);
    FileInfo info{};
    ASSERT_EQ(get_file_info_pb(vol, dir, P("made"), &info), noErr);
    EXPECT_EQ(info.type, four_cc("BMP "));

    // Row order matters: the first row writes "abc" into "made" and the second row reads it back.
    const struct {
        const char* name;
        int8_t permission;
        OSErr result;
    } cases[] = {
        {"made", fsRdWrPerm, noErr}, {"made", fsRdPerm, noErr},   {"missing", fsRdPerm, fnfErr},
        {"a", fsRdPerm, fnfErr},     {"../x", fsRdPerm, bdNamErr},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        const P name(k.name);
        file_param_block open{};
        open.ioNamePtr = name;
        open.ioVRefNum = vol;
        open.ioDirID = dir;
        open.ioPermssn = k.permission;
        // A value that is neither 0 nor left over from another call proves that a failed open
        // really writes 0.
        open.ioRefNum = 77;
        EXPECT_EQ(open_file_pb(&open), k.result);
        EXPECT_EQ(open.ioResult, k.result);
        if (k.result != noErr) {
            EXPECT_EQ(open.ioRefNum, 0) << "a failed open leaves no reference";
            continue;
        }
        EXPECT_GT(open.ioRefNum, 0);
        if (k.permission == fsRdWrPerm) {
            open.ioBuffer = const_cast<char*>("abc");
            open.ioReqCount = 3;
            EXPECT_EQ(write_file_pb(&open), noErr);
            // The position comes back in the block: three bytes written from the start leave it at
            // 3.
            EXPECT_EQ(open.ioPosOffset, 3);
        } else {
            // The array starts as zeros and only three bytes are read, so the fourth ends the
            // string for the comparison.
            char got[4] = {};
            open.ioBuffer = got;
            open.ioReqCount = 3;
            EXPECT_EQ(read_file_pb(&open), noErr);
            EXPECT_STREQ(got, "abc");
        }
        EXPECT_EQ(close_file_pb(&open), noErr);
    }
    file_param_block nameless{};
    // A block without a name is told apart from a block with a bad one: paramErr here, bdNamErr
    // for "../x" above.
    EXPECT_EQ(open_file_pb(&nameless), paramErr);
    EXPECT_EQ(create_file_pb(&nameless), paramErr);
}

TEST(ByteOrder, SwapArraysReverseEveryWholeValue) {
    // The length counts bytes, not values: 6 bytes of 32-bit data hold one whole value, which is
    // reversed, and two bytes that stay. A length of zero or below changes nothing.
    const struct {
        int width;
        int32_t length;
        std::vector<uint8_t> in, out;
    } cases[] = {
        {16, 4, {1, 2, 3, 4}, {2, 1, 4, 3}},
        {16, 3, {1, 2, 3}, {2, 1, 3}},                  // the odd byte stays
        {16, 0, {1, 2}, {1, 2}},
        {32, 8, {1, 2, 3, 4, 5, 6, 7, 8}, {4, 3, 2, 1, 8, 7, 6, 5}},
        {32, 6, {1, 2, 3, 4, 5, 6}, {4, 3, 2, 1, 5, 6}}, // a part value stays
        {32, -4, {1, 2, 3, 4}, {1, 2, 3, 4}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(testing::Message() << k.width << " bits over " << k.length);
        // One byte of offset: the values need not be aligned.
        std::vector<uint8_t> bytes(k.in.size() + 1);
        // The data starts at the second byte of the buffer, so the swap cannot rely on aligned
        // 16-bit or 32-bit access.
        std::copy(k.in.begin(), k.in.end(), bytes.begin() + 1);
        if (k.width == 16)
            swap16_array(bytes.data() + 1, k.length);
        else
            swap32_array(bytes.data() + 1, k.length);
        // The whole input is compared, including bytes beyond the given length, so a swap that
        // runs too far is noticed.
        EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 1, bytes.end()), k.out);
    }
}

TEST_F(FilesTest, RenameCreateFolderAndDelete) {
    FSSpec spec;
    ASSERT_EQ(FSMakeFSSpec(vol, dir, P("/a/f"), &spec), noErr);
    write(root + "/a/g", "other");
    // A plain POSIX rename would silently replace "g"; the layer has to refuse instead.
    EXPECT_EQ(rename_file_spec(spec, P("g")), dupFNErr);
    EXPECT_EQ(rename_file_spec(spec, P("../f")), bdNamErr);
    EXPECT_EQ(rename_file_spec(spec, P("h")), noErr);
    struct stat st;
    EXPECT_EQ(stat((root + "/a/h").c_str(), &st), 0);
    EXPECT_NE(stat((root + "/a/f").c_str(), &st), 0);

    // Here fnfErr is the wanted answer: the name is free and the FSSpec is ready for creating the
    // folder.
    ASSERT_EQ(FSMakeFSSpec(vol, dir, P("sub"), &spec), fnfErr);
    int32_t sub = 0;
    ASSERT_EQ(create_folder_spec(spec, &sub), noErr);
    EXPECT_NE(sub, 0);
    EXPECT_EQ(create_folder_spec(spec, &sub), dupFNErr);
    // The ID returned by create_folder_spec can be used at once as the parent of a new file.
    ASSERT_EQ(create_file(vol, sub, P("inner"), four_cc("RUVI"), four_cc("TEXT")), noErr);
    EXPECT_EQ(delete_file_spec(spec), fBsyErr); // a folder with contents stays
    EXPECT_EQ(delete_file(vol, sub, P("inner")), noErr);
    EXPECT_EQ(delete_file_spec(spec), noErr);
}

TEST_F(FilesTest, TypeAndCreator) {
    // A table in the layout start-up hands over: 72-byte entries, type, extension, second extension.
    unsigned char table[3 * 72] = {};
    const uint32_t tiff = four_cc("TIFF"), jpeg = four_cc("JPEG");
    // Within an entry the type is at 0, the first extension at 4 and the second at 13. The second
    // entry starts at 72, so its extension lies at 76. The third entry stays all zero.
    std::memcpy(table, &tiff, 4);
    std::memcpy(table + 4, "TIF", 3);
    std::memcpy(table + 13, "TIFF", 4);
    std::memcpy(table + 72, &jpeg, 4);
    std::memcpy(table + 76, "JPG", 3);
    set_file_type_table(table, 0);
    write(root + "/picture.tiff", "x");
    write(root + "/photo.jpg", "x");
    write(root + "/notes", "x");
    const struct {
        const char* name;
        // "picture.tiff" matches the second extension of its entry, and the lower-case names match
        // upper-case table text. Without an extension the type is unknown.
        OSType type;
    } cases[] = {
        {"picture.tiff", four_cc("TIFF")}, {"photo.jpg", four_cc("JPEG")}, {"notes", four_cc("????")}};
    for (const auto& c : cases) {
        FileInfo info;
        ASSERT_EQ(get_file_info_pb(vol, dir, P(c.name), &info), noErr);
        EXPECT_EQ(info.type, c.type) << c.name;
        EXPECT_EQ(info.creator, four_cc("????"));
        EXPECT_EQ(info.data_length, 1);
    }
    FileInfo info;
    ASSERT_EQ(get_file_info_pb(vol, dir, P("a"), &info), noErr);
    EXPECT_EQ(info.attributes, kFolderAttribute);
    EXPECT_EQ(get_file_info_pb(vol, dir, P("missing"), &info), fnfErr);

    ASSERT_EQ(create_file(vol, dir, P("prefs.set"), four_cc("RUVI"), four_cc("FSST")), noErr);
    ASSERT_EQ(get_file_info_pb(vol, dir, P("prefs.set"), &info), noErr);
    char probe[8];
    // Type and creator take four bytes each, eight in all. Not every file system holds user
    // attributes, so the test first looks whether they were stored and only then expects them
    // back.
    if (getxattr((root + "/prefs.set").c_str(), "user.gessary.finfo", probe, 8) == 8) {
        EXPECT_EQ(info.type, four_cc("FSST"));
        EXPECT_EQ(info.creator, four_cc("RUVI"));
        ASSERT_EQ(set_file_info_pb(vol, dir, P("prefs.set"), four_cc("TEXT"), four_cc("ttxt")), noErr);
        OSType type = 0;
        ASSERT_EQ(get_file_finder_info(vol, dir, P("prefs.set"), &type), noErr);
        EXPECT_EQ(type, four_cc("TEXT"));
    } else {
        GTEST_LOG_(INFO) << "no user attributes here: the extension decides";
        // The table has no entry for the extension "set", so without the attribute nothing is left
        // to give a type.
        EXPECT_EQ(info.type, four_cc("????"));
    }
    // The table is a local array that ends with this test, and its types must not decide in later
    // ones.
    set_file_type_table(nullptr, 0);
}

TEST_F(FilesTest, FolderEnumerationByIndex) {
    write(root + "/b.txt", "1");
    write(root + "/C", "1");
    std::vector<std::string> names;
    std::vector<bool> folders;
    FolderEntry entry;
    // Entries are numbered from 1, and the first result other than noErr ends the walk. Both 0 and
    // one past the last entry give fnfErr.
    for (int16_t i = 1; get_folder_entry_info_pb(vol, dir, i, &entry) == noErr; ++i) {
        names.push_back(pstring_text(entry.name));
        folders.push_back(entry.info.attributes & kFolderAttribute);
    }
    // The order is by character code, with files and folders mixed: "C" (67) comes before "a" (97)
    // and "b" (98). A fixed order matters because callers step through the folder by number.
    EXPECT_EQ(names, (std::vector<std::string>{"C", "a", "b.txt"}));
    EXPECT_EQ(folders, (std::vector<bool>{false, true, false}));
    EXPECT_EQ(get_folder_entry_info_pb(vol, dir, 4, &entry), fnfErr);
    EXPECT_EQ(get_folder_entry_info_pb(vol, dir, 0, &entry), fnfErr);
}

TEST_F(FilesTest, SpecialFolders) {
    // Sets a variable for the rest of the scope and then restores it. Guards are destroyed in
    // reverse order, so when two hold the same variable, the later one brings back the earlier
    // one's value and the earlier one the original.
    struct EnvGuard {
        std::string name;
        std::string old;
        bool had;
        EnvGuard(const char* n, const std::string& value) : name(n) {
            const char* o = getenv(n);
            had = o != nullptr;
            // The old value is copied because the pointer from getenv may no longer be valid once
            // setenv has run.
            if (had) old = o;
            setenv(n, value.c_str(), 1);
        }
        // A variable that was not set is removed again, since an empty value is not the same as
        // none.
        ~EnvGuard() { had ? setenv(name.c_str(), old.c_str(), 1) : unsetenv(name.c_str()); }
    };
    EnvGuard data("XDG_DATA_HOME", root + "/xdg/data");
    int16_t v;
    int32_t d;
    // Without the create flag a missing folder is only reported; the next call, with the flag,
    // makes it.
    EXPECT_EQ(find_special_folder(kUserDomain, four_cc("asup"), false, &v, &d), fnfErr);
    ASSERT_EQ(find_special_folder(kUserDomain, four_cc("asup"), true, &v, &d), noErr);
    std::string expected = root + "/xdg/data/Gessary Sparlite";
    char full[256];
    ASSERT_EQ(get_full_path(v, d, full), noErr);
    EXPECT_EQ(std::string(full), expected);
    struct stat st;
    ASSERT_EQ(stat(expected.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    // The folder "xdg" did not exist either, so folders made on the way must be private to the
    // user as well, not only the last one.
    ASSERT_EQ(stat((root + "/xdg").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_EQ(find_special_folder(kUserDomain, four_cc("asup"), false, &v, &d), noErr);
    // This folder type is not served: even with the create flag it gives fnfErr.
    EXPECT_EQ(find_special_folder(kUserDomain, four_cc("pref"), true, &v, &d), fnfErr);

    // A relative data home is not taken: the home folder's share folder is used.
    EnvGuard relative("XDG_DATA_HOME", "relative/data");
    EnvGuard home("HOME", root + "/home");
    ASSERT_EQ(find_special_folder(kUserDomain, four_cc("asup"), true, &v, &d), noErr);
    ASSERT_EQ(get_full_path(v, d, full), noErr);
    EXPECT_EQ(std::string(full), root + "/home/.local/share/Gessary Sparlite");

    EnvGuard tmp("TMPDIR", root);
    ASSERT_EQ(find_special_folder(kUserDomain, four_cc("temp"), true, &v, &d), noErr);
    ASSERT_EQ(get_full_path(v, d, full), noErr);
    // The user ID in the name keeps users apart where they share one temporary folder.
    EXPECT_EQ(std::string(full), root + "/Gessary Sparlite " + std::to_string(getuid()));
}

TEST_F(FilesTest, TemporaryFolderRefusesALinkInItsPlace) {
    const char* old = getenv("TMPDIR");
    std::string saved = old ? old : "";
    setenv("TMPDIR", root.c_str(), 1);
    std::string place = root + "/Gessary Sparlite " + std::to_string(getuid());
    // The link leads to an existing folder of the same user, so a check that followed it would
    // find nothing wrong. The refusal must come from the link itself.
    ASSERT_EQ(symlink((root + "/a").c_str(), place.c_str()), 0);
    int16_t v;
    int32_t d;
    EXPECT_EQ(find_special_folder(kUserDomain, four_cc("temp"), true, &v, &d), permErr);
    old ? setenv("TMPDIR", saved.c_str(), 1) : unsetenv("TMPDIR");
}

TEST_F(FilesTest, DefaultFolderAndFolderReferences) {
    int16_t saved_v;
    int32_t saved_d;
    // The default folder is shared by the whole process; it is saved here so that it can be put
    // back below.
    ASSERT_EQ(get_default_folder_pb(&saved_v, &saved_d), noErr);
    ASSERT_EQ(set_default_folder_path((root + "/a").c_str()), noErr);
    int16_t v;
    int32_t d;
    // Reference 0 stands for the default folder, so it now leads to the folder just set.
    ASSERT_EQ(get_folder_ref_info_pb(0, &v, &d), noErr);
    char full[256];
    ASSERT_EQ(get_full_path(v, d, full), noErr);
    EXPECT_EQ(std::string(full), root + "/a");
    FSSpec spec;
    EXPECT_EQ(FSMakeFSSpec(0, 0, P("f"), &spec), noErr); // a name in the default folder
    EXPECT_EQ(set_default_folder_path((root + "/missing").c_str()), dirNFErr);
    ASSERT_EQ(set_default_folder_pb(saved_v, saved_d), noErr);

    int16_t ref = make_folder_ref(vol, dir);
    EXPECT_LE(ref, -1000);
    // Asking twice for one folder gives the same reference, so repeated calls do not use up the
    // 16-bit range.
    EXPECT_EQ(make_folder_ref(vol, dir), ref);
    ASSERT_EQ(resolve_folder_ref(ref, &v, &d), noErr);
    EXPECT_EQ(v, vol);
    EXPECT_EQ(d, dir);
    // One call takes both kinds of number, volumes and folder references. A value that is neither,
    // as -30000 here, gives nsvErr.
    ASSERT_EQ(resolve_folder_ref(vol, &v, &d), noErr); // a volume stands for its root
    EXPECT_EQ(d, kRootFolderID);
    EXPECT_EQ(resolve_folder_ref(-30000, &v, &d), nsvErr);
    EXPECT_EQ(flush_volume(vol), noErr);
    VolumeInfo info;
    ASSERT_EQ(get_volume_info(vol, &info), noErr);
    EXPECT_GT(info.total_bytes, 0u);
    EXPECT_EQ(get_volume_info(-30000, &info), nsvErr);
}

TEST_F(FilesTest, FileRepliesAndApplicationFiles) {
    FileReply reply;
    path_to_file_reply((root + "/a/f").c_str(), 0, 0, 0, 0, 0, &reply);
    ASSERT_EQ(reply.good, 1);
    EXPECT_EQ(pstring_text(reply.name), "f");
    int16_t v;
    int32_t d;
    ASSERT_EQ(resolve_folder_ref(reply.folder_ref, &v, &d), noErr);
    char full[256];
    ASSERT_EQ(get_full_path(v, d, full), noErr);
    EXPECT_EQ(std::string(full), root + "/a");
    // A reply is good only for an existing file given by its full path; a missing file, a folder,
    // a missing parent and a relative path each clear the flag.
    for (const std::string& bad :
         {root + "/a/missing", root + "/a", root + "/none/f", std::string("relative")}) {
        path_to_file_reply(bad.c_str(), 0, 0, 0, 0, 0, &reply);
        EXPECT_EQ(reply.good, 0) << bad;
    }

    const std::string paths[] = {root + "/a/f", root + "/missing"};
    set_application_file_paths(1, paths, 2);
    int16_t message = -1, count = 0;
    Handle list = nullptr;
    get_application_files(&message, &count, &list);
    EXPECT_EQ(message, 1);
    ASSERT_EQ(count, 1); // the missing file is left out
    ASSERT_NE(list, nullptr);
    // A Handle points to a pointer, so one step through it gives the start of the list.
    auto* files = reinterpret_cast<AppFile*>(*list);
    EXPECT_EQ(pstring_text(files[0].name), "f");
    // The list belongs to the caller, who frees it.
    free_handle(list);
    set_application_file_paths(0, nullptr, 0);
    get_application_files(&message, &count, &list);
    EXPECT_EQ(count, 0);
    // The variable still held the freed handle, so the call must set it to null even when there
    // are no files.
    EXPECT_EQ(list, nullptr);
}

TEST_F(FilesTest, ResourceFileInfo) {
    ASSERT_EQ(create_resource_file_path(root + "/a/program.rsr", four_cc("rsrc"), four_cc("RUVI")), noErr);
    int16_t ref = open_resource_file_path(root + "/a/program.rsr", fsRdPerm);
    ASSERT_NE(ref, -1);
    int16_t v;
    int32_t d;
    Str255 name;
    ASSERT_EQ(get_resource_file_info_pb(ref, &v, &d, name), noErr);
    EXPECT_EQ(pstring_text(name), "program.rsr");
    char full[256];
    ASSERT_EQ(get_full_path(v, d, full), noErr);
    EXPECT_EQ(std::string(full), root + "/a");
    close_resource_file(ref);
    // After closing, the reference is unknown, and the call must say so although it is given no
    // buffer for the name.
    EXPECT_EQ(get_resource_file_info_pb(ref, &v, &d, nullptr), rfNumErr);
}

// The file dialogs need the layer's windows and input.
class FileDialogsTest : public evt_test::LayerFixture {
  protected:
    void SetUp() override {
        // The layer is set up first and taken down last, so the replies and files are cleared
        // while it is still running.
        evt_test::LayerFixture::SetUp();
        char pattern[] = "/tmp/dar_files_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root = real(pattern);
        ASSERT_EQ(mkdir((root + "/a").c_str(), 0755), 0);
        std::ofstream(root + "/a/f") << "hello";
        // Here dir stands for "a" itself and not for the root above it, so "f" is found directly
        // by name.
        ASSERT_EQ(path_to_folder(root + "/a", &vol, &dir), noErr);
        set_file_info_pb(vol, dir, P("f"), four_cc("TEXT"),
                         four_cc("????")); // where the file system takes it
    }
    void TearDown() override {
        // Replies that a test did not use would otherwise answer the dialogs of the next one.
        clear_file_dialog_replies();
        std::system(("rm -rf '" + root + "'").c_str());
        evt_test::LayerFixture::TearDown();
    }
    std::string root;
    int16_t vol = 0;
    int32_t dir = 0;
};

TEST_F(FileDialogsTest, AnswerFromPreparedReplies) {
    clear_file_dialog_replies();
    FileReply reply;
    const OSType types[] = {four_cc("RIFF"), four_cc("TIFF")};
    show_open_dialog({80, 100}, P("Open"), nullptr, 2, types, nullptr, &reply);
    EXPECT_EQ(reply.good, 0); // nothing prepared: Cancel
    EXPECT_EQ(last_file_dialog_request().prompt, "Open");
    EXPECT_EQ(last_file_dialog_request().types.size(), 2u);

    // Each dialog takes one reply, in the order they were added: the first opens "f", the other
    // three are used up by the loop below.
    queue_file_dialog_reply({false, root + "/a", "f", four_cc("TEXT")});
    queue_file_dialog_reply({true, "", "", 0});
    queue_file_dialog_reply({false, root + "/a", "../f", 0});
    queue_file_dialog_reply({false, root + "/a", "missing", 0});
    show_open_dialog({80, 100}, P("Open"), nullptr, 2, types, nullptr, &reply);
    ASSERT_EQ(reply.good, 1);
    OSType own_type = 0;
    // The type is read back rather than taken as TEXT, because the file system may not have stored
    // what the set-up wrote.
    ASSERT_EQ(get_file_finder_info(vol, dir, P("f"), &own_type), noErr);
    EXPECT_EQ(reply.type, own_type); // the chosen file's own type
    EXPECT_EQ(pstring_text(reply.name), "f");
    int16_t v;
    int32_t d;
    ASSERT_EQ(resolve_folder_ref(reply.folder_ref, &v, &d), noErr);
    FSSpec spec;
    // The folder reference and the name from the reply are enough to reach the chosen file.
    EXPECT_EQ(FSMakeFSSpec(v, d, reply.name, &spec), noErr);
    for (int i = 0; i < 3; ++i) {
        show_open_dialog({80, 100}, P("Open"), nullptr, 2, types, nullptr, &reply);
        EXPECT_EQ(reply.good, 0) << i; // cancel, a name with a separator, a missing file
    }

    // Save: a new name is fine; the offered type comes back.
    const OSType offered[] = {four_cc("JPEG")};
    set_file_dialog_types(1, offered, 0);
    // Unlike the open dialog, which turns down a missing file, the save dialog has to accept a
    // name that does not exist yet.
    queue_file_dialog_reply({false, root, "new.jpg", 0});
    show_save_dialog({80, 100}, P("Save"), P("untitled"), nullptr, &reply);
    ASSERT_EQ(reply.good, 1);
    EXPECT_EQ(reply.type, four_cc("JPEG"));
    EXPECT_EQ(last_file_dialog_request().default_name, "untitled");
    EXPECT_TRUE(last_file_dialog_request().save);
}

} // namespace
