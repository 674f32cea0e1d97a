/*
 * Fills a drop-down list from a library file's items and passes a chosen name to the material's
 * loader. The material's function pointers supply the file, the loader and the loaded name, and a
 * null pointer skips its step. Reload refills the list before it selects by name.
 */
#include "Libraries/block_item_selector.h"

#include <new>
#include <vector>

#include "Controls/ui_elements.h"
#include "Libraries/library_files.h"
#include "Libraries/library_item_cell.h"
#include "Platform/DAR32_14/dar_memory.h"

CBlockItemSelector::CBlockItemSelector(const material& m, int16_t rows)
    : CDropDownListControl(rows), material_(m) {}

void CBlockItemSelector::ItemChosen() {
    const unsigned char* name = current >= 0 && current < count ? GetItemName(current) : nullptr;
    if (name && name[0] > 0 && material_.load) (void)material_.load(name);
    if (material_.element != 0) redraw_element(material_.element, false);
}

void CBlockItemSelector::LoadItems() {
    DeleteItems();
    count = 0;
    library_file* library = material_.library ? material_.library() : nullptr;
    if (!library) return;
    for (const std::vector<uint8_t>& name : library_item_names(library)) {
        pixel_handle cell = library_item_cell(library, name.data());
        auto* item = new (std::nothrow) CellInfo(cell, name.data());
        if (!item) {
            // No list item took the cell, so it is freed here and the loop goes on with the next
            // name.
            free_handle(cell);
            continue;
        }
        if (AppendItem(item)) ++count;
    }
    // An index past a shorter list falls back to 0, even when the list is empty.
    if (current < 0 || current >= count) current = 0;
}

void CBlockItemSelector::Reload() {
    LoadItems();
    ConstStringPtr name = material_.current ? material_.current() : nullptr;
    if (name && name[0] > 0) (void)SelectItemByName(name);
}

bool CBlockItemSelector::ChooseByName(ConstStringPtr name) {
    if (!name || name[0] == 0 || !SelectItemByName(name)) return false;
    CommitChoice();
    return true;
}

void CBlockItemSelector::ChooseByIndex(int16_t index) {
    if (index < 0 || index >= Count() || !SetCurrentItem(index)) return;
    CommitChoice();
}
