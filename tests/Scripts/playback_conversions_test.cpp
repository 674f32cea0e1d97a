// Playback mapping of points, lengths, rectangles and friskets; stored extended reals; layers selected by
// a path text; stored colon-separated paths resolved to file references without touching any current
// folder, the ones that would climb out of their folder refused.
#include <unistd.h>

#include <climits>
#include <cstring>
#include <algorithm>
#include <filesystem>

#include "Controls/contents_manager.h"
#include "Pictures/layer_tree.h"
#include "Pictures/picture.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Scripts/playback_mapping.h"
#include "Scripts/playback_state.h"
#include "Scripts/script_path_conversions.h"
#include "Scripts/script_token.h"
#include "Selections/frisket.h"
#include "WetMedia/playback_rect_mapping.h"
#include "script_test_support.h"
#include "support/pstring.h"

namespace {

// Reference rectangle (0, 0)-(100, 100) mapped onto a selection at left 20, top 10, twice as wide.
playback_node twice_as_wide() {
    playback_node node{};
    node.source_h = node.source_v = 0;
    // Scales and destinations are 16.16 fixed point, so 2 << 16 is a factor of 2.0. A coordinate
    // maps to (value - source) * scale + dest: h 100 becomes 100 * 2 + 20 = 220, v 100 becomes 100
    // * 1 + 10 = 110.
    node.scale_h = 2 << 16;
    node.scale_v = 1 << 16;
    node.dest_h = 20 << 16;
    node.dest_v = 10 << 16;
    node.map_to_selection = 1;
    return node;
}

TEST(PlaybackMapping, PointsLengthsAndRectangles) {
    const playback_node node = twice_as_wide();
    // The vertical coordinate comes first, as in Point. In the last row v would be -20 + 10 = -10
    // and h -30 * 2 + 20 = -40; both are held at 0.
    struct row {
        int16_t v, h, mapped_v, mapped_h;
    } rows[] = {{0, 0, 10, 20}, {100, 100, 110, 220}, {50, 25, 60, 70}, {-20, -30, 0, 0}};
    for (const row& r : rows) {
        SCOPED_TRACE(r.h);
        Point p{r.v, r.h};
        map_playback_point_short(&node, &p);
        EXPECT_EQ(p.v, r.mapped_v);
        EXPECT_EQ(p.h, r.mapped_h); // left of the canvas gives 0, never a negative value
    }
    // Lengths take the scale but not the destination offset: 7 * 2 = 14 across and 7 * 1 = 7 down.
    int16_t width = 7, height = 7;
    scale_playback_width(&node, &width);
    scale_playback_height(&node, &height);
    EXPECT_EQ(width, 14);
    EXPECT_EQ(height, 7);
    Rect r{0, 0, 100, 100};
    map_playback_rect(&node, &r);
    EXPECT_EQ(r.top, 10);
    EXPECT_EQ(r.left, 20);
    EXPECT_EQ(r.bottom, 110);
    EXPECT_EQ(r.right, 220);
    // Real points are stored horizontal first, the reverse of Point, and keep their fraction: 50 *
    // 2 + 20 = 120 and 50.5 + 10 = 60.5.
    double real[2] = {50.0, 50.5};
    map_playback_real_point(&node, real);
    EXPECT_DOUBLE_EQ(real[0], 120.0);
    EXPECT_DOUBLE_EQ(real[1], 60.5);
}

// Selected friskets and their children move; others stay; a point count beyond the block is not followed.
TEST(PlaybackMapping, SelectedFrisketsAndTheirChildren) {
    const playback_node node = twice_as_wide();
    // The block holds two equal points whatever count is passed, so a count can deliberately
    // exceed the storage behind it.
    auto make = [](int16_t count, Fixed x) {
        frisket* f = new_frisket();
        f->point_count = count;
        f->points = NewHandleClear(int32_t(sizeof(frisket_point)) * 2);
        auto* p = reinterpret_cast<frisket_point*>(*f->points);
        p[0] = {x, x};
        p[1] = {x, x};
        return f;
    };
    list_node list;
    list_init(&list);
    frisket* selected = make(1, 10 << 16);
    selected->flags = frisket_selected;
    frisket* child = make(50, 30 << 16); // claims more points than its block holds
    // Inserting after the head's prev appends to the circular list. The child's own flag is not
    // set here; it is expected to move because its parent is selected.
    list_insert_after(selected->holes.prev, reinterpret_cast<list_node*>(child));
    frisket* other = make(1, 10 << 16);
    list_insert_after(list.prev, reinterpret_cast<list_node*>(selected));
    list_insert_after(list.prev, reinterpret_cast<list_node*>(other));
    map_selected_friskets(&node, &list);
    // Reads the second point of the block, so a count of 1 has to reach index 1 for the selected
    // frisket to pass.
    auto first = [](frisket* f) { return reinterpret_cast<frisket_point*>(*f->points)[1]; };
    // The selected frisket goes from 10 to 10 * 2 + 20 = 40 across and 10 + 10 = 20 down; its
    // child from 30 to 80. The unselected one keeps its 10.
    EXPECT_EQ(first(selected).x, 40 << 16);
    EXPECT_EQ(first(selected).y, 20 << 16);
    EXPECT_EQ(first(child).x, 80 << 16);
    EXPECT_EQ(first(other).x, 10 << 16);
    free_frisket_list(&list);
}

TEST(ExtendedReals, StoredFormsConvert) {
    // Sign and exponent (bias 0x3FFF) fill the first two bytes, and the mantissa with its explicit
    // leading bit starts at byte 4. Bytes 2 and 3 are filler: the 1.5 row sets them without
    // changing the value. For a quarter, 0x3FFD - 0x3FFF = -2 gives 1.0 * 2^-2.
    struct row {
        const char* what;
        uint8_t bytes[12];
        double value;
    } rows[] = {
        {"one", {0x3F, 0xFF, 0, 0, 0x80, 0, 0, 0, 0, 0, 0, 0}, 1.0},
        {"minus two", {0xC0, 0x00, 0, 0, 0x80, 0, 0, 0, 0, 0, 0, 0}, -2.0},
        {"one and a half", {0x3F, 0xFF, 0x12, 0x34, 0xC0, 0, 0, 0, 0, 0, 0, 0}, 1.5},
        {"zero exponent, any mantissa", {0x00, 0x00, 0, 0, 0xFF, 0xFF, 0, 0, 0, 0, 0, 1}, 0.0},
        {"a quarter", {0x3F, 0xFD, 0, 0, 0x80, 0, 0, 0, 0, 0, 0, 0}, 0.25},
    };
    for (const row& r : rows) {
        // No row expects -1, so a conversion that leaves its output unwritten fails. Exact
        // comparison works because these values are all exact in binary.
        double out = -1;
        extended_to_double(r.bytes, &out);
        EXPECT_EQ(out, r.value) << r.what;
    }
}

// A document with three pixel layers, installed as the current canvas because
// select_layers_by_path takes only the path and finds its document through that global.
class LayerPaths : public ScriptLibraryTest {
  protected:
    void SetUp() override {
        ScriptLibraryTest::SetUp();
        document_.is_canvas = 1;
        // The list heads must be initialised before use: value-initialised links are null, and the
        // appends below go through children.prev.
        list_init(&document_.children);
        list_init(&document_.undo_list);
        list_init(&document_.redo_list);
        for (int i = 0; i < 3; ++i) {
            layers_[i].kind = picture_kind_pixel;
            list_init(&layers_[i].children);
            list_insert_after(document_.children.prev, reinterpret_cast<list_node*>(&layers_[i]));
        }
        current_canvas = &document_;
    }
    void TearDown() override {
        // The document is a member of the fixture, so the global must let go of it before the
        // fixture is destroyed.
        current_canvas = nullptr;
        ScriptLibraryTest::TearDown();
    }
    // One character per layer in list order: "-bc" means the middle and last layers are selected.
    std::string selected() const {
        std::string out;
        for (int i = 0; i < 3; ++i)
            out += layers_[i].selected ? char('a' + i) : '-';
        return out;
    }
    canvas document_{};
    picture layers_[3]{}; // first, middle and last in list order
};

TEST_F(LayerPaths, NumbersCountFromTheLastChild) {
    // 1 is the last layer, 2 the one before it, and 0 the first; 3 is refused even with three
    // layers. With several numbers the first one named becomes current, so "/1,2" makes c current.
    // "/1;" fails only after c was selected, and that selection stays. "/1/0" fails because c is
    // no group to enter. A missing leading slash fails without a message.
    struct row {
        const char* path;
        bool ok;
        const char* selected; // a first, b middle, c last
        int current;          // index of the current layer, -1 none
        int messages;
    } rows[] = {
        {"/1", true, "--c", 2, 0},     {"/2", true, "-b-", 1, 0},   {"/0", true, "a--", 0, 0},
        {"/1,2", true, "-bc", 2, 0},   {"", true, "---", -1, 0},    {"1", false, "---", -1, 0},
        {"/1;", false, "--c", 2, 1},   {"/3", false, "---", -1, 1}, {"/3/1", false, "---", -1, 1},
        {"/1/0", false, "---", -1, 1}, {"/x", false, "---", -1, 1}, {"/99999999999", false, "---", -1, 1},
    };
    // The document is not reset between rows, so each path must also clear the previous selection:
    // "/3" follows "/1;", which left c selected, and still expects none.
    for (const row& r : rows) {
        SCOPED_TRACE(r.path);
        const int boxes = message_boxes();
        EXPECT_EQ(select_layers_by_path(r.path), r.ok);
        EXPECT_EQ(selected(), r.selected);
        EXPECT_EQ(document_.current_layer, r.current < 0 ? nullptr : &layers_[r.current]);
        EXPECT_EQ(message_boxes(), boxes + r.messages);
    }
}

TEST_F(LayerPaths, GroupsAreEnteredAndOpened) {
    layer_group group{};
    group.kind = picture_kind_group;
    list_init(&group.children);
    picture inner[2]{};
    for (picture& p : inner) {
        p.kind = picture_kind_pixel;
        list_init(&p.children);
        list_insert_after(group.children.prev, reinterpret_cast<list_node*>(&p));
    }
    list_insert_after(document_.children.prev,
                      reinterpret_cast<list_node*>(&group)); // the last child: number 1
    // The first number picks the group, now the last child, and the second counts inside it by the
    // same rule, reaching inner[1]. The group starts closed, so group_open shows that the walk
    // opened it.
    EXPECT_TRUE(select_layers_by_path("/1/1"));
    EXPECT_EQ(group.group_open, 1);
    EXPECT_EQ(inner[1].selected, 1);
    EXPECT_EQ(inner[0].selected, 0);
    EXPECT_EQ(document_.current_layer, &inner[1]);
    // The group is a local while the document's list belongs to the fixture, so it is unlinked
    // before it goes out of scope.
    list_remove(reinterpret_cast<list_node*>(&group));
}

// A temporary folder tree with Folder/Inner, plus the working directory at the start, against
// which later checks compare.
class StoredPaths : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp writes the generated name over the X characters, so this has to be a writable
        // array.
        char pattern[] = "/tmp/stored_paths_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
        std::filesystem::create_directories(dir_ + "/Folder/Inner");
        char cwd[4096];
        ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
        cwd_ = cwd;
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    std::string dir_, cwd_;
};

// Colon paths resolve to their folder and name; a path with ".." or a name that is no single component
// is refused; the process's current folder never changes.
TEST_F(StoredPaths, ColonPathsResolveWithoutChangingTheCurrentFolder) {
    // An absolute path keeps its leading separator, so "/tmp/x" turns into ":tmp:x".
    std::string colon_dir = dir_;
    std::replace(colon_dir.begin(), colon_dir.end(), '/', ':');
    int16_t volume = 0;
    int32_t folder = 0, inner = 0;
    ASSERT_EQ(path_to_folder(dir_ + "/Folder", &volume, &folder), noErr);
    ASSERT_EQ(path_to_folder(dir_ + "/Folder/Inner", &volume, &inner), noErr);
    // The ".." rows would lead to folders that exist, so their refusal comes from the ".." itself.
    // Every refusal leaves folder 0, but the name depends on the cause: a bad folder part still
    // yields "Name", a bad last component yields an empty one.
    struct row {
        std::string path;
        bool ok;
        int32_t folder;
        const char* name;
    } rows[] = {
        {colon_dir + ":Folder:Name", true, folder, "Name"},
        {colon_dir + ":Folder:Inner:pic.rif", true, inner, "pic.rif"},
        {colon_dir + ":Folder:Inner:..:Name", false, 0, "Name"},
        {colon_dir + ":Folder:..:Folder:Name", false, 0, "Name"},
        {colon_dir + ":Missing:Name", false, 0, "Name"},
        {colon_dir + ":Folder:..", false, 0, ""},
        {colon_dir + ":Folder:.", false, 0, ""},
        {colon_dir + ":Folder:a/b", false, 0, ""},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.path);
        FSSpec spec{};
        EXPECT_EQ(path_to_file_spec(P(r.path), &spec), r.ok);
        EXPECT_EQ(spec.parID, r.folder);
        // spec.name is a Pascal string: byte 0 holds the length and the text starts at byte 1,
        // without a terminator.
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(spec.name + 1), spec.name[0]), r.name);
        char cwd[4096];
        ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
        EXPECT_EQ(cwd_, cwd);
    }
    // In a::b only the second colon separates: the folder a: and the name b (a folder that is not there).
    FSSpec spec{};
    EXPECT_FALSE(path_to_file_spec(P("a::b"), &spec));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(spec.name + 1), spec.name[0]), "b");
}

TEST_F(StoredPaths, BackslashesBecomeColons) {
    // The leading 7 is the length byte. Each backslash is replaced in place on its own, so a
    // double one becomes two colons and the length is unchanged.
    unsigned char path[] = {7, 'a', '\\', 'b', '\\', '\\', 'c', ':'};
    backslashes_to_colons(path);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(path + 1), 7), "a:b::c:");
}

TEST_F(StoredPaths, BareNamesMustBeOneComponent) {
    for (const char* name : {"..", ".", "a/b", "a\\b", ""}) {
        FSSpec spec{};
        // Starting from a nonzero volume shows that a refused name clears the field instead of
        // leaving it untouched.
        spec.vRefNum = 5;
        EXPECT_FALSE(default_folder_file_spec(P(name), &spec)) << name;
        EXPECT_EQ(spec.vRefNum, 0);
    }
}

} // namespace
