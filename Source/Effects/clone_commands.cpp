#include "Effects/clone_commands.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <string>

#include "AppShell/document_commands.h"
#include "AppShell/document_menus.h"
#include "Controls/window_record.h"
#include "Base/current_document.h"
#include "BrushControls/brush_size_opacity.h"
#include "Brushes/brush_library.h"
#include "Brushes/brush_variant.h"
#include "Brushes/current_variant.h"
#include "Controls/alerts.h"
#include "Controls/progress_display.h"
#include "DocumentWindows/document_window_open.h"
#include "DocumentWindows/tracing_paper.h"
#include "DocumentWindows/view_command_services.h"
#include "Pictures/canvas_rebuild.h"
#include "Pictures/layer_compositing.h"
#include "Pictures/layer_tree.h"
#include "Pictures/picture.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Platform/DAR32_14/dar_windows.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Scripts/script_token.h"

namespace {

constexpr int16_t kCloneNameFormat = 5;     // list 1: the clone's name, "%s" standing for the source's
constexpr int16_t kCloneProgressTitle = 23; // list 1
constexpr size_t kLongestCloneName = 56;    // the file name record holds 63 characters
constexpr int16_t kCloneBrushList = 29;     // the brush Quick Clone switches to: category, variant
constexpr int16_t kCloneBrushCategory = 13;
constexpr int16_t kCloneBrushVariant = 14;
constexpr int16_t kLargestBlock = 240; // one tile of the picture store

// The front document, when it has a window to clone from.
canvas* clone_origin() {
    canvas* c = current_canvas;
    return c && c->window && front_document_window() ? c : nullptr;
}

// The source's name put into the format in place of its "%s" (the format is the program's own text, never
// handed to a formatting call), cut to what the name record holds.
void clone_name(const canvas* source, unsigned char out[64]) {
    Str255 format{};
    get_indexed_pstring(format, kMessageList, kCloneNameFormat);
    std::string text(reinterpret_cast<const char*>(format + 1), format[0]);
    const std::string name(reinterpret_cast<const char*>(source->file_name + 1),
                           std::min<size_t>(source->file_name[0], 63));
    const size_t at = text.find("%s");
    if (at != std::string::npos)
        text.replace(at, 2, name);
    else
        text = name;
    if (text.size() > kLongestCloneName) {
        // The cut falls on a character's first byte, never inside a character of several.
        size_t cut = kLongestCloneName;
        while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
            --cut;
        text.resize(cut);
    }
    set_pstring(out, text);
}

// The source becomes the clone source and a canvas of its size, resolution and paper is made beside it,
// with no selection; null (and the message said) when it cannot be made.
canvas* create_clone_canvas(canvas* source) {
    file_reference file{};
    file.volume = source->file_volume;
    file.directory = source->file_directory;
    clone_name(source, file.name);
    make_clone_source(source);
    canvas* clone = new_document_record(source->width, source->height, source->canvas_resolution,
                                        source->canvas_width_unit, source->canvas_height_unit,
                                        source->canvas_resolution_unit, source->paper_color, &file, true);
    if (!clone) {
        report_error(message_no_memory_for_document);
        return nullptr;
    }
    clone->canvas_resolution_display_unit = source->canvas_resolution_display_unit;
    clone->zoom = source->zoom;
    return clone;
}

} // namespace

uint32_t* alloc_clone_block_buffer(int16_t* side) {
    for (int16_t s = *side; s >= 1; s = int16_t(s / 2)) {
        const int32_t bytes = int32_t(s) * s * 4;
        // The tile store gives memory back before the block is asked for.
        (void)RIP_instance().GetTileManager().memory_prep(uint64_t(bytes));
        if (Ptr block = alloc_ptr(bytes)) {
            *side = s;
            return reinterpret_cast<uint32_t*>(block);
        }
    }
    *side = 0;
    return nullptr;
}

bool copy_composite_into_clone(canvas* clone, canvas* source) {
    IPictureDatabase* image = slot_database(clone->image_plane);
    if (!image || clone->width < source->width || clone->height < source->height) return false;
    int16_t side = kLargestBlock;
    uint32_t* block = alloc_clone_block_buffer(&side);
    if (!block) return false;
    scoped_progress progress(kCloneProgressTitle);
    reset_composite_cache();
    for (int32_t top = 0; top < source->height; top += side) {
        for (int32_t left = 0; left < source->width; left += side) {
            const Rect r{int16_t(top), int16_t(left), int16_t(std::min<int32_t>(top + side, source->height)),
                         int16_t(std::min<int32_t>(left + side, source->width))};
            const int16_t rows = int16_t(r.bottom - r.top), count = int16_t(r.right - r.left);
            composite_canvas_rect(source, block, rows, count, &r);
            for (int16_t v = 0; v < rows; ++v) {
                uint32_t* row = block + size_t(v) * size_t(count);
                for (int16_t h = 0; h < count; ++h)
                    row[h] |= 0xff000000u;
                image->pb_put(int16_t(r.top + v), r.left, count, row);
            }
        }
        // The copy runs to its end: a clone cut short would be a wrong picture.
        (void)set_progress(uint16_t(std::min<int64_t>(int64_t(top) * 65536 / source->height, 65535)), false);
    }
    free_ptr(reinterpret_cast<Ptr>(block));
    fill_beyond_picture(clone);
    return true;
}

namespace {

// The clone in a window of its own; false (the clone disposed, the message said) when it cannot be shown.
bool show_clone(canvas* clone) {
    if (open_document_window(clone)) return true;
    dispose_layer(clone);
    report_error(message_no_memory_for_document);
    return false;
}

void record_quick_clone(bool clear_image, bool tracing_paper, bool switch_brush, bool clone_color) {
    const int16_t options[4] = {int16_t(clear_image), int16_t(tracing_paper), int16_t(switch_brush),
                                int16_t(clone_color)};
    put_values_token(nullptr, kQuickCloneOpcode, options, sizeof options, script_data_short);
}

// The clone of the source, filled with its composite unless clear, in a window of its own; null (the
// message said, nothing left behind) when it cannot be made.
canvas* make_clone(canvas* source, bool clear) {
    canvas* clone = create_clone_canvas(source);
    if (!clone) return nullptr;
    if (!clear && !copy_composite_into_clone(clone, source)) {
        dispose_layer(clone);
        report_error(message_out_of_memory);
        return nullptr;
    }
    return show_clone(clone) ? clone : nullptr;
}

} // namespace

void clone_document() {
    canvas* source = clone_origin();
    if (!source || !make_clone(source, false)) return;
    record_command(kCloneOpcode);
}

void quick_clone_document(bool clear_image, bool tracing_paper, bool switch_brush, bool clone_color) {
    canvas* source = clone_origin();
    if (!source || !make_clone(source, clear_image)) return;
    if (tracing_paper && !tracing_paper_on) toggle_tracing_paper();
    if (switch_brush) {
        uint8_t category[256] = {}, variant[256] = {};
        get_indexed_pstring(category, kCloneBrushList, kCloneBrushCategory);
        get_indexed_pstring(variant, kCloneBrushList, kCloneBrushVariant);
        (void)load_variant_by_names(brush_library_state.library_name, category, variant, false);
    } else if (clone_color && !current_variant.clone_sample) {
        toggle_use_clone_color();
    }
    record_quick_clone(clear_image, tracing_paper, switch_brush, clone_color);
}

bool clone_open_document(const FSSpec* spec, uint8_t) {
    canvas* source = current_canvas;
    if (!source) return false;
    make_clone_source(source);
    if (!open_file_document(spec, true)) return false;
    if (!current_canvas || current_canvas == source) return false;
    record_pstring_command(kCloneOpenOpcode, current_canvas->file_name);
    return true;
}
