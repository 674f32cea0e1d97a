/*
 * Builds the canvases, layers and groups the picture tests work on and gives them repeatable
 * pixels. Canvas and layer builders start the tile library first, so a test that uses them needs
 * no set-up call of its own; the group builder does not. A canvas gets its pattern from the hash,
 * written row by row into its tile database. New records belong to the caller until they are
 * appended to a parent, after which disposing of the root frees them too.
 */
#include "pictures_test_support.h"

#include <cstdlib>
#include <filesystem>
#include <string>

#include "Pictures/layer_compositing.h"
#include "Pictures/layer_tree.h"
#include "Pictures/picture_lifecycle.h"
#include "support/process_scratch.h"

namespace pictest {

namespace {
std::string scratch() {
    static std::string path = [] {
        const std::string base = process_scratch::make_folder("pictest");
        return base.empty() ? base : base + "/";
    }();
    return path;
}
} // namespace

void ensure_library() {
    static bool started = false;
    if (started) return;
    std::string folder = scratch();
    // The preferences call takes a length byte followed by the path, so the folder's path must
    // stay within 255 characters.
    std::string prefixed(1, static_cast<char>(folder.size()));
    prefixed += folder;
    RIP_instance().SetSystemPreferences(prefixed.c_str(), true);
    ASSERT_TRUE(RIP_instance().init());
    ASSERT_TRUE(alloc_composite_buffers());
    // Set last: a failed assertion above returns early and leaves it false, so the next call tries
    // the start again.
    started = true;
}

uint32_t hash(uint32_t a, uint32_t b, uint32_t c) {
    uint32_t h = a * 0x9E3779B1u ^ (b + 0x7F4A7C15u) * 0x85EBCA77u ^ (c + 0x165667B1u) * 0xC2B2AE3Du;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    return h;
}

canvas* make_canvas(int16_t height, int16_t width) {
    ensure_library();
    canvas* c = new_canvas(height, width, nullptr, 0x00FFFFFF, false);
    if (c == nullptr) return nullptr;
    paint(slot_database(c->image_plane), width, height, [](int x, int y) {
        return hash(static_cast<uint32_t>(x), static_cast<uint32_t>(y), 1) & 0x00FFFFFFu;
    });
    return c;
}

picture* make_layer(int16_t height, int16_t width, int16_t origin_h, int16_t origin_v, int16_t kind) {
    ensure_library();
    // A top byte of 0xFF means clear, so the layer covers nothing until a test paints it.
    picture* l = new_picture(height, width, 0xff000000u);
    if (l == nullptr) return nullptr;
    l->kind = kind;
    l->origin_h = origin_h;
    l->origin_v = origin_v;
    l->bounds = Rect{origin_v, origin_h, static_cast<int16_t>(origin_v + height),
                     static_cast<int16_t>(origin_h + width)};
    l->opacity = 0xFFFF;
    l->transparency_on = 1; // combined by its own coverage
    return l;
}

picture* make_group(bool open) {
    picture* g = new_layer_group();
    g->group_open = open ? 1 : 0;
    return g;
}

void append(layer_header* parent, picture* child) {
    list_node* head = layer_children(parent);
    // The list is circular, so the head's prev is the last child and inserting after it puts the
    // new one on top, also when the list is empty.
    list_insert_after(head->prev, as_node(static_cast<layer_header*>(child)));
}

void paint(IPictureDatabase* db, int width, int height, const std::function<uint32_t(int, int)>& fn) {
    std::vector<uint32_t> row(static_cast<size_t>(width));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            row[static_cast<size_t>(x)] = fn(x, y);
        db->pb_put(static_cast<short>(y), 0, static_cast<short>(width), row.data());
    }
}

uint32_t pixel_at(IPictureDatabase* db, int x, int y) {
    return db->GetPixel(static_cast<short>(y), static_cast<short>(x));
}

int colour_distance(uint32_t a, uint32_t b) {
    int worst = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        int d = std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF));
        worst = std::max(worst, d);
    }
    return worst;
}

canvas_holder::~canvas_holder() {
    if (c) dispose_layer(c);
}

} // namespace pictest
