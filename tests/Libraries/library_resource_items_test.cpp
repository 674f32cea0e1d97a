// The items of resource libraries copied, renamed and deleted with their companions: each kind's picture
// or icon and continuations, ids kept or taken anew, the paper icon left out of copies and renames, and the
// program's own default gradient kept in the support file.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "Controls/alerts.h"
#include "Controls/contents_manager.h"
#include "Libraries/library_item_operations.h"
#include "Libraries/library_kinds.h"
#include "Platform/DAR32_14/dar_files.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "support/pstring.h"

namespace fs = std::filesystem;

namespace {

// One resource as these tests write it and read it back. Equality compares all four members, so a
// file's whole content can be checked as one vector, and the single data byte tells which original
// a copy came from.
struct stored {
    std::string type;
    int16_t id;
    std::string name;
    uint8_t byte; // the one byte of its data
    friend bool operator==(const stored&, const stored&) = default;
    // GoogleTest finds this by argument-dependent lookup and prints it when a comparison fails.
    // The byte goes out as an int because a uint8_t would be written as a character.
    friend void PrintTo(const stored& s, std::ostream* out) {
        *out << "'" << s.type << "' " << s.id << " \"" << s.name << "\" " << int(s.byte);
    }
};

// Puts an expected list in the order held() returns, so a test can write it in any order. The rows
// of one loop need this: "FSRA" sorts before its "FSRI", but "WEAV" sorts after its "FSWI".
std::vector<stored> sorted(std::vector<stored> v) {
    std::sort(v.begin(), v.end(), [](const stored& a, const stored& b) {
        return a.type != b.type ? a.type < b.type : a.id < b.id;
    });
    return v;
}

// Packs four characters with the first in the highest byte, so "BLKS" gives 0x424C4B53. The
// uint8_t casts keep a character above 0x7F from sign-extending over the other bytes. The string
// must have four characters.
ResType code(const std::string& four) {
    return ResType(uint8_t(four[0])) << 24 | ResType(uint8_t(four[1])) << 16 |
           ResType(uint8_t(four[2])) << 8 | uint8_t(four[3]);
}

// Gives each test an empty directory for its libraries. The files stay open until TearDown, and
// the current resource file is put back there.
class ResourceLibraryItems : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id keeps test programs running at the same time out of each other's
        // directory; remove_all clears what an earlier run with the same id may have left.
        dir_ = fs::temp_directory_path() / ("resource_items_" + std::to_string(getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        saved_ = get_current_resource_file();
    }
    void TearDown() override {
        // The files are closed before their directory is removed.
        for (int16_t f : files_)
            close_resource_file(f);
        if (saved_ >= 0) set_current_resource_file(saved_);
        fs::remove_all(dir_);
    }
    // Creates a library file, fills it and returns its open reference. TearDown closes it, so a
    // test must not. Names must differ within one test, as they share the directory.
    int16_t library(const std::string& name, const std::vector<stored>& contents) {
        const std::string path = (dir_ / name).string();
        EXPECT_EQ(create_resource_file_path(path, four_cc("FSGZ"), four_cc("RUVI")), noErr);
        const int16_t ref = open_resource_file_path(path, fsRdWrPerm);
        EXPECT_NE(ref, -1);
        files_.push_back(ref);
        // AddResource puts a resource into the current file, so the new file has to be current
        // while it is filled.
        set_current_resource_file(ref);
        for (const stored& s : contents) {
            Handle h = NewHandle(1);
            **h = char(s.byte);
            AddResource(h, code(s.type), s.id, P(s.name));
            write_resource(h);
            release_resource(h);
        }
        // Goes back to the earlier current file, so the operation under test has to work from the
        // references it is given. With no earlier file, the new one stays current.
        if (saved_ >= 0) set_current_resource_file(saved_);
        return ref;
    }
    // What a file holds of the types, sorted by type and id.
    std::vector<stored> held(int16_t ref, const std::vector<std::string>& types) {
        std::vector<stored> out;
        const int16_t keep = get_current_resource_file();
        set_current_resource_file(ref);
        // Indexes run from 1 and count only the current file's resources of that type, which is
        // why ref was made current first.
        for (const std::string& t : types)
            for (int16_t i = 1, n = count_current_file_resources(code(t)); i <= n; ++i) {
                Handle h = get_current_file_indexed_resource(code(t), i);
                int16_t id = 0;
                ResType type = 0;
                Str255 name{};
                get_resource_info(h, &id, &type, name);
                // The name and byte are copied out before the handle is released.
                out.push_back({t, id, pstring_text(name), uint8_t(**h)});
                release_resource(h);
            }
        set_current_resource_file(keep);
        std::sort(out.begin(), out.end(), [](const stored& a, const stored& b) {
            return a.type != b.type ? a.type < b.type : a.id < b.id;
        });
        return out;
    }
    fs::path dir_;
    // A negative value means there was no current file to return to.
    int16_t saved_ = -1;
    std::vector<int16_t> files_;
};

// A look arrives with a new id above every look and continuation id, its picture by name, and its three
// continuations at the ids after it; the source keeps all it had.
TEST_F(ResourceLibraryItems, LookCopiedWithPictureAndContinuations) {
    const std::vector<stored> source_contents = {{"BLKS", 10, "Chalky", 1},
                                                 {"BLKC", 11, "", 2},
                                                 {"BLKC", 12, "", 3},
                                                 {"BLKC", 13, "", 4},
                                                 {"PICT", 500, "Chalky", 5}};
    const int16_t source = library("Source.BLK", source_contents);
    const int16_t target = library("Target.BLK", {{"BLKS", 3, "Other", 9}, {"BLKC", 40, "", 8}});
    // The highest id among the target's looks and continuations is 40, so the look lands at 41 and
    // its continuations, 11 to 13 in the source, at 42 to 44.
    ASSERT_TRUE(copy_library_resource_item(library_kind_look, source, target, P("Chalky")));
    const std::vector<stored> got = held(target, {"BLKS", "BLKC", "PICT"});
    ASSERT_EQ(got.size(), 7u);
    EXPECT_EQ(got[0], (stored{"BLKC", 40, "", 8}));
    EXPECT_EQ(got[1], (stored{"BLKC", 42, "", 2}));
    EXPECT_EQ(got[2], (stored{"BLKC", 43, "", 3}));
    EXPECT_EQ(got[3], (stored{"BLKC", 44, "", 4}));
    EXPECT_EQ(got[4], (stored{"BLKS", 3, "Other", 9}));
    EXPECT_EQ(got[5], (stored{"BLKS", 41, "Chalky", 1}));
    // The picture is checked by type, name and byte only; its id is left open, since a look finds
    // its picture by name.
    EXPECT_EQ(got[6].type, "PICT");
    EXPECT_EQ(got[6].name, "Chalky");
    EXPECT_EQ(got[6].byte, 5);
    EXPECT_EQ(held(source, {"BLKS", "BLKC", "PICT"}).size(), source_contents.size());
    // Deleting it takes its continuations and picture too.
    ASSERT_TRUE(delete_library_resource_item(library_kind_look, target, P("Chalky")));
    // The continuation at 40 lies outside 42 to 44 and stays, as does the other look.
    EXPECT_EQ(held(target, {"BLKS", "BLKC", "PICT"}),
              (std::vector<stored>{{"BLKC", 40, "", 8}, {"BLKS", 3, "Other", 9}}));
}

// Copying onto an item of the same name replaces it: gradients, weaves and lighting keep the replaced id
// and their icon follows that id; a script takes a new id and its preview by id goes with it.
TEST_F(ResourceLibraryItems, ReplacingKeepsOrRenewsTheIdByKind) {
    struct row {
        int16_t kind;
        std::string item, companion;
    } rows[] = {{library_kind_gradient, "FSRA", "FSRI"},
                {library_kind_weave, "WEAV", "FSWI"},
                {library_kind_lighting, "LITE", "LITP"}};
    for (const row& r : rows) {
        SCOPED_TRACE(r.item);
        // The item type is part of the file name, so each row gets files of its own. The
        // companion's id, 900, differs from the item's 200, so only the shared name links them.
        const int16_t source =
            library("S" + r.item, {{r.item, 200, "Blue", 1}, {r.companion, 900, "Blue", 2}});
        const int16_t target = library("T" + r.item, {{r.item, 77, "Blue", 5}, {r.companion, 77, "Blue", 6}});
        ASSERT_TRUE(copy_library_resource_item(r.kind, source, target, P("Blue")));
        // Id 77 is the target's own, while bytes 1 and 2 are the source's: the data was replaced
        // and the ids were kept.
        EXPECT_EQ(held(target, {r.item, r.companion}),
                  sorted({{r.companion, 77, "Blue", 2}, {r.item, 77, "Blue", 1}}));
        ASSERT_TRUE(rename_library_resource_item(r.kind, target, P("Blue"), P("Navy")));
        EXPECT_EQ(held(target, {r.item, r.companion}),
                  sorted({{r.companion, 77, "Navy", 2}, {r.item, 77, "Navy", 1}}));
        // The item is called Navy by now, so the old name finds nothing to rename.
        EXPECT_FALSE(rename_library_resource_item(r.kind, target, P("Blue"), P("x")));
    }
    const int16_t source =
        library("S.SSK", {{"RECS", 5, "Walk", 1}, {"RECC", 6, "", 2}, {"SESP", 5, "Walk", 3}});
    // The replaced script goes first, so the new id is above what stays: the other script's continuation.
    const int16_t target = library(
        "T.SSK",
        {{"RECS", 20, "Walk", 7}, {"SESP", 20, "Walk", 8}, {"RECS", 8, "Hop", 4}, {"RECC", 9, "", 5}});
    // With the old Walk at 20 gone, the highest id left is the continuation at 9. The new script
    // takes 10 and its continuation 11; had 20 still counted, they would be 21 and 22.
    ASSERT_TRUE(copy_library_resource_item(library_kind_script, source, target, P("Walk")));
    EXPECT_EQ(held(target, {"RECS", "RECC", "SESP"}), sorted({{"RECS", 8, "Hop", 4},
                                                              {"RECC", 9, "", 5},
                                                              {"RECC", 11, "", 2},
                                                              {"RECS", 10, "Walk", 1},
                                                              {"SESP", 10, "Walk", 3}}));
    ASSERT_TRUE(rename_library_resource_item(library_kind_script, target, P("Walk"), P("Run")));
    EXPECT_EQ(held(target, {"RECS", "SESP"}),
              sorted({{"RECS", 8, "Hop", 4}, {"RECS", 10, "Run", 1}, {"SESP", 10, "Run", 3}}));
}

// A paper's icon goes with it on delete only: copies leave it in the source, renames leave its name.
TEST_F(ResourceLibraryItems, PaperIconGoesOnlyWithADelete) {
    const int16_t source = library("S.PAP", {{"FSPG", 130, "Rough", 1}, {"FSPI", 130, "Rough", 2}});
    const int16_t target = library("T.PAP", {});
    ASSERT_TRUE(copy_library_resource_item(library_kind_paper, source, target, P("Rough")));
    const std::vector<stored> copied = held(target, {"FSPG", "FSPI"});
    ASSERT_EQ(copied.size(), 1u);
    EXPECT_EQ(copied[0].type, "FSPG");
    ASSERT_TRUE(rename_library_resource_item(library_kind_paper, source, P("Rough"), P("Smooth")));
    EXPECT_EQ(held(source, {"FSPG", "FSPI"}),
              (std::vector<stored>{{"FSPG", 130, "Smooth", 1}, {"FSPI", 130, "Rough", 2}}));
    const int16_t third = library("U.PAP", {{"FSPG", 131, "Grit", 1}, {"FSPI", 131, "Grit", 2}});
    ASSERT_TRUE(delete_library_resource_item(library_kind_paper, third, P("Grit")));
    EXPECT_TRUE(held(third, {"FSPG", "FSPI"}).empty());
    // Missing items, equal files and block-file kinds change nothing.
    EXPECT_FALSE(delete_library_resource_item(library_kind_paper, third, P("Grit")));
    // Smooth does exist in the source after the rename, so this is refused because both files are
    // the same, not for a missing item.
    EXPECT_FALSE(copy_library_resource_item(library_kind_paper, source, source, P("Smooth")));
    EXPECT_FALSE(copy_library_resource_item(library_kind_paper, source, -1, P("Smooth")));
    EXPECT_FALSE(copy_library_resource_item(library_kind_paper, source, target, P("Absent")));
    // The name exists here too; the kind alone makes the call fail.
    EXPECT_FALSE(delete_library_resource_item(library_kind_pattern, source, P("Smooth")));
}

TEST_F(ResourceLibraryItems, DefaultGradientStaysInTheSupportFile) {
    // The default gradient's name is the program's own text.
    const int16_t texts =
        open_resource_file_path(std::string(GESSARY_BUILD_DIR) + "/Support/Gessary Sparlite.rsr", fsRdPerm);
    ASSERT_NE(texts, -1);
    files_.push_back(texts);
    Str255 name{};
    get_indexed_pstring(name, kMessageList, 339);
    // The first byte of a Str255 is its length. An empty name would leave the checks below without
    // a default gradient to try.
    ASSERT_NE(name[0], 0);
    const std::string default_name = pstring_text(name);
    const int16_t support = library("Support", {{"FSRA", 1, default_name, 1}, {"FSRA", 2, "Mine", 2}});
    // The contents manager is shared by the whole program, so its support file is swapped for the
    // test's and put back below. Only EXPECT checks stand between, which do not leave the test
    // early.
    ResourceFile& file = ContentsManager::Instance()->supportFile;
    const int16_t kept = file.GetRefNum();
    file.SetRefNum(support, false);
    EXPECT_FALSE(delete_library_resource_item(library_kind_gradient, support, P(default_name)));
    EXPECT_TRUE(delete_library_resource_item(library_kind_gradient, support, P("Mine")));
    file.SetRefNum(kept, false);
    EXPECT_EQ(held(support, {"FSRA"}).size(), 1u);
    // Elsewhere that name is an item like any other.
    const int16_t other = library("Other", {{"FSRA", 1, default_name, 1}});
    // The same name can be deleted here because this file is not the support file.
    EXPECT_TRUE(delete_library_resource_item(library_kind_gradient, other, P(default_name)));
}

TEST(NextFreeResourceId, AboveEveryIdOfBothTypes) {
    const fs::path path = fs::temp_directory_path() / ("next_free_id_" + std::to_string(getpid()));
    ASSERT_EQ(create_resource_file_path(path.string(), four_cc("FSBL"), four_cc("RUVI")), noErr);
    const int16_t saved = get_current_resource_file();
    const int16_t ref = open_resource_file_path(path.string(), fsRdWrPerm);
    ASSERT_NE(ref, -1);
    // next_free_resource_id is given no file and looks in the current one.
    set_current_resource_file(ref);
    EXPECT_EQ(next_free_resource_id(four_cc("RECS"), four_cc("RECC")), 0) << "an empty file";
    EXPECT_EQ(next_free_resource_id(four_cc("BLKS"), four_cc("BLKC")), 1) << "looks start at 1";
    Handle a = NewHandle(1), b = NewHandle(1);
    // The ids count as soon as the resources are added; nothing is written to the file first, and
    // the data bytes do not matter.
    AddResource(a, four_cc("RECS"), 7, nullptr);
    AddResource(b, four_cc("RECC"), 30, nullptr);
    // The higher of 7 and 30 decides, giving 31. In the next check a second type of 0 leaves the
    // continuations out, so the answer is 7 + 1 = 8.
    EXPECT_EQ(next_free_resource_id(four_cc("RECS"), four_cc("RECC")), 31);
    EXPECT_EQ(next_free_resource_id(four_cc("RECS"), 0), 8);
    close_resource_file(ref);
    if (saved >= 0) set_current_resource_file(saved);
    fs::remove(path);
}

} // namespace
