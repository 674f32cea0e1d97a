// The brush settings data file against the tables written from it and the tables it names: each
// slider's row, named command, script command, script value name and palette widget, each brush lab row,
// the attributes a brush definition file is written with and the members variants are compared by, so that a change to the data that was not
// written out, or one that disagrees with the command or element names, fails here.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "BrushControls/brush_control_commands.h"
#include "BrushControls/brush_slider_rows.h"
#include "BrushLab/variant_parameters.h"
#include "Brushes/brush_definition.h"
#include "Brushes/brush_variant.h"
#include "Brushes/variant_compare_rows.h"
#include "CommandRegistry/named_command_dispatcher.h"
#include "Controls/command_names.h"
#include "Controls/element_names.h"

namespace {

using fields = std::map<std::string, std::string>;

// read_settings turns tools/brush_settings.txt into one map of strings per row, and each test
// holds a table or resource of the program against those maps. slider_rows keeps the rows that
// have a slider key, in file order, and a row's position there is its index into kBrushSliderRows,
// so moving a slider row in the data matters as much as editing it. Numbers stay text until a test
// converts them, and at() throws on a missing key, which fails the test. Paths are taken from two
// levels above the test data folder, so the source tree must be present at run time.
std::string tree_file(const char* path) {
    return std::string(GESSARY_TEST_DATA) + "/../../" + path;
}

// key=value words, a value in double quotes may hold spaces; a row's indented lines continue it.
std::vector<fields> read_settings() {
    // A file that cannot be opened gives no lines and so an empty result, which the tests' row
    // counts then catch.
    std::ifstream in(tree_file("tools/brush_settings.txt"));
    std::vector<fields> rows;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        size_t at = 0;
        // A line starting in the first column opens a row and its first word is stored under
        // "key". An indented line keeps at = 0 and adds to the last row, so the first data line
        // must not be indented. A line of a single word leaves at as npos, and the loop below does
        // not run.
        if (line[0] != ' ') {
            at = line.find(' ');
            rows.push_back({{"key", line.substr(0, at)}});
        }
        // For the words a="x y" b=3 the first turn stores a as x y and moves past the closing
        // quote; the second stores b as 3, which runs to the end of the line.
        while (at < line.size()) {
            while (at < line.size() && line[at] == ' ')
                ++at;
            if (at >= line.size()) break;
            // Each word after the key needs its own '=', since the name is taken as everything up
            // to the next one.
            const size_t equals = line.find('=', at);
            const std::string name = line.substr(at, equals - at);
            std::string value;
            at = equals + 1;
            if (at < line.size() && line[at] == '"') {
                const size_t end = line.find('"', at + 1);
                value = line.substr(at + 1, end - at - 1);
                at = end + 1;
            } else {
                const size_t end = line.find(' ', at);
                value = line.substr(at, end == std::string::npos ? std::string::npos : end - at);
                at = end == std::string::npos ? line.size() : end;
            }
            // A name given twice in a row keeps its last value.
            rows.back()[name] = value;
        }
    }
    return rows;
}

// "11,2" gives "11" and "2". Spaces are kept, and an empty text gives no parts at all, so callers
// that take [0] need a value that is not empty.
std::vector<std::string> split(const std::string& text) {
    std::vector<std::string> parts;
    std::stringstream in(text);
    for (std::string part; std::getline(in, part, ',');)
        parts.push_back(part);
    return parts;
}

std::vector<fields> slider_rows(const std::vector<fields>& rows) {
    std::vector<fields> sliders;
    for (const fields& r : rows)
        if (r.count("slider")) sliders.push_back(r);
    return sliders;
}

TEST(BrushSettingsData, EverySliderRowIsWrittenFromItsData) {
    const std::vector<fields> sliders = slider_rows(read_settings());
    // Asserted, not just expected, because the loop uses the same index for both lists.
    ASSERT_EQ(sliders.size(), size_t(brush_slider_count)) << "a slider for every slider row";
    for (size_t i = 0; i < sliders.size(); ++i) {
        const fields& r = sliders[i];
        const brush_slider_row& row = kBrushSliderRows[i];
        SCOPED_TRACE(r.at("key"));
        // The slider value is a pair: the element id, then the slot.
        const std::vector<std::string> slider = split(r.at("slider"));
        EXPECT_EQ(row.element, std::stoi(slider[0]));
        EXPECT_EQ(row.slot, std::stoi(slider[1]));
        EXPECT_EQ(row.command_id, std::stoi(r.at("command")));
        EXPECT_STREQ(row.command_name, r.at("name").c_str());
        EXPECT_STREQ(row.script_name, split(r.at("script"))[0].c_str());
        EXPECT_EQ(row.vocabulary, std::stoi(r.at("vocabulary")));
        // Checked both ways: a row has a member pointer exactly when its flags contain float_copy.
        EXPECT_EQ(row.field != nullptr, r.count("flags") && r.at("flags").find("float_copy") != std::string::npos);
    }
}

// Each panel's load reads the sliders of its data rows, and only those.
TEST(BrushSettingsData, PanelLoadsReadTheirDataRows) {
    // The names on the left are the values the data uses for its loaded key.
    const std::map<std::string, std::span<const BrushSlider>> loads = {
        {"liquid_ink", kLoadedLiquidInkSliders}, {"oil", kLoadedOilSliders},
        {"water", kLoadedWaterSliders},          {"spread_flow", kLoadedSpreadFlowSliders},
        {"impasto", kLoadedImpastoSliders},      {"plain", kLoadedPlainSliders},
    };
    const std::vector<fields> sliders = slider_rows(read_settings());
    for (const auto& [load, loaded] : loads) {
        SCOPED_TRACE(load);
        // Both lists are vectors of keys, so a load that reads the right sliders in another order
        // fails as well.
        std::vector<std::string> expected, read;
        for (size_t i = 0; i < sliders.size(); ++i)
            if (sliders[i].count("loaded") && sliders[i].at("loaded") == load) expected.push_back(sliders[i].at("key"));
        for (BrushSlider s : loaded) {
            // The enumerator serves as an index into the data's slider rows, which holds only
            // while both are in the same order.
            read.push_back(sliders[size_t(s)].at("key"));
            EXPECT_NE(kBrushSliderRows[s].field, nullptr) << "a loaded slider has a member to read";
        }
        EXPECT_EQ(read, expected);
    }
}

TEST(BrushSettingsData, SliderCommandsAgreeWithTheNameTablesAndTheSwitch) {
    for (const fields& r : slider_rows(read_settings())) {
        SCOPED_TRACE(r.at("key"));
        const int16_t id = int16_t(std::stoi(r.at("command")));
        EXPECT_EQ(find_command_id(r.at("name").c_str()), id) << "the command names table names the id";
        EXPECT_NE(named_command_case_of(id), nullptr) << "the named command switch runs it";
        const std::vector<std::string> slider = split(r.at("slider"));
        // Stays false when no vocabulary entry has the script name; without it the checks inside
        // the loop would pass by never running.
        bool scripted = false;
        const std::span<const brush_control_command> vocabulary = brush_control_commands();
        for (size_t place = 0; place < vocabulary.size(); ++place)
            if (const brush_control_command& c = vocabulary[place]; split(r.at("script"))[0] == c.name) {
                scripted = true;
                // The entry is found by name and its position then compared, so inserting a
                // command earlier in the vocabulary shifts the place of those after it and fails
                // here.
                EXPECT_EQ(place, size_t(std::stoi(r.at("vocabulary")))) << "the script command in its place";
                EXPECT_EQ(c.slot, std::stoi(slider[1]));
                EXPECT_EQ(c.element, std::stoi(slider[0]));
                EXPECT_TRUE(c.is_long);
            }
        EXPECT_TRUE(scripted) << "a script command for the slider";
    }
}

// The brush controls palette's sliders run their setting's command and show their setting's element.
TEST(BrushSettingsData, PaletteSlidersNameTheSettingsElement) {
    // Keyed by the command's name, the text a palette widget carries in the resource source.
    std::map<std::string, int16_t> element_of_command;
    for (const fields& r : slider_rows(read_settings()))
        element_of_command[r.at("name")] = int16_t(std::stoi(split(r.at("slider"))[0]));
    std::ifstream in(tree_file("Resources/brush_controls.r"));
    ASSERT_TRUE(in.good());
    int checked = 0;
    for (std::string line; std::getline(in, line);) {
        const size_t command = line.find(" command \"");
        const size_t element = line.find(" element \"");
        if (command == std::string::npos || element == std::string::npos) continue;
        // Both search texts, with their leading space and opening quote, are 10 characters long,
        // so + 10 lands on the first letter of the name.
        const size_t name_at = command + 10, element_at = element + 10;
        const std::string name = line.substr(name_at, line.find('"', name_at) - name_at);
        const auto found = element_of_command.find(name);
        // Widgets that run some other command are passed over; the count at the end makes sure
        // that not all of them were.
        if (found == element_of_command.end()) continue;
        const std::string element_name = line.substr(element_at, line.find('"', element_at) - element_at);
        EXPECT_EQ(find_element_id(element_name.c_str()), found->second) << name;
        ++checked;
    }
    EXPECT_GT(checked, 0);
}

TEST(BrushSettingsData, LabRowsInTheirPlaces) {
    int labs = 0;
    // A default variant will do, since only the parameter's name is read.
    const BrushVariant variant;
    for (const fields& r : read_settings()) {
        if (!r.count("lab")) continue;
        SCOPED_TRACE(r.at("key"));
        ++labs;
        const char* name = nullptr;
        variant_parameter_outputs out;
        // Only the name is asked for; the other outputs keep their defaults.
        out.name = &name;
        ASSERT_TRUE(enumerate_variant_parameter(variant, std::stoi(r.at("lab")), out));
        EXPECT_STREQ(name, r.at("lab_name").c_str());
    }
    EXPECT_EQ(labs, kVariantParameterCount);
}

// String list 23 names each script value slot by its script command: "capillary_factor_slider" is
// "Capillary Factor Slider".
TEST(BrushSettingsData, ScriptValueNamesAreTheSlidersScriptNames) {
    std::map<int, std::string> value_names;
    std::ifstream in(tree_file("Resources/main.r"));
    bool inside = false;
    for (std::string line; std::getline(in, line);) {
        // The space after 23 keeps a list such as 230 from matching, and a line holding just "}"
        // ends the list.
        if (line.rfind("strings 23 ", 0) == 0) inside = true;
        else if (inside && line == "}") break;
        else if (inside) {
            const size_t colon = line.find(": \"");
            if (colon == std::string::npos) continue;
            // For 12: "Size" the colon is at 2, the text starts at 5 and the last quote is at 9,
            // so the length is 9 - 2 - 3 = 4.
            value_names[std::stoi(line.substr(0, colon))] = line.substr(colon + 3, line.rfind('"') - colon - 3);
        }
    }
    ASSERT_FALSE(value_names.empty());
    for (const fields& r : slider_rows(read_settings())) {
        const std::string script_name = split(r.at("script"))[0];
        std::string title;
        bool word_start = true;
        for (char c : script_name) {
            // An underscore becomes a space and marks the next letter as the start of a word; the
            // first letter counts as one too.
            title += c == '_' ? ' ' : word_start ? char(std::toupper(c)) : c;
            word_start = c == '_';
        }
        // A slot missing from the list yields an empty string here, which fails the comparison
        // instead of throwing.
        EXPECT_EQ(value_names[std::stoi(split(r.at("slider"))[1])], title) << r.at("key");
    }
}

// A written definition carries the attributes of the data in the data's order, except those not written.
TEST(BrushSettingsData, DefinitionsAreWrittenWithTheAttributesInTheDataOrder) {
    std::vector<std::string> expected;
    for (const fields& r : read_settings())
        if (r.count("xml") && !(r.count("written") && r.at("written") == "no")) expected.push_back(r.at("attribute"));
    BrushVariant v;
    v.version_number = 1;
    v.hash_matched = 1;
    char* data = nullptr;
    size_t size = 0;
    FILE* f = open_memstream(&data, &size);
    ASSERT_TRUE(v.write_definition(f, false));
    // The stream sets data and size for good when it is closed, so the text is copied after this;
    // the buffer belongs to the caller, who frees it.
    std::fclose(f);
    const std::string text(data, size);
    std::free(data);
    std::vector<std::string> written;
    // Two tabs mark the start of an attribute, and its name runs up to the '='. Searching on from
    // at + 2 steps past the tabs just used.
    for (size_t at = text.find("\t\t"); at != std::string::npos; at = text.find("\t\t", at + 2)) {
        const size_t equals = text.find('=', at);
        written.push_back(text.substr(at + 2, equals - at - 2));
    }
    EXPECT_EQ(written, expected);
}

// Two variants are compared by every member of the data but those it leaves out.
TEST(BrushSettingsData, VariantsAreComparedByEveryMemberTheDataCounts) {
    size_t compared = 0;
    for (const fields& r : read_settings())
        if (r.count("member") && !(r.count("compare") && r.at("compare") == "no")) ++compared;
    // The compared members are spread over five arrays by type, so only their total is held
    // against the data; a member swapped for another would leave it unchanged.
    EXPECT_EQ(std::size(kComparedLongs) + std::size(kComparedUnsignedLongs) + std::size(kComparedShorts) +
                  std::size(kComparedBytes) + std::size(kComparedFloats),
              compared);
}

} // namespace
