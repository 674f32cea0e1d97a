// The paper library: another library made the working one by a copy renamed over it (a failed copy keeps
// the old), library names from outside taken as one name in their folder, and the paper commands of
// scripts compiled, printed and played.
#include <gtest/gtest.h>

#include <filesystem>
#include <algorithm>
#include <fstream>
#include <iterator>
#include <unistd.h>

#include "Controls/alerts.h"
#include "Libraries/library_dialogs.h"
#include "Libraries/paper_commands.h"
#include "Libraries/paper_grain.h"
#include "Libraries/paper_library.h"
#include "Network/network_session.h"
#include "Network/session_folder.h"
#include "Libraries/paper_selector.h"
#include "Palettes/custom_palette_commands.h"
#include "Platform/DAR32_14/dar_alerts.h"
#include "Platform/DAR32_14/dar_files.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Scripts/playback_state.h"
#include "Controls/dialog_utilities.h"
#include "Controls/dialog_values.h"
#include "Platform/Win32/win32.h"
#include "support/damaged_bytes.h"
#include "support/dialog_answers.h"
#include "support/dialog_input.h"
#include "support/dialog_layer.h"
#include "support/window_png.h"
#include "support/engine_test_setup.h"
#include "support/layer_script_support.h"
#include "support/numbered_messages.h"
#include "support/painted_document.h"
#include "support/undo_lists.h"
#include "support/pstring.h"
#include "support/saved_globals.h"
#include "support/token_bytes.h"

namespace {

namespace fs = std::filesystem;
using namespace token_bytes;

// A value token: the slot in the header's extra field, then the value.
bytes value_token(uint16_t opcode, uint16_t slot, const bytes& value) {
    // The length counts the whole token: 2 bytes of opcode, 2 of slot, 4 of length, then the
    // value. A be16 value gives 10, a be32 value 12.
    return be16(opcode) + be16(slot) + be32(int32_t(8 + value.size())) + value;
}

// The cells count up in steps and wrap at 256, so a wrong row or column shows in the values: width
// 10 and step 3 make row 0 read 0, 3, ... 27 and row 1 begin at 30. The handle is the caller's to
// free, unless it is added to a resource file.
Handle paper_of(int16_t width, int16_t height, int step) {
    Handle h = new_paper_record(width, height);
    auto* cells = reinterpret_cast<uint8_t*>(*h) + kPaperHeaderBytes;
    for (int i = 0; i < width * height; ++i)
        cells[i] = uint8_t(i * step);
    return h;
}

// Read as binary so that no byte is translated and two reads can be compared for equality. A path
// that cannot be opened gives an empty vector.
std::vector<uint8_t> file_bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// A resource file of papers (name, width) at path.
void write_library(const fs::path& path, const std::vector<std::pair<std::string, int16_t>>& papers) {
    // A fatal failure here leaves this function but not the test that called it.
    ASSERT_EQ(create_resource_file_path(path.string(), four_cc("FSPP"), four_cc("RUVI")), noErr);
    // AddResource puts a resource into the current file, so the new file is made current for the
    // loop and the previous one is put back at the end.
    const int16_t saved = get_current_resource_file();
    const int16_t ref = open_resource_file_path(path.string(), fsRdWrPerm);
    ASSERT_GE(ref, 0);
    set_current_resource_file(ref);
    // Ids run from 128 in list order: the paper at index i gets 128 + i, which the icon test
    // relies on.
    int16_t id = 128;
    for (const auto& [name, width] : papers) {
        // Height 4 and step 3 are the same for these papers, so the tests tell them apart by name
        // and width.
        Handle h = paper_of(width, 4, 3);
        AddResource(h, kPaperType, id++, P(name));
        // After AddResource the handle belongs to the open file. It is written while its data is
        // still in memory and then released, not freed.
        write_resource(h);
        release_resource(h);
    }
    update_resource_file(ref);
    close_resource_file(ref);
    set_current_resource_file(saved);
}

// The resource layer hands out the open file's reference again for a second open of the same file, so
// the working library is read through its own reference and left open.
bool library_holds(const fs::path& path, const std::string& paper) {
    const int16_t saved = get_current_resource_file();
    std::string working_path;
    const int16_t working = working_paper_library_file();
    // Compared as files and not as spellings, since the two paths may be written differently.
    const bool is_working =
        working >= 0 && get_resource_file_path(working, working_path) && fs::equivalent(working_path, path);
    const int16_t ref = is_working ? working : open_resource_file_path(path.string(), fsRdPerm);
    // A file that does not open counts as not holding the paper, so a false answer does not prove
    // that the file exists.
    if (ref < 0) return false;
    set_current_resource_file(ref);
    Handle h = get_current_file_named_resource(kPaperType, P(paper));
    // Released before the file it came from is closed. From here on the handle is only compared
    // with null and not followed.
    if (h) release_resource(h);
    if (!is_working) close_resource_file(ref);
    set_current_resource_file(saved);
    return h != nullptr;
}

// Gives a test two scratch folders, "work" with the working library Papers.pap (Basic 20 wide,
// Coarse 24 wide) and "elsewhere" for libraries to be opened, together with a preferences file of
// its own and an empty current grain. The fixtures below build on it: their SetUp calls this one
// first and their TearDown calls this one last.
class PaperLibraryFiles : public ::testing::Test {
  protected:
    // Runs once for a suite and not for a test. Each derived fixture is a suite of its own and
    // inherits it.
    static void SetUpTestSuite() { ASSERT_NO_FATAL_FAILURE(start_scratch_tile_library("paper_library")); }
    void SetUp() override {
        // Kept before the next line clears it: the tests load papers into this global, and
        // TearDown puts the old value back.
        kept_.keep(current_paper_grain);
        current_paper_grain = paper_grain{};
        set_alerts_silenced(true);
        // The process id keeps test programs running side by side out of each other's folders. The
        // folder is emptied first in case an earlier process with the same id left one.
        dir_ = fs::temp_directory_path() / ("paper_library_files_" + std::to_string(getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "work");
        fs::create_directories(dir_ / "elsewhere");
        ASSERT_EQ(path_to_folder((dir_ / "work").string(), &volume_, &folder_), noErr);
        ASSERT_EQ(path_to_folder((dir_ / "elsewhere").string(), &other_volume_, &other_folder_), noErr);
        // The library is complete on disk and closed again before it is named as the working one.
        write_library(working(), {{"Basic", 20}, {"Coarse", 24}});
        set_paper_library_for_testing(volume_, folder_, P("Papers.pap"));
        prefs_ = dir_ / "Prefs";
        ASSERT_EQ(create_resource_file_path(prefs_.string(), four_cc("pref"), four_cc("RUVI")), noErr);
        prefs_ref_ = open_resource_file_path(prefs_.string(), fsRdWrPerm);
        set_grain_prefs_file_for_testing(prefs_ref_);
    }
    // Undoes SetUp from the outside in: the preferences reference is withdrawn before its file is
    // closed, the working library is unset, and the folder goes last, when the files in it are no
    // longer used.
    void TearDown() override {
        delete_grain_state_archiver();
        set_grain_prefs_file_for_testing(-1);
        if (prefs_ref_ >= 0) close_resource_file(prefs_ref_);
        set_paper_library_for_testing(0, 0, nullptr);
        // This is the buffer of the paper the test loaded. It must be freed before the kept
        // globals come back, because they overwrite the field that points to it.
        free_handle(current_paper_grain.buffer);
        kept_.put_back();
        set_alerts_silenced(false);
        fs::remove_all(dir_);
    }
    fs::path working() const { return dir_ / "work" / "Papers.pap"; }
    // Runs the action with numbered message strings in place and returns the number of the message
    // it showed, so a test can tell one refusal from another.
    int shown_by(const std::function<void()>& run) {
        return numbered_messages::shown_by((dir_ / "strings.rsrc").string(), run);
    }
    fs::path dir_, prefs_;
    int16_t volume_ = 0, other_volume_ = 0, prefs_ref_ = -1;
    int32_t folder_ = 0, other_folder_ = 0;
    // Derived fixtures add globals of their own to this list, and the TearDown above puts them all
    // back.
    saved_globals kept_;
};

// Opening and showing are two steps: open_paper_library replaces the file and notes its name, and
// after_paper_library_change then loads a paper from it. The checks follow that order.
TEST_F(PaperLibraryFiles, AnotherLibraryIsCopiedOverTheWorkingOne) {
    write_library(dir_ / "elsewhere" / "Rough.pap", {{"Sand", 30}});
    // Taken before the open, to show below that the source is only read.
    const auto chosen = file_bytes(dir_ / "elsewhere" / "Rough.pap");
    ASSERT_TRUE(open_paper_library(P("Rough.pap"), other_volume_, other_folder_));
    EXPECT_TRUE(library_holds(working(), "Sand"));
    EXPECT_FALSE(library_holds(working(), "Basic"));
    EXPECT_EQ(file_bytes(dir_ / "elsewhere" / "Rough.pap"), chosen) << "the chosen file stays as it was";
    // The copy is first made under this name beside the working library and then renamed over it,
    // so nothing may be left under it.
    EXPECT_FALSE(fs::exists(working().string() + ".new"));
    // Names are Pascal strings with the length in byte 0: "Rough.pap" has 9 characters, and "Sand"
    // below has 4.
    EXPECT_EQ(current_paper_grain.library_name[0], 9);
    after_paper_library_change();
    EXPECT_EQ(current_paper_grain.width, 30) << "the library's first paper is shown";
    EXPECT_EQ(current_paper_grain.paper_name[0], 4);
}

TEST_F(PaperLibraryFiles, OpeningTheWorkingLibraryItselfCopiesNothing) {
    const auto before = file_bytes(working());
    // The bytes alone would not show a copy of the file onto itself, as they would come out equal.
    // The write time would move.
    const auto written = fs::last_write_time(working());
    ASSERT_TRUE(open_paper_library(P("Papers.pap"), volume_, folder_));
    EXPECT_EQ(file_bytes(working()), before);
    EXPECT_EQ(fs::last_write_time(working()), written);
}

TEST_F(PaperLibraryFiles, RefusedLibrariesKeepTheWorkingOne) {
    write_library(dir_ / "elsewhere" / "Empty.pap", {});
    std::ofstream(dir_ / "elsewhere" / "Junk.pap") << "not a resource file";
    write_library(dir_ / "elsewhere" / "Good.pap", {{"Sand", 30}});
    const auto before = file_bytes(working());
    // Message 14 stands for a library that cannot be opened or copied, 143 for one that opens but
    // holds no paper. The Good.pap row must stay last, because the folder it makes is still in the
    // way until the end of the loop.
    struct {
        const char* name;
        int message;
        std::function<void()> prepare;
    } rows[] = {
        {"Missing.pap", 14, [] {}},
        {"Empty.pap", 143, [] {}},
        {"Junk.pap", 14, [] {}},
        // The copy cannot be made beside the working library: the old one stays.
        {"Good.pap", 14, [this] { fs::create_directories(working().string() + ".new/full"); }},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        // Run right before the open. In the last row it puts a folder that is not empty where the
        // temporary copy should go, so that a file cannot take its place.
        r.prepare();
        EXPECT_EQ(
            shown_by([&] { EXPECT_FALSE(open_paper_library(P(r.name), other_volume_, other_folder_)); }),
            r.message);
        EXPECT_EQ(file_bytes(working()), before);
        EXPECT_TRUE(library_holds(working(), "Basic"));
    }
    // With the folder gone the same library opens, so it was the copy that failed in the last row
    // and not the library.
    fs::remove_all(working().string() + ".new");
    EXPECT_TRUE(open_paper_library(P("Good.pap"), other_volume_, other_folder_));
}

TEST_F(PaperLibraryFiles, OutsideLibraryNamesAreOneNameInTheirFolder) {
    // Refused are the empty name, the two dot names, both slashes, the colon, and control
    // characters including 0x7F. The name with a zero byte is built with its length of 5, since
    // without it the string would end at "nul" and be an ordinary name.
    struct {
        std::string name;
        bool taken;
    } rows[] = {
        {"Papers.pap", true},
        {"My Papers", true},
        {"", false},
        {"..", false},
        {".", false},
        {"a/b.pap", false},
        {"a\\b.pap", false},
        {"C:Papers", false},
        {"../Papers", false},
        {"tab\there", false},
        {std::string("nul\0x", 5), false},
        {"del\x7f", false},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(is_outside_library_name(P(r.name)), r.taken);
    }
}

// The first argument asks for a check only. With it true the call just reports whether the paper
// is there; with it false it makes the library or the paper where missing and reports whether the
// paper is there afterwards.
TEST_F(PaperLibraryFiles, PapersArriveInTheNamedLibraryOnlyOnce) {
    Handle record = paper_of(5, 5, 7);
    // Check only: nothing is made.
    EXPECT_FALSE(ensure_paper_in_library(true, P("Peer"), volume_, folder_, P("Dots"), record));
    // "Peer" has no extension, so its file would be Peer.PAP.
    EXPECT_FALSE(fs::exists(dir_ / "work" / "Peer.PAP"));
    EXPECT_TRUE(ensure_paper_in_library(false, P("Peer"), volume_, folder_, P("Dots"), record));
    EXPECT_TRUE(library_holds(dir_ / "work" / "Peer.PAP", "Dots"));
    // The paper is there by now, so the check succeeds without a record to add.
    EXPECT_TRUE(ensure_paper_in_library(true, P("Peer"), volume_, folder_, P("Dots"), nullptr));
    // Into the working library, under an id from 1024 on; a second time adds nothing.
    EXPECT_TRUE(ensure_paper_in_library(false, P("Papers.pap"), volume_, folder_, P("Dots"), record));
    EXPECT_TRUE(ensure_paper_in_library(false, P("Papers.pap"), volume_, folder_, P("Dots"), record));
    const int16_t saved = get_current_resource_file();
    const int16_t ref = working_paper_library_file();
    set_current_resource_file(ref);
    // Basic, Coarse and one Dots: adding it twice would make 4.
    EXPECT_EQ(count_current_file_resources(kPaperType), 3);
    Handle h = get_current_file_named_resource(kPaperType, P("Dots"));
    ASSERT_NE(h, nullptr);
    int16_t id = 0;
    ResType type = 0;
    Str255 name{};
    get_resource_info(h, &id, &type, name);
    EXPECT_GE(id, 1024);
    release_resource(h);
    set_current_resource_file(saved);
    // A name that is a path is never joined to the folder.
    EXPECT_FALSE(ensure_paper_in_library(false, P("../Escape"), volume_, folder_, P("Dots"), record));
    // Where "../Escape" would have landed, one level above the working folder.
    EXPECT_FALSE(fs::exists(dir_ / "Escape.PAP"));
    // The record was handed to several calls and is still the test's own to free.
    free_handle(record);
}

// The icons of a resource file: id and name of each, in index order.
std::vector<std::pair<int16_t, std::string>> icons_of(int16_t ref) {
    std::vector<std::pair<int16_t, std::string>> out;
    const int16_t saved = get_current_resource_file();
    set_current_resource_file(ref);
    // Resource indexes start at 1, not 0.
    for (int16_t i = 1; i <= count_current_file_resources(four_cc("FSPI")); ++i) {
        Handle h = get_current_file_indexed_resource(four_cc("FSPI"), i);
        int16_t id = 0;
        ResType type = 0;
        Str255 name{};
        get_resource_info(h, &id, &type, name);
        // An 8-byte header and 30 by 30 pixels of 4 bytes: 3608 bytes.
        EXPECT_EQ(get_handle_size(h), 8 + 30 * 30 * 4);
        // The name is copied into a string of its own length, so zero bytes or a missing
        // terminator do not matter.
        out.emplace_back(id, std::string(reinterpret_cast<const char*>(name + 1), name[0]));
        release_resource(h);
    }
    set_current_resource_file(saved);
    return out;
}

// Covers three rules of the icons: the first ten papers get one, an icon without a matching paper
// goes, and a second run over a library in order changes nothing.
TEST_F(PaperLibraryFiles, IconsForTheFirstTenPapersAndNoOrphans) {
    std::vector<std::pair<std::string, int16_t>> papers;
    // Widths 10 to 21, so a paper's width also tells its index.
    for (int i = 0; i < 12; ++i)
        papers.emplace_back("Paper " + std::to_string(i), int16_t(10 + i));
    write_library(dir_ / "elsewhere" / "Twelve.pap", papers);
    ASSERT_TRUE(open_paper_library(P("Twelve.pap"), other_volume_, other_folder_));
    const int16_t ref = working_paper_library_file();
    // An icon of a paper that is gone, and one under another name.
    const int16_t saved = get_current_resource_file();
    set_current_resource_file(ref);
    // 900 is the id of no paper. 128 is the id of "Paper 0", but the name is another. Both icons
    // have the proper size, so only the id or the name can give them away.
    for (auto [id, name] : {std::pair<int16_t, const char*>{900, "Gone"}, {128, "Old name"}}) {
        Handle h = NewHandleClear(8 + 30 * 30 * 4);
        AddResource(h, four_cc("FSPI"), id, P(name));
        write_resource(h);
        release_resource(h);
    }
    set_current_resource_file(saved);
    // Cleared so that the icons are put in order even when the flag is not set on entry.
    current_paper_grain.library_changed = 0;
    after_paper_library_change();
    auto icons = icons_of(ref);
    // Index order in the file need not be id order, so both lists are sorted before they are
    // compared.
    std::sort(icons.begin(), icons.end());
    // Papers 10 and 11 stay without an icon, and neither planted icon is left: the ids are 128 to
    // 137.
    ASSERT_EQ(icons.size(), 10u);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(icons[size_t(i)],
                  (std::pair<int16_t, std::string>{int16_t(128 + i), "Paper " + std::to_string(i)}));
    // The icon shows the grain: row 0 of paper 0 (10 columns, cells 3 apart) from column 0 on, wrapping.
    set_current_resource_file(ref);
    Handle icon = get_current_file_resource(four_cc("FSPI"), 128);
    ASSERT_NE(icon, nullptr);
    // The pixels begin after the 8-byte header.
    const auto* px = reinterpret_cast<const uint32_t*>(*icon + 8);
    // The product repeats the grey level in all four bytes of the pixel: column 13 wraps to cell
    // 3, value 9, and gives 0x09090909. Values reach 27 at most, so no byte carries into the next.
    for (int x = 0; x < 30; ++x)
        EXPECT_EQ(px[x], uint32_t((x % 10) * 3) * 0x01010101u) << x;
    release_resource(icon);
    EXPECT_EQ(count_current_file_resources(four_cc("MODI")), 1) << "loading the papers marked the library";
    set_current_resource_file(saved);
    // Again: nothing changes.
    after_paper_library_change();
    auto again = icons_of(ref);
    std::sort(again.begin(), again.end());
    EXPECT_EQ(again, icons);
}

// Needs no fixture, as it only compares constants and looks for missing functions.
TEST(PaperLibraryKind, ItsFactsAreTheOpenDialogsAndTheTokens) {
    const paper_library_kind& k = kPaperLibraryKind;
    // The Open dialog looks the file type up by kind and the table states it itself, so the two
    // must agree.
    EXPECT_EQ(library_file_type(k.facts->kind), k.facts->file_type);
    EXPECT_EQ(k.facts->file_type, four_cc("FSPP"));
    EXPECT_EQ(k.facts->item_type, four_cc("FSPG"));
    EXPECT_EQ(k.facts->icon_type, four_cc("FSPI"));
    // These numbers begin the stored tokens that the script tests below build by hand: 8 for a
    // choice of paper, 165 for a paper's body.
    EXPECT_EQ(k.choice_opcode, 8);
    EXPECT_EQ(k.body_opcode, 165);
    EXPECT_TRUE(k.open && k.choose && k.reload_selector && k.refresh_reduced_copies);
}

// The extension counts in small and in capital letters and is kept as typed. A name without it
// gets ".PAP", and so does the empty name.
TEST_F(PaperLibraryFiles, LibraryNamesTakeThePaperExtension) {
    struct {
        const char* in;
        const char* out;
    } rows[] = {{"Papers.pap", "Papers.pap"}, {"Rough", "Rough.PAP"}, {"X.PAP", "X.PAP"}, {"", ".PAP"}};
    for (const auto& r : rows) {
        // Built anew for each row, because the call lengthens the name in place.
        P name(r.in);
        paper_name_to_file_name(name.s);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(name.s + 1), name.s[0]), r.out);
    }
}

// The colour of the captured canvas at (x, y): grey levels that differ from column to column and row to row.
uint32_t capture_colour(int x, int y) {
    // At x 10, y 5 this gives red 25, green 25 and blue 50. The masks keep each channel within a
    // byte where the sums or the product exceed 255.
    const uint32_t r = uint32_t(x * 2 + y) & 0xFF, g = uint32_t(x + y * 3) & 0xFF, b = uint32_t(x * y) & 0xFF;
    return 0xFF000000u | (r << 16) | (g << 8) | b;
}
// The weights 30, 59 and 11 add up to 100, and the 50 rounds to the nearest level: red 25, green
// 25, blue 50 give (750 + 1475 + 550 + 50) / 100 = 28. White stays at 255.
uint8_t capture_grey(int x, int y) {
    const uint32_t p = capture_colour(x, y);
    return uint8_t((((p >> 16) & 0xFF) * 30 + ((p >> 8) & 0xFF) * 59 + (p & 0xFF) * 11 + 50) / 100);
}

// The blend costs the paper k columns and k rows, where k is the crossfade held to half the
// height: crossfade 16 makes 84 by 44 out of 100 by 60, and 40 is held to 30 and makes 70 by 30.
TEST_F(PaperLibraryFiles, CapturedPapersWrapWithoutASeam) {
    canvas* doc = nullptr;
    mask_channel* mask = nullptr;
    const Rect all{0, 0, 80, 120};
    ASSERT_NO_FATAL_FAILURE(painted_document::build_canvas(80, 120, capture_colour, all, doc, mask));
    ASSERT_NE(doc, nullptr);
    // Rectangles are top, left, bottom, right, so {10, 5, 70, 105} is 60 high and 100 wide. The 3
    // by 9 area allows a blend of 1 and leaves 2 by 8. One row allows none, and no paper is made.
    struct {
        Rect area;
        int16_t crossfade;
        int16_t width, height, k;
    } rows[] = {
        {{10, 5, 70, 105}, 16, 84, 44, 16}, // 100 x 60
        {{10, 5, 70, 105}, 40, 70, 30, 30}, // the blend is at most half the height
        {{10, 5, 70, 105}, 0, 100, 60, 0},  {{0, 0, 3, 9}, 16, 8, 2, 1},
        {{0, 0, 1, 9}, 16, 0, 0, 0}, // too small: none
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(testing::Message() << r.crossfade << " " << r.width << "x" << r.height);
        Handle paper = capture_paper_from_rect(doc, r.area, r.crossfade);
        if (r.width == 0) {
            EXPECT_EQ(paper, nullptr);
            continue;
        }
        ASSERT_NE(paper, nullptr);
        const auto* b = reinterpret_cast<const uint8_t*>(*paper);
        int16_t w = 0, h = 0, two = 0, zero = 0, one = 0;
        // Starts at 1 so that the zero expected below must have come from the record.
        int32_t resolution = 0, none = 1, offset = 0;
        // Copied out field by field, since the 4-byte fields at 10, 14 and 18 are not aligned to
        // 4.
        std::memcpy(&two, b, 2);
        std::memcpy(&w, b + 2, 2);
        std::memcpy(&h, b + 4, 2);
        std::memcpy(&zero, b + 6, 2);
        std::memcpy(&one, b + 8, 2);
        std::memcpy(&resolution, b + 10, 4);
        std::memcpy(&none, b + 14, 4);
        std::memcpy(&offset, b + 18, 4);
        EXPECT_EQ(w, r.width);
        EXPECT_EQ(h, r.height);
        // The resolution is 72 in 16.16 fixed point, and the offset 22 is the length of this
        // header, where the cells begin.
        EXPECT_EQ(std::vector<int>({two, zero, one, resolution, none, offset}),
                  std::vector<int>({2, 0, 1, 72 << 16, 0, 22}));
        // Must hold before the loops below read w times h cells.
        ASSERT_EQ(get_handle_size(paper), 22 + int32_t(w) * h);
        const uint8_t* cells = b + 22;
        const int left = r.area.left, top = r.area.top, cols = r.area.right - r.area.left;
        const int rows_in = r.area.bottom - r.area.top;
        // Past the blended rows and columns the grey plane stands as it was; column 0 (weight 1.0) is the
        // column the kept block's right edge leads into.
        for (int y = r.k; y < h; ++y) {
            for (int x = r.k; x < w; ++x)
                ASSERT_EQ(cells[y * w + x], capture_grey(left + x, top + y)) << x << "," << y;
            // With left 5, 100 columns and a blend of 16, the last kept column is source column 88
            // and column 0 equals source column 89. A tile placed to the right therefore continues
            // the picture.
            if (r.k > 0) ASSERT_EQ(cells[y * w], capture_grey(left + cols - r.k, top + y)) << y;
        }
        // The same for the rows: with top 10 and 60 rows the last kept row is source row 53 and
        // row 0 equals source row 54. Without a blend there is no such row to check.
        if (r.k > 0) {
            for (int x = r.k; x < w; ++x)
                ASSERT_EQ(cells[x], capture_grey(left + x, top + rows_in - r.k)) << x;
        }
        // The paper becomes a grain.
        EXPECT_TRUE(make_grain_from_record(paper, false));
        // The record stays the test's own after a grain is made from it. The grain's buffer is
        // freed in TearDown.
        free_handle(paper);
    }
    dispose_test_canvas(doc);
    // The canvas is gone, so the global must not go on pointing to it.
    current_canvas = nullptr;
}

// Capture Texture as a user answers dialog 98: the name typed over the proposed one, the crossfade the
// dialog starts from, a name too long refused with the dialog kept up, Cancel and an empty name adding
// nothing.
// Papers of the working library.
int16_t paper_count() {
    const int16_t saved = get_current_resource_file();
    set_current_resource_file(working_paper_library_file());
    const int16_t n = count_current_file_resources(kPaperType);
    set_current_resource_file(saved);
    return n;
}

// Adds to the library fixture what the capture dialog needs to run: the resource file with the
// dialogs, the dialog layer and the standard filter, and the working library opened and shown.
class PaperCaptureDialog : public PaperLibraryFiles {
  protected:
    void SetUp() override {
        PaperLibraryFiles::SetUp();
        // Kept in the base fixture's list, whose TearDown puts it back after the test has set its
        // own canvas.
        kept_.keep(current_canvas);
        resources_ = open_resource_file_path(std::string(GESSARY_BUILD_DIR) + "/Support/Gessary Sparlite.rsr",
                                             fsRdPerm);
        ASSERT_GE(resources_, 0);
        ASSERT_NO_FATAL_FAILURE(layer_.start());
        load_standard_dialog_filter();
        ASSERT_TRUE(open_paper_library(P("Papers.pap"), volume_, folder_));
        after_paper_library_change();
    }
    // Also runs when SetUp stopped half way, hence the check of the reference. The answers go
    // first, as they may refer to variables of a test that has ended, and the crossfade goes back
    // to 16 because the setting outlives the test.
    void TearDown() override {
        dialog_answers::clear();
        set_paper_crossfade_width(16);
        layer_.stop();
        if (resources_ >= 0) close_resource_file(resources_);
        PaperLibraryFiles::TearDown();
    }
    dialog_layer layer_;
    int16_t resources_ = -1;
};

// The area given to the canvas is 100 by 60 as in the test above, so crossfade 16 must again give
// 84 by 44, 40 gives 70 by 30, and 0 the full size.
TEST_F(PaperCaptureDialog, TheDialogNamesThePaperAndSetsItsCrossfade) {
    canvas* doc = nullptr;
    mask_channel* mask = nullptr;
    ASSERT_NO_FATAL_FAILURE(
        painted_document::build_canvas(80, 120, capture_colour, {10, 5, 70, 105}, doc, mask));
    struct {
        const char* what;
        int16_t crossfade;              // the dialog starts from it
        std::vector<std::string> typed; // each typed over the whole field, then Return; empty: Escape
        const char* added;              // the paper the library holds afterwards, null: none
        int16_t width, height;
    } rows[] = {
        {"Cancel", 16, {}, nullptr, 0, 0},
        {"an empty name leaves OK dimmed", 16, {""}, nullptr, 0, 0},
        {"a name, crossfade 16", 16, {"Sand"}, "Sand", 84, 44},
        {"crossfade 40: the blend is half the height", 40, {"Wide"}, "Wide", 70, 30},
        {"too long, then shorter", 0, {std::string(32, 'n'), "Plain"}, "Plain", 100, 60},
    };
    fs::create_directories(fs::path(GESSARY_BUILD_DIR) / "libraries");
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        set_paper_crossfade_width(r.crossfade);
        bool shown = false;
        // Set before capture_paper, which returns only when the dialog is closed: the handler has
        // to do all the typing and end the dialog itself.
        dialog_answers::when_shown(98, [&](WindowPtr dialog) {
            shown = true;
            EXPECT_EQ(dialog_item_string(dialog, 3), "Untitled") << "the proposed name";
            // One picture is enough, and only the "Sand" row has both a name and crossfade 16. The
            // pending updates are drawn first so that the picture shows the finished dialog.
            if (r.added && r.crossfade == 16) {
                dialog_input::draw_pending_updates();
                window_png::write_window(dialog, "libraries", "capture_paper_dialog.png");
            }
            for (const std::string& name : r.typed) {
                // Selects the whole field, so that typing replaces the proposed name or the name
                // refused before it.
                select_item_text(dialog, 3, 0, 0x7FFF);
                // Typing nothing would leave the selected text standing, so an empty name needs a
                // Backspace.
                if (name.empty()) dialog_input::press_key(VK_BACK, 8);
                dialog_input::type_text(name);
                // Return does nothing while OK is dimmed, and the name of 32 characters is
                // refused; in both cases the dialog stays up for the next step.
                dialog_input::press_return();
            }
            // Rows that add nothing still have the dialog open here, and without Escape
            // capture_paper would not return.
            if (!r.added) dialog_input::press_escape();
        });
        const int papers_before = int(paper_count());
        capture_paper();
        EXPECT_TRUE(shown);
        // The handler refers to this round's variables and must not outlive them.
        dialog_answers::clear();
        if (!r.added) {
            EXPECT_EQ(int(paper_count()), papers_before);
            continue;
        }
        EXPECT_EQ(int(paper_count()), papers_before + 1);
        EXPECT_TRUE(library_holds(working(), r.added));
        EXPECT_EQ(pstring_text(current_paper_grain.paper_name), r.added)
            << "the new paper is the current one";
        EXPECT_EQ(current_paper_grain.width, r.width);
        EXPECT_EQ(current_paper_grain.height, r.height);
        EXPECT_EQ(paper_crossfade_width(), r.crossfade) << "the next capture proposes it again";
    }
    dispose_test_canvas(doc);
    current_canvas = nullptr;
}

// The paper commands through the script engine.
class PaperScripts : public PaperLibraryFiles {
  protected:
    // Scripts are started before the library is opened and shown, so a test begins with Papers.pap
    // as the current library and its first paper, Basic, as the grain.
    void SetUp() override {
        PaperLibraryFiles::SetUp();
        scripts_.start("paper_scripts");
        open_paper_library(P("Papers.pap"), volume_, folder_);
        after_paper_library_change();
    }
    // The scripts stop while the folders and the working library still exist.
    void TearDown() override {
        scripts_.stop();
        PaperLibraryFiles::TearDown();
    }
    pictest::layer_scripts scripts_;
};

// A Pascal string filled up to an even length, as the tokens store names: "Coarse" is 1 + 6 = 7
// bytes and gets a zero to make 8, while "Wide" needs 1 + 4 = 5 and becomes 6.
bytes padded(const std::string& s) {
    bytes b{uint8_t(s.size())};
    b.insert(b.end(), s.begin(), s.end());
    if (b.size() & 1) b.push_back(0);
    return b;
}

// Each call gives a line, the token it must compile to and the text that token must print as. An
// empty token and an empty text mean that the line is refused.
TEST_F(PaperScripts, LinesCompilePrintAndCompileAgain) {
    const bytes names = padded("Papers.pap") + padded("Coarse");
    stored_scripts::expect_text_round_trip("texture \"Papers.pap\" \"Coarse\"\n",
                                           head(8, int32_t(8 + names.size())) + names,
                                           "texture \"Papers.pap\" \"Coarse\"\n");
    // 14 is the 8-byte head and three 2-byte values.
    stored_scripts::expect_text_round_trip("grain_position oper 1 row 12 column 300\n",
                                           head(86, 14) + be16(1) + be16(12) + be16(300),
                                           "grain_position oper 1 row 12 column 300\n");
    // Values beyond their range are held to it, as the older lines were read.
    stored_scripts::expect_text_round_trip("grain_position oper 3 row 12 column 30001\n",
                                           head(86, 14) + be16(2) + be16(12) + be16(30000),
                                           "grain_position oper 2 row 12 column 30000\n");
    // A choice needs both names, the library's and the paper's.
    stored_scripts::expect_text_round_trip("texture \"Papers.pap\"\n", {}, "");
    // Opcode 6 carries a checkbox as 2 bytes and opcode 5 a slider as 4. The slot says which
    // control is meant, so the same value with another slot is another command.
    stored_scripts::expect_text_round_trip("grain_inverted checked\n", value_token(6, 4, be16(1)),
                                           "grain_inverted checked\n");
    stored_scripts::expect_text_round_trip("directional_grain unchecked\n", value_token(6, 151, be16(0)),
                                           "directional_grain unchecked\n");
    for (const auto& [name, slot] :
         {std::pair{"scale_slider", 7}, {"paper_brightness_slider", 125}, {"paper_contrast_slider", 124}}) {
        const std::string line = std::string(name) + "    1.50000\n";
        // 1.5 in 16.16 fixed point is 0x18000. The line is expected back letter by letter, so the
        // spaces before the number count as well.
        stored_scripts::expect_text_round_trip(line, value_token(5, slot, be32(0x18000)), line);
    }
}

TEST_F(PaperScripts, ABodyPrintsInHexLinesAndCompilesBack) {
    // A 130-byte record: three hex lines of 64, 64 and 2 bytes.
    bytes record(130);
    for (size_t i = 0; i < record.size(); ++i)
        record[i] = uint8_t(i * 5);
    const bytes names = padded("Papers.pap") + padded("Dots");
    // The head is followed by a 2-byte length of both names, the names and the record: 8 + 2 + 18
    // + 130 = 158 bytes. The length of the names tells where the record begins.
    const bytes token = head(165, int32_t(8 + 2 + names.size() + record.size())) +
                        be16(int32_t(names.size())) + names + record;
    std::string text = "paper_body \"Papers.pap\" \"Dots\" size 130\n";
    // Starts lines at 0, 64 and 128. The last one holds the 2 bytes left over.
    for (size_t at = 0; at < record.size(); at += 64) {
        text += "  hex_data  ";
        for (size_t i = at; i < std::min(record.size(), at + 64); ++i) {
            // Two digits and the terminator. The format pads to two capital digits, so a byte
            // takes the same room whatever its value.
            char hex[3];
            std::snprintf(hex, sizeof hex, "%2.2X", record[i]);
            text += hex;
        }
        text += "\n";
    }
    stored_scripts::expect_text_round_trip(text, token, text);
    // Refused whole, since G is no hex digit. In the next case the stated size is 3 but only 2
    // bytes follow.
    stored_scripts::expect_text_round_trip("paper_body \"Papers.pap\" \"Dots\" size 2\n  hex_data  0G\n", {},
                                           "");
    stored_scripts::expect_text_round_trip("paper_body \"Papers.pap\" \"Dots\" size 3\n  hex_data  0102\n",
                                           {}, "");
}

// Plays lines one after another on the same grain, so the order matters: the scale line enlarges
// the Coarse paper chosen by the first one. What playing records is compared with the token of the
// line itself.
TEST_F(PaperScripts, PlayedLinesChooseThePaperAndSetTheGrain) {
    bytes recorded;
    ASSERT_TRUE(scripts_.play_line("texture \"Papers.pap\" \"Coarse\"\n", &recorded));
    EXPECT_EQ(current_paper_grain.width, 24);
    const bytes names = padded("Papers.pap") + padded("Coarse");
    EXPECT_EQ(recorded, head(8, int32_t(8 + names.size())) + names) << "the choice is recorded again";

    ASSERT_TRUE(scripts_.play_line("grain_position oper 0 row 3 column 5\n", &recorded));
    EXPECT_EQ(current_paper_grain.origin_row, 3);
    EXPECT_EQ(current_paper_grain.origin_column, 5);
    EXPECT_EQ(recorded, head(86, 14) + be16(0) + be16(3) + be16(5));

    ASSERT_TRUE(scripts_.play_line("paper_contrast_slider    2.00000\n", &recorded));
    // Sliders are 16.16 fixed point: 2.0 is 2 << 16, and 0.25 below is 1 << 14.
    EXPECT_EQ(current_paper_grain.contrast, 2 << 16);
    EXPECT_EQ(recorded, value_token(5, 124, be32(2 << 16)));
    ASSERT_TRUE(scripts_.play_line("paper_brightness_slider    0.25000\n", &recorded));
    EXPECT_EQ(current_paper_grain.brightness, 1 << 14);
    ASSERT_TRUE(scripts_.play_line("scale_slider    2.00000\n", &recorded));
    // Coarse is 24 wide, and 24 times 2 is 48.
    EXPECT_EQ(current_paper_grain.width, 48) << "the paper is loaded again at twice its size";
    ASSERT_TRUE(scripts_.play_line("grain_inverted checked\n", &recorded));
    EXPECT_TRUE(current_paper_grain.inverted);
    EXPECT_EQ(recorded, value_token(6, 4, be16(1)));
    ASSERT_TRUE(scripts_.play_line("directional_grain checked\n", &recorded));
    EXPECT_TRUE(is_directional_grain());

    // A body lands in the named library of the working folder, once.
    Handle record = paper_of(3, 2, 9);
    // A token carries the header in the other byte order than memory does, so it is turned before
    // the bytes are written out as hex.
    paper_header_to_other_order(reinterpret_cast<uint8_t*>(*record), get_handle_size(record));
    // A 22-byte header and 3 by 2 cells make 28 bytes.
    std::string text = "paper_body \"Peer\" \"Tiny\" size 28\n  hex_data  ";
    for (int i = 0; i < 28; ++i) {
        char hex[3];
        std::snprintf(hex, sizeof hex, "%2.2X", reinterpret_cast<uint8_t*>(*record)[i]);
        text += hex;
    }
    free_handle(record);
    text += "\n";
    ASSERT_TRUE(scripts_.play_line(text, &recorded));
    EXPECT_TRUE(library_holds(dir_ / "work" / "Peer.PAP", "Tiny"));
    ASSERT_TRUE(scripts_.play_line("texture \"Peer\" \"Tiny\"\n", &recorded));
    EXPECT_EQ(current_paper_grain.width, 3) << "a paper chosen the first time takes the default scale";
}

// Covers names that climb out of the folder and names that start at the root, in the line that
// chooses a paper and in the one that brings its body.
TEST_F(PaperScripts, NamesFromOutsideNeverLeaveTheFolder) {
    bytes recorded;
    EXPECT_FALSE(scripts_.play_line("texture \"../Papers.pap\" \"Basic\"\n", &recorded));
    EXPECT_FALSE(scripts_.play_line("texture \"/etc/Papers.pap\" \"Basic\"\n", &recorded));
    EXPECT_FALSE(scripts_.play_line("paper_body \"../Peer\" \"Tiny\" size 2\n  hex_data  0102\n", &recorded));
    // "../Peer" seen from the working folder would be this file.
    EXPECT_FALSE(fs::exists(dir_ / "Peer.PAP"));
}

// While a session runs, a paper another user sends lands in a library of the session folder, and its
// choice is read from there: the working folder is neither read nor written for the others' tokens.
TEST_F(PaperScripts, DuringASessionPapersLandInTheSessionFolder) {
    // From here until the folder is closed, library names in played lines are looked up in the
    // session folder. Its path is asked for after it is opened.
    ASSERT_TRUE(open_network_file_folder());
    const fs::path session = network_file_folder_path();
    Handle record = paper_of(3, 2, 9);
    paper_header_to_other_order(reinterpret_cast<uint8_t*>(*record), get_handle_size(record));
    std::string hex_data;
    for (int i = 0; i < 28; ++i) {
        char hex[3];
        std::snprintf(hex, sizeof hex, "%2.2X", reinterpret_cast<uint8_t*>(*record)[i]);
        hex_data += hex;
    }
    free_handle(record);
    bytes recorded;
    ASSERT_TRUE(scripts_.play_line("paper_body \"Peer\" \"Tiny\" size 28\n  hex_data  " + hex_data + "\n",
                                   &recorded));
    EXPECT_TRUE(library_holds(session / "Peer.PAP", "Tiny"));
    // The same kind of line put Peer.PAP into the working folder when no session was running.
    EXPECT_FALSE(fs::exists(dir_ / "work" / "Peer.PAP"));
    // The choice carries just the two names, so it depends on the body having been played before
    // it.
    ASSERT_TRUE(scripts_.play_line("texture \"Peer\" \"Tiny\"\n", &recorded));
    EXPECT_EQ(pstring_text(current_paper_grain.paper_name), "Tiny");
    // The working library's papers are not the session's.
    EXPECT_FALSE(scripts_.play_line("texture \"Papers.pap\" \"Coarse\"\n", &recorded) &&
                 pstring_text(current_paper_grain.paper_name) == "Coarse");
    close_network_file_folder();
}

// Damaged tokens of the three opcodes: refused or played, never read past, the working library kept.
TEST_F(PaperScripts, SeededDamageOfTokens) {
    const bytes names = padded("Papers.pap") + padded("Basic");
    Handle record = paper_of(4, 3, 11);
    paper_header_to_other_order(reinterpret_cast<uint8_t*>(*record), get_handle_size(record));
    // A copy of the turned record, so that the handle can be freed before the tokens are built.
    const bytes body(reinterpret_cast<uint8_t*>(*record),
                     reinterpret_cast<uint8_t*>(*record) + get_handle_size(record));
    free_handle(record);
    // One sound token for each opcode: the choice, the grain position and the body. The damage
    // starts from these.
    const bytes goods[] = {
        head(8, int32_t(8 + names.size())) + names,
        head(86, 14) + be16(0) + be16(3) + be16(5),
        head(165, int32_t(8 + 2 + names.size() + body.size())) + be16(int32_t(names.size())) + names + body,
    };
    // The id also goes into the seed, so the three tokens are damaged differently, yet the same
    // way in every run.
    int16_t id = 500;
    for (const bytes& good : goods) {
        for (const auto& copy : damaged_bytes::cuts_and_changes(good, 120, 0x6686u + uint32_t(id), 2)) {
            SCOPED_TRACE(copy.what);
            // Stored as it is, without passing the compiler. The results of playing and printing
            // are ignored because either outcome will do: what counts is that both return and that
            // the library is whole afterwards.
            stored_scripts::store_raw(scripts_.ref, id, copy.bytes);
            (void)scripts_.play(id);
            (void)stored_scripts::printed(id);
            // Makes the id free for the next copy.
            stored_scripts::remove_stored(scripts_.ref, id);
        }
        ++id;
    }
    EXPECT_TRUE(library_holds(working(), "Basic"));
    EXPECT_TRUE(library_holds(working(), "Coarse"));
}

// In a session whose other users lack the chosen paper, its record goes round before the choice; when
// that takes long the user is asked first, and Cancel goes back to the paper chosen before, unrecorded.
class PaperSlowTransfer : public PaperScripts {
  protected:
    // Sets up a session in which the test decides whether the others lack the paper, with alerts
    // let through so that they can be answered. The speed and the stop flag are kept here because
    // the tests change both.
    void SetUp() override {
        PaperScripts::SetUp();
        kept_speed_ = session_speed;
        kept_stopped_ = playback_stopped;
        resources_ = open_resource_file_path(std::string(GESSARY_BUILD_DIR) + "/Support/Gessary Sparlite.rsr",
                                             fsRdPerm);
        ASSERT_GE(resources_, 0);
        ASSERT_NO_FATAL_FAILURE(layer_.start());
        load_standard_dialog_filter();
        set_alerts_silenced(false);
        // Takes the place of asking the other users. The function captures nothing, so it reads
        // the static flag that a test can switch at any time.
        set_paper_broadcast_for_testing(
            [](uint16_t, const unsigned char*, const unsigned char*) { return lacking; });
        // 100 by 10 cells and the 22-byte header make 1022 bytes, the number the estimates below
        // are worked out from.
        ASSERT_TRUE(add_paper_to_library(paper_of(100, 10, 3), P("Wide"), false, false));
    }
    // Silences the alerts again before the rest is taken down and clears the flag, which is static
    // and would otherwise stay set for the next test.
    void TearDown() override {
        dialog_answers::clear();
        set_paper_broadcast_for_testing(nullptr);
        lacking = false;
        session_speed = kept_speed_;
        playback_stopped = kept_stopped_;
        set_alerts_silenced(true);
        layer_.stop();
        if (resources_ >= 0) close_resource_file(resources_);
        PaperScripts::TearDown();
    }
    // Chooses the paper as nobody lacks it: nothing asked, nothing sent.
    void start_from(const char* paper) {
        // The flag is down during the choice, so no transfer is started, and goes up afterwards
        // for the choice under test.
        lacking = false;
        choose_paper(P(paper));
        ASSERT_EQ(pstring_text(current_paper_grain.paper_name), paper);
        lacking = true;
    }
    static inline bool lacking = false;
    uint32_t kept_speed_ = 0;
    uint8_t kept_stopped_ = 0;
    dialog_layer layer_;
    int16_t resources_ = -1;
};

TEST_F(PaperSlowTransfer, AnEstimateAbove20AsksAndCancelGoesBack) {
    // "Wide" and the token's 200 bytes make two pieces of the session: the estimate is speed × 2 / 800 + 1.
    ASSERT_EQ((1022 + 200) / kNetPieceBytes, 2);
    const bytes texture = head(8, int32_t(8 + padded("Papers.pap").size() + padded("Wide").size())) +
                          padded("Papers.pap") + padded("Wide");
    // Speed 60 gives 120 / 800 + 1 = 1 in whole numbers, 7600 gives 19 + 1 = 20, and 8000 gives 20
    // + 1 = 21. So 20 is the last estimate that passes without a question. The last row would be
    // slow enough, but without an earlier choice to go back to nothing is asked.
    const struct {
        const char* what;
        uint32_t speed;
        int16_t button; // the alert's answer, 0: no alert
        bool previous;  // the choice passes the paper of before
        bool goes_on;   // the body and the choice are recorded, "Wide" stays chosen
    } rows[] = {
        {"estimate 1", 60, 0, true, true},
        {"estimate 20", 7600, 0, true, true},
        {"estimate 21, Send", 8000, 1, true, true},
        {"estimate 21, Cancel", 8000, 2, true, false},
        {"estimate 21 with no paper of before", 8000, 0, false, true},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        // Makes Basic the paper of before, whatever the last row left chosen.
        ASSERT_NO_FATAL_FAILURE(start_from("Basic"));
        session_speed = r.speed;
        set_paper_scale(2 << 16);
        // Where no alert should come, one shown would take Cancel and be counted.
        const int16_t button = r.button ? r.button : 2;
        std::string shown;
        dialog_answers::when_shown(0, [button, &shown](WindowPtr d) {
            const std::string text = dialog_item_string(d, 3);
            // The alert's text has places for parameters. They are filled in here so that the
            // estimate can be found in it.
            shown = expand_param_texts(text.data(), text.size());
            dialog_input::click_item(d, button);
        });
        const int16_t id = scripts_.recorded([&] {
            // choose_paper passes on the choice of before by itself. Selecting and recording as
            // two calls leaves it out.
            if (r.previous) {
                choose_paper(P("Wide"));
            } else {
                select_paper(P("Wide"));
                record_paper_choice(current_paper_grain.library_name, current_paper_grain.paper_name);
            }
        });
        // An answer still waiting means that no alert came to use it up.
        EXPECT_EQ(dialog_answers::unanswered(), r.button ? 0u : 1u) << "the alert was shown or not";
        if (r.button) {
            EXPECT_NE(shown.find("(estimate: 21)"), std::string::npos) << shown;
        }
        // In rows without an alert the handler is still waiting and refers to this round's
        // variables.
        dialog_answers::clear();
        const bytes recorded = scripts_.bytes_of(id);
        if (r.goes_on) {
            EXPECT_EQ(pstring_text(current_paper_grain.paper_name), "Wide");
            // The body token alone is longer than the 1022-byte record, so both tokens must be
            // there in full.
            ASSERT_GT(recorded.size(), texture.size() + 1022);
            EXPECT_EQ(bytes(recorded.begin(), recorded.begin() + 2), be16(165)) << "the body goes first";
            EXPECT_EQ(bytes(recorded.end() - ptrdiff_t(texture.size()), recorded.end()), texture);
        } else {
            // After Cancel neither the body nor the choice may reach the script.
            EXPECT_TRUE(recorded.empty());
            EXPECT_EQ(pstring_text(current_paper_grain.paper_name), "Basic");
            EXPECT_EQ(pstring_text(current_paper_grain.library_name), "Papers.pap");
        }
    }
}

// Cancel reopens the library of before; one that no longer opens stops the script being played.
TEST_F(PaperSlowTransfer, CancelReopensThePreviousLibraryOrStopsTheScript) {
    write_library(dir_ / "work" / "Other.pap", {{"Grand", 100}});
    // This Basic is 200 wide and the one in Papers.pap is 20, so the width tells which library was
    // reopened.
    write_library(dir_ / "work" / "Keep.pap", {{"Basic", 200}});
    ASSERT_NO_FATAL_FAILURE(start_from("Basic"));
    // Far above the limit even for a small paper: Grand has 22 + 400 bytes, one piece with the
    // token's 200, and 100000 / 800 + 1 is 126.
    session_speed = 100000;
    // Taken while Basic is chosen. Only the library name is then replaced, so this stands for a
    // choice of Basic made in Keep.pap.
    paper_choice_before before = current_paper_choice();
    set_pstring(before.library, std::string("Keep.pap"));
    ASSERT_TRUE(open_paper_library(P("Other.pap"), volume_, folder_));
    after_paper_library_change();
    // Selects without recording, so the recording further down is the one that asks.
    select_paper(P("Grand"));
    dialog_answers::when_shown(0, [](WindowPtr d) { dialog_input::click_item(d, 2); });
    int16_t id = scripts_.recorded([&] {
        record_paper_choice(current_paper_grain.library_name, current_paper_grain.paper_name, &before);
    });
    EXPECT_EQ(dialog_answers::unanswered(), 0u);
    EXPECT_TRUE(scripts_.bytes_of(id).empty());
    EXPECT_EQ(pstring_text(current_paper_grain.library_name), "Keep.pap");
    EXPECT_EQ(pstring_text(current_paper_grain.paper_name), "Basic");
    EXPECT_EQ(current_paper_grain.width, 200) << "the paper of the library of before";
    // Going back opened Keep.pap over the working library, so the papers of Other.pap are gone
    // from it.
    EXPECT_FALSE(library_holds(working(), "Grand"));
    EXPECT_EQ(playback_stopped, 0);

    // No such file exists, so this time the way back fails. A new answer is set because the first
    // alert used up the other.
    set_pstring(before.library, std::string("Gone.pap"));
    dialog_answers::when_shown(0, [](WindowPtr d) { dialog_input::click_item(d, 2); });
    id = scripts_.recorded([&] {
        record_paper_choice(current_paper_grain.library_name, current_paper_grain.paper_name, &before);
    });
    EXPECT_EQ(dialog_answers::unanswered(), 0u);
    EXPECT_TRUE(scripts_.bytes_of(id).empty());
    EXPECT_EQ(playback_stopped, 1) << "the library of before no longer opens";
}

// The selector lists the papers that have icons (the first ten of twelve), a choice in it chooses and
// records the paper, and its items make the buttons that choose the paper again.
TEST_F(PaperScripts, TheSelectorListsTheIconedPapersAndItsButtonsChooseThem) {
    std::vector<std::pair<std::string, int16_t>> papers;
    for (int i = 0; i < 12; ++i)
        papers.emplace_back("Paper " + std::to_string(i), int16_t(10 + i));
    write_library(dir_ / "elsewhere" / "Twelve.pap", papers);
    ASSERT_TRUE(open_paper_library(P("Twelve.pap"), other_volume_, other_folder_));
    after_paper_library_change();
    CPaperSelector* selector = get_paper_selector();
    ASSERT_NE(selector, nullptr);
    // Papers 10 and 11 have no icon and are not listed.
    ASSERT_EQ(selector->Count(), 10);
    for (int16_t i = 0; i < 10; ++i) {
        EXPECT_EQ(pstring_text(selector->GetItemName(i)), "Paper " + std::to_string(i));
        EXPECT_NE(selector->GetItemData(i), nullptr) << "the icon is the item's thumbnail";
    }
    EXPECT_EQ(pstring_text(selector->GetItemName(selector->Current())),
              pstring_text(current_paper_grain.paper_name));

    // Choosing in the selector does the whole job: it loads the paper, 10 + 3 = 13 wide, and
    // records the choice.
    const bytes recorded =
        scripts_.bytes_of(scripts_.recorded([&] { select_paper_in_selector(P("Paper 3")); }));
    EXPECT_EQ(pstring_text(current_paper_grain.paper_name), "Paper 3");
    EXPECT_EQ(current_paper_grain.width, 13);
    const bytes names = padded("Twelve.pap") + padded("Paper 3");
    EXPECT_EQ(recorded, head(8, int32_t(8 + names.size())) + names) << "the choice is recorded";

    // The first and the last item make buttons. One past the end, -1 and 0x8001, which is -32767
    // in 16 bits, must give null and not read outside the list.
    struct {
        int16_t index;
        const char* paper; // the button's paper; null: no button
    } buttons[] = {{0, "Paper 0"}, {9, "Paper 9"}, {10, nullptr}, {-1, nullptr}, {int16_t(0x8001), nullptr}};
    for (const auto& b : buttons) {
        SCOPED_TRACE(b.index);
        // The caller owns the command it is given.
        std::unique_ptr<CCustomPalCommand> command(selector->NewItemCommand(b.index));
        if (!b.paper) {
            EXPECT_EQ(command, nullptr);
            continue;
        }
        ASSERT_NE(command, nullptr);
        EXPECT_NE(dynamic_cast<CCmdSetPaper*>(command.get()), nullptr);
        EXPECT_TRUE(command->Run());
        EXPECT_EQ(pstring_text(current_paper_grain.paper_name), b.paper);
        // Running the button also moves the selector to its item.
        EXPECT_EQ(selector->Current(), b.index);
    }
    // A button naming a paper the library lacks does nothing.
    CCmdSetPaper missing(P("Twelve.pap"), P("Paper 40"), P("Paper 40"));
    EXPECT_FALSE(missing.Run());
    // Still the paper of the last button that worked.
    EXPECT_EQ(pstring_text(current_paper_grain.paper_name), "Paper 9");
    // The selector outlives a call, so it is removed while its library is still in place.
    delete_paper_selector();
}

} // namespace
