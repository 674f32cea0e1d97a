// The pattern library: a rectangle of a canvas captured into the held block file and kept there over a
// reopen, the current pattern loaded as a wrapping picture with its reduced copies, checked out as a new
// document, chosen from its selector, made the clone source at its scale, and a damaged file refused with
// the held library and the file left as they were.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

#include "Base/current_document.h"
#include "Controls/alerts.h"
#include "Controls/contents_manager.h"
#include "Libraries/library_commands.h"
#include "Libraries/library_files.h"
#include "Libraries/material_choices.h"
#include "Libraries/mip.h"
#include "Libraries/pattern_library.h"
#include "Pictures/picture.h"
#include "Pictures/picture_lifecycle.h"
#include "Platform/DAR32_14/dar_files.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Controls/dialog_utilities.h"
#include "Controls/dialog_values.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Platform/Win32/win32.h"
#include "support/dialog_answers.h"
#include "support/dialog_input.h"
#include "support/dialog_layer.h"
#include "support/engine_test_setup.h"
#include "support/numbered_messages.h"
#include "support/painted_document.h"
#include "support/pstring.h"
#include "support/undo_lists.h"
#include "support/window_png.h"

namespace {

namespace fs = std::filesystem;

// Every canvas pixel tells its place; the top byte is the selection's and is kept as it is.
uint32_t place_colour(int x, int y) {
    return uint32_t(y) << 12 ^ uint32_t(x) ^ 0x00400000u;
}

std::vector<uint32_t> picture_pixels(picture* pic) {
    std::vector<uint32_t> px(size_t(pic->width) * size_t(pic->height));
    IPictureDatabase* db = slot_database(pic->image_plane);
    for (int16_t y = 0; y < pic->height; ++y)
        db->pb_get(y, 0, pic->width, px.data() + size_t(y) * pic->width);
    return px;
}

std::vector<uint32_t> canvas_rect(canvas* doc, const Rect& r) {
    std::vector<uint32_t> px;
    std::vector<uint32_t> row(size_t(doc->width));
    for (int16_t y = r.top; y < r.bottom; ++y) {
        slot_database(doc->image_plane)->pb_get(y, 0, doc->width, row.data());
        px.insert(px.end(), row.begin() + r.left, row.begin() + r.right);
    }
    return px;
}

std::vector<uint8_t> pattern_file_bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// What the clone-source hooks were asked, as the shell's would be.
struct clone_source_log {
    static inline picture* source = nullptr;
    static inline int uses = 0;
    static void use(picture* p) {
        source = p;
        ++uses;
    }
    static bool is_source(const picture* p) { return p != nullptr && p == source; }
    static void use_document(canvas* c) {
        source = c;
        ++uses;
    }
};

class PatternLibrary : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { ASSERT_NO_FATAL_FAILURE(start_scratch_tile_library("pattern_library")); }
    void SetUp() override {
        set_alerts_silenced(true);
        dir_ = fs::temp_directory_path() / ("pattern_library_" + std::to_string(getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        ASSERT_EQ(path_to_folder(dir_.string(), &volume_, &folder_), noErr);
        clone_source_log::source = nullptr;
        clone_source_log::uses = 0;
        set_pattern_clone_source_hooks(
            {clone_source_log::use, clone_source_log::is_source, clone_source_log::use_document});
        ASSERT_NO_FATAL_FAILURE(painted_document::build_canvas(80, 120, place_colour, kArea, doc_, mask_));
    }
    void TearDown() override {
        delete_pattern_selector();
        release_current_pattern();
        set_pattern_clone_source_hooks({});
        set_pattern_window_opener(nullptr);
        held()->SetLibrary(nullptr);
        dispose_test_canvas(doc_);
        current_canvas = nullptr;
        set_alerts_silenced(false);
        fs::remove_all(dir_);
    }
    static PortfolioDataFile* held() { return ContentsManager::Instance()->patternPortfolio; }
    bool open(const std::string& name) { return open_pattern_library(P(name), volume_, folder_); }
    int shown_by(const std::function<void()>& run) {
        return numbered_messages::shown_by((dir_ / "strings.rsrc").string(), run);
    }

    static constexpr Rect kArea{10, 5, 70, 105}; // 100 x 60
    fs::path dir_;
    int16_t volume_ = 0;
    int32_t folder_ = 0;
    canvas* doc_ = nullptr;
    mask_channel* mask_ = nullptr;
};

// A missing library is made empty; a captured rectangle is the current pattern, a wrapping picture of its
// pixels with its reduced copies, and after the file is closed and opened again it is loaded from it.
TEST_F(PatternLibrary, CapturedPatternIsKeptInItsFileOverAReopen) {
    ASSERT_TRUE(open("Patterns.PTL"));
    EXPECT_TRUE(fs::exists(dir_ / "Patterns.PTL"));
    EXPECT_EQ(current_pattern_picture(), nullptr) << "an empty library has no pattern";
    ASSERT_TRUE(add_pattern_from_rect(doc_, kArea, P("Bricks")));
    const std::vector<uint32_t> expected = canvas_rect(doc_, kArea);
    auto expect_current = [&](const char* when) {
        SCOPED_TRACE(when);
        picture* pic = current_pattern_picture();
        ASSERT_NE(pic, nullptr);
        EXPECT_EQ(pstring_text(pattern_name()), "Bricks");
        EXPECT_EQ(pstring_text(pattern_library_name()), "Patterns.PTL");
        EXPECT_EQ(pic->width, 100);
        EXPECT_EQ(pic->height, 60);
        EXPECT_EQ(pic->wrap_on, 1);
        EXPECT_EQ(pic->wrap_kind, 1) << "a captured pattern tiles";
        EXPECT_TRUE(picture_pixels(pic) == expected);
        auto* mip = dynamic_cast<Mip*>(pic->mip);
        ASSERT_NE(mip, nullptr);
        EXPECT_EQ(mip->TilesAcross(), 1);
        EXPECT_GT(mip->Levels(), 1) << "the reduced copies are built";
    };
    expect_current("captured");
    held()->SetLibrary(nullptr);
    release_current_pattern();
    ASSERT_TRUE(open("Patterns.PTL"));
    expect_current("reopened");
}

// What cannot become a pattern leaves the library and the current pattern as they were.
TEST_F(PatternLibrary, RefusedCapturesAddNothing) {
    ASSERT_TRUE(open("Patterns.PTL"));
    ASSERT_TRUE(add_pattern_from_rect(doc_, kArea, P("First")));
    picture* before = current_pattern_picture();
    struct {
        const char* what;
        Rect area;
        std::string name;
    } rows[] = {
        {"empty rectangle", {10, 10, 10, 40}, "Flat"},
        {"past the canvas", {70, 100, 90, 130}, "Outside"},
        {"negative corner", {-1, 0, 10, 10}, "Before"},
        {"name too long", kArea, std::string(32, 'n')},
        {"no name", kArea, ""},
    };
    for (const auto& r : rows) {
        EXPECT_FALSE(add_pattern_from_rect(doc_, r.area, P(r.name))) << r.what;
        EXPECT_EQ(current_pattern_picture(), before) << r.what;
    }
    EXPECT_EQ(held()->GetLibrary()->item_count, 1);
    EXPECT_FALSE(add_pattern_from_rect(nullptr, kArea, P("None")));
    held()->SetLibrary(nullptr);
    EXPECT_FALSE(add_pattern_from_rect(doc_, kArea, P("Nowhere"))) << "no library held";
}

// Check Out Pattern hands a new document of the pattern's pixels, with its reduced copies and tiling, to
// the window opener; without a pattern nothing opens.
TEST_F(PatternLibrary, CheckOutOpensTheCurrentPatternAsADocument) {
    static canvas* shown = nullptr;
    shown = nullptr;
    set_pattern_window_opener([](canvas* c) {
        shown = c;
        return true;
    });
    ASSERT_TRUE(open("Patterns.PTL"));
    EXPECT_EQ(shown_by(check_out_pattern), 634) << "no pattern: a message says so";
    EXPECT_EQ(shown, nullptr) << "no pattern, no document";
    const Rect small{0, 0, 30, 50};
    ASSERT_TRUE(add_pattern_from_rect(doc_, small, P("Small")));
    check_out_pattern();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->width, 50);
    EXPECT_EQ(shown->height, 30);
    EXPECT_TRUE(picture_pixels(shown) == canvas_rect(doc_, small));
    EXPECT_EQ(shown->wrap_on, 1);
    auto* mip = dynamic_cast<Mip*>(shown->mip);
    ASSERT_NE(mip, nullptr);
    EXPECT_GT(mip->Levels(), 1);
    EXPECT_NE(static_cast<picture*>(shown), current_pattern_picture()) << "the document is a copy";
    canvas* c = shown;
    dispose_test_canvas(c);
    // An opener that cannot show it leaves nothing behind (the sanitizers watch for the leak).
    set_pattern_window_opener([](canvas*) { return false; });
    check_out_pattern();
}

// The selector lists the library's patterns in file order with their thumbnails; an index chooses its
// pattern at scale 1.0, one past the list chooses nothing; Open Library of another file loads its first.
TEST_F(PatternLibrary, TheSelectorChoosesItsPattern) {
    ASSERT_TRUE(open("Patterns.PTL"));
    ASSERT_TRUE(add_pattern_from_rect(doc_, {0, 0, 20, 20}, P("Stones")));
    ASSERT_TRUE(add_pattern_from_rect(doc_, {0, 0, 10, 30}, P("Weeds")));
    CPatternSelector* selector = get_pattern_selector();
    ASSERT_NE(selector, nullptr);
    ASSERT_EQ(selector->Count(), 2);
    EXPECT_EQ(pstring_text(selector->GetItemName(0)), "Stones");
    EXPECT_EQ(pstring_text(selector->GetItemName(1)), "Weeds");
    set_pattern_scale(3 << 15);
    struct {
        int16_t index;
        const char* chosen;
        int16_t width;
    } rows[] = {{0, "Stones", 20}, {1, "Weeds", 30}, {2, "Weeds", 30}, {-1, "Weeds", 30}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.index);
        select_pattern_by_index(r.index);
        EXPECT_EQ(pstring_text(pattern_name()), r.chosen);
        ASSERT_NE(current_pattern_picture(), nullptr);
        EXPECT_EQ(current_pattern_picture()->width, r.width);
        EXPECT_EQ(get_pattern_scale(), 1 << 16) << "a choice is at scale 1.0";
    }
    EXPECT_TRUE(select_pattern_by_name(P("Stones")));
    EXPECT_FALSE(select_pattern_by_name(P("Missing")));
    EXPECT_EQ(pstring_text(pattern_name()), "Stones");

    // Another library: its first pattern becomes current and the selector shows its items.
    ASSERT_TRUE(create_library_file(P("Other.PTL"), volume_, folder_, four_cc("PATL")));
    {
        library_file* other = open_library_file(P("Other.PTL"), volume_, folder_);
        ASSERT_NE(other, nullptr);
        const std::vector<uint32_t> px(16, 0x00123456u);
        ASSERT_TRUE(store_library_picture_item(other, P("Dots"), 4, 4, px.data(), 4, nullptr));
        close_library_file(other);
    }
    ASSERT_TRUE(open("Other.PTL"));
    EXPECT_EQ(pstring_text(pattern_name()), "Dots");
    EXPECT_EQ(selector->Count(), 1);
}

// The pattern made the clone source wraps; a scale commit refreshes the source and records the scale; a
// pattern loaded while it is the source moves the source to the new picture, and releasing it lets go.
TEST_F(PatternLibrary, TheCloneSourceFollowsThePattern) {
    ASSERT_TRUE(open("Patterns.PTL"));
    ASSERT_TRUE(add_pattern_from_rect(doc_, {0, 0, 20, 20}, P("One")));
    picture* one = current_pattern_picture();
    one->wrap_on = 0;
    use_pattern_as_clone_source(one);
    EXPECT_EQ(clone_source_log::source, one);
    EXPECT_EQ(one->wrap_on, 1);
    const int uses = clone_source_log::uses;
    set_pattern_scale(2 << 16);
    commit_pattern_scale();
    EXPECT_EQ(get_pattern_scale(), 2 << 16);
    EXPECT_EQ(clone_source_log::uses, uses + 1) << "the source's corners follow the scale";
    set_pattern_scale(1000 << 16);
    EXPECT_EQ(get_pattern_scale(), 16 << 16) << "held to its range";
    ASSERT_TRUE(add_pattern_from_rect(doc_, {0, 0, 10, 10}, P("Two")));
    EXPECT_EQ(clone_source_log::source, current_pattern_picture())
        << "the source never reads a freed picture";
    release_current_pattern();
    EXPECT_EQ(clone_source_log::source, nullptr);
    // A document defined as the pattern source wraps and is the source.
    define_pattern(0);
    EXPECT_EQ(clone_source_log::source, static_cast<picture*>(doc_));
    EXPECT_EQ(doc_->wrap_on, 1);
}

// Seeded changes of a kept pattern library: each copy either opens, and every pattern in it loads or is
// refused without reading past anything, or is refused with message 19, the file untouched and the held
// library the one before.
TEST_F(PatternLibrary, DamagedFilesAreRefusedAndChangeNothing) {
    ASSERT_TRUE(open("Patterns.PTL"));
    ASSERT_TRUE(add_pattern_from_rect(doc_, {0, 0, 20, 130 - 10}, P("Wide")));
    ASSERT_TRUE(add_pattern_from_rect(doc_, {0, 0, 8, 8}, P("Tiny")));
    held()->SetLibrary(nullptr);
    release_current_pattern();
    const std::vector<uint8_t> good = pattern_file_bytes(dir_ / "Patterns.PTL");
    ASSERT_TRUE(create_library_file(P("Kept.PTL"), volume_, folder_, four_cc("PATL")));
    ASSERT_TRUE(open("Kept.PTL"));
    library_file* kept = held()->GetLibrary();
    std::mt19937 random(6601);
    int refused = 0;
    for (int round = 0; round < 200; ++round) {
        std::vector<uint8_t> bytes = good;
        for (int k = 0, n = 1 + int(random() % 3); k < n; ++k) {
            const size_t at = random() % 2 ? random() % kLibraryHeaderSize
                                           : kLibraryHeaderSize + random() % size_t(kLibraryBlockSize);
            bytes[at] = uint8_t(bytes[at] ^ (1 + random() % 255));
        }
        if (round % 10 == 0) bytes.resize(random() % bytes.size());
        std::ofstream(dir_ / "Bad.PTL", std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        bool opened = false;
        const int message = shown_by([&] { opened = open("Bad.PTL"); });
        if (!opened) {
            ++refused;
            EXPECT_EQ(message, 19) << round;
            EXPECT_EQ(held()->GetLibrary(), kept) << round;
            EXPECT_TRUE(pattern_file_bytes(dir_ / "Bad.PTL") == bytes) << round;
            continue;
        }
        for (const auto& name : library_item_names(held()->GetLibrary()))
            (void)load_pattern(name.data(), 1 << 16);
        check_out_pattern();
        release_current_pattern();
        ASSERT_TRUE(open("Kept.PTL"));
        kept = held()->GetLibrary();
    }
    EXPECT_GT(refused, 0);
}

// Capture Pattern as a user answers dialog 47: the proposed name typed over, a name too long refused with
// the dialog kept up, Cancel adding nothing; without a selection a message asks for one.
class PatternCaptureDialog : public PatternLibrary {
  protected:
    void SetUp() override {
        PatternLibrary::SetUp();
        resources_ = open_resource_file_path(std::string(GESSARY_BUILD_DIR) + "/Support/Gessary Sparlite.rsr",
                                             fsRdPerm);
        ASSERT_GE(resources_, 0);
        ASSERT_NO_FATAL_FAILURE(layer_.start());
        load_standard_dialog_filter();
        ASSERT_TRUE(open("Patterns.PTL"));
    }
    void TearDown() override {
        dialog_answers::clear();
        layer_.stop();
        if (resources_ >= 0) close_resource_file(resources_);
        PatternLibrary::TearDown();
    }
    dialog_layer layer_;
    int16_t resources_ = -1;
};

TEST_F(PatternCaptureDialog, TheDialogNamesThePattern) {
    fs::create_directories(fs::path(GESSARY_BUILD_DIR) / "libraries");
    struct {
        const char* what;
        std::vector<std::string> typed; // each typed over the one before, then Return; empty: Escape
        const char* added;
    } rows[] = {
        {"Cancel", {}, nullptr},
        {"a name", {"Tiles"}, "Tiles"},
        {"too long, then shorter", {std::string(32, 'n'), "Short"}, "Short"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        bool shown = false;
        dialog_answers::when_shown(47, [&](WindowPtr dialog) {
            shown = true;
            EXPECT_EQ(dialog_item_string(dialog, 3), "Untitled") << "the proposed name";
            if (r.added && r.typed.size() == 1) {
                dialog_input::draw_pending_updates();
                window_png::write_window(dialog, "libraries", "capture_pattern_dialog.png");
            }
            // The keys are taken once this returns: each name after the first first deletes the one before.
            select_item_text(dialog, 3, 0, 0x7FFF);
            size_t typed = 0;
            for (const std::string& name : r.typed) {
                for (size_t i = 0; i < typed; ++i)
                    dialog_input::press_key(VK_BACK, 8);
                dialog_input::type_text(name);
                dialog_input::press_return();
                typed = name.size();
            }
            if (!r.added) dialog_input::press_escape();
        });
        const int32_t before = held()->GetLibrary()->item_count;
        capture_pattern_dialog(0);
        EXPECT_TRUE(shown);
        dialog_answers::clear();
        if (!r.added) {
            EXPECT_EQ(held()->GetLibrary()->item_count, before);
            continue;
        }
        EXPECT_EQ(held()->GetLibrary()->item_count, before + 1);
        EXPECT_EQ(pstring_text(pattern_name()), r.added);
        ASSERT_NE(current_pattern_picture(), nullptr);
        EXPECT_EQ(current_pattern_picture()->width, 100);
        EXPECT_EQ(current_pattern_picture()->height, 60);
    }
    // Without a selection a message asks for one and no name is asked.
    doc_->selection_active = 0;
    bool shown = false;
    dialog_answers::when_shown(47, [&](WindowPtr) { shown = true; });
    EXPECT_EQ(shown_by([] { capture_pattern_dialog(0); }), 623);
    EXPECT_FALSE(shown);
}

} // namespace
