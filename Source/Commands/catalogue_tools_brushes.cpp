// GUID command handlers of the tools and brushes.
#include "Brushes/brush_selectors.h"
#include "Commands/guid_catalogue.h"
#include "Controls/drop_down_list.h"
#include "Palettes/tool_selection.h"
#include "Platform/DAR32_14/dar_resources.h"

namespace {

constexpr int16_t kClonerTool = 9;
constexpr int16_t kClonerNames = 1004; // string list: the cloner category and its variants
constexpr int16_t kClonerCategory = 3;
constexpr int16_t kHardEdgeVariant = 5;
constexpr int16_t kSoftEdgeVariant = 4;

void choose_by_name(CDropDownListControl* selector, int16_t string_index) {
    if (!selector) return;
    Str255 name{};
    get_indexed_pstring(name, kClonerNames, string_index);
    selector->SelectItemByName(name);
    selector->CommitChoice();
}

// The cloner tool with a cloner variant of the cloner category.
void choose_cloner_variant(int16_t variant) {
    select_tool(kClonerTool);
    choose_by_name(get_brush_selector(), kClonerCategory);
    choose_by_name(get_variant_selector(), variant);
}

void cloner_hard_edge_command(menu_item_record*) {
    choose_cloner_variant(kHardEdgeVariant);
}

void cloner_soft_edge_command(menu_item_record*) {
    choose_cloner_variant(kSoftEdgeVariant);
}

constexpr catalogue_row kRows[] = {
    {480, {"F949DF1F-AB79-4912-8104-F84D4F0D8905", 729, cloner_hard_edge_command}},
    {481, {"60446822-CF55-463B-9F5D-EBCEC7D1D5A9", 730, cloner_soft_edge_command}},
};

} // namespace

std::span<const catalogue_row> tool_brush_catalogue() {
    return kRows;
}
