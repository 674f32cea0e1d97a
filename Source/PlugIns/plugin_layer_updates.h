#pragma once
// The update-rectangle machinery of plug-in layers that every redraw of a canvas goes through: a changed
// area is offered to the plug-in layers above it, each of which may announce a part of its own layer
// that must be rendered again (and so widen the area the later ones are asked about); before the canvas
// is composited the announced parts are rendered. Nothing walks the layers while no plug-in layer asks
// for update rectangles.
#include <cstdint>

#include "Platform/DAR32_14/dar_types.h"

struct canvas;
struct picture;

// Offers area (canvas coordinates) to the visible plug-in layers of the canvas that want update rectangles
// and whose plug-in area meets it, in the order of the layer walk. With a layer given, the layers before
// it are skipped, and the layer itself unless include_layer. Each announcement is added to its layer's
// pending update and to area.
void collect_plugin_update_rects(canvas* c, picture* layer, Rect& area, bool include_layer);

// Renders the pending updates of the plug-in layers of a canvas or group (groups recursively) and grows
// area (canvas coordinates) by what was rendered. During a layer drag a selected plug-in layer (selected
// itself, or inside a selected group) is rendered over its whole bounds at the dragged position, its
// origin put back afterwards.
void render_pending_plugin_layers(picture* container, Rect* area, bool selected);
