/*
 * Fills a drop-down list and acts on its choices through the function pointers of a material,
 * where a null pointer skips its step. Reloading rebuilds the list first and then selects the item
 * the material names as current. Choosing by name or by index selects first and commits only when
 * the selection succeeded.
 */
#include "Libraries/library_item_selector.h"

#include <new>

#include "Controls/ui_elements.h"
#include "Libraries/library_choice_scripts.h"
#include "Platform/DAR32_14/dar_memory.h"

namespace {
constexpr int16_t kLibraryItemSelectorRows = 5;
} // namespace

CLibraryItemSelector::CLibraryItemSelector(const material& m, int16_t rows)
    : CDropDownListControl(rows), material_(m) {}

void CLibraryItemSelector::ItemChosen() {
    // The range check matters for an empty list, where LoadItems leaves current at 0 with count 0.
    const unsigned char* name = current >= 0 && current < count ? GetItemName(current) : nullptr;
    // A choice is recorded only after its load succeeded; the redraw below happens either way.
    if (name && name[0] > 0 && material_.load && material_.load(name))
        record_library_choice(material_.kind, nullptr);
    if (material_.element != 0) redraw_element(material_.element, false);
}

void CLibraryItemSelector::LoadItems() {
    DeleteItems();
    count = 0;
    if (!material_.names) return;
    for (const std::vector<uint8_t>& name : material_.names()) {
        pixel_handle cell = material_.cell ? material_.cell(name.data()) : nullptr;
        auto* item = new (std::nothrow) CellInfo(cell, name.data());
        if (!item) {
            // No item took the cell over, so it is freed here.
            free_handle(cell);
            continue;
        }
        if (AppendItem(item)) ++count;
    }
    if (current < 0 || current >= count) current = 0;
}

void CLibraryItemSelector::Reload() {
    LoadItems();
    ConstStringPtr name = material_.current ? material_.current() : nullptr;
    if (name && name[0] > 0) (void)SelectItemByName(name);
}

bool CLibraryItemSelector::ChooseByName(ConstStringPtr name) {
    if (!name || name[0] == 0 || !SelectItemByName(name)) return false;
    CommitChoice();
    return true;
}

void CLibraryItemSelector::ChooseByIndex(int16_t index) {
    if (index < 0 || index >= Count() || !SetCurrentItem(index)) return;
    CommitChoice();
}

CLibraryItemSelector* library_item_selector(CLibraryItemSelector*& holder,
                                            const CLibraryItemSelector::material& m) {
    if (!holder) {
        holder = new (std::nothrow) CLibraryItemSelector(m, kLibraryItemSelectorRows);
        // Filled once, on creation; later calls return the held selector and ignore m.
        if (holder) holder->Reload();
    }
    return holder;
}
