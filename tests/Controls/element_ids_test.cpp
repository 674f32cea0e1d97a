// The named element IDs against the element name table they are written from: every ID that has a name
// has one constant, named by the words of its first name, with that ID. A table changed without running
// tools/command_texts.py, or the header changed by hand, fails here.
#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <map>
#include <string>

#include "Controls/element_ids.h"
#include "Controls/element_names.h"

namespace {

struct element_constant {
    std::string name;
    std::string text; // the table's name, as the header's comment gives it
};

// The constants as the header defines them, read from its text: ID to name and comment.
std::map<int, element_constant> element_header_constants() {
    std::map<int, element_constant> found;
    std::ifstream in(std::string(GESSARY_TEST_DATA) + "/../../Source/Controls/element_ids.h");
    EXPECT_TRUE(in) << "no header";
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("    kElement", 0) != 0) continue;
        const size_t equals = line.find(" = "), comma = line.find(", // ");
        if (equals == std::string::npos || comma == std::string::npos) {
            ADD_FAILURE() << "unreadable line: " << line;
            continue;
        }
        const int id = std::stoi(line.substr(equals + 3, comma - equals - 3));
        const bool added =
            found.emplace(id, element_constant{line.substr(4, equals - 4), line.substr(comma + 5)}).second;
        EXPECT_TRUE(added) << "ID " << id << " twice";
    }
    return found;
}

std::string constant_for(const std::string& text) {
    std::string name = "kElement";
    bool word_start = true;
    for (char ch : text) {
        if (!std::isalnum(static_cast<unsigned char>(ch))) {
            word_start = true;
            continue;
        }
        name += word_start ? static_cast<char>(std::toupper(static_cast<unsigned char>(ch))) : ch;
        word_start = false;
    }
    return name;
}

TEST(ElementIds, EachNamedIdHasOneConstantNamedByItsFirstName) {
    std::map<int, element_constant> expected;
    for (const name_entry& e : element_name_table())
        if (e.id >= 0 && !expected.count(e.id)) expected[e.id] = {constant_for(e.name), e.name};
    const std::map<int, element_constant> found = element_header_constants();
    EXPECT_EQ(found.size(), expected.size());
    for (const auto& [id, want] : expected) {
        SCOPED_TRACE(id);
        auto it = found.find(id);
        ASSERT_NE(it, found.end()) << want.text << " has no constant";
        EXPECT_EQ(it->second.name, want.name);
        EXPECT_EQ(it->second.text, want.text);
    }
    // The compiled values are those of the header's text.
    EXPECT_EQ(kElementBrushDabPreview, find_element_id("Brush Dab Preview"));
    EXPECT_EQ(kElement4PointTiling, 0);
    EXPECT_EQ(kElementShapeFill, find_element_id("Shape Fill Color")); // the ID's second name
}

} // namespace
