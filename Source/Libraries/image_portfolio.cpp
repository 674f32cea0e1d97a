#include "Libraries/image_portfolio.h"

#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "Controls/contents_manager.h"
#include "Libraries/held_block_library.h"
#include "Libraries/image_selector.h"
#include "Libraries/library_files.h"
#include "Pictures/layer_tree.h"
#include "Pictures/picture.h"
#include "Pictures/picture_lifecycle.h"
#include "Platform/DAR32_14/dar_pstring.h"

// The layers of this run by name; the held block file keeps them for the next.
struct image_portfolio {
    struct item {
        std::string name;
        picture* layer;
    };
    std::vector<item> items;
    std::string file; // the held file the items are copies of, empty for none
};

namespace {

image_portfolio* g_portfolio = nullptr;
bool g_refuse_next = false;

// The settings a portfolio item keeps: where the layer lay, so that it comes back there.
constexpr int kPortfolioSettingLeft = 0, kPortfolioSettingTop = 1;

library_file* readable_portfolio_file() {
    PortfolioDataFile* item = ContentsManager::Instance()->imagePortfolio;
    return item ? item->GetLibrary() : nullptr;
}

// The file a portfolio's layers were read from or written to: its name and place.
std::string file_key(const library_file* file) {
    return file ? std::to_string(file->vRefNum) + ":" + std::to_string(file->dirID) + ":" +
                      pstring_text(file->name)
                : std::string();
}

// Another file held since: the layers of the one before are its copies and go; layers kept while no file
// was held stay.
void follow_held_file(image_portfolio* library) {
    const std::string key = file_key(readable_portfolio_file());
    if (key == library->file) return;
    if (!library->file.empty()) {
        for (auto& it : library->items)
            dispose_layer(it.layer);
        library->items.clear();
    }
    library->file = key;
}

image_portfolio::item* in_memory(image_portfolio* library, const std::string& name) {
    for (auto& it : library->items)
        if (it.name == name) return &it;
    return nullptr;
}

// The layer's pixels into the held file under the name; true when no file is held (the layer is then
// kept for this run only).
bool store_in_file(picture* layer, const unsigned char* name) {
    library_file* file = readable_portfolio_file();
    if (!file) return true;
    if (file->read_only) return false;
    IPictureDatabase* db = slot_database(layer->image_plane);
    const int32_t w = layer->width, h = layer->height;
    if (!db || w <= 0 || h <= 0) return false;
    std::vector<uint32_t> px;
    try {
        px.resize(size_t(w) * size_t(h));
    } catch (const std::bad_alloc&) {
        return false;
    }
    for (int32_t y = 0; y < h; ++y)
        db->pb_get(int16_t(y), 0, int16_t(w), px.data() + size_t(y) * w);
    uint32_t settings[4] = {};
    settings[kPortfolioSettingLeft] = uint32_t(uint16_t(layer->origin_h));
    settings[kPortfolioSettingTop] = uint32_t(uint16_t(layer->origin_v));
    return store_library_picture_item(file, name, w, h, px.data(), w, settings);
}

// A pixel layer of the held file's item of that name, or null.
picture* layer_from_file(const unsigned char* name) {
    library_file* file = readable_portfolio_file();
    if (!file) return nullptr;
    const library_position at = locate_library_item(file, name);
    if (at.block == -1) return nullptr;
    library_item_record item;
    std::vector<uint32_t> px;
    if (!read_library_picture_item(file, at, &item, &px) || item.width > max_canvas_side ||
        item.height > max_canvas_side)
        return nullptr;
    picture* layer = new_picture(int16_t(item.height), int16_t(item.width), 0);
    IPictureDatabase* db = layer ? slot_database(layer->image_plane) : nullptr;
    if (!db) {
        if (layer) dispose_picture(layer);
        return nullptr;
    }
    for (int32_t y = 0; y < item.height; ++y)
        db->pb_put(int16_t(y), 0, int16_t(item.width), px.data() + size_t(y) * item.width);
    layer->kind = picture_kind_pixel;
    layer->origin_h = int16_t(uint16_t(item.settings[kPortfolioSettingLeft]));
    layer->origin_v = int16_t(uint16_t(item.settings[kPortfolioSettingTop]));
    layer->bounds = Rect{layer->origin_v, layer->origin_h, int16_t(layer->origin_v + item.height),
                         int16_t(layer->origin_h + item.width)};
    layer->opacity = 0xFFFF;
    layer->transparency_on = 1;
    std::memcpy(layer->name, name, size_t(name[0]) + 1);
    return layer;
}

} // namespace

bool open_image_portfolio_library(const unsigned char* name, int16_t volume, int32_t folder) {
    constexpr OSType kPortfolioFileType = 0x50494344; // 'PICD'
    if (!hold_block_library(ContentsManager::Instance()->imagePortfolio, name, volume, folder,
                            kPortfolioFileType))
        return false;
    reload_image_selector();
    return true;
}

image_portfolio* image_portfolio_data() {
    if (g_portfolio == nullptr) g_portfolio = new (std::nothrow) image_portfolio;
    return g_portfolio;
}

bool portfolio_has_item(image_portfolio* library, const unsigned char* name) {
    if (library == nullptr || name == nullptr) return false;
    follow_held_file(library);
    if (in_memory(library, pstring_text(name))) return true;
    library_file* file = readable_portfolio_file();
    return file && locate_library_item(file, name).block != -1;
}

picture* portfolio_item(image_portfolio* library, const unsigned char* name) {
    if (library == nullptr || name == nullptr) return nullptr;
    follow_held_file(library);
    const std::string n = pstring_text(name);
    if (image_portfolio::item* it = in_memory(library, n)) return it->layer;
    // Kept by an earlier run: read from the file once, then held like the others.
    picture* layer = layer_from_file(name);
    if (!layer) return nullptr;
    try {
        library->items.push_back({n, layer});
    } catch (const std::bad_alloc&) {
        dispose_layer(layer);
        return nullptr;
    }
    return layer;
}

bool add_to_portfolio(image_portfolio* library, picture* layer, const unsigned char* name, int16_t, int16_t,
                      int16_t, int32_t* result) {
    if (result) *result = -1;
    if (library == nullptr || layer == nullptr || name == nullptr || name[0] == 0 ||
        name[0] > kLibraryItemNameMax || g_refuse_next) {
        g_refuse_next = false;
        return false;
    }
    // The file takes it first: a layer the file refused stays with its caller, and the file's item of that
    // name is replaced only once the new one is whole.
    follow_held_file(library);
    if (!store_in_file(layer, name)) return false;
    const std::string n = pstring_text(name);
    if (image_portfolio::item* it = in_memory(library, n)) {
        dispose_layer(it->layer);
        it->layer = layer;
    } else {
        try {
            library->items.push_back({n, layer});
        } catch (const std::bad_alloc&) {
            // The file holds it; this run reads it back from there.
            dispose_layer(layer);
        }
    }
    if (result) *result = 0;
    reload_image_selector();
    return true;
}

int32_t portfolio_item_count(image_portfolio* library) {
    if (library == nullptr) return 0;
    follow_held_file(library);
    if (library_file* file = readable_portfolio_file()) return file->item_count;
    return static_cast<int32_t>(library->items.size());
}

std::string portfolio_memory_item_name(image_portfolio* library, int32_t index) {
    if (library == nullptr || index < 0) return {};
    follow_held_file(library);
    if (size_t(index) >= library->items.size()) return {};
    return library->items[size_t(index)].name;
}

void clear_image_portfolio() {
    if (g_portfolio == nullptr) return;
    for (auto& it : g_portfolio->items)
        dispose_layer(it.layer);
    delete g_portfolio;
    g_portfolio = nullptr;
}

void refuse_next_portfolio_store() {
    g_refuse_next = true;
}
