// The brush library on disk: names made into path components, paths kept inside the brushes folders,
// the variant search order, user copies written beside and renamed over, the category data encoding,
// listing variants and opening a library.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "Platform/DAR32_14/dar_file_replacement.h"
#include "Brushes/brush_definition.h"
#include "Brushes/brush_library.h"
#include "Controls/alerts.h"
#include "Platform/DAR32_14/dar_files.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Platform/Tollix/tollix_file.h"

namespace fs = std::filesystem;

namespace {

// A Pascal string in a fixed block: the length byte, the text, then zeros. "Pen" gives 03, three
// letters and 252 zeros. It takes at most 255 characters and keeps embedded zero bytes, since the
// length comes from the std::string. The conversions let it stand where a byte pointer is
// expected; a temporary PName lasts until the call that uses it has ended.
struct PName {
    uint8_t bytes[256] = {};
    explicit PName(const std::string& text) {
        bytes[0] = static_cast<uint8_t>(text.size());
        std::memcpy(bytes + 1, text.data(), text.size());
    }
    operator const uint8_t*() const { return bytes; }
    operator uint8_t*() { return bytes; }
};

// Makes a variant complete enough to be written and read back. The radius serves as a marker:
// tests give each file a different one and tell from it which file was loaded.
BrushVariant named_variant(const std::string& name, float radius) {
    BrushVariant v;
    v.version_number = 8;
    PName p(name);
    // Copies the length byte and the text, hence the one added to the length.
    std::memcpy(v.variant_name, p.bytes, p.bytes[0] + 1);
    v.pen_type = pen_opacity;
    v.profile = profile_linear;
    v.oil_profile = profile_soft_round;
    v.liquid_ink_type = ink_plus_color;
    v.color_variability_type = variability_hsv;
    // The animator settings are filled as one run of fifteen bytes that starts at radius_animator,
    // so the loop depends on their order and number in BrushVariant.
    uint8_t* animators = &v.radius_animator;
    for (int i = 0; i < 15; ++i)
        animators[i] = expr_none;
    v.radius = radius;
    // write_variant_file refuses a variant whose hash did not match, so this has to be set for the
    // file to be written.
    v.hash_matched = 1;
    return v;
}

// Gives each test its own program and user roots in a temporary folder, with "Oils Brushes" and
// "Thick" as the current library and category. The roots and brush_library_state are global, so
// TearDown has to put them back or later tests would work on a folder that is gone.
class BrushLibraryTest : public ::testing::Test {
  protected:
    void SetUp() override {
        set_alerts_silenced(true);
        resources_ = open_resource_file_path(std::string(GESSARY_BUILD_DIR) + "/Support/Gessary Sparlite.rsr",
                                             fsRdPerm);
        ASSERT_NE(resources_, -1);
        std::string pattern = fs::temp_directory_path().string() + "/brushlib-XXXXXX";
        // mkdtemp replaces the six X's in place, so the pattern holds the name of the new folder
        // afterwards.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        base_ = pattern;
        program_ = base_ + "/program/";
        user_ = base_ + "/user/";
        // The program root starts with a category folder, the user root only with its brushes
        // folder. Tests that need a user category make it themselves.
        fs::create_directories(program_ + "Brushes/Oils Brushes/Thick/");
        fs::create_directories(user_ + "Brushes/");
        set_brush_roots_for_testing(program_, user_);
        saved_state_ = brush_library_state;
        // The sizes count the length byte: 1 + 12 for "Oils Brushes" and 1 + 5 for "Thick".
        std::memcpy(brush_library_state.library_name, PName("Oils Brushes").bytes, 13);
        std::memcpy(brush_library_state.category_name, PName("Thick").bytes, 6);
    }
    void TearDown() override {
        brush_library_state = saved_state_;
        set_brush_roots_for_testing("", "");
        close_resource_file(resources_);
        fs::remove_all(base_);
        set_alerts_silenced(false);
    }

    // Writes the definition straight to the path, without write_variant_file and its limit to the
    // user's brushes folder, so that tests can also place variants in the program root. The folder
    // is made when it does not exist.
    void write_variant(const std::string& path, const BrushVariant& variant) {
        fs::create_directories(fs::path(path).parent_path());
        FILE* f = std::fopen(path.c_str(), "w");
        BrushVariant copy = variant;
        copy.write_definition(f, false);
        std::fclose(f);
    }

    // Every file under the base folder that is not under the user brushes folder or the program root.
    std::set<std::string> files_outside_user_brushes() {
        std::set<std::string> found;
        for (const auto& entry : fs::recursive_directory_iterator(base_)) {
            const std::string path = entry.path().string();
            // rfind with position 0 tests for a prefix. The slash is added because the iterator
            // gives the program root itself as ".../program", which would not match
            // ".../program/".
            if (path.rfind(user_ + "Brushes/", 0) == 0 || (path + "/").rfind(program_, 0) == 0) continue;
            // The user folder and its brushes folder are expected to exist and are skipped, but
            // anything else directly in the user folder is reported.
            if (path + "/" == user_ + "Brushes/" || path + "/" == user_) continue;
            found.insert(path);
        }
        return found;
    }

    int16_t resources_ = -1;
    std::string base_, program_, user_;
    BrushLibraryState saved_state_;
};

// A slash or backslash becomes a dash, so "../../etc" turns into the harmless single name
// "..-..-etc". Empty names, control characters, "." and ".." are refused, while "..." is an
// ordinary name and passes.
TEST_F(BrushLibraryTest, NamesBecomeOneComponentOrAreRefused) {
    struct Case {
        std::string name;
        bool accepted;
        std::string component;
    } cases[] = {
        {"Soft Round", true, "Soft Round"},
        {"a/b", true, "a-b"},
        {"a\\b", true, "a-b"},
        {"../../etc", true, "..-..-etc"},
        {"..", false, ""},
        {".", false, ""},
        {"", false, ""},
        {"tab\there", false, ""},
        {"new\nline", false, ""},
        {std::string("nul\0x", 5), false, ""},
        {"...", true, "..."},
    };
    for (const Case& c : cases) {
        // A refused name must leave the output as it was, which the preset text makes visible.
        std::string out = "unchanged";
        EXPECT_EQ(brush_name_component(PName(c.name), &out), c.accepted) << c.name;
        EXPECT_EQ(out, c.accepted ? c.component : "unchanged") << c.name;
    }
}

// The text from the last dot on gives way to " Brushes", and a name without a dot keeps its
// ending. The result is cut to 23 characters, suffix included: "A Very Long Library Name" has 24
// and loses its last letter. For ".." the last dot is the second one, which leaves "." and gives
// ". Brushes".
TEST_F(BrushLibraryTest, LibraryFolderNames) {
    struct Case {
        std::string file;
        bool accepted;
        std::string folder;
    } cases[] = {
        {"Oils.BRS", true, "Oils Brushes"},
        {"Oils Brushes", true, "Oils Brushes"},
        {"A Very Long Library Name.BRS", true, "A Very Long Library Nam"},
        {"A Very Long Library Name Without Dot", true, "A Very Long Library Nam"},
        {"Gessary Brushes", true, "Gessary Brushes"},
        {"..", true, ". Brushes"},
        {"../x.BRS", true, "..-x Brushes"},
        {"", false, ""},
    };
    for (const Case& c : cases) {
        uint8_t folder[64] = {};
        EXPECT_EQ(library_folder_name(PName(c.file), folder), c.accepted) << c.file;
        if (c.accepted) {
            EXPECT_EQ(pstring_text(folder), c.folder);
        }
    }
}

// The slash in "Wet/Dry" belongs to the name and becomes a dash; the other slashes separate the
// folders. The icon of a category lies beside its folder, the category data inside it. The user
// copy and the category data take no root, as they lie in the user's folder.
TEST_F(BrushLibraryTest, PathsOfEveryKind) {
    const PName lib("Oils Brushes"), cat("Thick"), var("Wet/Dry");
    TQXString1023 out;
    ASSERT_TRUE(variant_file_path(lib, cat, var, out, kProgramRoot));
    EXPECT_STREQ(out.StrGet(), (program_ + "Brushes/Oils Brushes/Thick/Wet-Dry.xml").c_str());
    out.Clear();
    ASSERT_TRUE(variant_user_copy_path(lib, cat, var, out));
    EXPECT_STREQ(out.StrGet(), (user_ + "Brushes/Oils Brushes/Thick/c_Wet-Dry.xml").c_str());
    out.Clear();
    ASSERT_TRUE(category_icon_path(lib, cat, out, kUserRoot));
    EXPECT_STREQ(out.StrGet(), (user_ + "Brushes/Oils Brushes/Thick.jpg").c_str());
    out.Clear();
    ASSERT_TRUE(category_data_path(lib, cat, out));
    EXPECT_STREQ(out.StrGet(), (user_ + "Brushes/Oils Brushes/Thick/CategoryData.xml").c_str());
    out.Clear();
    ASSERT_TRUE(prebuilt_brush_file_path(out));
    EXPECT_STREQ(out.StrGet(), (user_ + "Brushes/Pre-Built Brush File").c_str());
    out.Clear();
    ASSERT_TRUE(variant_nib_path(lib, cat, var, out, kUserRoot));
    EXPECT_STREQ(out.StrGet(), (user_ + "Brushes/Oils Brushes/Thick/Wet-Dry.nib").c_str());

    // A refused name builds nothing.
    for (const char* bad : {"..", ".", ""}) {
        // One string serves all three refused calls, so a piece of path left behind by any of them
        // would show in its length.
        TQXString1023 none;
        EXPECT_FALSE(variant_file_path(lib, PName(bad), var, none, kUserRoot)) << bad;
        EXPECT_FALSE(variant_file_path(lib, cat, PName(bad), none, kUserRoot)) << bad;
        EXPECT_FALSE(library_folder_path(PName(bad), none, kUserRoot)) << bad;
        EXPECT_EQ(none.Length(), 0);
    }
    TQXString1023 none;
    // The separators in this library name are not turned into dashes; the path is refused.
    EXPECT_FALSE(library_folder_path(PName("a/../../b"), none, kUserRoot));
}

// Each name takes the place of the library, the category and the variant in turn, 18 combinations
// in all. A builder may refuse the name or make it one component. Where it gives a path, the
// folder is made and the file written, so a path that climbed out would leave something behind to
// be found.
TEST_F(BrushLibraryTest, ClimbingNamesWriteNothingOutsideTheUserBrushesFolder) {
    const std::string names[] = {"../../../escape", "..", "../x", "/etc/passwd", "..\\..\\y", "a/../../z"};
    for (const std::string& name : names) {
        for (int part = 0; part < 3; ++part) {
            PName lib(part == 0 ? name : "Oils Brushes"), cat(part == 1 ? name : "Thick"),
                var(part == 2 ? name : "Pen");
            BrushVariant v = named_variant("Pen", 3.0f);
            TQXString1023 path;
            if (variant_user_copy_path(lib, cat, var, path)) {
                fs::create_directories(fs::path(path.StrGet()).parent_path());
                write_variant_file(&v, path);
            }
            TQXString1023 data;
            if (category_data_path(lib, cat, data)) write_category_data_file(var, data);
        }
    }
    // Comparing with an empty set instead of counting makes a failure print the paths that were
    // found.
    EXPECT_EQ(files_outside_user_brushes(), std::set<std::string>());
    // And a path made elsewhere is never written.
    BrushVariant v = named_variant("Pen", 3.0f);
    TQXString1023 outside((base_ + "/outside.xml").c_str());
    EXPECT_FALSE(write_variant_file(&v, outside));
    // This path begins with the user's brushes folder as text but leads to outside.xml in the user
    // folder, so comparing the beginning of the text alone would let it pass.
    TQXString1023 climbing((user_ + "Brushes/../outside.xml").c_str());
    EXPECT_FALSE(write_variant_file(&v, climbing));
    EXPECT_FALSE(fs::exists(base_ + "/outside.xml"));
    EXPECT_FALSE(fs::exists(user_ + "outside.xml"));
}

// A library folder, a category folder or a file of the user's library that is a link to a place outside it
// is never written through; links that stay inside the library are.
TEST_F(BrushLibraryTest, LinksLeavingTheUserBrushesFolderAreNotWrittenThrough) {
    const std::string outside = base_ + "/elsewhere/";
    fs::create_directories(outside + "Thick/");
    const std::string library = user_ + "Brushes/Oils Brushes/";
    // Where the link is placed: the library folder, the category folder, the final files, the
    // temporary files, or a library folder that links to another folder within the user's brushes.
    enum class link_at { library, category, file, temporary, inside };
    const link_at cases[] = {link_at::library, link_at::category, link_at::file, link_at::temporary,
                             link_at::inside};
    for (link_at where : cases) {
        SCOPED_TRACE(int(where));
        // Each round starts from empty folders. remove_all deletes a link itself and not what it
        // points to, so the outside folder is cleared separately.
        fs::remove_all(user_ + "Brushes/");
        fs::remove_all(outside);
        fs::create_directories(outside + "Thick/");
        fs::create_directories(user_ + "Brushes/");
        TQXString1023 path, nib, data;
        if (where == link_at::library) {
            fs::create_directory_symlink(outside, user_ + "Brushes/Oils Brushes");
        } else if (where == link_at::inside) {
            // The real folder is in the user's brushes folder as well, so writing through this
            // link is allowed and has to succeed.
            fs::create_directories(user_ + "Brushes/Real/Thick/");
            fs::create_directory_symlink(user_ + "Brushes/Real", user_ + "Brushes/Oils Brushes");
        } else {
            fs::create_directories(library);
            if (where == link_at::category)
                fs::create_directory_symlink(outside + "Thick", library + "Thick");
            else
                fs::create_directories(library + "Thick/");
        }
        // The builders succeed whatever the links are, because they only put names together. The
        // refusal tested here comes from the writing functions.
        ASSERT_TRUE(variant_user_copy_path(PName("Oils Brushes"), PName("Thick"), PName("Pen"), path));
        ASSERT_TRUE(variant_nib_path(PName("Oils Brushes"), PName("Thick"), PName("Pen"), nib, kUserRoot));
        ASSERT_TRUE(category_data_path(PName("Oils Brushes"), PName("Thick"), data));
        if (where == link_at::file) {
            // These links point to files that do not exist yet. Opening one for writing would
            // create its target, and the check for an empty outside folder would find it.
            for (const TQXString1023* p : {&path, &nib, &data})
                fs::create_symlink(outside + "Thick/" + fs::path(p->StrGet()).filename().string(),
                                   p->StrGet());
        }
        if (where == link_at::temporary) {
            // The link has the name replacement_temporary_name gives for the final file, so it
            // lies exactly where the new content goes before the rename. The nib gets no such
            // link.
            for (const TQXString1023* p : {&path, &data})
                fs::create_symlink(outside + "Thick/planted",
                                   fs::path(p->StrGet()).parent_path() /
                                       replacement_temporary_name(fs::path(p->StrGet()).filename().string()));
        }
        BrushVariant v = named_variant("Pen", 3.0f);
        const bool variant_written = write_variant_file(&v, path);
        const bool data_written = write_category_data_file(PName("Pen"), data);
        std::vector<uint32_t> pixels(4, 0x808080);
        // The JPEG writers return 0 for success, unlike the two calls above, which return true.
        const bool jpeg_written = write_pixels_jpeg(2, 2, pixels.data(), nib) == 0;
        std::vector<uint8_t> samples(4, 128);
        const bool grey_written = write_grey_pixels_jpeg(2, 2, samples.data(), nib) == 0;
        const bool inside = where == link_at::inside;
        // A link planted where the file is written first is taken away, never written through.
        EXPECT_EQ(variant_written, inside || where == link_at::temporary);
        EXPECT_EQ(data_written, inside || where == link_at::temporary);
        EXPECT_EQ(jpeg_written, inside || where == link_at::temporary);
        EXPECT_EQ(grey_written, inside || where == link_at::temporary);
        EXPECT_TRUE(fs::is_empty(outside + "Thick/")) << "nothing is written outside the user's library";
    }
}

// The radii 1, 2 and 3 mark the program's file, the user's file and the user copy. Files are added
// from the lowest rank to the highest, so each load shows that the newest one takes precedence
// over those before.
TEST_F(BrushLibraryTest, SearchOrderUserCopyThenUserFileThenProgram) {
    const std::string category = "Brushes/Oils Brushes/Thick/";
    write_variant(program_ + category + "Pen.xml", named_variant("Pen", 1.0f));
    BrushVariant v;
    ASSERT_TRUE(load_variant_file(PName("Pen"), &v));
    EXPECT_EQ(v.radius, 1.0f);
    write_variant(user_ + category + "Pen.xml", named_variant("Pen", 2.0f));
    ASSERT_TRUE(load_variant_file(PName("Pen"), &v));
    EXPECT_EQ(v.radius, 2.0f);
    write_variant(user_ + category + "c_Pen.xml", named_variant("Pen", 3.0f));
    ASSERT_TRUE(load_variant_file(PName("Pen"), &v));
    EXPECT_EQ(v.radius, 3.0f);
    // Loading the saved variant passes over the "c_" copy, so this gives radius 2 although the
    // copy with 3 exists.
    ASSERT_TRUE(load_saved_variant_file(PName("Pen"), &v));
    EXPECT_EQ(v.radius, 2.0f);
    // The result is a number, not a yes or no: 2 here, with both a plain file and a "c_" copy in
    // the user's library, and 0 for a variant that is not there.
    EXPECT_EQ(variant_in_user_library(PName("Oils Brushes"), PName("Thick"), PName("Pen"), true), 2);
    EXPECT_TRUE(variant_file_exists(PName("Oils Brushes"), PName("Thick"), PName("Pen")));
    EXPECT_FALSE(load_variant_file(PName("Missing"), &v));
    EXPECT_FALSE(variant_file_exists(PName("Oils Brushes"), PName("Thick"), PName("Missing")));
    EXPECT_EQ(variant_in_user_library(PName("Oils Brushes"), PName("Thick"), PName("Missing"), true), 0);
}

TEST_F(BrushLibraryTest, UserCopyIsWrittenBesideAndRenamedOver) {
    fs::create_directories(user_ + "Brushes/Oils Brushes/Thick/");
    TQXString1023 path;
    ASSERT_TRUE(variant_user_copy_path(PName("Oils Brushes"), PName("Thick"), PName("Pen"), path));
    BrushVariant first = named_variant("Pen", 4.0f);
    ASSERT_TRUE(write_variant_file(&first, path));
    // A variant that cannot be written (its hash did not match) leaves the previous file.
    BrushVariant unmatched = named_variant("Pen", 9.0f);
    // Everything else about this variant is valid, so the refusal comes from the hash flag alone.
    // Radius 9 would show if the file had been replaced after all.
    unmatched.hash_matched = 0;
    EXPECT_FALSE(write_variant_file(&unmatched, path));
    BrushVariant back;
    ASSERT_TRUE(load_variant_file(PName("Pen"), &back));
    EXPECT_EQ(back.radius, 4.0f);
    // The user copy must be the only entry: neither the successful write nor the refused one may
    // leave a temporary file.
    for (const auto& entry : fs::directory_iterator(user_ + "Brushes/Oils Brushes/Thick/"))
        EXPECT_EQ(entry.path().filename().string(), "c_Pen.xml");
}

TEST_F(BrushLibraryTest, CategoryDataEncodingAndFile) {
    uint8_t encoded[256];
    // Each character becomes two letters, one for each half of its code, counted from "a" as 0.
    // The letter "a" is 0x61, so 6 gives "g" and 1 gives "b".
    encode_category_variant_name(PName("abc"), encoded);
    EXPECT_EQ(pstring_text(encoded), "gbgcgd");
    uint8_t decoded[256];
    // "a" stands for 0 and "b" for 1, which together make the one byte 0x01.
    ASSERT_TRUE(decode_category_variant_name(PName("ab"), decoded));
    EXPECT_EQ(decoded[0], 1);
    EXPECT_EQ(decoded[1], 0x01);
    // An odd number of letters leaves half a byte over, and "z" lies beyond "p", the letter for
    // 15; both are refused.
    EXPECT_FALSE(decode_category_variant_name(PName("abc"), decoded));
    EXPECT_FALSE(decode_category_variant_name(PName("zz"), decoded));

    fs::create_directories(user_ + "Brushes/Oils Brushes/Thick/");
    TQXString1023 path;
    ASSERT_TRUE(category_data_path(PName("Oils Brushes"), PName("Thick"), path));
    // Angle brackets are markup in XML, so this name checks that the file gives back exactly what
    // was put in.
    ASSERT_TRUE(write_category_data_file(PName("Fine <Pen>"), path));
    uint8_t name[32] = {};
    // Only the category is passed; the library comes from brush_library_state. "Thin" has no such
    // file, so reading it fails below.
    ASSERT_TRUE(read_category_data_file(PName("Thick"), name));
    EXPECT_EQ(pstring_text(name), "Fine <Pen>");
    EXPECT_FALSE(read_category_data_file(PName("Thin"), name));
}

TEST_F(BrushLibraryTest, VariantListsAndVariantFiles) {
    const std::string folder = program_ + "Brushes/Oils Brushes/Thick/";
    // None of these counts as a variant: the category data, a user copy with its "c_" prefix, and
    // a nib. The content is a mere "x" because listing goes by file name.
    for (const char* file : {"CategoryData.xml", "c_Pen.xml", "Pen.nib"})
        std::ofstream(folder + file) << "x";
    TQXString1023 path(folder.c_str());
    EXPECT_FALSE(folder_has_variant_files(path));
    std::set<std::string> names;
    list_variant_names(&names, PName("Thick"), kProgramRoot);
    EXPECT_TRUE(names.empty());
    for (const char* file : {"Pen.xml", "Brush.xml"})
        std::ofstream(folder + file) << "x";
    fs::create_directories(user_ + "Brushes/Oils Brushes/Thick/");
    std::ofstream(user_ + "Brushes/Oils Brushes/Thick/Pen.xml") << "x";
    std::ofstream(user_ + "Brushes/Oils Brushes/Thick/Mine.xml") << "x";
    EXPECT_TRUE(folder_has_variant_files(path));
    // Both calls add to the same set, so "Pen", present in both roots, appears once beside "Mine"
    // from the user's folder and "Brush" from the program's.
    list_variant_names(&names, PName("Thick"), kUserRoot);
    list_variant_names(&names, PName("Thick"), kProgramRoot);
    EXPECT_EQ(names, (std::set<std::string>{"Brush", "Mine", "Pen"}));
}

// A library opens when its folder is in either root, its first category has variant files and the
// user's brushes folder exists. "Thin" has no variants, which does no harm because "Thick" comes
// before it.
TEST_F(BrushLibraryTest, OpeningLibraries) {
    std::ofstream(program_ + "Brushes/Oils Brushes/Thick/Pen.xml") << "x";
    fs::create_directories(program_ + "Brushes/Oils Brushes/Thin/");
    ASSERT_TRUE(open_brush_library(PName("Oils.BRS"), true));
    EXPECT_EQ(pstring_text(brush_library_state.library_name), "Oils Brushes");
    // The user library and its category folders are made.
    EXPECT_TRUE(fs::is_directory(user_ + "Brushes/Oils Brushes/Thick"));
    EXPECT_TRUE(fs::is_directory(user_ + "Brushes/Oils Brushes/Thin"));

    // Only in the user root.
    fs::create_directories(user_ + "Brushes/Mine Brushes/Set/");
    std::ofstream(user_ + "Brushes/Mine Brushes/Set/A.xml") << "x";
    EXPECT_TRUE(open_brush_library(PName("Mine Brushes"), false));

    // Failures leave the current library.
    struct Case {
        std::string name;
    } failures[] = {{"Nothing.BRS"}, {".."}, {"../user"}, {""}};
    // The state still names the library opened last, so a failed call that changed it too early
    // would be noticed.
    for (const Case& c : failures) {
        EXPECT_FALSE(open_brush_library(PName(c.name), false)) << c.name;
        EXPECT_EQ(pstring_text(brush_library_state.library_name), "Mine Brushes");
    }
    // A first category without variant files.
    fs::create_directories(program_ + "Brushes/Empty Brushes/A/");
    EXPECT_FALSE(open_brush_library(PName("Empty Brushes"), false));
    // No user brushes folder.
    fs::remove_all(user_ + "Brushes");
    // The program's copy of this library is still there and opened before; only the missing user
    // folder makes it fail now.
    EXPECT_FALSE(open_brush_library(PName("Oils.BRS"), false));
}

TEST_F(BrushLibraryTest, DefaultLibraryOpensAndEveryVariantLoads) {
    const std::string program = std::string(GESSARY_BUILD_DIR) + "/";
    const std::string library = program + "Brushes/Gessary Brushes/";
    ASSERT_TRUE(fs::is_directory(library)) << "the default brush library is built by gessary_brush_library";
    // Only the program root moves to the build folder. The user root stays temporary, so the
    // category folders made on opening do not end up among the built files.
    set_brush_roots_for_testing(program, user_);
    ASSERT_TRUE(open_brush_library(PName("Gessary Brushes"), false));
    int categories = 0;
    int variants = 0;
    for (const auto& entry : fs::directory_iterator(library)) {
        if (!entry.is_directory()) continue;
        ++categories;
        const std::string category = entry.path().filename().string();
        EXPECT_TRUE(fs::is_directory(user_ + "Brushes/Gessary Brushes/" + category)) << category;
        PName cat(category);
        // load_variant_file gets only the variant's name and takes the category from the state, so
        // this has to follow the loop.
        std::memcpy(brush_library_state.category_name, cat.bytes, cat.bytes[0] + 1);
        std::set<std::string> names;
        list_variant_names(&names, cat, kProgramRoot);
        EXPECT_FALSE(names.empty()) << category;
        for (const std::string& name : names) {
            BrushVariant v;
            EXPECT_TRUE(load_variant_file(PName(name), &v)) << category << "/" << name;
            // The name stored in the definition must agree with the file name it was found by.
            EXPECT_EQ(pstring_text(v.variant_name), name);
            EXPECT_GT(v.radius, 0.0f);
            ++variants;
        }
    }
    EXPECT_GE(categories, 8);
    EXPECT_GE(variants, 13);
    // The tool categories and variants the program switches to are in it.
    for (int item : {1, 3, 6}) {
        Str255 name = {};
        // The names come from string list 1004 in the resource file opened by SetUp, so a category
        // renamed in only one of the two places fails here.
        get_indexed_pstring(name, 1004, static_cast<int16_t>(item));
        EXPECT_TRUE(fs::is_directory(library + pstring_text(name))) << pstring_text(name);
    }
}

// The result is 0 when the setting was made and -1 when the attribute cannot be set by name, which
// includes "brush-hash" although its value is a plain number. A value that does not fit gives a
// positive code that differs between the attributes tried here.
TEST(VariantSettingsByName, SetOrRefused) {
    struct Case {
        const char* attribute;
        const char* value;
        int16_t result;
    } cases[] = {
        {"radius", "12.5", 0},          {"base-angle", "90.0", 0}, {"pen-type", "Eraser", 0},
        {"behavior-flags", "Grain", 0}, {"radius", "x", 51},       {"pen-type", "Nope", 26},
        {"no-such", "1", -1},           {"brush-hash", "0", -1},   {"wet", "maybe", 5},
        {"behavior-flags", "Bad", 28},
    };
    for (const Case& c : cases) {
        BrushVariant v;
        EXPECT_EQ(set_variant_setting(&v, c.attribute, c.value), c.result) << c.attribute << "=" << c.value;
    }
    BrushVariant v;
    ASSERT_EQ(set_variant_setting(&v, "base-angle", "90.0"), 0);
    // The text gives degrees, the variant holds radians: 90 becomes about 1.5708.
    EXPECT_NEAR(v.base_angle, 1.5707963f, 1e-6);
    // A name of 100 characters is not refused but cut to 63, which the length byte shows.
    ASSERT_EQ(set_variant_setting(&v, "variant-name", std::string(100, 'v').c_str()), 0);
    EXPECT_EQ(v.variant_name[0], 63);
}

TEST_F(BrushLibraryTest, JpegFilesOnlyUnderTheUserBrushesFolder) {
    fs::create_directories(user_ + "Brushes/Oils Brushes/Thick/");
    TQXString1023 nib;
    ASSERT_TRUE(variant_nib_path(PName("Oils Brushes"), PName("Thick"), PName("Pen"), nib, kUserRoot));
    // One byte for each pixel: 30 x 30 = 900.
    std::vector<uint8_t> samples(30 * 30, 128);
    EXPECT_EQ(write_grey_pixels_jpeg(30, 30, samples.data(), nib), 0);
    int32_t rows = 0, columns = 0;
    Handle read = nullptr;
    // On success the reader hands over a new handle that the caller has to free.
    ASSERT_EQ(read_grey_jpeg(&rows, &columns, &read, nib), 0);
    EXPECT_EQ(rows, 30);
    EXPECT_EQ(columns, 30);
    free_handle(read);

    TQXString1023 program_nib;
    ASSERT_TRUE(
        variant_nib_path(PName("Oils Brushes"), PName("Thick"), PName("Pen"), program_nib, kProgramRoot));
    // The path is well formed and its folder exists, so the result 1 comes from its lying under
    // the program root.
    EXPECT_EQ(write_grey_pixels_jpeg(30, 30, samples.data(), program_nib), 1);
    EXPECT_FALSE(fs::exists(program_nib.StrGet()));
    TQXString1023 outside((base_ + "/outside.jpg").c_str());
    std::vector<uint32_t> pixels(4, 0);
    EXPECT_EQ(write_pixels_jpeg(2, 2, pixels.data(), outside), 1);
    EXPECT_FALSE(fs::exists(base_ + "/outside.jpg"));

    // A picture block whose sizes say more than it holds is refused.
    struct Case {
        // The block is a 20-byte header and then one byte for each pixel. A 4 x 4 picture needs 20
        // + 16 = 36 bytes, so 35 are refused; 300 x 300 needs 90020 and has 100. A zero or
        // negative side is refused whatever the size.
        int16_t rows, columns;
        int32_t size;
        int32_t result;
    } pictures[] = {
        {4, 4, 20 + 16, 0}, {4, 4, 20 + 15, 1}, {0, 4, 40, 1}, {-3, 4, 40, 1}, {300, 300, 100, 1}};
    for (const Case& c : pictures) {
        Handle h = NewHandleClear(c.size);
        // The header begins with the rows and then the columns, two bytes each; NewHandleClear
        // leaves the rest zero.
        int16_t sizes[2] = {c.rows, c.columns};
        std::memcpy(*h, sizes, sizeof sizes);
        EXPECT_EQ(write_grey_picture_jpeg(h, nib), c.result)
            << c.rows << "x" << c.columns << " in " << c.size;
        free_handle(h);
    }
}

} // namespace
