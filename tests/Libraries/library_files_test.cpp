// Library block files: a new file is an empty library, pictures kept in tile blocks come back over a
// reopen, records and blocks are taken and given back once, items are copied whole or not at all and
// renamed in place, and a damaged file is refused with message 19 and left as it was.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <unistd.h>

#include "Base/byte_fields.h"
#include "Controls/alerts.h"
#include "Libraries/library_file_access.h"
#include "Libraries/library_files.h"
#include "library_test_support.h"
#include "Libraries/library_item_operations.h"
#include "Platform/DAR32_14/dar_files.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "support/numbered_messages.h"
#include "support/pstring.h"

namespace fs = std::filesystem;

namespace {

// The file type that made() gives each library of these tests; the type checks of a new file
// compare against it too.
constexpr OSType kPatternFile = 0x5041544C; // 'PATL'

// Takes the whole file as raw bytes. A file that can't be opened gives an empty vector, so
// comparing the bytes from before and after also catches a file that has gone missing.
std::vector<uint8_t> bytes_on_disk(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces whatever the file held. The stream is a temporary that closes at the end of the
// statement, so the bytes are on disk before a library is opened on them.
void put_bytes_on_disk(const fs::path& path, const std::vector<uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// A picture whose every pixel tells its place.
std::vector<uint32_t> picture_of(int32_t width, int32_t height, uint32_t seed) {
    std::vector<uint32_t> px(size_t(width) * size_t(height));
    // The column takes the low 12 bits, the row the bits above them and the seed the top byte, so
    // places don't collide while both sides are below 4096. Seed 4, row 125, column 242 gives
    // 0x0407D0F2. A swapped row, a shifted tile or another item's pixels therefore differ
    // somewhere.
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x)
            px[size_t(y) * width + x] = seed * 0x01000000u ^ uint32_t(y) << 12 ^ uint32_t(x);
    return px;
}

// Gives each test an empty directory of its own and the volume and folder numbers that the library
// calls take in place of a path. The helpers make, fill and check libraries there.
class LibraryFiles : public ::testing::Test {
  protected:
    void SetUp() override {
        set_alerts_silenced(true);
        dir_ = fs::temp_directory_path() / ("library_files_" + std::to_string(getpid()));
        // The directory is named by process id, which tests in one process share and a later
        // process can get again, so anything left there goes first.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        // Needs the directory made above. An assertion failing here stops the test body from
        // running with a volume and folder of 0.
        ASSERT_EQ(path_to_folder(dir_.string(), &volume_, &folder_), noErr);
    }
    void TearDown() override {
        // Zero turns the refusing of memory off, so a countdown can't reach into the next test.
        set_memory_fail_countdown(0);
        set_alerts_silenced(false);
        // Deleting a file needs write rights on its directory, not on the file, so this is enough
        // for the read-only library of the locked-file test to go as well.
        fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(dir_);
    }
    // Makes the file and opens it for change; null when either step fails. The caller closes what
    // it gets. Two tests call it again for a name already on disk, so making must succeed over an
    // existing file.
    library_file* made(const std::string& name) {
        if (!create_library_file(P(name), volume_, folder_, kPatternFile)) return nullptr;
        return open_library_file(P(name), volume_, folder_);
    }
    // Stores picture_of() under the name with rows w pixels apart. The seed also goes into the
    // first setting, where expect_picture() looks for it, so settings and pixels are checked by
    // one number.
    bool store(library_file* library, const std::string& name, int32_t w, int32_t h, uint32_t seed) {
        const std::vector<uint32_t> px = picture_of(w, h, seed);
        const uint32_t settings[4] = {seed, 2, 3, 4};
        return store_library_picture_item(library, P(name), w, h, px.data(), w, settings);
    }
    // The item's pixels equal the picture stored with that seed.
    void expect_picture(library_file* library, const std::string& name, int32_t w, int32_t h, uint32_t seed) {
        SCOPED_TRACE(name);
        const library_position at = locate_library_item(library, P(name));
        // A block of -1 is how a lookup says that no such item exists. A failed assertion leaves
        // just this helper; the test that called it goes on.
        ASSERT_NE(at.block, -1);
        library_item_record item;
        std::vector<uint32_t> px;
        ASSERT_TRUE(read_library_picture_item(library, at, &item, &px));
        EXPECT_EQ(item.width, w);
        EXPECT_EQ(item.height, h);
        EXPECT_EQ(item.settings[0], seed);
        // Compared as one truth value so that a mismatch doesn't print a long list of pixels.
        EXPECT_TRUE(px == picture_of(w, h, seed));
    }
    // Runs the step and gives the number of the message it showed, 0 for none. The texts file it
    // works with lies in the test's directory and goes with it.
    int shown_by(const std::function<void()>& run) {
        return numbered_messages::shown_by((dir_ / "strings.rsrc").string(), run);
    }
    fs::path path(const std::string& name) const { return dir_ / name; }
    fs::path dir_;
    // Both are filled in by SetUp() and stand for dir_ in each create and open call.
    int16_t volume_ = 0;
    int32_t folder_ = 0;
};

TEST_F(LibraryFiles, NewFileIsAnEmptyLibraryOfItsType) {
    library_file* library = made("Patterns.PTL");
    ASSERT_NE(library, nullptr);
    EXPECT_EQ(library->item_count, 0);
    // An empty library already owns block 0, its record block, so the count starts at one and tile
    // blocks come from 1 on.
    EXPECT_EQ(library->block_count, 1);
    EXPECT_EQ(library->file_type, kPatternFile);
    EXPECT_TRUE(names_in(library).empty());
    rewind_library_scan(library);
    // The walk passes over free room: the empty block's one free record is not handed out, and
    // null marks the end.
    EXPECT_EQ(next_library_record(library, nullptr, nullptr), nullptr) << "only the free record";
    close_library_file(library);
    // The size is exactly the header and one block, with nothing between or after. It is measured
    // once the library is closed.
    EXPECT_EQ(fs::file_size(path("Patterns.PTL")), uintmax_t(kLibraryHeaderSize + kLibraryBlockSize));
    FileInfo info{};
    ASSERT_EQ(get_file_info_pb(volume_, folder_, P("Patterns.PTL"), &info), noErr);
    EXPECT_EQ(info.type, kPatternFile);
    EXPECT_EQ(info.creator, four_cc("RUVI"));
    // Names that are not one file name make nothing and open nothing.
    for (const char* bad : {"", "a/b", "..", "."}) {
        EXPECT_FALSE(create_library_file(P(bad), volume_, folder_, kPatternFile)) << bad;
        EXPECT_EQ(open_library_file(P(bad), volume_, folder_), nullptr) << bad;
    }
    EXPECT_EQ(open_library_file(P("Missing.PTL"), volume_, folder_), nullptr);
}

// Pictures of every shape of tile grid (one pixel, one whole tile, a tile and a bit each way) come back
// whole after a reopen, with their thumbnails; an item stored again under its name replaces it and its
// tiles are taken again.
TEST_F(LibraryFiles, PicturesComeBackOverAReopen) {
    // With tiles 120 pixels a side the shapes take 1, 1, 2 and 6 tiles: 121 x 119 needs a second
    // column for a single pixel, and 250 x 130 needs 3 columns by 2 rows.
    struct shape {
        const char* name;
        int32_t w, h;
    } shapes[] = {{"dot", 1, 1}, {"tile", 120, 120}, {"wide", 121, 119}, {"big", 250, 130}};
    library_file* library = made("Kept.PTL");
    ASSERT_NE(library, nullptr);
    uint32_t seed = 1;
    for (const shape& s : shapes)
        ASSERT_TRUE(store(library, s.name, s.w, s.h, seed++)) << s.name;
    EXPECT_EQ(library->item_count, 4);
    close_library_file(library);

    library = open_library_file(P("Kept.PTL"), volume_, folder_);
    ASSERT_NE(library, nullptr);
    // Names come back in the order the items were stored, not sorted.
    EXPECT_EQ(names_in(library), (std::vector<std::string>{"dot", "tile", "wide", "big"}));
    // Seeds are handed out in table order, so counting again from 1 pairs each item with its own
    // picture; "big" has seed 4, which the thumbnail check below uses.
    seed = 1;
    for (const shape& s : shapes)
        expect_picture(library, s.name, s.w, s.h, seed++);
    Handle thumb = get_library_item_thumbnail(library, P("big"));
    ASSERT_NE(thumb, nullptr);
    // A thumbnail is 32 by 32 pixels of four bytes, 4096 bytes in all, whatever the picture's
    // shape.
    ASSERT_EQ(get_handle_size(thumb), 32 * 32 * 4);
    const auto* t = reinterpret_cast<const uint32_t*>(*thumb);
    const std::vector<uint32_t> big = picture_of(250, 130, 4);
    EXPECT_EQ(t[0], big[0]);
    // Thumbnail pixels are picked from the picture, not averaged: cell n of 32 takes source place
    // n * side / 32, rounded down. The last cell comes from row 31 * 130 / 32 = 125 and column 31
    // * 250 / 32 = 242.
    EXPECT_EQ(t[31 * 32 + 31], big[size_t(31 * 130 / 32) * 250 + 31 * 250 / 32]);
    free_handle(thumb);
    EXPECT_EQ(get_library_item_thumbnail(library, P("none")), nullptr);

    // Replacing "big" may need six new blocks while the old six are still in use, so one growth by
    // 6 is allowed. The second replacement must then live on the blocks the first gave back;
    // without reuse the file would have grown by 12.
    const int32_t blocks = library->block_count;
    ASSERT_TRUE(store(library, "big", 250, 130, 9));
    EXPECT_EQ(library->item_count, 4);
    ASSERT_TRUE(store(library, "big", 250, 130, 10));
    EXPECT_LE(library->block_count, blocks + 6) << "the replaced item's tiles are taken again";
    expect_picture(library, "big", 250, 130, 10);
    // Out of bounds and unnamed pictures are refused.
    const uint32_t px = 0;
    EXPECT_FALSE(store_library_picture_item(library, P(""), 1, 1, &px, 1, nullptr));
    // A name holds at most 31 characters, so 32 is the first length refused.
    EXPECT_FALSE(store_library_picture_item(library, P(std::string(32, 'n')), 1, 1, &px, 1, nullptr));
    EXPECT_FALSE(store_library_picture_item(library, P("zero"), 0, 1, &px, 1, nullptr));
    close_library_file(library);
}

TEST_F(LibraryFiles, RecordsAreTakenFreedAndTakenAgain) {
    library_file* library = made("Records.PTL");
    ASSERT_NE(library, nullptr);
    std::vector<uint8_t> data(1000, 0xAB);
    const library_position a = add_attr_record(library, 1000, data.data(), four_cc("DATA"));
    // An odd size on purpose: reading it back must give 3 bytes, not a size rounded up to the
    // record's room.
    const library_position b = add_attr_record(library, 3, data.data(), four_cc("SMAL"));
    ASSERT_NE(a.block, -1);
    ASSERT_NE(b.block, -1);
    OSType type = 0;
    Handle copy = read_library_attr_record(library, b, &type);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(type, four_cc("SMAL"));
    EXPECT_EQ(get_handle_size(copy), 3);
    free_handle(copy);
    // A position inside a record, past the block or in a tile block names no record.
    EXPECT_EQ(read_library_attr_record(library, {a.block, a.offset + 4}, &type), nullptr);
    EXPECT_EQ(read_library_attr_record(library, {a.block, kLibraryBlockSize + 8}, &type), nullptr);
    EXPECT_EQ(read_library_attr_record(library, {7, 8}, &type), nullptr);
    // Rewriting takes the record's own size and type only.
    EXPECT_TRUE(rewrite_library_record(library, b.block, b.offset, "xyz", 3, four_cc("SMAL")));
    // A rewrite happens in place and never moves or grows a record. Four bytes for a 3-byte record
    // are refused even if its room could take them.
    EXPECT_FALSE(rewrite_library_record(library, b.block, b.offset, "xyzw", 4, four_cc("SMAL")));
    EXPECT_FALSE(rewrite_library_record(library, b.block, b.offset, "xyz", 3, four_cc("DATA")));
    // A freed record's room goes to the next record that fits.
    EXPECT_TRUE(free_library_attr_record(library, a));
    EXPECT_FALSE(free_library_attr_record(library, a)) << "freed once";
    // 800 bytes fit in the room the 1000-byte record left, so the new record gets the very same
    // position, in front of "SMAL". The walk after the reopen relies on that order.
    EXPECT_EQ(add_attr_record(library, 800, data.data(), four_cc("DATA")), a);
    // Records larger than a block are refused; one that fills a block gets a record block of its own.
    EXPECT_EQ(add_attr_record(library, kLibraryMaxRecordData + 1, nullptr, four_cc("HUGE")).block, -1);
    std::vector<uint8_t> whole(size_t(kLibraryMaxRecordData), 1);
    const library_position c = add_attr_record(library, kLibraryMaxRecordData, whole.data(), four_cc("HUGE"));
    ASSERT_NE(c.block, -1);
    // Block 0 still holds the two small records, so a record of the greatest size can't go there
    // and a second record block is added.
    EXPECT_NE(c.block, a.block);
    // The first record of a block starts right after the block's 8-byte head.
    EXPECT_EQ(c.offset, 8);
    close_library_file(library);
    // The walk sees them in file order after a reopen.
    library = open_library_file(P("Records.PTL"), volume_, folder_);
    ASSERT_NE(library, nullptr);
    rewind_library_scan(library);
    std::vector<OSType> types;
    // Each record comes as a handle of the caller's own, freed here on every turn.
    while (Handle h = next_library_record(library, &type, nullptr)) {
        types.push_back(type);
        free_handle(h);
    }
    EXPECT_EQ(types, (std::vector<OSType>{four_cc("DATA"), four_cc("SMAL"), four_cc("HUGE")}));
    close_library_file(library);
}

TEST_F(LibraryFiles, BlocksComeBackOnceAndOnlyTileBlocks) {
    library_file* library = made("Blocks.PTL");
    ASSERT_NE(library, nullptr);
    // Three blocks are added to the record block at once, and the file has its full length before
    // any of them is written.
    ASSERT_TRUE(reserve_library_blocks(library, 3));
    EXPECT_EQ(library->block_count, 4);
    EXPECT_EQ(fs::file_size(path("Blocks.PTL")), uintmax_t(kLibraryHeaderSize + 4 * kLibraryBlockSize));
    const int32_t block = alloc_library_block(library);
    ASSERT_GE(block, 1);
    std::vector<uint32_t> tile(kLibraryBlockSize / 4);
    for (size_t i = 0; i < tile.size(); ++i)
        tile[i] = uint32_t(i * 2654435761u);
    ASSERT_TRUE(write_library_tile_block(library, block, tile.data()));
    std::vector<uint32_t> back(tile.size());
    ASSERT_TRUE(read_library_tile_block(library, block, back.data()));
    EXPECT_TRUE(back == tile);
    // The stored order is big-endian whatever the host's.
    const std::vector<uint8_t> bytes = bytes_on_disk(path("Blocks.PTL"));
    // Entry 1, four bytes into the block, is compared because entry 0 is zero and reads the same
    // in either byte order. Entry 1 is 0x9E3779B1 and must lie on disk as 9E 37 79 B1.
    EXPECT_EQ(be_get32(&bytes[size_t(library_block_place(block)) + 4]), tile[1]);
    // From here the block is on the free list. Taking it back twice would put it there twice and
    // hand it to two owners, so the second call has to fail.
    EXPECT_TRUE(free_library_block(library, block));
    EXPECT_FALSE(free_library_block(library, block)) << "a free block is not given back twice";
    EXPECT_FALSE(free_library_block(library, 0)) << "the record block";
    EXPECT_FALSE(free_library_block(library, 99));
    EXPECT_FALSE(read_library_tile_block(library, block, back.data())) << "a free block holds no tile";
    EXPECT_EQ(alloc_library_block(library), block) << "the block given back is taken first";
    close_library_file(library);
    library = open_library_file(P("Blocks.PTL"), volume_, folder_);
    ASSERT_NE(library, nullptr);
    // Three blocks reserved and one taken leave two. The count is read back from the file, so the
    // free chain on disk was kept up with each call.
    EXPECT_EQ(library->free_blocks.size(), 2u);
    close_library_file(library);
}

TEST_F(LibraryFiles, LockedFileOpensReadOnlyAndRefusesEveryChange) {
    library_file* library = made("Locked.PTL");
    ASSERT_NE(library, nullptr);
    ASSERT_TRUE(store(library, "one", 10, 10, 1));
    close_library_file(library);
    if (geteuid() == 0) GTEST_SKIP() << "the superuser writes locked files";
    // The rights are taken away after the library is closed, leaving reading by the owner as the
    // only one.
    fs::permissions(path("Locked.PTL"), fs::perms::owner_read, fs::perm_options::replace);
    const std::vector<uint8_t> before = bytes_on_disk(path("Locked.PTL"));
    library = open_library_file(P("Locked.PTL"), volume_, folder_);
    ASSERT_NE(library, nullptr);
    EXPECT_TRUE(library->read_only);
    expect_picture(library, "one", 10, 10, 1);
    EXPECT_FALSE(store(library, "two", 10, 10, 2));
    EXPECT_FALSE(delete_library_item(library, P("one")));
    EXPECT_FALSE(rename_portfolio_item(library, P("one"), P("uno")));
    // Even the low-level calls refuse a read-only library, with -1 for the block, so callers above
    // them don't have to be the only guard.
    EXPECT_EQ(alloc_library_block(library), -1);
    EXPECT_EQ(add_attr_record(library, 4, "abcd", four_cc("DATA")).block, -1);
    close_library_file(library);
    // Neither the open, the refused changes nor the close may write a byte, for instance a header
    // put back on closing.
    EXPECT_EQ(bytes_on_disk(path("Locked.PTL")), before);
}

// Deleting an item gives back its tiles and thumbnail, lowers the count and keeps the others.
TEST_F(LibraryFiles, DeleteTakesTheItemWithAllItHolds) {
    library_file* library = made("Delete.PTL");
    ASSERT_NE(library, nullptr);
    // 130 pixels need two tile columns and 10 need one row, so this item owns two tile blocks.
    ASSERT_TRUE(store(library, "a", 130, 10, 1));
    ASSERT_TRUE(store(library, "b", 5, 5, 2));
    const size_t free_before = library->free_blocks.size();
    EXPECT_TRUE(delete_library_item(library, P("a")));
    EXPECT_FALSE(delete_library_item(library, P("a")));
    EXPECT_EQ(library->item_count, 1);
    // The two tiles of "a" come back. Its thumbnail is a record and gives back room in the record
    // block, so it doesn't show in this number.
    EXPECT_EQ(library->free_blocks.size(), free_before + 2);
    close_library_file(library);
    library = open_library_file(P("Delete.PTL"), volume_, folder_);
    ASSERT_NE(library, nullptr);
    EXPECT_EQ(names_in(library), std::vector<std::string>{"b"});
    expect_picture(library, "b", 5, 5, 2);
    close_library_file(library);
}

TEST_F(LibraryFiles, RenameWritesOnlyTheNameField) {
    library_file* library = made("Rename.PTL");
    ASSERT_NE(library, nullptr);
    ASSERT_TRUE(store(library, "short", 20, 30, 5));
    ASSERT_TRUE(store(library, "other", 2, 2, 6));
    // The rows run in turn on one item: the longest name, one character too many, then a very
    // short name over the longest.
    struct row {
        std::string to;
        bool renamed;
    } rows[] = {{std::string(31, 'L'), true}, {std::string(32, 'X'), false}, {"s", true}};
    std::string name = "short";
    for (const row& r : rows) {
        SCOPED_TRACE(r.to);
        EXPECT_EQ(rename_portfolio_item(library, P(name), P(r.to)), r.renamed);
        // After a refused rename the old name is kept, so the lookup below also proves that the
        // refusal changed nothing.
        if (r.renamed) name = r.to;
        expect_picture(library, name, 20, 30, 5);
        // The neighbour's record and tiles must stay readable after each rename.
        expect_picture(library, "other", 2, 2, 6);
    }
    EXPECT_FALSE(rename_portfolio_item(library, P("absent"), P("x")));
    close_library_file(library);
    library = open_library_file(P("Rename.PTL"), volume_, folder_);
    ASSERT_NE(library, nullptr);
    // The renamed item keeps its first place, since its record wasn't moved.
    EXPECT_EQ(names_in(library), (std::vector<std::string>{"s", "other"}));
    close_library_file(library);
}

// Copies go both ways between two libraries, replace the target's item of that name, and survive a reopen.
TEST_F(LibraryFiles, CopyBetweenTwoLibrariesBothWays) {
    library_file* left = made("Left.PTL");
    library_file* right = made("Right.PTL");
    ASSERT_TRUE(left && right);
    ASSERT_TRUE(store(left, "stone", 130, 125, 1));
    ASSERT_TRUE(store(right, "sand", 7, 9, 2));
    ASSERT_TRUE(store(right, "stone", 3, 3, 3));
    // The target's 3 x 3 "stone" gives way to one of 2 x 2 tiles, so the replacement differs from
    // the old item in size as well as in pixels.
    EXPECT_TRUE(copy_portfolio_item(left, right, P("stone")));
    EXPECT_TRUE(copy_portfolio_item(right, left, P("sand")));
    EXPECT_FALSE(copy_portfolio_item(left, right, P("absent")));
    // A library can't be its own target: there the copy would replace the very item it reads from.
    EXPECT_FALSE(copy_portfolio_item(left, left, P("stone")));
    // Two, not three: the copied "stone" replaced the one already there.
    EXPECT_EQ(right->item_count, 2);
    EXPECT_EQ(left->item_count, 2);
    close_library_file(left);
    close_library_file(right);
    left = open_library_file(P("Left.PTL"), volume_, folder_);
    right = open_library_file(P("Right.PTL"), volume_, folder_);
    ASSERT_TRUE(left && right);
    EXPECT_EQ(names_in(right), (std::vector<std::string>{"sand", "stone"}));
    EXPECT_EQ(names_in(left), (std::vector<std::string>{"stone", "sand"}));
    expect_picture(right, "stone", 130, 125, 1);
    expect_picture(left, "sand", 7, 9, 2);
    close_library_file(left);
    close_library_file(right);
}

// A group item is copied with its children; a copy that fails at any step (memory refused at each
// allocation in turn) shows message 246 and leaves the target as it was, a whole library.
TEST_F(LibraryFiles, FailedCopyLeavesNothingBehind) {
    library_file* source = made("Source.PTL");
    ASSERT_NE(source, nullptr);
    ASSERT_TRUE(store(source, "child", 125, 4, 7));
    // The stored picture becomes a child of a new group item.
    library_position child = locate_library_item(source, P("child"));
    Handle record = read_library_attr_record(source, child, nullptr);
    ASSERT_NE(record, nullptr);
    // Flags are the first field of an item record, stored big-endian, so byte 3 holds their lowest
    // bits, the top-level bit among them. With it cleared the item is no longer listed by itself
    // and can belong to a group.
    reinterpret_cast<uint8_t*>(*record)[3] &= ~uint8_t(kLibraryItemTopLevel);
    // Size and type are unchanged, as rewriting in place demands.
    ASSERT_TRUE(rewrite_library_record(source, child.block, child.offset, *record, get_handle_size(record),
                                       kLibraryItemRecordType));
    free_handle(record);
    library_item_record group;
    group.flags = kLibraryItemGroup | kLibraryItemTopLevel;
    group.count = 1;
    // A group refers to its children by position, so the child's record must stay where it is. The
    // rewrite above keeps it there.
    group.children = {child};
    // The name is a Pascal string: its length in byte 0, its characters from byte 1.
    group.name[0] = 5;
    std::memcpy(group.name + 1, "group", 5);
    const std::vector<uint8_t> bytes = library_item_record_bytes(group);
    ASSERT_NE(add_attr_record(source, int32_t(bytes.size()), bytes.data(), kLibraryItemRecordType).block, -1);
    close_library_file(source);
    source = open_library_file(P("Source.PTL"), volume_, folder_);
    ASSERT_NE(source, nullptr) << "a group with its child is a whole library";
    // The list holds top-level items, so the child is there just as part of the group.
    EXPECT_EQ(names_in(source), std::vector<std::string>{"group"});

    bool copied = false;
    // Turn n refuses the n-th allocation, so the copy is broken off one step later each time until
    // it needs fewer than n and succeeds. The limit of 200 ends the loop if it never does, and the
    // check after the loop then fails.
    for (int32_t refuse = 1; !copied && refuse < 200; ++refuse) {
        SCOPED_TRACE(refuse);
        library_file* target = made("Target.PTL");
        ASSERT_NE(target, nullptr);
        // An item of the same name is waiting in the target, so a copy that removes the old item
        // before the new one is whole would lose it.
        ASSERT_TRUE(store(target, "group", 1, 1, 9));
        int message = 0;
        message = shown_by([&] {
            // The countdown starts right before the copy and stops right after it, so making the
            // target, preparing the message texts and the later checks have all the memory they
            // ask for.
            set_memory_fail_countdown(refuse);
            copied = copy_portfolio_item(source, target, P("group"));
            set_memory_fail_countdown(0);
        });
        // The outcome is judged from a reopened file. Opening checks the records and blocks again,
        // so a half-made copy can't hide behind the state held in memory.
        close_library_file(target);
        target = open_library_file(P("Target.PTL"), volume_, folder_);
        ASSERT_NE(target, nullptr);
        if (!copied) {
            // A failed copy may come without a message, but if one is shown it has to be 246.
            if (message != 0) {
                EXPECT_EQ(message, 246);
            }
            EXPECT_EQ(names_in(target), std::vector<std::string>{"group"});
            expect_picture(target, "group", 1, 1, 9);
            rewind_library_scan(target);
            int records = 0;
            while (Handle h = next_library_record(target, nullptr, nullptr)) {
                ++records;
                free_handle(h);
            }
            // The names alone wouldn't show a child or thumbnail record left behind by a broken
            // copy; the count of records does.
            EXPECT_EQ(records, 2) << "the old item and its thumbnail only";
        } else {
            EXPECT_EQ(message, 0);
            EXPECT_EQ(names_in(target), std::vector<std::string>{"group"});
            const library_position at = locate_library_item(target, P("group"));
            Handle h = read_library_attr_record(target, at, nullptr);
            ASSERT_NE(h, nullptr);
            library_item_record copy;
            ASSERT_TRUE(
                parse_library_item_record(reinterpret_cast<const uint8_t*>(*h), get_handle_size(h), &copy));
            free_handle(h);
            ASSERT_EQ(copy.children.size(), 1u);
            library_item_record child_copy;
            std::vector<uint32_t> px;
            // The child is looked up in the target at the position stored in the copied group. A
            // position carried over from the source would lead to the wrong record or to none.
            ASSERT_TRUE(read_library_picture_item(target, copy.children[0], &child_copy, &px));
            EXPECT_TRUE(px == picture_of(125, 4, 7));
        }
        close_library_file(target);
    }
    EXPECT_TRUE(copied) << "with memory enough the copy is made";
    close_library_file(source);
}

// A good library with two items, one over two tile columns, for the damaged copies below.
class DamagedLibraryFiles : public LibraryFiles {
  protected:
    void SetUp() override {
        // The base set-up comes first, since it makes the directory and the folder numbers that
        // made() needs.
        LibraryFiles::SetUp();
        library_file* library = made("Good.PTL");
        ASSERT_NE(library, nullptr);
        ASSERT_TRUE(store(library, "first", 130, 20, 1));
        ASSERT_TRUE(store(library, "second", 4, 4, 2));
        rewind_library_scan(library);
        OSType type = 0;
        library_position at;
        while (Handle h = next_library_record(library, &type, &at)) {
            // Thumbnails are records of another type and are passed over. item_ starts with block
            // -1, so the first item record found is kept and later ones are ignored.
            if (type == kLibraryItemRecordType && item_.block == -1) item_ = at;
            free_handle(h);
        }
        close_library_file(library);
        good_ = bytes_on_disk(path("Good.PTL"));
    }
    // The file place of a field of the first item record.
    size_t item_field(int32_t field) const {
        // From the file's start: the block's place, the record's offset in it, the record's head,
        // then the field within the item's data.
        return size_t(library_block_place(item_.block) + item_.offset + kLibraryRecordHead + field);
    }
    // Opening the damaged bytes is refused with message 19 and changes nothing of the file.
    void expect_refused(const std::vector<uint8_t>& bytes, const std::string& what) {
        SCOPED_TRACE(what);
        put_bytes_on_disk(path("Bad.PTL"), bytes);
        // Starts as null and is set inside the step, so the null check below sees what the open
        // itself returned.
        library_file* library = nullptr;
        EXPECT_EQ(shown_by([&] { library = open_library_file(P("Bad.PTL"), volume_, folder_); }), 19);
        EXPECT_EQ(library, nullptr);
        close_library_file(library);
        EXPECT_EQ(bytes_on_disk(path("Bad.PTL")), bytes);
    }
    // The untouched library; every damaged file starts from a copy of it.
    std::vector<uint8_t> good_;
    // Where the first item record lies; block -1 until SetUp() has found it.
    library_position item_;
};

TEST_F(DamagedLibraryFiles, EveryBrokenReferenceIsRefused) {
    ASSERT_NE(item_.block, -1);
    const size_t block0 = size_t(library_block_place(0));
    // Each row writes one big-endian 32-bit value at a file place, leaving the rest good. Both
    // item counts are wrong because the library has 2 items. The name value puts 0x28 = 40 in the
    // length byte, over the 31 allowed; a width of 400 needs four tile columns where the item has
    // two.
    struct change {
        const char* what;
        size_t at;
        uint32_t value;
    } changes[] = {
        {"signature", 0, 0x12345678},
        {"version", 4, 0x00020000},
        {"block size", 8, 4096},
        {"block count past the file", 12, 1000},
        {"negative block count", 12, 0xFFFFFFFF},
        {"item count too high", 16, 3},
        {"item count too low", 16, 1},
        {"first record block out of the file", 20, 77},
        {"first record block a tile block", 20, 1},
        {"free chain into the record block", 24, 0},
        {"record block head", block0, 0x41414141},
        {"record block chain to itself", block0 + 4, 0},
        {"record span zero", block0 + 12, 0},
        {"record span odd", block0 + 12, 4097 + 12},
        {"record span past the block", block0 + 12, uint32_t(kLibraryBlockSize)},
        {"record size past its span", block0 + 16, 5000},
        {"item name too long", item_field(kLibraryItemNameField), 0x28000000},
        {"item rows not its height", item_field(4), 0x00070002},
        {"item picture wider than its columns", item_field(56), 400},
        {"item width negative", item_field(56), 0xFFFFFFFF},
        {"thumbnail reference into a record", item_field(20), 12},
        {"thumbnail reference past the block", item_field(16), 55},
        {"tile block out of the file", item_field(kLibraryItemRecordFixed), 99},
        {"tile block the record block", item_field(kLibraryItemRecordFixed), 0},
        {"group child count past the record", item_field(0), kLibraryItemGroup | kLibraryItemTopLevel},
    };
    for (const change& c : changes) {
        std::vector<uint8_t> bytes = good_;
        // A place past the end would change no field and prove nothing, so the row has to fall
        // inside the file.
        ASSERT_LT(c.at + 4, bytes.size()) << c.what;
        be_put32(&bytes[c.at], c.value);
        expect_refused(bytes, c.what);
    }
    // Both items' tiles claiming the same block.
    {
        std::vector<uint8_t> bytes = good_;
        // The first item has two tiles, so its second reference lies four bytes after the first.
        // Both are valid block numbers by themselves; just their being equal is wrong.
        std::memcpy(&bytes[item_field(kLibraryItemRecordFixed + 4)],
                    &bytes[item_field(kLibraryItemRecordFixed)], 4);
        expect_refused(bytes, "one tile block for two tiles");
    }
    // The cuts run from an empty file to one short by a single byte, where the last block the
    // header counts is no longer whole.
    for (size_t cut : {size_t(0), size_t(10), size_t(163), size_t(164), block0 + 100, good_.size() - 1}) {
        expect_refused(std::vector<uint8_t>(good_.begin(), good_.begin() + long(cut)),
                       "cut to " + std::to_string(cut));
    }
    // The good bytes themselves open.
    put_bytes_on_disk(path("Bad.PTL"), good_);
    library_file* library = open_library_file(P("Bad.PTL"), volume_, folder_);
    EXPECT_NE(library, nullptr);
    close_library_file(library);
}

// Seeded changes to the header and the record block: each copy is refused or opens as a library whose
// every operation (list, thumbnails, pictures, copy out, rename, delete) runs without reading or writing
// past anything; the sanitizers watch.
TEST_F(DamagedLibraryFiles, SeededChangesNeverReachPastTheFile) {
    // The seed is fixed and the generator's sequence is laid down by the standard, so a failing
    // round number leads to the same bytes on every run.
    std::mt19937 random(6623);
    const size_t block0 = size_t(library_block_place(0));
    const size_t used = size_t(item_.offset) + 400; // the records in front of the free room
    int opened = 0;
    for (int round = 0; round < 300; ++round) {
        std::vector<uint8_t> bytes = good_;
        for (int k = 0, n = 1 + int(random() % 3); k < n; ++k) {
            // About half the changes fall in the header and half in the used part of the record
            // block, since a change in the free room would rarely matter.
            const size_t at = random() % 2 ? random() % kLibraryHeaderSize : block0 + random() % used;
            // XOR with 1 to 255 never leaves a byte as it was, though a second change in the same
            // round may hit the same byte and undo the first.
            bytes[at] = uint8_t(bytes[at] ^ (1 + random() % 255));
        }
        put_bytes_on_disk(path("Bad.PTL"), bytes);
        library_file* library = open_library_file(P("Bad.PTL"), volume_, folder_);
        if (!library) {
            EXPECT_EQ(bytes_on_disk(path("Bad.PTL")), bytes) << round;
            continue;
        }
        ++opened;
        library_file* out = made("Out.PTL");
        ASSERT_NE(out, nullptr);
        for (const auto& name : library_item_names(library)) {
            free_handle(get_library_item_thumbnail(library, name.data()));
            library_item_record item;
            std::vector<uint32_t> px;
            // Results are ignored here and in the calls around it: a changed name or reference may
            // rightly make an operation fail. What counts is that it returns without touching
            // memory out of bounds.
            read_library_picture_item(library, locate_library_item(library, name.data()), &item, &px);
            copy_portfolio_item(library, out, name.data());
            rename_portfolio_item(library, name.data(), P("renamed"));
            delete_library_item(library, P("renamed"));
        }
        close_library_file(out);
        close_library_file(library);
        // The changes made through a library that passed the open check must leave one that passes
        // it again.
        library = open_library_file(P("Bad.PTL"), volume_, folder_);
        EXPECT_NE(library, nullptr) << "round " << round << ": what opened stays a library after its changes";
        close_library_file(library);
    }
    // If every copy were refused, the operations above would never have run and the test would
    // pass without testing them.
    EXPECT_GT(opened, 0) << "some changes fall where nothing is checked (names, pixels)";
}

} // namespace
