#pragma once
// The document two benchmarks share: a 4096 x 4096 canvas (or one of another side) of hashed colours under
// 8 normal-method layers, a third of each layer's pixels empty, a third opaque and a third partly covered;
// beside it the same pixels in plain memory as pixman takes them (alpha = coverage, colour premultiplied),
// canvas first.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Pictures/layer_compositing.h"
#include "Pictures/layer_tree.h"
#include "Pictures/picture.h"
#include "Pictures/picture_lifecycle.h"

namespace layered_document {

constexpr int kSide = 4096;
constexpr int kLayers = 8;

inline uint32_t hash(uint32_t a, uint32_t b, uint32_t c) {
    uint32_t h = a * 0x9E3779B1u ^ (b + 0x7F4A7C15u) * 0x85EBCA77u ^ (c + 0x165667B1u) * 0xC2B2AE3Du;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    return h;
}

// Layer pixels: a third empty, a third opaque, a third partly covered.
inline uint32_t layer_pixel(int x, int y, int layer) {
    uint32_t h = hash(static_cast<uint32_t>(x), static_cast<uint32_t>(y), static_cast<uint32_t>(layer + 2));
    uint32_t top = h >> 24;
    top = top < 85 ? 255 : (top < 170 ? 0 : top);
    return top << 24 | (h & 0x00FFFFFFu);
}

// The same pixel as pixman takes it: alpha = coverage, colour premultiplied.
inline uint32_t premultiplied(uint32_t p) {
    uint32_t a = 255 - (p >> 24);
    uint32_t out = a << 24;
    for (int shift = 0; shift <= 16; shift += 8)
        out |= ((((p >> shift) & 0xFF) * a + 127) / 255) << shift;
    return out;
}

struct document {
    canvas* c = nullptr;
    std::vector<std::vector<uint32_t>> plain; // canvas, then the layers, for pixman
    bool ok = false;
    int side = kSide; // width and height, at most 32767

    // The tile library keeps its files in a fresh folder named after `name` (the first document's). It is
    // set up once per process: a second document shares its tile pool (set up again, the pool would let
    // the first document's tiles go).
    explicit document(const char* name, int side_length = kSide) : side(side_length) {
        static bool library_ready = false;
        if (!library_ready) {
            std::string folder = std::filesystem::temp_directory_path().string() + "/" + name + "-XXXXXX";
            if (mkdtemp(folder.data()) == nullptr) return;
            folder += "/";
            std::string prefixed(1, static_cast<char>(folder.size()));
            prefixed += folder;
            RIP_instance().SetSystemPreferences(prefixed.c_str(), true);
            library_ready = RIP_instance().init();
        }
        if (!library_ready || !alloc_composite_buffers()) return;
        c = new_canvas(side, side, nullptr, 0x00FFFFFF, false);
        if (c == nullptr) return;
        plain.assign(kLayers + 1, std::vector<uint32_t>(static_cast<size_t>(side) * side));
        std::vector<uint32_t> row(side);
        for (int y = 0; y < side; ++y) {
            for (int x = 0; x < side; ++x) {
                row[size_t(x)] = hash(uint32_t(x), uint32_t(y), 1) & 0x00FFFFFFu;
                plain[0][size_t(y) * side + size_t(x)] = row[size_t(x)] | 0xFF000000u;
            }
            slot_database(c->image_plane)->pb_put(short(y), 0, side, row.data());
        }
        for (int i = 0; i < kLayers; ++i) {
            picture* l = new_picture(side, side, 0xff000000u);
            if (l == nullptr) return;
            l->bounds = Rect{0, 0, short(side), short(side)};
            l->opacity = 0xFFFF;
            l->transparency_on = 1;
            list_insert_after(c->children.prev, as_node(static_cast<layer_header*>(l)));
            for (int y = 0; y < side; ++y) {
                for (int x = 0; x < side; ++x) {
                    row[size_t(x)] = layer_pixel(x, y, i);
                    plain[size_t(i + 1)][size_t(y) * side + size_t(x)] = premultiplied(row[size_t(x)]);
                }
                slot_database(l->image_plane)->pb_put(short(y), 0, side, row.data());
            }
        }
        ok = true;
    }
};

} // namespace layered_document
