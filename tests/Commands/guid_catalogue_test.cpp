// The GUID command catalogue, a row per entry of the program's GUID command table in table order: the
// test fails when rows and table differ. Each row says what choosing the command does with no document
// open: it runs (with its change), or it is refused because the subsystem that owns its work is not built
// yet (nothing changes). The closing note counts the outcomes.
#include <iostream>
#include <map>
#include <optional>

#include "AppShell/current_document.h"
#include "Commands/guid_commands.h"
#include "command_test_support.h"

namespace {

using namespace commandtest;

enum class outcome { runs, refused };

struct catalogue_row {
    const char* guid;
    int32_t command_id;
    outcome expected;
    // A run that ends the program is checked in a process of its own (startup_menus_test.cpp).
    bool in_own_process;
};

const catalogue_row kCatalogue[] = {
    {"F949DF1F-AB79-4912-8104-F84D4F0D8905", 729, outcome::refused, false}, // cloner: no tools palette
    {"60446822-CF55-463B-9F5D-EBCEC7D1D5A9", 730, outcome::refused, false}, // cloner: no tools palette
    {"C5895746-B677-4428-8659-8B7A22E2AB58", 263, outcome::runs, true},     // Quit
};

class GuidCatalogue : public CommandTest {
  protected:
    void SetUp() override {
        CommandTest::SetUp();
        saved_table_.emplace(&guid_command_table());
    }
    void TearDown() override {
        saved_table_.reset();
        CommandTest::TearDown();
    }
    std::optional<ScopedGuidCommandTable> saved_table_;
};

TEST_F(GuidCatalogue, RowsMatchTheTable) {
    const auto entries = guid_command_table().Entries();
    ASSERT_EQ(entries.size(), std::size(kCatalogue));
    for (size_t i = 0; i < entries.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(entries[i].guid, kCatalogue[i].guid);
        EXPECT_EQ(entries[i].command_id, kCatalogue[i].command_id);
        EXPECT_NE(entries[i].handler, nullptr);
    }
}

TEST_F(GuidCatalogue, EachRowWithNoDocument) {
    std::map<outcome, int> counts;
    for (const catalogue_row& row : kCatalogue) {
        SCOPED_TRACE(row.guid);
        ++counts[row.expected];
        if (row.in_own_process) continue;
        canvas* const document = current_canvas;
        const int16_t tool = current_tool_kind;
        event_record event{};
        event.kind = 3;
        menu_item_record record;
        record.active = 1;
        record.menu_id = 1;
        record.item = 1;
        record.value = reinterpret_cast<uintptr_t>(&event);
        run_command_by_guid(row.guid, &record);
        if (row.expected == outcome::refused) {
            EXPECT_EQ(current_canvas, document);
            EXPECT_EQ(current_tool_kind, tool);
        }
    }
    std::cout << "GUID catalogue: " << std::size(kCatalogue) << " entries, " << counts[outcome::runs]
              << " run, " << counts[outcome::refused] << " refused\n";
}

} // namespace
