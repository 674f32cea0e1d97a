/*
 * Flattens a document into plain vectors that hold no pointer into it, so a reading taken before
 * an edit stays usable after the edit and its undo. The read function collects the canvas pixels,
 * then walks the layer tree through read_layers, then the list of masks; the helpers fetch the
 * values row by row through the database behind each plane. Two readings are compared with ==, and
 * first_difference puts the first mismatch into words. Only set_pixels writes to the document.
 */
#pragma once
// What undo must give back of a document, read whole: every canvas pixel with its mask byte, the layer
// tree in order with each pixel layer's pixels over its bounds and each layer mask's values, and every mask
// channel of the canvas with its values. Two readings compare equal when nothing of these changed.
#include <cstdint>
#include <string>
#include <vector>

#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Pictures/picture.h"
#include "Selections/mask_channel.h"

namespace document_state {

// Rows are joined top to bottom without padding, so pixel (x, y) sits at index y * width + x: with
// a width of 100, x 5 of row 2 is at 205. A plane without a database, or a width of zero or less,
// gives an empty vector.
inline std::vector<uint32_t> pixels_of(const picture* p) {
    std::vector<uint32_t> out;
    IPictureDatabase* db = slot_database(p->image_plane);
    if (db == nullptr || p->width <= 0) return out;
    std::vector<uint32_t> row(size_t(p->width));
    for (int16_t y = 0; y < p->height; ++y) {
        db->pb_get(y, 0, p->width, row.data());
        out.insert(out.end(), row.begin(), row.end());
    }
    return out;
}

// Writes f(x, y) into every pixel of the picture's plane, row by row.
template <typename F> void set_pixels(picture* p, F f) {
    IPictureDatabase* db = slot_database(p->image_plane);
    if (db == nullptr || p->width <= 0) return;
    std::vector<uint32_t> row(size_t(p->width));
    for (int16_t y = 0; y < p->height; ++y) {
        // A whole row is computed before it is stored, so an f that reads the same plane sees the
        // rows above already changed and its own row still as it was.
        for (int x = 0; x < p->width; ++x)
            row[size_t(x)] = f(x, y);
        db->pb_put(y, 0, p->width, row.data());
    }
}

// A null mask is accepted and gives an empty vector, which lets read_layers pass a layer's mask
// without checking it first.
inline std::vector<uint8_t> values_of(const mask_channel* m) {
    std::vector<uint8_t> out;
    IPictureDatabase* db = m != nullptr ? slot_database(m->plane) : nullptr;
    if (db == nullptr) return out;
    const int16_t height = int16_t(m->bounds.bottom - m->bounds.top);
    const int16_t width = int16_t(m->bounds.right - m->bounds.left);
    if (height <= 0 || width <= 0) return out;
    std::vector<uint8_t> row(static_cast<size_t>(width));
    for (int16_t y = 0; y < height; ++y) {
        // The mask's plane is addressed in the same coordinates as its bounds, so the row and
        // column start at bounds.top and bounds.left, not at zero.
        db->pb_get_mask_packed(int16_t(m->bounds.top + y), m->bounds.left, width, row.data(), false);
        out.insert(out.end(), row.begin(), row.end());
    }
    return out;
}

// A layer's pixels over its bounds, row by row, wherever its plane lies (a move may realign the plane).
inline std::vector<uint32_t> layer_pixels_of(const picture* p) {
    std::vector<uint32_t> out;
    IPictureDatabase* db = slot_database(p->image_plane);
    const int16_t width = int16_t(p->bounds.right - p->bounds.left);
    if (db == nullptr || width <= 0) return out;
    std::vector<uint32_t> row(static_cast<size_t>(width));
    for (int16_t y = p->bounds.top; y < p->bounds.bottom; ++y) {
        // The origin is taken off to turn bounds coordinates into plane coordinates: with
        // bounds.top 10 and origin_v 8, the first row read is plane row 2.
        db->pb_get(int16_t(y - p->origin_v), int16_t(p->bounds.left - p->origin_h), width, row.data());
        out.insert(out.end(), row.begin(), row.end());
    }
    return out;
}

struct layer_reading {
    int16_t kind;
    int16_t depth; // how deep in the tree
    int16_t top, left, bottom, right;
    std::vector<uint32_t> pixels;    // pixel kinds only
    std::vector<uint8_t> layer_mask; // empty without one
    bool operator==(const layer_reading&) const = default;
};

struct reading {
    std::vector<uint32_t> canvas_pixels;
    std::vector<layer_reading> layers;
    std::vector<std::vector<uint8_t>> masks;
    bool operator==(const reading&) const = default;
};

// The list is circular and head is a sentinel, not a layer, so the walk ends on coming back to it.
// A null head or a null next means there is no list to walk.
inline void read_layers(list_node* head, int16_t depth, std::vector<layer_reading>& out) {
    if (head == nullptr || head->next == nullptr) return;
    for (list_node* n = head->next; n != head; n = n->next) {
        layer_header* l = as_layer(n);
        layer_reading r{l->kind,         depth, l->bounds.top,           l->bounds.left, l->bounds.bottom,
                        l->bounds.right, {},    values_of(l->layer_mask)};
        if (is_pixel_layer_kind(l->kind)) r.pixels = layer_pixels_of(as_picture(l));
        out.push_back(std::move(r));
        // Children follow their parent directly, one level deeper: a group of two layers with a
        // plain layer after it reads as depths 0, 1, 1, 0. The depth keeps a nested layer distinct
        // from a sibling in the same position.
        read_layers(layer_children(l), int16_t(depth + 1), out);
    }
}

inline reading read(canvas* c) {
    reading r;
    r.canvas_pixels = pixels_of(c);
    read_layers(&c->children, 0, r.layers);
    if (c->masks.next != nullptr)
        for (list_node* n = c->masks.next; n != &c->masks; n = n->next)
            r.masks.push_back(values_of(reinterpret_cast<const mask_channel*>(n)));
    return r;
}

// Where two readings part, for a failure's message.
inline std::string first_difference(const reading& a, const reading& b) {
    if (a.canvas_pixels != b.canvas_pixels) {
        for (size_t i = 0; i < a.canvas_pixels.size() && i < b.canvas_pixels.size(); ++i)
            if (a.canvas_pixels[i] != b.canvas_pixels[i])
                return "canvas pixel " + std::to_string(i) + ": " + std::to_string(a.canvas_pixels[i]) +
                       " and " + std::to_string(b.canvas_pixels[i]);
        // Reached when the shared leading pixels all agree, so only the number of pixels differs.
        return "canvas size";
    }
    if (a.layers.size() != b.layers.size())
        return "layer count " + std::to_string(a.layers.size()) + " and " + std::to_string(b.layers.size());
    for (size_t i = 0; i < a.layers.size(); ++i) {
        if (a.layers[i].pixels != b.layers[i].pixels) {
            const auto& p = a.layers[i].pixels;
            const auto& q = b.layers[i].pixels;
            for (size_t k = 0; k < p.size() && k < q.size(); ++k)
                if (p[k] != q[k])
                    return "pixel " + std::to_string(k) + " of layer " + std::to_string(i) + ": " +
                           std::to_string(p[k]) + " and " + std::to_string(q[k]);
            return "pixel count of layer " + std::to_string(i);
        }
        if (a.layers[i].layer_mask != b.layers[i].layer_mask)
            return "layer mask of layer " + std::to_string(i);
        // Pixels and layer mask are equal by now, so the difference lies in the kind, depth or
        // bounds, which the text prints for both sides.
        if (!(a.layers[i] == b.layers[i])) {
            auto text = [](const layer_reading& l) {
                return "kind " + std::to_string(l.kind) + " depth " + std::to_string(l.depth) + " bounds " +
                       std::to_string(l.top) + " " + std::to_string(l.left) + " " + std::to_string(l.bottom) +
                       " " + std::to_string(l.right);
            };
            return "layer " + std::to_string(i) + ": " + text(a.layers[i]) + " and " + text(b.layers[i]);
        }
    }
    if (a.masks.size() != b.masks.size())
        return "mask count " + std::to_string(a.masks.size()) + " and " + std::to_string(b.masks.size());
    for (size_t i = 0; i < a.masks.size(); ++i)
        if (a.masks[i] != b.masks[i]) return "values of mask " + std::to_string(i);
    // Every member of a reading has been compared by here, so this answer means that a == b holds.
    return "none";
}

} // namespace document_state
