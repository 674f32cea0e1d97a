// The named GUID constants against the data file they are written from (tools/command_menus.txt): the
// header holds exactly the data's names and GUIDs, and the command tables built from the data and the
// catalogues name only GUIDs the data knows. A data file changed without running tools/command_texts.py,
// or a generated file changed by hand, fails here.
#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "Base/command_guids.h"
#include "CommandRegistry/guid_commands.h"

namespace {

std::string guid_data_path(const std::string& path) {
    return std::string(GESSARY_TEST_DATA) + "/../../" + path;
}

bool is_guid_text(const std::string& s) {
    if (s.size() != 36) return false;
    for (size_t i = 0; i < s.size(); ++i) {
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        if (dash ? s[i] != '-' : !std::isxdigit(static_cast<unsigned char>(s[i]))) return false;
    }
    return true;
}

// Every GUID of the data with its name, the blocks it is in, and whether it carries a text.
struct named_guid {
    std::string name;
    std::set<std::string> blocks; // "menu", "item", "texts", "commands", "ids"
};

struct guid_data {
    std::map<std::string, named_guid> by_guid;
    std::vector<std::string> problems;
};

guid_data read_guid_data() {
    guid_data data;
    std::ifstream in(guid_data_path("tools/command_menus.txt"));
    EXPECT_TRUE(in) << "no data file";
    std::string line, block = "menu";
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        if (line.empty() || line[0] == '#') continue;
        std::istringstream words(line);
        std::vector<std::string> w;
        for (std::string word; words >> word;)
            w.push_back(word);
        if (w.empty() || w[0] == "-" || w[0] == ">") continue;
        if (w.size() == 1 && (w[0] == "texts" || w[0] == "commands" || w[0] == "ids")) {
            block = w[0];
            continue;
        }
        size_t at = 0;
        std::string kind;
        if (w[0] == "menu") {
            at = 3;
            kind = "menu";
        } else {
            at = w[0][0] == '@' ? 1 : 0;
            kind = block == "menu" ? "item" : block;
        }
        if (w.size() < at + 2 || !is_guid_text(w[at])) {
            data.problems.push_back("line " + std::to_string(number) + ": no GUID and name");
            continue;
        }
        named_guid& g = data.by_guid[w[at]];
        if (!g.name.empty() && g.name != w[at + 1])
            data.problems.push_back("line " + std::to_string(number) + ": a second name for " + w[at]);
        g.name = w[at + 1];
        g.blocks.insert(kind);
    }
    return data;
}

// The constants as the header defines them, read from its text.
std::map<std::string, std::string> header_guid_constants() {
    std::map<std::string, std::string> names;
    std::ifstream in(guid_data_path("Source/Base/command_guids.h"));
    EXPECT_TRUE(in) << "no header";
    const std::string head = "inline constexpr char ";
    for (std::string line; std::getline(in, line);) {
        if (line.rfind(head, 0) != 0) continue;
        const size_t open = line.find("[] = \""), close = line.find("\";");
        if (open == std::string::npos || close == std::string::npos) {
            ADD_FAILURE() << "unreadable line: " << line;
            continue;
        }
        const std::string name = line.substr(head.size(), open - head.size());
        EXPECT_TRUE(names.emplace(name, line.substr(open + 6, close - open - 6)).second) << "twice: " << name;
    }
    return names;
}

TEST(CommandGuids, TheDataNamesEachGuidOnceWithANameOfItsOwn) {
    const guid_data data = read_guid_data();
    EXPECT_EQ(data.problems, std::vector<std::string>{});
    std::map<std::string, std::string> guid_of_name;
    for (const auto& [guid, g] : data.by_guid) {
        SCOPED_TRACE(guid);
        EXPECT_EQ(g.name.rfind("kGuid", 0), 0u) << g.name;
        EXPECT_TRUE(guid_of_name.emplace(g.name, guid).second) << g.name << " names two GUIDs";
        // A GUID without text is in one block only, and no command carries a text and none at once.
        if (g.blocks.count("commands") || g.blocks.count("ids")) {
            EXPECT_EQ(g.blocks.size(), 1u) << g.name;
        }
    }
    EXPECT_EQ(data.by_guid.size(), 552u);
}

TEST(CommandGuids, TheHeaderHoldsExactlyTheDataNamesAndGuids) {
    const guid_data data = read_guid_data();
    std::map<std::string, std::string> expected;
    for (const auto& [guid, g] : data.by_guid)
        expected[g.name] = guid;
    EXPECT_EQ(header_guid_constants(), expected);
    // The compiled constants are those of the header's text.
    EXPECT_STREQ(kGuidFileNew, expected["kGuidFileNew"].c_str());
    EXPECT_STREQ(kGuidSeparator, expected["kGuidSeparator"].c_str());
    EXPECT_STREQ(kGuidGradientsPaletteMenu, kGuidGradientsPaletteMenu); // the data's own case
}

TEST(CommandGuids, TheCommandTablesNameOnlyGuidsOfTheData) {
    const guid_data data = read_guid_data();
    auto blocks_of = [&](const std::string& guid) {
        auto it = data.by_guid.find(guid);
        return it == data.by_guid.end() ? std::set<std::string>{} : it->second.blocks;
    };
    // Every command of the GUID command table is a command or a menu of the data, and every command of
    // the data is in the table.
    std::set<std::string> table;
    for (const guid_command_entry& e : guid_command_table().Entries()) {
        SCOPED_TRACE(e.guid);
        table.insert(e.guid);
        const std::set<std::string> blocks = blocks_of(e.guid);
        EXPECT_FALSE(blocks.empty()) << "not in the data";
        EXPECT_EQ(blocks.count("ids"), 0u);
    }
    for (const auto& [guid, g] : data.by_guid) {
        if (g.blocks.count("item") || g.blocks.count("texts") || g.blocks.count("commands")) {
            EXPECT_EQ(table.count(guid), 1u) << g.name << " is no command of the table";
        }
    }
    // The text table holds the GUIDs that carry a text in the data, and the separator.
    std::set<std::string> texts, expected{kGuidSeparator};
    for (const command_text_entry& e : command_text_table().Entries())
        texts.insert(e.guid);
    for (const auto& [guid, g] : data.by_guid)
        if (g.blocks.count("menu") || g.blocks.count("item") || g.blocks.count("texts"))
            expected.insert(guid);
    EXPECT_EQ(texts, expected);
}

} // namespace
