#pragma once
// What the Photoshop tests look at in a layered document: a layer list's layers, a layer's pixels over
// its bounds, and ImageMagick's reading of one picture of a file (offsets, size, label, compose, layer
// opacity and its pixels with alpha).
#include <cstdio>
#include <string>
#include <vector>

#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Pictures/picture.h"
#include "support/image_tools.h"

namespace psdview {

inline std::vector<picture*> children(list_node* head) {
    std::vector<picture*> out;
    for (list_node* n = head->next; n != head; n = n->next)
        out.push_back(as_picture(as_layer(n)));
    return out;
}

// A layer's pixels over its bounds, as the compositing reads them.
inline std::vector<uint32_t> layer_pixels(picture* l) {
    const int w = l->bounds.right - l->bounds.left, h = l->bounds.bottom - l->bounds.top;
    std::vector<uint32_t> out(size_t(w) * h);
    for (int y = 0; y < h; ++y)
        slot_database(l->image_plane)
            ->pb_get(int16_t(l->bounds.top + y - l->origin_v), int16_t(l->bounds.left - l->origin_h),
                     int16_t(w), out.data() + size_t(y) * w);
    return out;
}

struct peer_picture {
    int x = 0, y = 0, w = 0, h = 0;
    std::string label, compose;
    uint32_t opacity = 0;         // psd:layer.opacity, 0 for the composite
    std::vector<uint32_t> pixels; // 0xAARRGGBB
};

inline bool peer_read(const std::string& file, int index, peer_picture* out) {
    const std::string pic = file + "[" + std::to_string(index) + "]";
    // The composite has no layer opacity: the warning about it is kept out of the test's output.
    std::string info, warning;
    if (!image_tools::run({"identify", "-format", "%X %Y %w %h %[psd:layer.opacity]|%[compose]|%l", pic},
                          &info, &warning))
        return false;
    int x = 0, y = 0;
    unsigned opacity = 0;
    if (std::sscanf(info.c_str(), "%d %d %d %d %u", &x, &y, &out->w, &out->h, &opacity) < 4) return false;
    out->x = x, out->y = y, out->opacity = opacity;
    const size_t bar = info.find('|'), bar2 = info.find('|', bar + 1);
    if (bar == std::string::npos || bar2 == std::string::npos) return false;
    out->compose = info.substr(bar + 1, bar2 - bar - 1);
    out->label = info.substr(bar2 + 1);
    std::string raw;
    if (!image_tools::run({"convert", pic, "+repage", "-depth", "8", "-alpha", "on", "rgba:-"}, &raw))
        return false;
    if (raw.size() != size_t(out->w) * out->h * 4) return false;
    out->pixels.clear();
    for (size_t i = 0; i < raw.size(); i += 4) {
        const auto* q = reinterpret_cast<const uint8_t*>(raw.data()) + i;
        out->pixels.push_back(uint32_t(q[3]) << 24 | uint32_t(q[0]) << 16 | uint32_t(q[1]) << 8 | q[2]);
    }
    return true;
}

} // namespace psdview
