// Picture areas, shadow masks and program rectangles of palettes: the widgets that compose pixels into
// the palette's offscreen block.
#include "Palettes/picture_areas.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "Controls/alerts.h"
#include "Controls/element_binders.h"
#include "Controls/ui_elements.h"
#include "DocumentWindows/pixel_handles.h"
#include "Palettes/palette_compiler.h"
#include "Palettes/palette_definitions.h"
#include "Palettes/palette_window_drawing.h"
#include "Palettes/palette_window_events.h"
#include "Palettes/program_widgets.h"
#include "Palettes/widget_records.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_ports.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Platform/DAR32_14/dar_rect_ops.h"
#include "Platform/DAR32_14/dar_resources.h"

namespace {

// Three kinds of palette widget are read from a record cursor, drawn in phases and written back in
// the same byte layout. Shadows darken the offscreen block, picture areas composite onto it, and
// program rectangles copy their pixmap there and later let a procedure paint straight on the
// window. Painting and press procedures are looked up by name at the moment of use, so a widget
// holds names rather than function pointers. Pictures and masks may be empty handles, so draw
// loads them with the palette's resource file before it reads their pixels. Program rectangles
// share one remembered press.
constexpr int32_t kMaskedPart = 274, kProgramPart = 264, kShadowPart = 2;
constexpr uint32_t kAreaWhite = 0xFFFFFF;
constexpr uint16_t kFullStrength = 0xFFFF;
// A program rectangle that draws nothing at all.
constexpr uint32_t kObjDrawsNothing = 0x2000000;

// The last press on any program rectangle, for double clicks.
struct last_press {
    // False until a press is recorded, so the zero time and place below are never taken for a
    // first press.
    bool any = false;
    uint32_t when = 0;
    Point where{};
};
last_press g_last_program_press;

void report_missing_picture(int16_t id) {
    char text[64];
    std::snprintf(text, sizeof text, "P3PC loaded failed, id = %d", id);
    show_text_alert(text);
}

// A widget without a palette gives -1, which the shadow's draw reads as a reason to leave the
// current resource file as it is.
int16_t palette_file(const palette_obj& o) {
    return o.palette ? o.palette->resource_file : int16_t(-1);
}

// The move of a widget that keeps its size when its palette grows: half the change when both edges
// follow, the whole when only the far one does, else none.
int16_t follow(int16_t change, uint32_t flags, uint32_t far_edge, uint32_t near_stays) {
    // With both flags a change of 7 moves the widget by 3 and -7 by -3, as the division drops the
    // remainder. Without the far edge flag the widget stays put, whatever near_stays holds.
    if ((flags & far_edge) && (flags & near_stays)) return int16_t(change / 2);
    if (flags & far_edge) return change;
    return 0;
}

// The pixels follow the bounds Rect at the head of the block, 32 bits each. The pointer holds only
// while the block stays where it is, so take it after any call that could move or empty the
// handle.
uint32_t* pixels_of(pixel_handle h) {
    return reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(*h) + sizeof(Rect));
}

bool meets(const Rect& a, const Rect& b) {
    Rect ignored{};
    return rect_intersect(a, b, &ignored);
}

// Mixes the source part half and half into the destination, channel by channel, whatever the top byte.
void mix_half(pixel_handle source, const Rect& from, pixel_handle destination, const Rect& to) {
    Rect sb{}, db{};
    if (!pixel_block_bounds(source, &sb) || !pixel_block_bounds(destination, &db)) return;
    const int32_t h = to.bottom - to.top, w = to.right - to.left;
    if (h != from.bottom - from.top || w != from.right - from.left || h <= 0 || w <= 0) return;
    // Both parts count from their block's own top left, so they are held against its height and
    // width, not its bounds. Parts that differ in size, are empty or reach outside leave the
    // destination untouched; the raw indexing below depends on that.
    if (from.top < 0 || from.left < 0 || from.bottom > sb.bottom - sb.top ||
        from.right > sb.right - sb.left || to.top < 0 || to.left < 0 || to.bottom > db.bottom - db.top ||
        to.right > db.right - db.left)
        return;
    const int32_t sw = sb.right - sb.left, dw = db.right - db.left;
    const uint32_t* s = pixels_of(source);
    uint32_t* d = pixels_of(destination);
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            // Rows lie end to end without padding: in a block 10 wide, row 2 and column 3 is index
            // 23.
            const uint32_t a = s[(from.top + y) * sw + from.left + x];
            uint32_t& b = d[(to.top + y) * dw + to.left + x];
            // The destination keeps its own top byte. Each channel is masked out before the sum,
            // so a carry can't spill into its neighbour: 0xFF and 0x40 add up to 319 and give
            // 0x9F.
            uint32_t out = b & 0xFF000000u;
            for (int shift = 0; shift < 24; shift += 8)
                out |= ((((a >> shift) & 0xFF) + ((b >> shift) & 0xFF)) / 2) << shift;
            b = out;
        }
}

// The procedure of a role found under another name than the widget's element: the binders read the
// element name, so a stand-in carries the name asked for.
struct named_stand_in : palette_obj {
    named_stand_in(PaletteObjKind kind, ConstStringPtr name) : palette_obj(kind) {
        copy_pstring(element_name, name, 64);
    }
};

// These are Pascal strings, so a zero length byte at index 0 marks an empty name. The second name
// is returned even when it is empty too.
ConstStringPtr either(ConstStringPtr first, ConstStringPtr second) {
    return first[0] ? first : second;
}

} // namespace

// Take r as top 10, left 10, bottom 30, right 30 and an area starting at top 20, left 0 that
// reaches past r. The shared part is rows 20 to 30, giving rows 0 to 10 and columns 10 to 30 in
// the block, and rows 10 to 20 and columns 0 to 20 in the object. Both results have the same size,
// as the compositing calls need, and neither is written when false is returned.
bool offscreen_parts(const Rect& r, const Rect& area, Rect* in_block, Rect* in_object) {
    Rect part{};
    if (!rect_intersect(r, area, &part)) return false;
    *in_block = Rect{int16_t(part.top - area.top), int16_t(part.left - area.left),
                     int16_t(part.bottom - area.top), int16_t(part.right - area.left)};
    *in_object = Rect{int16_t(part.top - r.top), int16_t(part.left - r.left), int16_t(part.bottom - r.top),
                      int16_t(part.right - r.left)};
    return true;
}

Handle load_widget_mask(int16_t id) {
    // An id of -1 means no mask was asked for, so it is not reported as missing.
    if (id == -1) return nullptr;
    // Loading is switched off around the lookup so that only the handle is fetched; the shadow's
    // draw loads the bytes when it needs them. It must be switched on again before anything else
    // reads a resource.
    set_resource_load(false);
    Handle h = get_current_file_resource(kPaletteMaskType, id);
    set_resource_load(true);
    if (!h) report_missing_picture(id);
    return h;
}

// ---- The picture area ----

masked_24_bit_object::masked_24_bit_object(record_cursor* cursor) : palette_obj(cursor) {
    // The 274 bytes are 18 bytes of numbers and four texts of 64. A shorter rest leaves the cursor
    // where it is and the fields at their defaults, with ids of -1. The size must agree with
    // definition_size and write_definition, or the records that follow are read from the wrong
    // place.
    if (cursor && cursor->left() >= kMaskedPart) {
        const class_part_reader in{cursor->at};
        picture_id = in.i16(0);
        marker_picture_id = in.i16(2);
        overlay_rect = Rect{in.i16(4), in.i16(6), in.i16(8), in.i16(10)};
        overlay_picture_id = in.i16(12);
        kept = in.i16(14);
        live_picture = in.u8(16);
        disabled = in.u8(17);
        in.text(18, help_text);
        in.text(82, procedure_name);
        in.text(146, element_name);
        in.text(210, marker_name);
        cursor->at += kMaskedPart;
    }
    // The pictures come after the record is read, since they depend on its ids, and registration
    // comes last, once the element name is known.
    picture = load_widget_picture(picture_id);
    marker_picture = load_widget_picture(marker_picture_id);
    overlay_picture = load_widget_picture(overlay_picture_id);
    RegisterElement(true);
}

// This constructor does not register the widget. A caller that fills in element_name afterwards
// has to call RegisterElement itself.
masked_24_bit_object::masked_24_bit_object(int16_t id_, uint32_t flags_, palette_record* palette_,
                                           palette_state* state_, const Rect* r, pixel_handle picture_,
                                           bool live)
    : palette_obj(id_, palette_kind_masked_24_bit, flags_, palette_, state_, r, nullptr), picture(picture_),
      live_picture(live ? 1 : 0) {}

masked_24_bit_object::~masked_24_bit_object() {
    // The widget leaves the element register before its pictures go, so it can't be found by name
    // while half taken down.
    if (registered_) RegisterElement(false);
    release_widget_picture(picture);
    release_widget_picture(marker_picture);
    release_widget_picture(overlay_picture);
}

void masked_24_bit_object::RegisterElement(bool add) {
    // Asking twice for the same state does nothing, and a widget without a name is never
    // registered. Removal uses the name held at that moment, so element_name must not change while
    // the widget is registered.
    if (add == registered_ || !element_name[0]) return;
    register_element_by_name(add, element_name, this);
    registered_ = add;
}

void masked_24_bit_object::write_definition(record_cursor* cursor, int16_t write_kind) const {
    if (!cursor || cursor->left() < kMaskedPart) return;
    // Clearing the whole part first makes the bytes that the writes below leave alone go out as
    // zero instead of old buffer contents.
    std::memset(cursor->at, 0, kMaskedPart);
    const class_part_writer out{cursor->at, write_kind_is_big_endian(write_kind)};
    // Only the main picture's id goes through packed_picture_id, which also gets the handle and
    // the widget's name; the marker and overlay ids are written as they were read.
    out.i16(0, packed_picture_id(picture, picture_id, name));
    out.i16(2, marker_picture_id);
    out.i16(4, overlay_rect.top);
    out.i16(6, overlay_rect.left);
    out.i16(8, overlay_rect.bottom);
    out.i16(10, overlay_rect.right);
    out.i16(12, overlay_picture_id);
    out.i16(14, kept);
    out.u8(16, live_picture);
    out.u8(17, disabled);
    out.text(18, help_text);
    out.text(82, procedure_name);
    out.text(146, element_name);
    out.text(210, marker_name);
    cursor->at += kMaskedPart;
}

bool masked_24_bit_object::draw(void* target, const Rect& area, int16_t phase) {
    auto buffer = static_cast<pixel_handle>(target);
    // The test uses extent, which Redraw widens to take in the marker, so an area that touches the
    // marker but not the picture still gets drawn.
    if (phase != kPhaseOffscreen || !buffer || !meets(extent, area)) return false;
    const int16_t file = palette_file(*this);
    Rect to{}, from{};
    if (picture && offscreen_parts(bounds, area, &to, &from)) {
        // A picture that can't be loaded ends the whole draw, so its marker and overlay are left
        // out as well.
        if (!load_purged_handle(picture, file)) return false;
        pixel_handle shown = picture;
        pixel_handle tinted = nullptr;
        if (flags & kObjBackgroundPicture) {
            // The tile's colours under the picture's coverage, lined up with where the picture sits.
            tinted = duplicate_handle(picture);
            // The background goes into a copy, so the picture keeps its own colours for the next
            // draw. If the duplicate fails, the picture is shown untinted.
            if (tinted) {
                fill_palette_background(tinted, bounds.top, bounds.left);
                shown = tinted;
            }
        }
        // The paint procedure runs before the compositing below, so what it changes in the picture
        // appears in this same pass when the picture itself is shown.
        if (live_picture) {
            const named_stand_in by(palette_kind_masked_24_bit, procedure_name);
            if (masked_picture_paint_fn paint = masked_picture_paint_proc(&by)) paint(this);
        }
        if (disabled)
            composite_pixel_handle_rect_opacity(shown, from, buffer, to, kHalfOpacity);
        else
            composite_pixel_handle_rect(shown, from, buffer, to);
        // The copy belongs to this call alone and is freed once its pixels are in the block.
        if (tinted) free_handle(tinted);
    }
    if ((flags & kObjShowsMarker) && marker_picture && offscreen_parts(aux_rect, area, &to, &from)) {
        if (!load_purged_handle(marker_picture, file)) return false;
        if (disabled)
            composite_pixel_handle_rect_opacity(marker_picture, from, buffer, to, kHalfOpacity);
        else
            composite_pixel_handle_rect(marker_picture, from, buffer, to);
    }
    // The overlay comes last and so lies over picture and marker. Its opacity is the same whether
    // or not the widget is disabled.
    if (overlay_picture && offscreen_parts(overlay_rect, area, &to, &from)) {
        if (!load_purged_handle(overlay_picture, file)) return false;
        composite_pixel_handle_rect_opacity(overlay_picture, from, buffer, to, kOverlayOpacity);
    }
    return true;
}

bool masked_24_bit_object::click(const event_record& event) {
    if (disabled) return false;
    // Focus is cleared even when no press procedure is found and the click is then declined.
    clear_palette_focus();
    const named_stand_in by(palette_kind_masked_24_bit, procedure_name);
    masked_picture_click_fn press = masked_picture_click_proc(&by);
    if (!press) return false;
    // The procedures read the picture's pixels (where it is transparent, its centre).
    if (picture) (void)load_purged_handle(picture, palette_file(*this));
    // The event comes in as const while the procedure takes a plain pointer, so it works on a copy
    // and the caller's event stays unchanged.
    event_record copy = event;
    return press(this, &copy);
}

void masked_24_bit_object::offset_by(int16_t dh, int16_t dv) {
    // overlay_rect is a field of this class, so it has to be moved here to stay in step with the
    // picture.
    overlay_rect = rect_offset(overlay_rect, dh, dv);
}

void masked_24_bit_object::resize_by(int16_t dh, int16_t dv) {
    const int16_t mh = follow(dh, flags, kObjRightFollows, kObjLeftStays);
    const int16_t mv = follow(dv, flags, kObjBottomFollows, kObjTopStays);
    // All four rectangles shift by the same amount and none changes size, so marker and overlay
    // keep their places relative to the picture. With dh 20 and both horizontal flags set, each
    // moves 10 to the right.
    for (Rect* r : {&bounds, &extent, &aux_rect, &overlay_rect})
        *r = rect_offset(*r, mh, mv);
}

int16_t masked_24_bit_object::cursor_for(const event_record&) {
    return element_cursor_id(this);
}

bool masked_24_bit_object::alt_click(const event_record&) {
    const named_stand_in by(palette_kind_masked_24_bit, procedure_name);
    return is_mixer_pad_element(&by);
}

void masked_24_bit_object::Redraw(bool now) {
    const named_stand_in by(palette_kind_masked_24_bit, marker_name);
    masked_picture_marker_fn marker = masked_picture_marker_proc(&by);
    // The old place is saved before the marker procedure runs, because that procedure moves
    // aux_rect. Both places are then repainted, the old one to wipe the marker away.
    const Rect old_marker = aux_rect;
    if (marker) marker(this);
    // A widget in a state that isn't showing still has its marker moved and its extent updated,
    // but nothing is painted.
    if (palette && state_id == palette->current_state_id) {
        // Three is the most that can be gathered: the live picture and the two marker places.
        Rect parts[3];
        int count = 0;
        if (live_picture) parts[count++] = bounds;
        if (marker) {
            parts[count++] = old_marker;
            parts[count++] = aux_rect;
        }
        for (int i = 0; i < count; ++i) {
            if (rect_is_empty(parts[i])) continue;
            if (now) {
                draw_palette_rect(palette, &parts[i], 0);
            } else if (palette->window) {
                saved_port keep;
                set_port(palette->window);
                invalidate_window_rect(palette->window, &parts[i]);
            }
        }
    }
    // The extent must cover the marker wherever it now sits, because draw gives up when extent and
    // area don't meet.
    extent = marker ? rect_union(bounds, aux_rect) : bounds;
}

void masked_24_bit_object::SetEnabled(bool enabled, bool redraw) {
    if (disabled == (enabled ? 0 : 1)) return;
    disabled = enabled ? 0 : 1;
    // This calls the base Redraw and not the override above, which would run the marker procedure;
    // enabling doesn't move the marker.
    palette_obj::Redraw(redraw);
}

void masked_24_bit_object::SetValue32(int32_t, bool redraw) {
    // The number itself is dropped. The call only makes the marker procedure run again and the
    // parts be repainted.
    Redraw(redraw);
}

// ---- The shadow ----

shaped_shadow_object::shaped_shadow_object(record_cursor* cursor) : palette_obj(cursor) {
    if (cursor && cursor->left() >= kShadowPart) {
        shadow_id = class_part_reader{cursor->at}.i16(0);
        cursor->at += kShadowPart;
    }
    // This runs even without a record: shadow_id is then still -1 and the widget simply has no
    // mask. The mask is looked up in the resource file that is current now.
    shadow = load_widget_mask(shadow_id);
}

shaped_shadow_object::shaped_shadow_object(int16_t id_, uint32_t flags_, palette_record* palette_,
                                           palette_state* state_, const Rect* r, Handle mask)
    : palette_obj(id_, palette_kind_shaped_shadow, flags_, palette_, state_, r, nullptr), shadow(mask) {}

shaped_shadow_object::~shaped_shadow_object() {
    release_widget_picture(shadow);
}

void shaped_shadow_object::write_definition(record_cursor* cursor, int16_t write_kind) const {
    if (!cursor || cursor->left() < kShadowPart) return;
    class_part_writer{cursor->at, write_kind_is_big_endian(write_kind)}.i16(0, shadow_id);
    cursor->at += kShadowPart;
}

bool shaped_shadow_object::draw(void* target, const Rect& area, int16_t phase) {
    auto buffer = static_cast<pixel_handle>(target);
    Rect to{}, from{};
    if (phase != kPhaseShadows || !buffer || !shadow || !meets(extent, area) ||
        !offscreen_parts(bounds, area, &to, &from))
        return false;
    // The mask was fetched without its bytes, so it is loaded here with the palette's file
    // current. The previous file is put back before the result is tested, so a failed load doesn't
    // leave the wrong file current.
    const int16_t previous = get_current_resource_file();
    if (palette_file(*this) != -1) set_current_resource_file(palette_file(*this));
    load_resource(shadow);
    set_current_resource_file(previous);
    if (!*shadow) return false;
    darken_by_mask_handle(shadow, from, buffer, to, kFullStrength);
    return true;
}

// ---- The program rectangle ----

rect_program_object::rect_program_object(record_cursor* cursor) : palette_obj(cursor) {
    if (cursor && cursor->left() >= kProgramPart) {
        const class_part_reader in{cursor->at};
        picture_id = in.i16(0);
        picture_mode = in.i16(2);
        kept_bytes[0] = in.u8(4);
        kept_bytes[1] = in.u8(5);
        disabled = in.u8(6);
        kept_bytes[2] = in.u8(7);
        in.text(8, help_text);
        in.text(72, command_name);
        in.text(136, element_name);
        in.text(200, draw_name);
        cursor->at += kProgramPart;
    }
    // An id of -1 means the widget owns a blank pixmap of its own size, made with height first and
    // then width. Any other id names a picture resource.
    if (picture_id == -1) {
        pixmap = new_pixel_handle(int16_t(bounds.bottom - bounds.top), int16_t(bounds.right - bounds.left));
    } else {
        pixmap = get_current_file_resource(kPalettePictureType, picture_id);
        if (!pixmap) {
            report_error(message_out_of_memory);
            // Leaving here skips registration, so a rectangle whose picture is missing can't be
            // reached by its element name.
            return;
        }
    }
    RegisterElement(true);
}

rect_program_object::rect_program_object(int16_t id_, uint32_t flags_, palette_record* palette_,
                                         palette_state* state_, const Rect* r)
    : palette_obj(id_, palette_kind_rect_program, flags_, palette_, state_, r, nullptr) {
    // Without a rectangle there is no size to make a pixmap from; draw then fills the area with
    // white.
    if (r) pixmap = new_pixel_handle(int16_t(r->bottom - r->top), int16_t(r->right - r->left));
}

rect_program_object::~rect_program_object() {
    if (registered) RegisterElement(false);
    release_widget_picture(pixmap);
}

void rect_program_object::RegisterElement(bool add) {
    if (add == registered || !element_name[0]) return;
    register_element_by_name(add, element_name, this);
    registered = add;
}

void rect_program_object::write_definition(record_cursor* cursor, int16_t write_kind) const {
    if (!cursor || cursor->left() < kProgramPart) return;
    std::memset(cursor->at, 0, kProgramPart);
    const class_part_writer out{cursor->at, write_kind_is_big_endian(write_kind)};
    out.i16(0, picture_id);
    out.i16(2, picture_mode);
    out.u8(4, kept_bytes[0]);
    out.u8(5, kept_bytes[1]);
    out.u8(6, disabled);
    out.u8(7, kept_bytes[2]);
    out.text(8, help_text);
    out.text(72, command_name);
    out.text(136, element_name);
    out.text(200, draw_name);
    cursor->at += kProgramPart;
}

bool rect_program_object::draw(void* target, const Rect& area, int16_t phase) {
    if ((phase != kPhaseOffscreen && phase != kPhaseWindow) || !meets(extent, area)) return false;
    // Touching the extent but not the bounds counts as handled though nothing is painted.
    if (!meets(bounds, area)) return true;
    const named_stand_in by(palette_kind_rect_program, either(draw_name, element_name));
    program_rect_draw_fn paint = program_rect_draw_proc(&by);
    if (phase == kPhaseWindow) {
        // The procedures draw on the window, over what phase 2 composed.
        if (!disabled && paint && palette && palette->window) {
            // The clip is the shared part of bounds and area, so the procedure may paint its whole
            // rectangle without spilling outside the area being redrawn.
            Rect clip{};
            (void)rect_intersect(bounds, area, &clip);
            saved_port keep;
            set_port(palette->window);
            set_clip_rect(&clip);
            paint(palette->window, &bounds, phase);
        }
        return true;
    }
    auto buffer = static_cast<pixel_handle>(target);
    Rect to{}, from{};
    if (!buffer || (flags & kObjDrawsNothing) || !offscreen_parts(bounds, area, &to, &from)) return true;
    const bool have_pixels = pixmap && load_purged_handle(pixmap, palette_file(*this));
    // With both values at -1 the pixmap holds no fixed picture, so the part about to be copied is
    // whitened each time. Any other picture goes straight to the copy below.
    if (!have_pixels || (picture_mode == -1 && picture_id == -1)) {
        // A live area shows white until its procedure draws; a passive one without its picture too.
        if (!paint || !have_pixels) {
            fill_pixel_handle_rect(buffer, to, kAreaWhite);
            return true;
        }
        fill_pixel_handle_rect(pixmap, from, kAreaWhite);
    }
    // A disabled rectangle is mixed with what the block already holds: its white 0xFF over 0x40
    // comes out as 0x9F.
    if (disabled)
        mix_half(pixmap, from, buffer, to);
    else
        copy_pixel_handle_rect(pixmap, from, buffer, to);
    return true;
}

bool rect_program_object::click(const event_record& event) {
    if (disabled) return false;
    clear_palette_focus();
    event_record local = event;
    // Click compares places between presses, so they are recorded as widget_local_point gives them
    // and not as they stand in the event.
    local.where = widget_local_point(*this, event.where);
    // Only a single press counts as taken. A double press has already run its own procedure inside
    // Click, yet gives false here.
    return Click(&local) == program_press_single;
}

void rect_program_object::resize_by(int16_t dh, int16_t dv) {
    const int16_t mh = follow(dh, flags, kObjRightFollows, kObjLeftStays);
    const int16_t mv = follow(dv, flags, kObjBottomFollows, kObjTopStays);
    bounds = rect_offset(bounds, mh, mv);
    // The extent has to follow the bounds, since draw tests it first.
    extent = bounds;
}

void rect_program_object::SetEnabled(bool enabled, bool redraw) {
    if (disabled == (enabled ? 0 : 1)) return;
    disabled = enabled ? 0 : 1;
    Redraw(redraw);
}
// This and the three setters below drop the value they are given and just redraw; the drawing
// procedure has to find the current value elsewhere.
void rect_program_object::SetState(bool, bool redraw) {
    Redraw(redraw);
}
void rect_program_object::SetValue16(int16_t, bool redraw) {
    Redraw(redraw);
}
void rect_program_object::SetValue32(int32_t, bool redraw) {
    Redraw(redraw);
}
void rect_program_object::SetText(ConstStringPtr, bool redraw) {
    Redraw(redraw);
}

void rect_program_object::Draw(GrafPtr port, int16_t phase) {
    if (!port) return;
    const named_stand_in by(palette_kind_rect_program, either(draw_name, element_name));
    if (program_rect_draw_fn paint = program_rect_draw_proc(&by)) {
        // The procedure gets frame here, while draw hands it bounds.
        paint(port, &frame, phase);
        return;
    }
    // The blank fallback is painted only in the offscreen phase and only when there is no picture
    // id, so it can't cover a picture or a window already composed.
    if (phase != kPhaseOffscreen || picture_id != -1) return;
    paint_blank_program_rect(port, &frame);
}

ProgramRectPress rect_program_object::Click(const event_record* event) {
    if (!event) return program_press_not_taken;
    last_press& last = g_last_program_press;
    // The time difference is unsigned and so survives a wrap of the counter: from 0xFFFFFFFE to 3
    // is 5 ticks. The press must also lie within the slop on both axes.
    const bool is_double = last.any && event->when - last.when <= kDoubleClickTicks &&
                           std::abs(event->where.h - last.where.h) <= kDoubleClickSlop &&
                           std::abs(event->where.v - last.where.v) <= kDoubleClickSlop;
    // A third press starts afresh.
    last.any = !is_double;
    last.when = event->when;
    last.where = event->where;
    // The press has been recorded by now, so even one that is declined here can be the first half
    // of a double press.
    if (picture_mode != -1) return program_press_not_taken;
    if (is_double) {
        // A double press is reported as double even when the command has no procedure for it.
        if (program_rect_double_click_fn twice = program_rect_double_click_proc(command_name)) twice();
        return program_press_double;
    }
    program_rect_click_fn press = program_rect_click_proc(command_name);
    event_record copy = *event;
    // A press procedure that is missing or returns false leaves the press untaken.
    return press && press(this, &copy) ? program_press_single : program_press_not_taken;
}
