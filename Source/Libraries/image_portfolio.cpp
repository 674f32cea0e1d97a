#include "Libraries/image_portfolio.h"

#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "Pictures/layer_tree.h"
#include "Platform/DAR32_14/dar_pstring.h"

struct image_portfolio {
    struct item {
        std::string name;
        picture* layer;
    };
    std::vector<item> items;
};

namespace {

image_portfolio* g_portfolio = nullptr;
bool g_refuse_next = false;

} // namespace

image_portfolio* image_portfolio_data() {
    if (g_portfolio == nullptr) g_portfolio = new (std::nothrow) image_portfolio;
    return g_portfolio;
}

bool portfolio_has_item(image_portfolio* library, const unsigned char* name) {
    return portfolio_item(library, name) != nullptr;
}

picture* portfolio_item(image_portfolio* library, const unsigned char* name) {
    if (library == nullptr) return nullptr;
    const std::string n = pstring_text(name);
    for (const auto& it : library->items)
        if (it.name == n) return it.layer;
    return nullptr;
}

bool add_to_portfolio(image_portfolio* library, picture* layer, const unsigned char* name, int16_t, int16_t,
                      int16_t, int32_t* result) {
    if (result) *result = -1;
    if (library == nullptr || layer == nullptr || g_refuse_next) {
        g_refuse_next = false;
        return false;
    }
    const std::string n = pstring_text(name);
    for (auto& it : library->items) {
        if (it.name != n) continue;
        dispose_layer(it.layer);
        it.layer = layer;
        if (result) *result = 0;
        return true;
    }
    library->items.push_back({n, layer});
    if (result) *result = 0;
    return true;
}

int32_t portfolio_item_count(image_portfolio* library) {
    return library == nullptr ? 0 : static_cast<int32_t>(library->items.size());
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
