/*
 * Shows the working library's papers in a drop-down list and turns a choice into the current
 * paper. The list is rebuilt from the library's icon resources, and one shared selector is made on
 * first use. Choosing a paper from a named library opens that library first if it is not the
 * current one, then checks that it holds the paper before anything is loaded. Functions that touch
 * the library file put the former current resource file back.
 */
#include "Libraries/paper_selector.h"

#include <cstring>
#include <new>

#include "Controls/element_ids.h"
#include "Controls/element_roles.h"
#include "Controls/ui_elements.h"
#include "Libraries/paper_commands.h"
#include "Libraries/paper_grain.h"
#include "Libraries/paper_library.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_ports.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Platform/DAR32_14/dar_resources.h"

namespace {

constexpr int16_t kSelectorRows = 5;

// Null until get_paper_selector first makes it and again after delete_paper_selector, so other
// functions test it before use.
CPaperSelector* g_selector = nullptr;
// Until a maker is set, NewItemCommand returns null for each item.
paper_command_maker g_command_maker = nullptr;

// Whether the working library holds the paper: choosing a paper it lacks would make the name current over
// the old grain.
bool working_library_holds(ConstStringPtr paper) {
    const int16_t ref = working_paper_library_file();
    if (ref < 0) return false;
    const int16_t saved = get_current_resource_file();
    set_current_resource_file(ref);
    // Only the paper's existence matters, so its data is not read. Loading is switched on again
    // before returning, as the setting is global.
    set_resource_load(false);
    Handle found = get_current_file_named_resource(
        current_paper_grain.colour_paper ? kColourPaperType : kPaperType, paper);
    if (found) release_resource(found);
    set_resource_load(true);
    set_current_resource_file(saved);
    return found != nullptr;
}

} // namespace

CPaperSelector::CPaperSelector() : CDropDownListControl(kSelectorRows) {}

void CPaperSelector::ItemChosen() {
    // The index is checked because an empty list still has current at 0.
    const unsigned char* name = current >= 0 && current < count ? GetItemName(current) : nullptr;
    if (name && name[0] > 0) choose_paper(name);
    redraw_element(kElementCurrentPaper, false);
}

void CPaperSelector::LoadItems() {
    DeleteItems();
    // Reset before the early return, so a library that cannot be opened shows an empty list
    // instead of the old one.
    count = 0;
    const int16_t ref = working_paper_library_file();
    if (ref < 0) return;
    const int16_t saved = get_current_resource_file();
    set_current_resource_file(ref);
    // The list follows the icons, not the papers, so a paper without an icon does not appear.
    const int16_t icons = count_current_file_resources(kPaperLibraryFacts.icon_type);
    for (int16_t i = 1; i <= icons; ++i) {
        Handle icon = get_current_file_indexed_resource(kPaperLibraryFacts.icon_type, i);
        if (!icon) continue;
        int16_t id = 0;
        ResType type = 0;
        Str255 name{};
        const bool named = get_resource_info(icon, &id, &type, name) && name[0] > 0;
        // Detaching separates the icon from the file, so it outlives a later close of the library.
        // From here it must be freed as a plain handle, not released as a resource.
        detach_resource(icon);
        // An icon whose block holds fewer pixels than its frame says is shown as none.
        Rect frame{};
        if (!named || !pixel_block_bounds(icon, &frame)) {
            free_handle(icon);
            if (!named) continue;
            icon = nullptr;
        }
        auto* item = new (std::nothrow) CellInfo(icon, name);
        if (!item) {
            if (icon) free_handle(icon);
            continue;
        }
        if (AppendItem(item)) ++count;
    }
    set_current_resource_file(saved);
    // A shorter list can leave the old choice out of range; it then falls back to the first item.
    if (current < 0 || current >= count) current = 0;
}

CCustomPalCommand* CPaperSelector::NewCommand(int16_t n) {
    return NewItemCommand(n);
}

CCustomPalCommand* CPaperSelector::NewItemCommand(int16_t index) {
    if ((index & 0x8000) != 0 || index < 0 || index >= count || !g_command_maker) return nullptr;
    const unsigned char* name = GetItemName(index);
    return name ? g_command_maker(current_paper_grain.library_name, name) : nullptr;
}

CPaperSelector* get_paper_selector() {
    if (!g_selector) {
        // The pointer is set before the reload, which does nothing while it is null; that also
        // covers a failed allocation.
        g_selector = new (std::nothrow) CPaperSelector;
        reload_paper_selector_items(current_paper_grain.paper_name);
    }
    return g_selector;
}

void delete_paper_selector() {
    delete g_selector;
    g_selector = nullptr;
}

void reload_paper_selector_items(ConstStringPtr name) {
    // A selector not made yet loads its items when it is.
    if (!g_selector) return;
    g_selector->LoadItems();
    // The row is found by name because a reload can change the positions.
    if (name && name[0] > 0) (void)g_selector->SelectItemByName(name);
}

void select_paper_in_selector(ConstStringPtr name) {
    if (!name || name[0] == 0) return;
    CPaperSelector* selector = get_paper_selector();
    if (selector && selector->SelectItemByName(name)) selector->CommitChoice();
}

void set_paper_command_maker(paper_command_maker maker) {
    g_command_maker = maker;
}

bool choose_paper_of_library(ConstStringPtr library, int16_t volume, int32_t folder, ConstStringPtr paper) {
    if (!library || !paper || paper[0] == 0) return false;
    // An empty library name means the current library, whatever it is.
    if (library[0] != 0 && !equal_pstrings(library, current_paper_grain.library_name)) {
        if (!open_paper_library(library, volume, folder)) return false;
        after_paper_library_change();
    }
    if (!working_library_holds(paper)) return false;
    // A paper that is already current is not loaded again, though the selector row and the display
    // are still brought up to date.
    if (!equal_pstrings(paper, current_paper_grain.paper_name)) choose_paper(paper);
    if (g_selector) (void)g_selector->SelectItemByName(paper);
    redraw_element(kElementCurrentPaper, false);
    return true;
}

bool click_current_paper(palette_obj* widget, event_record* event) {
    return pop_up_selector(get_paper_selector(), widget, event);
}
