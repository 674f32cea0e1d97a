// The command text table as the program ships it: how many texts each string list holds, the indexes
// left unused, the texts several GUIDs share, which commands have a text, and that every place the table
// names holds a text in the program's resource file.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "Commands/guid_commands.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Platform/DAR32_14/dar_resources.h"

namespace {

// Commands of the GUID command table that have no display text.
const std::set<std::string> kWithoutText = {
    "FFD673D2-3CF9-4727-ACF7-EA012D9BDB75", "B75CA89E-F146-48AB-82E0-88589DA09908",
    "8C3D6F56-0742-48B4-951F-B526B836D29B", "42A2018A-03A8-4C86-8E9D-BA79F56C18C8",
    "C4D78CC4-D34B-4A28-B9D9-AB26C033BE00", "0A774F6D-9CC3-4EDB-B24F-9CAA9FF84CD5",
    "320F4676-96BB-4EE7-9B13-DF96709CBB09", "5249919B-4554-463C-943F-3AA653907E1D",
    "B66A0EDD-205C-4AD8-BA92-C86E47193847", "24584793-79DC-4F65-89B3-2B6960BE41CC",
    "eb30ea20-df41-11d9-8cd5-0800200c9a66", "F7906CCF-0089-43E1-A15A-C0C184670CC5",
    "8BDF1746-FFF6-49F0-8880-63CDC83C9055", "22BE0C69-288F-40E4-A805-D07DE761C8E6",
    "6D0C3D6A-D99A-4B2B-852B-D04E2C2B6DE5", "D11CE8CE-712E-4F4F-9DB3-EA99B9047D50",
    "5DFF8DCC-AB8D-4D25-9D69-85B959EF5AF1", "D6048084-54F1-4482-8C56-641F2866F3ED",
    "18B17A60-2C08-464B-9491-4499C0593C73", "5AA3D23D-3307-42CE-B86F-ED7C52B64145",
    "7297CF69-9FFB-40D4-9E3B-5D5BC66B98C6", "547EED92-2BB8-4D13-9AD3-CDBBCC2B6DD3",
    "806345DC-17BE-4158-9B96-7B0A8726CA93", "6B5ED643-605E-4F1A-9ED5-AEA318B7DBFC",
    "F949DF1F-AB79-4912-8104-F84D4F0D8905", "60446822-CF55-463B-9F5D-EBCEC7D1D5A9",
};

using place = std::pair<int32_t, int32_t>;

std::map<place, std::vector<std::string>> entries_by_place() {
    std::map<place, std::vector<std::string>> by_place;
    for (const command_text_entry& e : command_text_table().Entries())
        by_place[{e.string_list_id, e.string_index}].push_back(e.guid);
    return by_place;
}

TEST(CommandTextTable, EntriesPerListAndUnusedIndexes) {
    const std::map<int32_t, int> counts = {
        {128, 44}, {129, 10}, {130, 11}, {131, 18}, {132, 4},  {133, 3}, {134, 4}, {135, 2},  {136, 3},
        {137, 43}, {138, 16}, {139, 12}, {140, 5},  {141, 11}, {142, 5}, {143, 9}, {144, 10}, {145, 13},
        {146, 9},  {147, 12}, {148, 3},  {149, 28}, {150, 16}, {151, 4}, {152, 5}, {153, 6},  {154, 4},
        {155, 11}, {156, 11}, {157, 9},  {158, 11}, {159, 4},  {160, 6}, {161, 5}, {162, 8},  {163, 13},
        {164, 2},  {165, 5},  {166, 60}, {167, 57}, {169, 7}};
    const std::set<place> holes = {{128, 16}, {166, 56}, {167, 11}};
    const auto entries = command_text_table().Entries();
    EXPECT_EQ(entries.size(), 519u);
    std::map<int32_t, int> seen;
    std::map<int32_t, std::set<int32_t>> indexes;
    for (const command_text_entry& e : entries) {
        ++seen[e.string_list_id];
        indexes[e.string_list_id].insert(e.string_index);
    }
    EXPECT_EQ(seen, counts);
    for (const auto& [list, used] : indexes) {
        SCOPED_TRACE(list);
        // From 1 up without a gap, but for the unused indexes.
        const int32_t last = *used.rbegin();
        for (int32_t i = 1; i <= last; ++i)
            EXPECT_EQ(used.count(i) == 0, holes.count({list, i}) == 1) << "index " << i;
    }
}

TEST(CommandTextTable, SharedTextsAreExactlyTheKnownOnes) {
    const std::map<place, std::set<std::string>> shared = {
        {{128, 1}, {"A44D2CF6-A3FC-4524-A416-E929CD902AB6", "3304F01A-927A-47F4-9B44-4562F06AE19C"}},
        {{131, 1}, {"00E25320-B96F-4AE1-9BE2-0171EFB10842", "E65C37B1-DCF7-478C-A2E5-562AF3F0AC74"}},
        {{137, 28}, {"E9D37CA7-D8E2-44A0-85E9-FB005A160B61", "C90CADD2-3C88-4485-998C-42A7211AC116"}},
        {{137, 29}, {"33F1BF5A-FD8B-428F-8FFB-D1ECDB3C0DA1", "080BBF07-24FA-4A68-8638-0B1C39F84D94"}},
        {{137, 30}, {"2C8EF97E-973E-4645-B41D-AB19A232F006", "D5ABCB7B-C0CF-494F-93D0-D44752DF5907"}},
        {{137, 31}, {"65157E81-7341-4ADD-B3C3-0616061EE313", "2AFBBA4E-F223-4EA4-9C66-30F896B242BA"}},
        {{138, 1}, {"6092AFC3-2650-4535-A5FF-409DAC3374C1", "03B090E0-10B7-4018-9AE0-785357008155"}},
        {{140, 4}, {"DD0B0CCB-A75B-4D9A-9742-A4639E10CA68", "340A63F9-2BD2-4ADD-BAAD-3789105168BA"}},
        {{158, 6},
         {"0E3FD053-E67B-44EC-B4A2-B3DD99DD4FF5", "89C92039-EE45-4156-9F8A-B1DFB2791D56",
          "952DE7B6-E0F7-4396-93A8-9AD4B6856296", "A17236AE-4E7C-4E59-82B3-7515E218A88A",
          "A4729A0D-11FD-400c-BA9C-67399DB3294E", "D63121DD-C0BE-4964-BCFB-5016267077B2"}},
        {{162, 1},
         {"7C097C80-A248-42ED-A84E-EEDBB36E207B", "92BE8D6E-3AA5-49BB-8123-89B1880827E7",
          "571662E0-6656-42A2-B7BB-B5B8771790BF"}},
        {{162, 2},
         {"B6B98AD4-A3D4-49F0-8606-FFEE218600F4", "BDDB72DD-3ED8-4DF0-A224-24365A1CD3E8",
          "7604E724-B2F9-484D-83F6-93AB9153F50C"}},
        {{166, 1}, {"BF5760A3-D6F7-4948-A7AC-A394AC43BB64", "98FC0CC0-9D37-4745-B562-C6C3D1882E82"}},
    };
    std::map<place, std::set<std::string>> found;
    for (const auto& [where, guids] : entries_by_place())
        if (guids.size() > 1) found[where] = std::set<std::string>(guids.begin(), guids.end());
    EXPECT_EQ(found, shared);
}

TEST(CommandTextTable, EveryCommandButTheKnownOnesHasAText) {
    std::set<std::string> commands;
    for (const guid_command_entry& e : guid_command_table().Entries())
        commands.insert(e.guid);
    std::set<std::string> without, with;
    for (const std::string& guid : commands)
        (find_command_entry_by_guid(guid) ? with : without).insert(guid);
    EXPECT_EQ(without, kWithoutText);
    EXPECT_EQ(with.size(), 457u);
    // The other texts name menus, submenus and the separator.
    int others = 0;
    for (const command_text_entry& e : command_text_table().Entries())
        if (!commands.count(e.guid)) ++others;
    EXPECT_EQ(others, 62);
}

TEST(CommandTextTable, TellingRows) {
    const struct {
        const char* guid;
        place where;
    } rows[] = {
        {"C5895746-B677-4428-8659-8B7A22E2AB58", {128, 43}}, // Quit
        {"386BF5A1-0A5C-4AFF-8C53-B0193FD7CEC8", {128, 7}},
        {"DD0B0CCB-A75B-4D9A-9742-A4639E10CA68", {140, 4}},
        {"B86FF1C4-9DCB-4353-BAE5-D74908566F64", {145, 4}},
        {"147835A5-ABE3-4FA9-884E-89ACB6022F7F", {166, 35}}, // Tear Off Menu
        {"674CBA2A-9144-466F-A2F0-5569F2C59B02", {128, 17}}, // the separator
        {"A16C1B07-503A-44E4-AE09-5E4883791DF5", {169, 5}},
        {"F8CBDF1E-0DDA-48BC-9B29-07DF55A7207D", {137, 39}},
        {"CD716CBD-8835-4A80-A384-B829C496B0D1", {131, 11}},
        {"A8C98340-ABDA-432B-9D07-AC24FDD789E0", {150, 16}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.guid);
        const command_text_entry* e = find_command_entry_by_guid(r.guid);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(place(e->string_list_id, e->string_index), r.where);
    }
}

// The texts themselves, as the program reads them from its resource file.
class CommandTextResources : public ::testing::Test {
  protected:
    void SetUp() override {
        ref_ = open_resource_file_path(std::string(GESSARY_BUILD_DIR) + "/Support/Gessary Sparlite.rsr",
                                       fsRdPerm);
        ASSERT_GE(ref_, 0);
    }
    void TearDown() override {
        if (ref_ >= 0) close_resource_file(ref_);
    }
    static std::string text_at(place where) {
        Str255 text{};
        get_indexed_pstring(text, int16_t(where.first), int16_t(where.second));
        return std::string(reinterpret_cast<const char*>(text + 1), text[0]);
    }
    int16_t ref_ = -1;
};

TEST_F(CommandTextResources, EveryPlaceOfTheTableHoldsAText) {
    std::set<std::string> command_texts_of_menus;
    for (const auto& [where, guids] : entries_by_place()) {
        SCOPED_TRACE(guids.front());
        const std::string text = text_at(where);
        EXPECT_FALSE(text.empty()) << where.first << "/" << where.second;
        EXPECT_LT(text.size(), 64u);
        // A leading '(' would grey the item when the text is used as markup.
        if (where != place(128, 17)) {
            EXPECT_NE(text.front(), '(');
        }
    }
    EXPECT_EQ(text_at({128, 17}), "(-");
    EXPECT_EQ(text_at({128, 43}), "Quit");
    EXPECT_EQ(text_at({128, 1}), "File");
    EXPECT_TRUE(text_at({128, 16}).empty());
    EXPECT_TRUE(text_at({166, 56}).empty());
    EXPECT_TRUE(text_at({167, 11}).empty());
}

TEST_F(CommandTextResources, NoTwoPlacesOfAListRepeatAText) {
    // Each command has its own text: a text shown twice in one list would leave two menu items that read
    // the same.
    std::map<int32_t, std::map<std::string, int32_t>> seen;
    for (const auto& [where, guids] : entries_by_place()) {
        const std::string text = text_at(where);
        auto [it, added] = seen[where.first].emplace(text, where.second);
        EXPECT_TRUE(added) << where.first << "/" << where.second << " repeats " << it->second << ": " << text;
    }
}

} // namespace
