// The two GUID tables as data, in table order. Each GUID occurs once per table.
#include <algorithm>
#include <vector>

#include "CommandRegistry/guid_commands.h"
#include "Commands/effect_catalogue.h"
#include "Commands/guid_catalogue.h"

namespace {

// The catalogues' rows in table order.
std::vector<guid_command_row> table_rows() {
    std::vector<catalogue_row> rows;
    for (auto catalogue :
         {tool_brush_catalogue(), document_catalogue(), editing_catalogue(), colour_library_catalogue(),
          effect_catalogue()})
        rows.insert(rows.end(), catalogue.begin(), catalogue.end());
    std::stable_sort(rows.begin(), rows.end(),
                     [](const catalogue_row& a, const catalogue_row& b) { return a.position < b.position; });
    std::vector<guid_command_row> ordered;
    ordered.reserve(rows.size());
    for (const catalogue_row& row : rows)
        ordered.push_back(row.row);
    return ordered;
}

} // namespace

const GuidCommandTable& guid_command_table() {
    static const GuidCommandTable table(table_rows());
    return table;
}

const CommandTextTable& command_text_table() {
    static const CommandTextTable table(command_text_rows());
    return table;
}

namespace {
// Both tables are built before the program's entry runs, the text table first; they go at exit in the
// reverse order.
[[maybe_unused]] const bool g_tables_built = (command_text_table(), guid_command_table(), true);
} // namespace
