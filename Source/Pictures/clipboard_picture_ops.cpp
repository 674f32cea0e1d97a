#include "Pictures/clipboard_picture_ops.h"

#include <vector>

#include "Color/layer_combine.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Pictures/canvas_invalidation.h"
#include "Pictures/layer_compositing.h"
#include "Pictures/layer_copies.h"
#include "Pictures/layer_creation.h"
#include "Pictures/layer_pictures.h"
#include "Pictures/layer_tree.h"
#include "Pictures/picture_lifecycle.h"
#include "Pictures/thumbnails.h"
#include "Scripts/script_session.h"
#include "Scripts/script_token.h"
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

// A layer of any kind goes to the clipboard whole: a shape layer, or a group holding one, stays shapes
// with points of their own. Only pixel kinds are composited row by row out of it (the export to the system
// clipboard and the paste into a new picture ask for those alone).
picture* duplicate_whole_layer(picture* layer) {
    if (layer == nullptr) return nullptr;
    return duplicate_layer(layer, nullptr);
}

// The "paste" token always carries its position: 12 bytes, the header then left and top.
void add_pasted_layer(canvas* c, picture* layer, int16_t undo_command, int16_t left, int16_t top) {
    add_new_layer(c, layer, true, undo_command, [&] {
        const script_token header{static_cast<uint16_t>(undo_command), 0, kScriptTokenHeaderSize + 4};
        const int16_t position[2] = {left, top};
        record_token(&header, kScriptTokenHeaderSize, script_data_token);
        record_token(position, 4, script_data_short);
    });
}

void fill_area(picture* pic, Rect area, uint32_t fill, bool replace_coverage) {
    fill_picture_rect(pic, area, fill, replace_coverage, false);
}

void update_bounds(picture* layer) {
    update_layer_bounds(layer, 0);
}

void mark_thumbnails(canvas* c) {
    mark_thumbnails_dirty(c, true);
}

void record_argumentless(uint16_t opcode) {
    record_command(opcode);
}

} // namespace

void register_clipboard_picture_ops() {
    clipboard_pictures.make = make_clipboard_picture;
    clipboard_pictures.release = dispose_layer;
    clipboard_pictures.composite_row = composite_clipboard_row;
    clipboard_pictures.prepare_memory = prepare_desired_memory;
    clipboard_pictures.duplicate = duplicate_whole_layer;
    clipboard_pictures.offset = offset_layer_tree;
    clipboard_pictures.add_layer = add_pasted_layer;
    clipboard_pictures.fill_rect = fill_area;
    clipboard_pictures.update_bounds = update_bounds;
    clipboard_pictures.invalidate = invalidate_canvas_rect;
    clipboard_pictures.mark_thumbnails = mark_thumbnails;
    clipboard_pictures.record = record_argumentless;
    clipboard_pictures.recording_suspended = recording_suspended;
    clipboard_pictures.set_recording_suspended = set_recording_suspended;
}

