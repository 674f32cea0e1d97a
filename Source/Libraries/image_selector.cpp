/*
 * Fills a drop-down list with the portfolio's layers and keeps the name of the current one, whose
 * layer is drawn one pixel row at a time. A choice goes from ItemChosen to set_current_image,
 * which copies the name and asks for a redraw; current_image_row then looks the layer up again by
 * that name, so no layer pointer is held here. The name is kept apart from the selector: it
 * outlasts delete_image_selector, and reload_image_selector selects it again after a refill.
 */
#include "Libraries/image_selector.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "Controls/contents_manager.h"
#include "Controls/element_ids.h"
#include "Controls/ui_elements.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Libraries/image_portfolio.h"
#include "Libraries/library_files.h"
#include "Pictures/picture.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_pstring.h"

namespace {

constexpr int16_t kImageSelectorRows = 5;

CImageSelector* g_image_selector = nullptr;
Str255 g_current_image{};

library_file* held_portfolio_file() {
    PortfolioDataFile* item = ContentsManager::Instance()->imagePortfolio;
    return item ? item->GetLibrary() : nullptr;
}

} // namespace

std::vector<std::string> portfolio_item_names(image_portfolio* library) {
    std::vector<std::string> names;
    if (library_file* file = held_portfolio_file())
        for (const std::vector<uint8_t>& n : library_item_names(file))
            names.emplace_back(reinterpret_cast<const char*>(n.data() + 1), n[0]);
    if (!library) return names;
    // Layers this run keeps without a file (or not yet in it) follow the file's.
    for (int32_t i = 0;; ++i) {
        const std::string name = portfolio_memory_item_name(library, i);
        // add_to_portfolio refuses empty names, so an empty string can mark the end of the layers
        // in memory.
        if (name.empty()) break;
        if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
    }
    return names;
}

ConstStringPtr current_image_name() {
    return g_current_image;
}

void set_current_image(ConstStringPtr name) {
    // A null or overlong name clears the current image; it is not cut short, since a shortened
    // name could match another item.
    if (name && name[0] <= kLibraryItemNameMax)
        std::memcpy(g_current_image, name, size_t(name[0]) + 1);
    else
        g_current_image[0] = 0;
    redraw_element(kElementCurrentImage, false);
}

bool current_image_row(int32_t y, int32_t side, int32_t count, uint32_t* out) {
    if (g_current_image[0] == 0 || side <= 0 || !out) return false;
    picture* layer = portfolio_item(image_portfolio_data(), g_current_image);
    IPictureDatabase* db = layer ? slot_database(layer->image_plane) : nullptr;
    if (!db || layer->width <= 0 || layer->height <= 0) return false;
    // One scale for both axes keeps the proportions. For a layer 200 wide and 100 high in a square
    // of 50, row 10 reads layer row 40, while row 25 comes to 100, past the last row, and stays
    // white.
    const int32_t longer = std::max<int32_t>(layer->width, layer->height);
    std::fill(out, out + count, 0x00FFFFFFu);
    // Row y of the square falls on this row of the layer, when the layer reaches down to it.
    const int32_t source_y = int32_t(int64_t(y) * longer / side);
    if (y < 0 || source_y >= layer->height) return true;
    std::vector<uint32_t> line(size_t(layer->width));
    db->pb_get(int16_t(source_y), 0, int16_t(layer->width), line.data());
    for (int32_t x = 0; x < count && x < side; ++x) {
        const int32_t source_x = int32_t(int64_t(x) * longer / side);
        if (source_x < layer->width) out[x] = line[size_t(source_x)] & 0x00FFFFFFu;
    }
    return true;
}

CImageSelector::CImageSelector() : CDropDownListControl(kImageSelectorRows) {}

void CImageSelector::ItemChosen() {
    const unsigned char* name = current >= 0 && current < count ? GetItemName(current) : nullptr;
    set_current_image(name);
}

void CImageSelector::LoadItems() {
    DeleteItems();
    count = 0;
    library_file* file = held_portfolio_file();
    for (const std::string& name : portfolio_item_names(image_portfolio_data())) {
        Str255 n{};
        set_pstring(n, name);
        pixel_handle cell = file ? library_item_cell(file, n, kLibraryCellSide) : nullptr;
        auto* item = new (std::nothrow) CellInfo(cell, n);
        if (!item) {
            free_handle(cell);
            continue;
        }
        if (AppendItem(item)) ++count;
    }
    // An empty list leaves current at 0 too, so ItemChosen has to test it against count.
    if (current < 0 || current >= count) current = 0;
}

CImageSelector* get_image_selector() {
    if (!g_image_selector) {
        g_image_selector = new (std::nothrow) CImageSelector;
        // The pointer must be set before this call, which works through g_image_selector and does
        // nothing while it is null.
        reload_image_selector();
    }
    return g_image_selector;
}

void delete_image_selector() {
    delete g_image_selector;
    g_image_selector = nullptr;
}

void reload_image_selector() {
    if (!g_image_selector) return;
    g_image_selector->LoadItems();
    if (g_current_image[0] > 0) (void)g_image_selector->SelectItemByName(g_current_image);
}
