/*
 * Builds palettes in memory from compiler layers and writes the modified ones to a resource file.
 * A palette record comes first, then a state if wanted, then radio groups and widgets, which go
 * into the state when one is given and otherwise into the palette itself. Each of these steps sets
 * the palette's modified flag, which write_compiled_interfaces uses to pick what to pack. During
 * packing, g_packing and g_next_picture_id let pictures without an id be stored and numbered while
 * the definition is being written.
 */
#include "Palettes/palette_compiler.h"

#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

#include "Controls/alerts.h"
#include "DocumentWindows/pixel_handles.h"
#include "Palettes/browser_area.h"
#include "Palettes/palette_definitions.h"
#include "Palettes/palette_manager.h"
#include "Palettes/palette_window_events.h"
#include "Palettes/picture_areas.h"
#include "Palettes/picture_objects.h"
#include "Palettes/program_widgets.h"
#include "Palettes/radio_group.h"
#include "Palettes/widget_records.h"
#include "Platform/DAR32_14/dar_files.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_resources.h"

namespace {

// With this id the search by name is skipped, so each call makes a new record even if the name is
// already in use.
constexpr int16_t kAlwaysNewPalette = 5;
// Byte sizes of the stored parts. They must agree with what write_palette_definition produces, or
// pack_palette rejects the result.
constexpr int32_t kRecordSize = 146, kStateSize = 120, kGroupSize = 154, kHeaderSize = 76;
constexpr uint32_t kCompiledFileType = 0x72737263; // 'rsrc'
constexpr uint32_t kCompiledCreator = 0x52555649;  // 'RUVI'
// Spaces out the picture numbering by palette id: palette 3 starts at 450, palette 4 at 600.
constexpr int16_t kPictureIdsPerPalette = 150;
constexpr int16_t kPictureAttributes = 0x20;

// True only while pack_palette writes a definition; at other times packed_picture_id returns its
// id unchanged.
bool g_packing = false;
int16_t g_next_picture_id = 0;

// The length bytes are compared first, then that many characters, with case counting. Two empty
// names match; a null name matches nothing.
bool same_name(ConstStringPtr a, ConstStringPtr b) {
    return a && b && a[0] == b[0] && std::memcmp(a + 1, b + 1, a[0]) == 0;
}

// The capacity includes the length byte, so 32 leaves room for 31 characters and longer names are
// cut. A null name is stored as an empty one.
void copy_name(unsigned char* out, ConstStringPtr in, int capacity) {
    const uint8_t n = in ? uint8_t(in[0] > capacity - 1 ? capacity - 1 : in[0]) : 0;
    out[0] = n;
    if (n) std::memcpy(out + 1, in + 1, n);
}

void drop_objects(std::vector<palette_obj*>& objects) {
    for (palette_obj* o : objects) {
        // A widget with an element name must be taken out of the registration while it still
        // exists.
        if (o->element_name[0]) o->RegisterElement(false);
        delete o;
    }
    objects.clear();
}

void drop_groups(std::vector<radio_group*>& groups) {
    for (radio_group* g : groups)
        delete g;
    groups.clear();
}

// The groups' next links as a ring in list order.
void relink(std::vector<radio_group*>& groups) {
    // The last group links back to the first, and a lone group links to itself. With an empty list
    // the body never runs, so there is no division by zero.
    for (size_t i = 0; i < groups.size(); ++i)
        groups[i]->next = groups[(i + 1) % groups.size()];
}

int32_t objects_size(const std::vector<palette_obj*>& objects) {
    int32_t n = 0;
    for (const palette_obj* o : objects)
        n += kHeaderSize + o->definition_size();
    return n;
}

// The colour of the block's top-left pixel (0x00RRGGBB), black for none.
uint32_t top_left_colour(pixel_handle pixels) {
    Rect r{};
    if (!pixels || !pixel_block_bounds(pixels, &r)) return 0;
    uint32_t p = 0;
    // The pixels follow a Rect at the start of the block.
    std::memcpy(&p, *pixels + sizeof(Rect), sizeof p);
    // The top byte is dropped: 0x80FF0000 gives 0xFF0000.
    return p & 0xFFFFFF;
}

// A byte block of the pixels' coverage (their top bytes), for a shadow's mask.
Handle coverage_bytes(pixel_handle pixels) {
    Rect r{};
    if (!pixels || !pixel_block_bounds(pixels, &r)) return nullptr;
    const int16_t h = int16_t(r.bottom - r.top), w = int16_t(r.right - r.left);
    Handle mask = new_byte_handle(h, w);
    if (!mask) return nullptr;
    // Both addresses are taken after the mask is allocated, so an allocation that moves blocks
    // cannot leave them stale.
    const auto* px = reinterpret_cast<const uint8_t*>(*pixels + sizeof(Rect));
    auto* out = reinterpret_cast<uint8_t*>(*mask + sizeof(Rect));
    // The count is 32 bits wide because 300 by 200 pixels already exceed an int16_t. Each
    // four-byte pixel yields one mask byte, so 0xC0112233 gives 0xC0.
    for (int32_t i = 0; i < int32_t(h) * w; ++i) {
        uint32_t v = 0;
        std::memcpy(&v, px + 4 * i, 4);
        out[i] = uint8_t(v >> 24);
    }
    return mask;
}

} // namespace

palette_record* find_palette_record_by_name(ConstStringPtr name) {
    for (palette_record* p : palette_list())
        if (same_name(p->name, name)) return p;
    return nullptr;
}

palette_state* find_palette_state_by_name(palette_record* palette, ConstStringPtr name) {
    if (!palette) return nullptr;
    for (palette_state* s : palette->states)
        if (same_name(s->name, name)) return s;
    return nullptr;
}

// Reuses the palette of that name or makes a new one with its window. A found palette must also
// carry the same id; otherwise the call alerts, returns null and leaves the palette unchanged.
palette_record* new_palette_record(ConstStringPtr name, const palette_description& description, int16_t id,
                                   int16_t current_state_id, int16_t extra) {
    palette_record* p = id == kAlwaysNewPalette ? nullptr : find_palette_record_by_name(name);
    if (p) {
        if (p->palette_id != id) {
            show_text_alert("palette names and numbers don't match");
            return nullptr;
        }
        // State 0 means the palette's own contents are being rebuilt, so the old widgets and
        // groups go. For another state they stay, since that state holds its own.
        if (current_state_id == 0) {
            drop_objects(p->objects);
            drop_groups(p->radio_groups);
            p->width = description.width;
            p->full_height = description.height;
        }
    } else {
        p = new (std::nothrow) palette_record{};
        if (!p) {
            show_text_alert("no memory for palette record");
            return nullptr;
        }
        p->palette_id = id;
        p->flags = kPaletteCollapsible;
        copy_name(p->name, name, int(sizeof p->name));
        p->width = description.width;
        p->full_height = description.height;
        p->compact_height = extra;
        p->spare = -1;
        // The record joins the list only once its window exists, so on failure it can be deleted
        // without leaving a dangling entry.
        if (!make_palette_window(p)) {
            delete p;
            show_text_alert("no memory for palette record");
            return nullptr;
        }
        add_palette_to_list(p);
        set_palette_window_shown(p, true);
    }
    // Cleared until new_palette_state sets the state that is being built.
    p->current_state = nullptr;
    p->current_state_id = current_state_id;
    p->modified = 1;
    return p;
}

// A state of the same name in this palette is emptied and reused, so it keeps its place in the
// list; its number must match. Either way it becomes the palette's current state.
palette_state* new_palette_state(palette_record* palette, ConstStringPtr name,
                                 const palette_description& description, int16_t state_id, int16_t extra) {
    if (!palette) return nullptr;
    palette_state* s = find_palette_state_by_name(palette, name);
    if (s) {
        if (s->state_id != state_id) {
            show_text_alert("state replacement number does not match");
            return nullptr;
        }
        drop_groups(s->radio_groups);
        drop_objects(s->objects);
    } else {
        s = new (std::nothrow) palette_state{};
        if (!s) {
            show_text_alert("no memory for state record");
            return nullptr;
        }
        palette->states.push_back(s);
        s->state_id = state_id;
        s->width = description.width;
        s->full_height = description.height;
        s->compact_height = extra;
        copy_name(s->name, name, int(sizeof s->name));
    }
    s->palette = palette;
    palette->current_state = s;
    palette->current_state_id = state_id;
    palette->modified = 1;
    return s;
}

radio_group* new_radio_group(palette_record* palette, palette_state* state, int16_t value) {
    if (!palette) return nullptr;
    auto* g = new (std::nothrow) radio_group{};
    if (!g) {
        show_text_alert("insufficient memory for radio button group");
        return nullptr;
    }
    g->choice = -1;
    g->first = -1;
    g->count = 0;
    g->flags = 1;
    g->value = value;
    std::vector<radio_group*>& list = state ? state->radio_groups : palette->radio_groups;
    // New groups go to the front, so the ring has to be rebuilt after each insertion. Adding A and
    // then B gives the list B, A, with B linked to A and A back to B.
    list.insert(list.begin(), g);
    relink(list);
    palette->modified = 1;
    return g;
}

palette_obj* new_palette_object(palette_record* palette, palette_state* state, int16_t type,
                                const compiler_layer& layer, uint32_t flags, int16_t id) {
    if (!palette) return nullptr;
    const Rect* r = &layer.bounds;
    palette_obj* o = nullptr;
    switch (type) {
    case palette_kind_masked_24_bit:
        // The widget gets a duplicate of the pixels, so the layer's own handle is not shared with
        // it.
        o = new (std::nothrow) masked_24_bit_object(
            id, flags, palette, state, r, layer.pixels ? duplicate_handle(layer.pixels) : nullptr, false);
        break;
    case palette_kind_shaped_shadow: {
        // The mask is null when the layer has no pixels, or when their bounds or the mask block
        // cannot be had.
        Handle mask = layer.pixels ? coverage_bytes(layer.pixels) : nullptr;
        o = new (std::nothrow) shaped_shadow_object(id, flags, palette, state, r, mask);
        break;
    }
    case palette_kind_rect_program:
        o = new (std::nothrow) rect_program_object(id, flags, palette, state, r);
        break;
    case palette_kind_rect_flat_color:
        o = new (std::nothrow)
            rect_flat_color_object(id, flags, palette, state, r, top_left_colour(layer.pixels));
        break;
    case palette_kind_rect_picture:
        o = new (std::nothrow) rect_picture_object(id, flags, palette, r,
                                                   layer.pixels ? duplicate_handle(layer.pixels) : nullptr);
        break;
    case palette_kind_push_btn:
        o = new (std::nothrow) push_btn_object(id, flags, palette, state, r, layer.name);
        break;
    case palette_kind_browser:
        o = new (std::nothrow) browser_object(id, flags, palette, state, r);
        break;
    default:
        break;
    }
    // A type not handled above also arrives here, with the same alert as a failed allocation.
    if (!o) {
        show_text_alert("no memory for object record");
        return nullptr;
    }
    // A push button received the layer's name through its constructor. For the others the name is
    // cut to 31 characters.
    if (layer.name && type != palette_kind_push_btn) {
        const uint8_t n = uint8_t(layer.name[0] > 31 ? 31 : layer.name[0]);
        o->name[0] = n;
        std::memcpy(o->name + 1, layer.name + 1, n);
    }
    // The looks their records give them.
    if (type == palette_kind_push_btn) o->flags |= kObjRollover | kObjTakesClicks;
    // A picture gets the rollover look only if the caller's flags let it take clicks, whereas a
    // push button gets both flags regardless.
    if (type == palette_kind_rect_picture && (o->flags & kObjTakesClicks)) o->flags |= kObjRollover;
    // Set here for every kind, because the picture widget's constructor is not given the state.
    o->state = state;
    o->state_id = state ? state->state_id : int16_t(0);
    std::vector<palette_obj*>& ring = state ? state->objects : palette->objects;
    // Inserted at the front, so the widget made last comes first in the list.
    ring.insert(ring.begin(), o);
    palette->modified = 1;
    return o;
}

// Stores a copy of the picture in the current resource file and returns its id, or -1 on failure.
// An id of -1 asks for the next free number of the running count; any other id replaces the
// picture stored under it.
int16_t write_object_picture(pixel_handle picture, int16_t id, ConstStringPtr name) {
    Rect r{};
    if (!picture || !pixel_block_bounds(picture, &r)) return -1;
    if (id == -1) {
        id = g_next_picture_id;
        g_next_picture_id = int16_t(g_next_picture_id + 1);
    } else {
        // With loading off, the old resource is found without reading its data, which is about to
        // be deleted anyway. Loading is turned on again at once, as the setting affects later
        // resource calls too.
        set_resource_load(false);
        Handle old = get_current_file_resource(kPalettePictureType, id);
        set_resource_load(true);
        if (old) delete_resource(old);
    }
    // AddResource turns the handle it is given into a resource, so the caller's picture is kept
    // out of it.
    Handle copy = duplicate_handle(picture);
    if (!copy) return -1;
    AddResource(copy, kPalettePictureType, id, name);
    if (get_resource_error() != 0) {
        free_handle(copy);
        return -1;
    }
    set_resource_attrs(copy, kPictureAttributes);
    write_resource(copy);
    // Once written, the copy is detached from the file, which makes it an ordinary handle that can
    // be freed.
    detach_resource(copy);
    free_handle(copy);
    return id;
}

int16_t packed_picture_id(pixel_handle picture, int16_t id, ConstStringPtr name) {
    if (!g_packing || id != -1 || !picture) return id;
    return write_object_picture(picture, -1, name);
}

// One group and one widget with a 20-byte definition, without states, come to 146 + 154 + 76 + 20
// = 396 bytes. Each state adds its own 120 bytes, its groups and its widgets.
int32_t packed_palette_size(const palette_record& p) {
    int32_t n = kRecordSize + kGroupSize * int32_t(p.radio_groups.size()) + objects_size(p.objects);
    for (const palette_state* s : p.states)
        n += kStateSize + kGroupSize * int32_t(s->radio_groups.size()) + objects_size(s->objects);
    return n;
}

bool pack_palette(palette_record* palette, int16_t file) {
    if (!palette) return false;
    // Resource calls act on the current file, so the previous one is remembered and put back on
    // every later way out.
    const int16_t previous = get_current_resource_file();
    set_current_resource_file(file);
    // Pictures without an id of their own are stored as the widgets are written.
    g_next_picture_id = int16_t(kPictureIdsPerPalette * palette->palette_id);
    g_packing = true;
    std::vector<uint8_t> bytes;
    write_palette_definition(*palette, &bytes);
    g_packing = false;
    // The record's own resource file is not part of the stored form.
    if (bytes.size() >= size_t(kRecordSize)) {
        // The last two bytes of the 146-byte record, set to -1 as a 16-bit number.
        bytes[144] = 0xFF;
        bytes[145] = 0xFF;
    }
    // Checked before the old definition is deleted, so a mismatch leaves the stored one in place.
    if (int32_t(bytes.size()) != packed_palette_size(*palette)) {
        std::fprintf(stderr, "pack_palette mismatch\n");
        set_current_resource_file(previous);
        return false;
    }
    Handle h = NewHandle(int32_t(bytes.size()));
    if (!h) {
        set_current_resource_file(previous);
        return false;
    }
    std::memcpy(*h, bytes.data(), bytes.size());
    set_resource_load(false);
    Handle old = get_current_file_resource(kPaletteDefinitionType, palette->palette_id);
    set_resource_load(true);
    if (old) delete_resource(old);
    AddResource(h, kPaletteDefinitionType, palette->palette_id, palette->name);
    const bool added = get_resource_error() == 0;
    // Only a handle that was added needs detaching; in both cases an ordinary handle is left to be
    // freed below.
    if (added) {
        write_resource(h);
        detach_resource(h);
    }
    free_handle(h);
    update_resource_file(file);
    set_current_resource_file(previous);
    return added;
}

bool write_compiled_interfaces(const std::string& path) {
    // With no palettes this counts as success, and a file already at the path is left alone.
    if (palette_list().empty()) return true;
    std::remove(path.c_str());
    if (create_resource_file_path(path, kCompiledFileType, kCompiledCreator) != 0) {
        show_text_alert("Error opening Compiled Interfaces for writing");
        return false;
    }
    const int16_t previous = get_current_resource_file();
    const int16_t file = open_resource_file_path(path, fsRdWrPerm);
    if (file < 0) {
        set_current_resource_file(previous);
        show_text_alert("Error opening Compiled Interfaces for writing");
        return false;
    }
    bool all = true;
    for (palette_record* p : palette_list()) {
        if (!p->modified) continue;
        // The call stands before the && so that an earlier failure does not skip it: the remaining
        // palettes are still packed, and the result stays false.
        all = pack_palette(p, file) && all;
        p->modified = 0;
    }
    close_resource_file(file);
    set_current_resource_file(previous);
    return all;
}
