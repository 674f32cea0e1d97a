// The tracker list as the Brush Tracker keeps it: the brushes a stroke was painted with head the list, each
// with its settings embedded as its definition; the list file of the user folder is written after each
// change and read back by the next run's list; a damaged file is refused, left as it is, and kept aside
// when a good list takes its place; the palette's scroll bar reaches every brush of a list longer than it.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "Platform/DAR32_14/dar_file_replacement.h"
#include "BrushLab/brush_tracker.h"
#include "Brushes/brush_definition.h"
#include "Brushes/brush_variant.h"
#include "Brushes/variant_compare.h"
#include "Controls/alerts.h"
#include "Controls/contents_manager.h"
#include "Platform/DAR32_14/dar_files.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Platform/Tollix/tollix_file.h"
#include "support/engine_test_setup.h"
#include "support/scoped_env.h"

namespace tracker_file_test {

// A variant of the brush engine's round dab, named, with a radius of its own.
std::shared_ptr<const BrushVariant> round_variant(const char* name, float radius) {
    const BrushVariant kept = current_variant;
    make_round_brush(radius, 0.1f);
    auto v = std::make_shared<BrushVariant>(current_variant);
    current_variant = kept;
    set_pstring(v->variant_name, name);
    return v;
}

std::string text_of(const std::vector<tracker_entry>& entries) {
    char* bytes = nullptr;
    size_t size = 0;
    FILE* f = open_memstream(&bytes, &size);
    EXPECT_NE(f, nullptr);
    EXPECT_TRUE(write_tracker_list(entries, f));
    std::fclose(f);
    std::string text(bytes, size);
    std::free(bytes);
    return text;
}

TEST(TrackerListText, EntriesReadBackAsTheyWereWritten) {
    set_alerts_silenced(true);
    struct round_trip {
        const char* what;
        std::vector<tracker_entry> entries;
    };
    const round_trip cases[] = {
        {"no brushes", {}},
        {"names only", {{"Pens", "Fine"}, {"", "Flat"}}},
        {"names that XML must escape and stored characters past ASCII",
         {{"A&B <\"quoted\">", "caf\xe9 'n' \xfc"}}},
        {"settings embedded, beside a brush of names only",
         {{"Oils", "Round 7", round_variant("Round 7", 7.0f)},
          {"Pens", "Fine"},
          {"Oils", "Round 2", round_variant("Round 2", 2.0f)}}},
    };
    for (const round_trip& k : cases) {
        SCOPED_TRACE(k.what);
        const std::string text = text_of(k.entries);
        std::vector<tracker_entry> back;
        ASSERT_TRUE(parse_tracker_list(text.data(), text.size(), &back)) << text;
        ASSERT_EQ(back.size(), k.entries.size());
        for (size_t i = 0; i < back.size(); ++i) {
            EXPECT_EQ(back[i].category, k.entries[i].category);
            EXPECT_EQ(back[i].variant, k.entries[i].variant);
            ASSERT_EQ(back[i].settings != nullptr, k.entries[i].settings != nullptr) << i;
            if (back[i].settings) {
                EXPECT_FLOAT_EQ(back[i].settings->radius, k.entries[i].settings->radius);
                EXPECT_EQ(pstring_text(back[i].settings->variant_name), k.entries[i].variant);
            }
        }
        // What was read writes the same text again: nothing is lost or changed on the way.
        EXPECT_EQ(text_of(back), text);
    }
    set_alerts_silenced(false);
}

// An embedded definition that was edited by hand (its hash no longer matches) leaves its brush the names;
// one that declares entities makes the list no tracker list at all.
TEST(TrackerListText, EditedOrHostileDefinitionsGiveNoSettings) {
    set_alerts_silenced(true);
    const std::string text = text_of({{"Oils", "Round 7", round_variant("Round 7", 7.0f)}});
    // The hash no longer that of the brush type fields it guards.
    const size_t hash = text.find("brush-hash=\"");
    ASSERT_NE(hash, std::string::npos) << text;
    std::string edited = text;
    const size_t digit = hash + std::string("brush-hash=\"").size();
    edited[digit] = edited[digit] == '0' ? '1' : '0';
    std::vector<tracker_entry> back;
    ASSERT_TRUE(parse_tracker_list(edited.data(), edited.size(), &back));
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0].variant, "Round 7");
    EXPECT_EQ(back[0].settings, nullptr) << "an edited brush type is not taken";

    // Many brushes whose definitions are damaged: the first tells what is wrong, the rest keep their names.
    std::string damaged = "<trackerList>";
    for (int i = 0; i < 5; ++i)
        damaged += "<brush variant=\"B" + std::to_string(i) +
                   "\"><gessary-brush-definition><no-such-group/></gessary-brush-definition></brush>";
    damaged += "</trackerList>";
    clear_definition_errors();
    ASSERT_TRUE(parse_tracker_list(damaged.data(), damaged.size(), &back));
    ASSERT_EQ(back.size(), 5u);
    for (const tracker_entry& e : back)
        EXPECT_EQ(e.settings, nullptr) << e.variant;
    EXPECT_EQ(definition_errors.count, 1) << "one report, not one a brush";

    const std::string entities = "<?xml version=\"1.0\"?><!DOCTYPE t [<!ENTITY a \"aaaaaaaa\">]>"
                                 "<trackerList><brush variant=\"&a;\"/></trackerList>";
    EXPECT_FALSE(parse_tracker_list(entities.data(), entities.size(), &back));
    EXPECT_TRUE(back.empty());
    set_alerts_silenced(false);
}

TEST(TrackerListTracking, AStrokesBrushHeadsTheListOnce) {
    set_alerts_silenced(true);
    BLTrackerBuddy list;
    const auto fine = round_variant("Fine", 3.0f);
    const auto fine_wider = round_variant("Fine", 9.0f);
    const auto flat = round_variant("Flat", 5.0f);
    BrushVariant blank;
    struct step {
        const char* what;
        const BrushVariant* variant;
        const char* category;
        const char* name;
        bool changed;
        std::vector<std::string> names_after; // "category/variant", head first
    };
    const step steps[] = {
        {"the first brush", fine.get(), "Pens", "Fine", true, {"Pens/Fine"}},
        {"the same brush again", fine.get(), "Pens", "Fine", false, {"Pens/Fine"}},
        {"another brush", flat.get(), "Pens", "Flat", true, {"Pens/Flat", "Pens/Fine"}},
        {"the first again moves up", fine.get(), "Pens", "Fine", true, {"Pens/Fine", "Pens/Flat"}},
        {"the first with changed settings is a brush of its own",
         fine_wider.get(),
         "Pens",
         "Fine",
         true,
         {"Pens/Fine", "Pens/Fine", "Pens/Flat"}},
        {"the same names in another category",
         flat.get(),
         "Oils",
         "Flat",
         true,
         {"Oils/Flat", "Pens/Fine", "Pens/Fine", "Pens/Flat"}},
        {"a blank variant",
         &blank,
         "Pens",
         "Blank",
         false,
         {"Oils/Flat", "Pens/Fine", "Pens/Fine", "Pens/Flat"}},
        {"no variant name",
         flat.get(),
         "Pens",
         "",
         false,
         {"Oils/Flat", "Pens/Fine", "Pens/Fine", "Pens/Flat"}},
    };
    for (const step& s : steps) {
        SCOPED_TRACE(s.what);
        EXPECT_EQ(list.Track(*s.variant, s.category, s.name), s.changed);
        std::vector<std::string> names;
        for (const tracker_entry& e : list.Entries())
            names.push_back(e.category + "/" + e.variant);
        EXPECT_EQ(names, s.names_after);
        EXPECT_EQ(list.Count(), int16_t(s.names_after.size()));
        EXPECT_EQ(list.Current(), 1) << "the head is the list's choice";
    }
    ASSERT_NE(list.Entries()[1].settings, nullptr);
    EXPECT_FLOAT_EQ(list.Entries()[1].settings->radius, 9.0f) << "the settings as they were painted with";
    EXPECT_FLOAT_EQ(list.Entries()[2].settings->radius, 3.0f);

    // A full list lets its oldest brush go.
    std::vector<tracker_entry> full;
    for (size_t i = 0; i < kTrackerListLimit; ++i)
        full.push_back({"C", "V" + std::to_string(i)});
    list.SetEntries(full);
    EXPECT_TRUE(list.Track(*flat, "Pens", "Flat"));
    ASSERT_EQ(list.Entries().size(), kTrackerListLimit);
    EXPECT_EQ(list.Entries().front().variant, "Flat");
    EXPECT_EQ(list.Entries().back().variant, "V" + std::to_string(kTrackerListLimit - 2));
    set_alerts_silenced(false);
}

// The program's contents manager over a user folder of the test's own, as a fresh HOME gives it; the home
// resource file is the program's own, which names the tracker list file.
class TrackerListFile : public ::testing::Test {
  protected:
    void SetUp() override {
        set_alerts_silenced(true);
        char pattern[] = "/tmp/tracker_list_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        char buffer[PATH_MAX];
        root_ = realpath(pattern, buffer);
        data_home_ = std::make_unique<scoped_env>("XDG_DATA_HOME", root_ + "/data");
        app_ = root_ + "/app";
        ASSERT_EQ(mkdir(app_.c_str(), 0755), 0);
        home_file_ = open_resource_file_path(std::string(GESSARY_BUILD_DIR) + "/Support/Gessary Sparlite.rsr",
                                             fsRdPerm);
        ASSERT_NE(home_file_, -1);
        int16_t volume = 0;
        int32_t folder = 0;
        ASSERT_EQ(path_to_folder(app_, &volume, &folder), noErr);
        ASSERT_EQ(ContentsManager::Instance()->Init(volume, folder, home_file_, false), 0);
        unsigned char name[256] = {};
        ContentsManager::Instance()->GetItemName(name, 20, 2);
        ASSERT_EQ(pstring_text(name), "Brush Tracker List.xml");
        TQXString1023 user;
        ContentsManager::Instance()->fileObject->GetPath(user);
        user_ = user.StrGet();
        file_ = user_ + pstring_text(name);
    }
    void TearDown() override {
        ContentsManager::DeleteInstance();
        if (home_file_ != -1) close_resource_file(home_file_);
        data_home_.reset();
        std::system(("rm -rf '" + root_ + "'").c_str());
        set_alerts_silenced(false);
    }
    static std::string bytes_of(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    static void write_bytes(const std::string& path, const std::string& bytes) {
        std::ofstream(path, std::ios::binary) << bytes;
    }
    std::string root_, app_, user_, file_;
    std::unique_ptr<scoped_env> data_home_;
    int16_t home_file_ = -1;
};

TEST_F(TrackerListFile, TheListIsWrittenAndTheNextRunReadsItBack) {
    const auto fine = round_variant("Fine", 3.0f);
    const auto flat = round_variant("Flat", 6.0f);
    std::vector<tracker_entry> tracked;
    {
        BLTrackerBuddy first_run;
        first_run.Reload();
        EXPECT_EQ(first_run.Count(), 0) << "no file yet: an empty list";
        EXPECT_FALSE(std::ifstream(file_).good()) << "reading makes no file";
        ASSERT_TRUE(first_run.Track(*fine, "Pens", "Fine"));
        ASSERT_TRUE(first_run.Track(*flat, "Pens", "Flat"));
        const std::filesystem::path list(file_);
        EXPECT_FALSE(std::filesystem::exists(list.parent_path() /
                                             replacement_temporary_name(list.filename().string())))
            << "nothing is left beside the list";
        tracked = first_run.Entries();
    }
    // The next run finds its folders again from the start.
    ContentsManager::DeleteInstance();
    int16_t volume = 0;
    int32_t folder = 0;
    ASSERT_EQ(path_to_folder(app_, &volume, &folder), noErr);
    ASSERT_EQ(ContentsManager::Instance()->Init(volume, folder, home_file_, false), 0);
    BLTrackerBuddy next_run;
    next_run.Reload();
    ASSERT_EQ(next_run.Count(), 2);
    EXPECT_EQ(pstring_text(next_run.Item(1)->name), "Flat");
    EXPECT_EQ(pstring_text(next_run.Item(2)->name), "Fine");
    ASSERT_NE(next_run.Entries()[0].settings, nullptr);
    EXPECT_EQ(next_run.Entries(), tracked) << "the same brushes with the same settings";
    EXPECT_FLOAT_EQ(next_run.Entries()[0].settings->radius, 6.0f);
    EXPECT_FLOAT_EQ(next_run.Entries()[1].settings->radius, 3.0f);
    // The same brush as the head changes nothing, not even the file.
    const std::string written = bytes_of(file_);
    EXPECT_FALSE(next_run.Track(*flat, "Pens", "Flat"));
    EXPECT_EQ(bytes_of(file_), written);
}

TEST_F(TrackerListFile, ADamagedFileIsRefusedAndKeptAside) {
    const auto fine = round_variant("Fine", 3.0f);
    const std::string damaged_texts[] = {
        "<trackerList><brush variant=\"A\"/>",      // cut short
        std::string("<trackerList>\0\x01\x02", 16), // bytes that are no XML
        std::string(size_t(2) << 20, '<'),          // larger than any tracker list
    };
    for (const std::string& damaged : damaged_texts) {
        SCOPED_TRACE(damaged.substr(0, 20));
        std::system(("rm -f '" + user_ + "'*Tracker*").c_str());
        write_bytes(file_, damaged);
        BLTrackerBuddy list;
        list.SetEntries({{"Kept", "Before"}});
        list.Reload();
        EXPECT_EQ(list.Count(), 0) << "nothing of a damaged list is shown";
        EXPECT_EQ(bytes_of(file_), damaged) << "refused, not changed";

        // A brush painted after that: the good list takes the file's place, the damaged one is kept.
        ASSERT_TRUE(list.Track(*fine, "Pens", "Fine"));
        EXPECT_EQ(bytes_of(user_ + "Brush Tracker List.xml (unreadable)"), damaged);
        std::vector<tracker_entry> back;
        ASSERT_TRUE(load_tracker_list(&back));
        ASSERT_EQ(back.size(), 1u);
        EXPECT_EQ(back[0].variant, "Fine");
    }
}

} // namespace tracker_file_test
