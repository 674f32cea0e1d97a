#pragma once
// Shared set-up of the document tests: the tile library started once over a private scratch folder, a
// temporary folder per test and small canvases with layers.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "FileFormats/document_save.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Pictures/layer_compositing.h"
#include "Pictures/layer_tree.h"
#include "Pictures/picture.h"
#include "Pictures/picture_lifecycle.h"
#include "Platform/DAR32_14/dar_files.h"
#include "support/process_scratch.h"

namespace doctest {

inline std::string make_temp_folder(const char* stem) {
    std::string pattern = (std::filesystem::temp_directory_path() / (std::string(stem) + "_XXXXXX")).string();
    if (!mkdtemp(pattern.data())) return std::string();
    return pattern;
}

inline void ensure_library() {
    static bool started = false;
    if (started) return;
    std::string folder = process_scratch::make_folder("doc_tiles", '_') + "/";
    std::string prefixed(1, static_cast<char>(folder.size()));
    prefixed += folder;
    RIP_instance().SetSystemPreferences(prefixed.c_str(), true);
    ASSERT_TRUE(RIP_instance().init());
    ASSERT_TRUE(alloc_composite_buffers());
    started = true;
}

inline uint32_t pattern(int x, int y, uint32_t seed) {
    uint32_t h = uint32_t(x) * 0x9E3779B1u ^ (uint32_t(y) + 0x7F4A7C15u) * 0x85EBCA77u ^ seed * 0xC2B2AE3Du;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    return h & 0x00FFFFFFu;
}

inline void paint(IPictureDatabase* db, int width, int height, const std::function<uint32_t(int, int)>& fn) {
    std::vector<uint32_t> row(static_cast<size_t>(width));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            row[size_t(x)] = fn(x, y);
        db->pb_put(int16_t(y), 0, int16_t(width), row.data());
    }
}

// A canvas painted with pattern seed 1; its file named in folder when one is given.
inline canvas* make_canvas(int16_t height, int16_t width, const std::string& folder = "",
                           const char* file_name = "Picture.rif") {
    ensure_library();
    canvas* c = new_canvas(height, width, nullptr, 0x00FFFFFF, false);
    if (!c) return nullptr;
    paint(slot_database(c->image_plane), width, height, [](int x, int y) { return pattern(x, y, 1); });
    if (!folder.empty()) {
        EXPECT_EQ(path_to_folder(folder, &c->file_volume, &c->file_directory), noErr);
        c->file_name[0] = uint8_t(std::strlen(file_name));
        std::memcpy(c->file_name + 1, file_name, c->file_name[0]);
    }
    return c;
}

// An opaque pixel layer (top byte 0) of the given size at (left, top), painted with pattern seed.
inline picture* make_opaque_layer(int16_t height, int16_t width, int16_t left, int16_t top, uint32_t seed) {
    ensure_library();
    picture* l = new_picture(height, width, 0xff000000u);
    if (!l) return nullptr;
    l->kind = picture_kind_pixel;
    l->origin_h = left;
    l->origin_v = top;
    l->bounds = Rect{top, left, int16_t(top + height), int16_t(left + width)};
    l->opacity = 0xFFFF;
    l->transparency_on = 1;
    paint(slot_database(l->image_plane), width, height, [seed](int x, int y) { return pattern(x, y, seed); });
    return l;
}

inline void append_layer(layer_header* parent, picture* child) {
    list_node* head = layer_children(parent);
    list_insert_after(head->prev, reinterpret_cast<list_node*>(static_cast<layer_header*>(child)));
}

struct canvas_holder {
    canvas* c;
    explicit canvas_holder(canvas* cv) : c(cv) {}
    ~canvas_holder() {
        if (c) dispose_layer(c);
    }
    canvas_holder(const canvas_holder&) = delete;
    canvas_holder& operator=(const canvas_holder&) = delete;
};

// The choices save_document takes, by name: a plain save, with the extra channel option on, that leaves
// the recent list alone unless a test says otherwise.
struct save_choices {
    bool force_save_as = false;
    bool extra_channel_option = true;
    bool add_to_recent = false;
};
inline bool save_document_with(canvas* c, const save_choices& with = {}) {
    return save_document(c, with.force_save_as, with.extra_channel_option, with.add_to_recent);
}

} // namespace doctest
