/*
 * Builds pictures and canvases in zero-filled blocks and takes them apart again. Since no
 * constructor or destructor runs for these records, creation sets up the lists and planes by hand,
 * and release_picture frees the owned parts one by one before the block itself. create_canvas
 * builds in steps and gives up through a single failure path that disposes of whatever exists so
 * far. Holders are counted in use_count, and wet paint is added later, on demand, by
 * ensure_wet_paint.
 */
#include "Pictures/picture_lifecycle.h"

#include <algorithm>

#include <cstring>
#include <new>

#include "Controls/cursor_manager.h"
#include "DocumentWindows/document_frame.h"
#include "DocumentWindows/rulers_guides.h"
#include "DocumentWindows/view_band_compositing.h"
#include "Effects/mosaic_tile_store.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Pictures/canvas_rebuild.h"
#include "Pictures/layer_tree.h"
#include "Pictures/picture_mip.h"
#include "Pictures/thumbnails.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Selections/channel_list.h"
#include "Selections/frisket.h"
#include "Selections/mask_channel.h"
#include "Selections/selection_commands.h"
#include "Selections/selection_outline.h"
#include "Strokes/impasto_depth.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Platform/Daubery/zizuduv_ore.h"

namespace {

// The value the engine's wet-paint object is made with for a picture's own wet paint.
constexpr int32_t kWetPaintValue = 153;

// Builds a database and wraps it in a fresh block; a database that could not make its tile array is
// freed here, so a slot never holds one that cannot be read.
bool make_plane(picture_database& slot, picture* owner, int16_t height, int16_t width, uint32_t fill) {
    return make_plane_slot(slot, owner, height, width, fill, tdt_pixels, 0.0, 0.0);
}

// resolution_unit is not set here, so it keeps the 0 of a freshly cleared block.
void set_layer_resolution(picture* pic) {
    pic->resolution = 72.0f;
    pic->width_unit = 2;
    pic->height_unit = 2;
    pic->resolution_display_unit = 1;
}

} // namespace

picture* new_picture(int16_t height, int16_t width, uint32_t fill) {
    if (height < 1 || width < 1) return nullptr;
    auto* pic = reinterpret_cast<picture*>(alloc_ptr_clear(sizeof(picture)));
    if (pic == nullptr) return nullptr;
    if (init_picture(pic, height, width, fill) == nullptr) {
        // Freeing the bare block is enough: the lists are still empty, and a failed make_plane
        // leaves its slot empty.
        free_ptr(reinterpret_cast<Ptr>(pic));
        return nullptr;
    }
    return pic;
}

picture* init_picture(picture* pic, int16_t height, int16_t width, uint32_t fill) {
    // Tested before the cursor changes, so this return needs no reset to the arrow.
    if (height < 1 || width < 1) return nullptr;
    set_cursor_by_id(cursor_watch, false);
    if (pic == nullptr) {
        set_cursor_by_id(cursor_arrow, false);
        return nullptr;
    }
    pic->height = height;
    pic->width = width;
    list_init(&pic->friskets);
    list_init(&pic->annotations);
    list_init(&pic->children);
    list_init(&pic->masks);
    pic->is_canvas = 0;
    // The old plane is let go because make_plane overwrites the slot. This reads the slot, so pic
    // must come in zero-filled or with a proper slot. The lists above, by contrast, are reset
    // without freeing any entries.
    release_database_ref(pic->image_plane);
    // A picture without readable pixels is of no use to any caller: fail rather than hand it out.
    bool made = make_plane(pic->image_plane, pic, height, width, fill);
    set_layer_resolution(pic);
    set_cursor_by_id(cursor_arrow, false);
    return made ? pic : nullptr;
}

bool make_composite_channel(canvas* c) {
    // 256 bytes hold the longest length-prefixed string, 255 characters and the length byte.
    unsigned char name[256] = {};
    get_indexed_pstring(name, kChannelNamesList, kCompositeChannelName);
    channel_entry* composite = new_channel_entry(c, c, channel_composite, name, nullptr);
    if (composite == nullptr) return false;
    set_current_channel(c, composite);
    return true;
}

// Uses up the caller's reference in options.image_plane on every path, failures included, so the
// caller must not release it again. On success a block that came in with refs 1 goes to 2 when the
// canvas acquires it and back to 1 at the end.
canvas* create_canvas(canvas_options options) {
    if (options.height < 1 || options.height > max_canvas_side || options.width < 1 ||
        options.width > max_canvas_side) {
        release_database_ref(options.image_plane);
        return nullptr;
    }
    // The limits were tested on the 32-bit values, so the casts lose nothing; tested after the
    // cast, a width of 65537 would have passed as 1.
    const auto height = static_cast<int16_t>(options.height);
    const auto width = static_cast<int16_t>(options.width);
    if (options.busy_cursor) set_cursor_by_id(cursor_watch, false);
    auto* c = reinterpret_cast<canvas*>(alloc_ptr_clear(sizeof(canvas)));
    auto fail = [&]() -> canvas* {
        if (c) dispose_layer(c);
        set_cursor_by_id(cursor_arrow, false);
        release_database_ref(options.image_plane);
        return nullptr;
    };
    if (c == nullptr) return fail();
    c->height = height;
    c->width = width;
    c->bounds = Rect{0, 0, height, width};
    // The lists must be valid rings before the first failure that has a canvas, because
    // release_picture walks them when it takes the canvas apart.
    for (list_node* head :
         {&c->undo_list, &c->redo_list, &c->friskets, &c->annotations, &c->mosaic_lists[0],
          &c->mosaic_lists[1], &c->children, &c->channels, &c->masks})
        list_init(head);
    init_span_blocks(c);
    c->next_mask_number = 1;
    // Also needed before the first possible failure: release_picture frees the canvas's own parts
    // only when this byte is set.
    c->is_canvas = 1;
    // A database passed in is shared rather than copied. The fill is then unused, the size is
    // taken to match height and width, and the slot keeps the owner it came with.
    if (database_is_valid(options.image_plane)) {
        c->image_plane = acquire_database_ref(options.image_plane);
    } else if (!make_plane(c->image_plane, c, height, width, options.fill)) {
        return fail();
    }
    c->content_rect = Rect{100, 100, 300, 300};
    // 200.0 in 16.16 on both axes, the middle of the content rectangle above.
    c->view_anchor[0] = c->view_anchor[1] = 200 << 16;
    // Half the width in 16.16: 800 pixels give 0x1900000, which is 400.0. The side limit keeps the
    // product within 32 bits.
    c->view_centre[0] = width * 0x8000;
    c->view_centre[1] = height * 0x8000;
    c->zoom = 0x10000;
    c->view_rotation[0] = c->view_rotation[3] = 0x10000;
    // Has to follow the view fields above, since the view geometry is derived from them.
    update_view_geometry(c, false);
    if (options.file) {
        copy_pstring(c->file_name, options.file->name, sizeof c->file_name);
        copy_pstring(c->name, options.file->name, 33);
        c->file_volume = options.file->volume;
        c->file_directory = options.file->directory;
    }
    c->canvas_resolution = 72.0f;
    c->selected = 1;
    c->header_values[0] = 1;
    c->header_values[1] = 256;
    c->header_values[2] = 7;
    c->canvas_width_unit = c->canvas_height_unit = 2;
    c->canvas_resolution_display_unit = 1;
    c->opacity = 0xFFFF;
    set_layer_resolution(c);
    if (ensure_ruler_record(c) == nullptr || ensure_guide_set(c) == nullptr) return fail();
    // Every canvas keeps the composite entry first in its channel list; without it there is no canvas.
    if (!make_composite_channel(c)) return fail();
    c->thumbnails = new_thumbnail_cache();
    if (c->thumbnails == nullptr) return fail();
    release_database_ref(options.image_plane);
    if (options.busy_cursor) set_cursor_by_id(cursor_arrow, false);
    return c;
}

// The image plane in options stays empty, so create_canvas makes a new one with the fill; file may
// be null for a canvas without a file.
canvas* new_canvas(int16_t height, int16_t width, const file_reference* file, uint32_t fill, bool busy) {
    canvas_options options{};
    options.height = height;
    options.width = width;
    options.file = file;
    options.fill = fill;
    options.busy_cursor = busy ? 1 : 0;
    return create_canvas(options);
}

void free_annotations(picture* pic) {
    // A null link means the list was never initialised, as in a block that is still all zero, and
    // must not be walked.
    if (pic == nullptr || pic->annotations.next == nullptr) return;
    while (!list_is_empty(&pic->annotations)) {
        list_node* n = pic->annotations.next;
        // Unlinked before it is freed, so the list never points at a freed entry and the loop can
        // go on from the head.
        list_remove(n);
        free_ptr(reinterpret_cast<Ptr>(n));
    }
    list_init(&pic->annotations);
}

namespace {
// Starts with null members, so users test a proc before calling it, as release_picture does.
pyramid_procs g_pyramid_procs{};
} // namespace

void set_pyramid_procs(const pyramid_procs& procs) {
    g_pyramid_procs = procs;
}

const pyramid_procs& installed_pyramid_procs() {
    return g_pyramid_procs;
}

void retain_picture(picture* pic) {
    // The max makes 0 and 1 both mean one holder: 0 becomes 2, 1 becomes 2, 2 becomes 3.
    if (pic != nullptr) pic->use_count = static_cast<int16_t>(std::max<int16_t>(pic->use_count, 1) + 1);
}

// Returns the number of holders left, or 0 when the picture was freed or is null; after a 0 the
// pointer must not be used.
int16_t release_picture(picture* pic) {
    if (pic == nullptr) return 0;
    if (pic->use_count > 1) return --pic->use_count;
    free_annotations(pic);
    free_frisket_list(&pic->friskets);
    if (pic->is_canvas) {
        // The cast is valid only with the canvas byte set, since a plain picture's block ends
        // before these fields.
        auto* c = static_cast<canvas*>(pic);
        free_saved_selection(c);
        // The crop tool's record is a plain block of the edit operations.
        free_ptr(reinterpret_cast<Ptr>(c->crop_rect));
        c->crop_rect = nullptr;
        delete_surface_lighting(c->lighting);
        c->lighting = nullptr;
        // The steps are records of the undo manager's shared pool: each goes back to it.
        empty_undo_lists(c);
        free_mosaic_tile_list(&c->mosaic_lists[0]);
        free_tile_style_list(&c->mosaic_lists[1]);
        dispose_rulers_and_guides(c);
        dispose_zoom_levels(c);
        dispose_view_composite(c);
        free_span_blocks(c);
    }
    for (picture_database* slot :
         {&pic->wet_plane, &pic->aux_plane, &pic->spare_plane, &pic->extra_plane, &pic->image_plane}) {
        // A readable database ends here even if other slots still share its block, and that
        // includes one handed to create_canvas. A slot without a readable database just gives back
        // its count.
        if (database_is_valid(*slot))
            dispose_database_ref(*slot);
        else
            release_database_ref(*slot);
    }
    if (pic->children.next != nullptr) {
        while (!list_is_empty(&pic->children)) {
            list_node* n = pic->children.next;
            // Each child leaves the list before it is disposed of, so the loop always reads a live
            // head. The cast only suits the parameter type; a child can also be a group or another
            // kind.
            list_remove(n);
            dispose_layer(as_picture(as_layer(n)));
        }
    }
    // The transform mode tells which pointer counts: mode 2 holds a pyramid, mode 1 a source
    // picture. A source that is not a canvas loses one holder and lives on if it has others.
    if (pic->tile_aligned && pic->transform_mode == 2 && pic->transform_pyramid && g_pyramid_procs.release)
        g_pyramid_procs.release(pic->transform_pyramid);
    if (pic->tile_aligned && pic->transform_mode == 1 && pic->transform_source) {
        if (pic->transform_source->is_canvas)
            dispose_layer(pic->transform_source);
        else
            release_picture(pic->transform_source);
    }
    free_layer_note(pic);
    delete_layer_mask(pic);
    free_canvas_masks(pic);
    // The object was built with a pointer to this picture, so it goes before the picture's block
    // does.
    delete_digital_wet(pic->wet_paint, 1);
    pic->wet_paint = nullptr;
    // The final free_ptr runs no destructors, so an owned object such as this must be deleted by
    // hand.
    delete pic->mip;
    pic->mip = nullptr;
    free_ptr(reinterpret_cast<Ptr>(pic));
    return 0;
}

void delete_digital_wet(ZizuduvOre* object, uint32_t flags) {
    if (object == nullptr) return;
    object->~ZizuduvOre();
    if (flags & 1) ::operator delete(object);
}

bool ensure_wet_paint(picture* pic) {
    if (pic == nullptr) return false;
    // Remembered before anything changes, so that a failure further down removes the plane only if
    // this call made it.
    const bool had_plane = database_is_valid(pic->aux_plane);
    if (pic->wet_paint != nullptr && had_plane) return true;
    if (!had_plane) {
        // The slot may still hold a block whose database is gone; make_plane_slot would overwrite
        // it and lose the count.
        release_database_ref(pic->aux_plane);
        if (!make_plane_slot(pic->aux_plane, pic, pic->height, pic->width, 0, tdt_pixels, 0.0, 0.0))
            return false;
    }
    // The nothrow form returns null when memory runs out, which lets the new plane be taken back
    // below.
    if (pic->wet_paint == nullptr) pic->wet_paint = new (std::nothrow) ZizuduvOre(pic, kWetPaintValue);
    if (pic->wet_paint != nullptr) return true;
    if (!had_plane) dispose_database_ref(pic->aux_plane);
    return false;
}

void dispose_picture(picture* pic) {
    dispose_layer(pic);
}
