#pragma once
// The layer attributes dialog of a layer.
struct picture;

// The attributes dialog of the layer's kind (pixel layers and groups, watercolour and liquid ink layers),
// applied on OK as one undo step; nothing for the canvas or the kinds that have none.
void edit_layer_attributes(picture* layer);
