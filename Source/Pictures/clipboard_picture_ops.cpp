#include "Pictures/clipboard_picture_ops.h"

#include <vector>

#include "Color/layer_combine.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Pictures/layer_compositing.h"
#include "Pictures/layer_pictures.h"
#include "Pictures/layer_tree.h"
#include "Pictures/picture_lifecycle.h"
#include "Selections/clipboard_layer.h"

namespace {

picture* make_clipboard_picture(int16_t height, int16_t width, uint32_t fill) {
    return new_picture(height, width, fill);
}

// A plain composite of the layer's row over the given pixels: its selection limit is left out for the
// call.
void composite_clipboard_row(picture* layer, int16_t row, int16_t column, int16_t count, uint32_t* pixels) {
    if (!layer || count <= 0) return;
    static std::vector<uint32_t> source;
    if (source.size() < size_t(count)) source.resize(size_t(count));
    const uint8_t limited = layer->drawing_limited;
    layer->drawing_limited = 0;
    setup_layer_float_combine(layer, false);
    layer->drawing_limited = limited;
    fetch_layer_row(layer, row, column, count, source.data());
    RIP_instance().GetFloatCombineProc()(pixels, source.data(), short(count));
}

} // namespace

void register_clipboard_picture_ops() {
    clipboard_pictures.make = make_clipboard_picture;
    clipboard_pictures.release = dispose_layer;
    clipboard_pictures.composite_row = composite_clipboard_row;
    clipboard_pictures.prepare_memory = prepare_desired_memory;
}
