// Element names: every name of the table finds its own ID, and nothing else finds any.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "Controls/element_names.h"

namespace {

TEST(ElementNames, EveryNameFindsItsOwnId) {
    for (const name_entry& e : element_name_table())
        EXPECT_EQ(find_element_id(e.name), e.id) << e.name;
}

TEST(ElementNames, TheTableHolds438NamesFor427Ids) {
    std::set<int16_t> ids;
    std::set<std::string> names;
    for (const name_entry& e : element_name_table()) {
        EXPECT_GE(e.id, 0) << e.name;
        EXPECT_LT(e.id, kElementIdCount) << e.name;
        ids.insert(e.id);
        names.insert(e.name);
    }
    EXPECT_EQ(element_name_table().size(), 438u);
    EXPECT_EQ(names.size(), 438u);
    EXPECT_EQ(ids.size(), 427u);
    // Four IDs have no name, so no name ever gives them.
    for (int16_t unnamed : {138, 251, 276, 397})
        EXPECT_EQ(ids.count(unnamed), 0u) << unnamed;
}

TEST(ElementNames, WholeCaseSensitiveNamesOnly) {
    const struct {
        const char* name;
        int16_t id;
    } cases[] = {
        {"Red", 108},
        {"Color Red", 108},
        {"red", -1},
        {"RED", -1},
        {"Red ", -1},
        {" Red", -1},
        {"Canvas Resoultion", 95},
        {"Canvas Resuoltion", -1}, // its eleventh and twelfth characters swapped
        {"Canvas Resolution", -1},
        {"4-Point Tiling", 0},
        {"3-Point Tiling", -1},
        {"Shape Fill", 317},
        {"Shape Fill Color", 317},
        {"Shape Stroke Color", 318},
        {"Show vertical grid", 364},
        {"Show Vertical Grid", -1},
        {"Brush", 43},
        {"Brush Opacity", 75},
        {"Brush Opacit", -1},
        {"Brush Opacity2", -1},
        {"Edge Effect Type", 430},
        {"Swap Colors", 322},
        {"", -1},
        {"[Brush", -1}, // just past "Z"
        {"brush", -1},
        {"\x80", -1},
        {"Zzz", -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(find_element_id(c.name), c.id) << '"' << c.name << '"';
}

} // namespace
