#pragma once
// A bare document record with layers of given kinds, enough for the command conditions to read: a canvas
// with empty lists, pixel, plug-in and group layers as plain records, shapes as shape records.
#include <memory>
#include <vector>

#include "Base/ring_list.h"
#include "Pictures/picture.h"
#include "PlugIns/plugin_layer.h"
#include "Shapes/shape_layer.h"

namespace commandtest {

inline void empty_ring(list_node* head) {
    head->next = head;
    head->prev = head;
}

inline void init_rings(picture* p) {
    empty_ring(&p->children);
    empty_ring(&p->friskets);
    empty_ring(&p->masks);
    empty_ring(&p->annotations);
}

class bare_document {
  public:
    bare_document() : canvas_(std::make_unique<canvas>()) {
        init_rings(canvas_.get());
        empty_ring(&canvas_->undo_list);
        empty_ring(&canvas_->redo_list);
        empty_ring(&canvas_->channels);
        canvas_->is_canvas = 1;
        canvas_->height = 20;
        canvas_->width = 30;
    }
    ~bare_document() {
        for (shape_layer* shape : shapes_)
            free_shape_layer(shape);
    }
    bare_document(const bare_document&) = delete;
    bare_document& operator=(const bare_document&) = delete;

    // A layer at the top of the canvas's layers, or of the given group's children.
    picture* add(int16_t kind, bool selected, uint32_t flags = 0, picture* group = nullptr) {
        picture* layer = nullptr;
        if (kind == picture_kind_plugin) {
            plugin_layers_.push_back(std::make_unique<plugin_layer>());
            layer = plugin_layers_.back().get();
        } else {
            layers_.push_back(std::make_unique<picture>());
            layer = layers_.back().get();
        }
        init_rings(layer);
        layer->kind = kind;
        layer->selected = selected ? 1 : 0;
        layer->flags = flags;
        insert(layer, group);
        return layer;
    }
    shape_layer* add_shape(bool selected) {
        shape_layer* shape = new_shape_record();
        if (!shape) return nullptr;
        shapes_.push_back(shape);
        shape->selected = selected ? 1 : 0;
        insert(shape, nullptr);
        return shape;
    }
    canvas* get() { return canvas_.get(); }

  private:
    void insert(layer_header* layer, picture* group) {
        list_node* ring = group ? &group->children : &canvas_->children;
        list_insert_after(ring->prev, reinterpret_cast<list_node*>(layer));
    }
    std::unique_ptr<canvas> canvas_;
    std::vector<std::unique_ptr<picture>> layers_;
    std::vector<std::unique_ptr<plugin_layer>> plugin_layers_;
    std::vector<shape_layer*> shapes_;
};

} // namespace commandtest
