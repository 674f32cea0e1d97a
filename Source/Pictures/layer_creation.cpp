#include "Pictures/layer_creation.h"

#include "AppShell/current_document.h"
#include "Controls/alerts.h"
#include "Pictures/layer_tree.h"
#include "Pictures/picture.h"
#include "Pictures/picture_lifecycle.h"

namespace {
constexpr int16_t kErrorLayerNotMade = 590;
}

bool create_new_layer(int16_t, int16_t, uint32_t fill) {
    canvas* c = current_canvas;
    if (!c) return false;
    picture* layer = new_picture(c->height, c->width, fill);
    if (!layer) {
        report_error(kErrorLayerNotMade);
        return false;
    }
    layer->kind = picture_kind_pixel;
    layer->bounds = Rect{0, 0, 0, 0};
    layer->opacity = 0xFFFF;
    layer->transparency_on = 1;
    list_node* after =
        c->current_layer ? as_node(static_cast<layer_header*>(c->current_layer)) : c->children.prev;
    list_insert_after(after, as_node(static_cast<layer_header*>(layer)));
    set_current_layer(c, layer);
    return true;
}
