/*
 * Ties text layers to their text blocks: makes, copies, names, moves and disposes of layers,
 * passes edits to the block's placement and carries the results back to the layer. The placement
 * holds the characters; b->text is a zero-terminated mirror of them, and b->assigned_text is what
 * set_text last put in. A typical edit changes the placement, then calls mirror_text, then
 * refresh_text_layer, which reads the placement's bounds and so must come last. Replacing the
 * whole text goes through relayout_text, which holds mirroring and refreshing back until the new
 * characters are in.
 */
#include "Text/text_layer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "Base/current_document.h"
#include "Pictures/canvas_invalidation.h"
#include "Pictures/thumbnails.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Platform/Tollix/tollix_string.h"
#include "Platform/Win32/win32.h"
#include "Text/text_block.h"
#include "Text/text_placement.h"
#include "Text/text_record.h"

namespace {

constexpr int16_t kLayerNameList = 1;
constexpr int16_t kTextLayerName = 635;
constexpr int16_t kTextLayerNameFormat = 636;
// Measured against the format with its two-byte "%s" still in it, so a finished name has at most
// 31 bytes unless the format alone is longer than 33.
constexpr size_t kNamedTextMost = 33;

// A 16.16 value rounded to whole pixels: + 0.5, then floored.
int16_t round_fixed(int32_t v) {
    // Widened to 64 bits because adding 0x8000 to a value near the top of the 32-bit range would
    // overflow. 1.5 (0x18000) gives 2 and -1.5 gives -1: halves go up.
    return static_cast<int16_t>((static_cast<int64_t>(v) + 0x8000) >> 16);
}

// Marks the area of the bounds as they stand at the call, so a change of bounds needs one call
// before it and one after. A block without a document, window or layer has nothing to mark.
void invalidate_layer_area(text_block* b) {
    if (b->document == nullptr || b->document->window == nullptr || b->layer == nullptr) return;
    invalidate_canvas_rect(b->document, &b->layer->bounds);
}

} // namespace

// ---- Layers -----------------------------------------------------------------------------------------

bool get_current_text_layer(canvas*& doc, text_layer*& layer) {
    // The document is handed back even when the result is false; callers may use it without a text
    // layer.
    doc = current_canvas;
    layer = nullptr;
    if (doc == nullptr || doc->current_layer == nullptr || doc->current_layer->kind != picture_kind_text)
        return false;
    layer = as_text(static_cast<layer_header*>(doc->current_layer));
    return true;
}

namespace {

// The name of a text layer that holds no characters yet.
void name_new_text_layer(text_layer* layer) {
    Str255 name;
    get_indexed_pstring(name, kLayerNameList, kTextLayerName);
    copy_pstring(layer->name, name, sizeof layer->name);
}

} // namespace

text_layer* create_text_layer(int32_t x, int32_t y, canvas* doc) {
    // The memory comes cleared, so fields not set below start as zero or null.
    auto* layer = reinterpret_cast<text_layer*>(alloc_ptr_clear(sizeof(text_layer)));
    if (layer == nullptr) return nullptr;
    layer->kind = picture_kind_text;
    layer->depth = 1;
    layer->origin_h = round_fixed(x);
    layer->origin_v = round_fixed(y);
    // Rect and Point list the vertical value first. The new bounds are an empty rectangle at the
    // origin, and stay so until the placement has bounds to give.
    layer->bounds = Rect{layer->origin_v, layer->origin_h, layer->origin_v, layer->origin_h};
    name_new_text_layer(layer);
    layer->block = new_text_block(layer, doc);
    // A block can exist and still be marked failed, so both are tested before the layer is handed
    // out.
    if (layer->block == nullptr || layer->block->failed) {
        dispose_text_layer(layer);
        return nullptr;
    }
    return layer;
}

void text_layer_source_text(const text_layer* layer, char* out, int32_t n) {
    if (out == nullptr || n <= 0) return;
    // Terminated before the block is looked at, so a layer without one gives an empty string. With
    // a null buffer or no room, nothing is written at all.
    out[0] = 0;
    if (layer == nullptr || layer->block == nullptr) return;
    get_text(layer->block, out, n);
    for (char* c = out; *c != 0; ++c)
        if (*c == 13) *c = ' ';
}

// Builds the name as the format's part before "%s", the cut text, then the part after it. Run it
// after the block's text has changed, as the name is not kept in step by the edits here.
void name_text_layer_after_text(text_layer* layer) {
    if (layer == nullptr) return;
    char text[text_buffer_size];
    text_layer_source_text(layer, text, text_buffer_size);
    // A text left with no characters (deleted, or its typing undone) is named as a new one: the Layers
    // list never shows a layer without a name.
    if (text[0] == 0) {
        name_new_text_layer(layer);
        return;
    }
    Str255 stored;
    get_indexed_pstring(stored, kLayerNameList, kTextLayerNameFormat);
    // A Pascal string carries its length in byte 0 and need not end in a zero, so the length is
    // passed explicitly.
    std::string format(reinterpret_cast<const char*>(stored + 1), stored[0]);
    // The format is a resource: its "%s" is replaced by the text and nothing else in it is interpreted;
    // one without it names the layer by the text alone.
    size_t at = format.find("%s");
    if (at == std::string::npos) {
        // With the bare "%s" in place, both before and after come out empty and the code below
        // needs no special case.
        format = "%s";
        at = 0;
    }
    const std::string before = format.substr(0, at);
    const std::string after = format.substr(at + 2);
    // These sizes are unsigned: without the test, a format longer than 33 would wrap to a huge
    // room. A 5-byte format leaves 28 bytes for the text, giving a name of 3 + 28 = 31.
    const size_t room = kNamedTextMost > format.size() ? kNamedTextMost - format.size() : 0;
    std::string name = before + std::string(text).substr(0, room) + after;
    // A long format can exceed the field even with no room for text; one byte is kept for the
    // length.
    if (name.size() > sizeof layer->name - 1) name.resize(sizeof layer->name - 1);
    layer->name[0] = static_cast<unsigned char>(name.size());
    std::memcpy(layer->name + 1, name.data(), name.size());
}

text_layer* duplicate_text_layer(const text_layer* source) {
    if (source == nullptr || source->kind != picture_kind_text || source->block == nullptr) return nullptr;
    auto* copy = reinterpret_cast<text_layer*>(alloc_ptr(sizeof(text_layer)));
    if (copy == nullptr) return nullptr;
    // The raw copy also takes the source's pointers. The ones to owned data are nulled next,
    // before any exit can dispose of the copy, or the source's block and note would be freed with
    // it.
    std::memcpy(static_cast<void*>(copy), source, sizeof(text_layer));
    copy->masked_copy_dirty = 1;
    copy->layer_mask = nullptr;
    copy->masked_copy = nullptr;
    copy->block = nullptr;
    copy->note = nullptr;
    // A copy that cannot be finished goes with everything it was given.
    auto discard = [copy]() {
        // dispose_text_layer does not free the note itself, so it is released here first.
        free_ptr(reinterpret_cast<Ptr>(copy->note));
        copy->note = nullptr;
        dispose_text_layer(copy);
        return nullptr;
    };
    if (source->note != nullptr) {
        const int32_t size = get_ptr_size(reinterpret_cast<Ptr>(source->note));
        copy->note = reinterpret_cast<unsigned char*>(alloc_ptr(size));
        if (copy->note == nullptr) return discard();
        std::memcpy(copy->note, source->note, static_cast<size_t>(size));
    }
    // The new block is tied to the current document, not to the one the source's block belongs to.
    copy->block = new_text_block(copy, current_canvas);
    if (copy->block == nullptr || copy->block->failed) return discard();
    float origin[2];
    // The origin travels separately as floats and is set after the record has been read, so the
    // source's position, fractions included, is what finally stands.
    get_text_origin(source->block, origin);
    Handle record = write_text_record(source->block);
    if (record == nullptr) return discard();
    const int32_t read = read_text_record(copy->block, record, 0);
    // Freed before the result is tested, so a failed read does not leak the record.
    free_handle(record);
    set_text_origin_floats(copy->block, origin);
    if (!read) return discard();
    return copy;
}

// Deletes the block first, while the layer it belongs to still exists, then frees the record. The
// note, layer mask and masked copy are not released by this function.
void dispose_text_layer(text_layer* layer) {
    if (layer == nullptr) return;
    delete_text_block(layer->block);
    layer->block = nullptr;
    free_ptr(reinterpret_cast<Ptr>(static_cast<layer_header*>(layer)));
}

bool text_is_empty(const text_block* b) {
    return b->placement == nullptr || b->placement->IsEmpty();
}

bool text_has_selection(const text_block* b) {
    // A caret is stored as a selection whose start and end are equal.
    return b->placement != nullptr && b->placement->sel_start != b->placement->sel_end;
}

// ---- Position ---------------------------------------------------------------------------------------

void set_text_origin(text_layer* layer, int32_t dx, int32_t dy) {
    text_block* b = layer->block;
    // The offset arrives as x, y, but Point takes the vertical part first. The bounds are updated
    // even when the rounded offset is zero; no area is invalidated or drawn here.
    move_text_by(b, Point{round_fixed(dy), round_fixed(dx)});
    update_text_layer_bounds(b);
}

int32_t move_text_by(text_block* b, Point offset) {
    if (offset.v == 0 && offset.h == 0) return 0;
    const float_point origin = b->frame.curve_start_point();
    // Truncation drops any fraction the origin had, towards zero: 10.7 moved by 3 becomes 13, and
    // -2.5 moved by 1 becomes -1.
    place_text_origin(b, Point{static_cast<int16_t>(std::trunc(origin.y + offset.v)),
                               static_cast<int16_t>(std::trunc(origin.x + offset.h))});
    return 1;
}

void place_text_origin(text_block* b, Point p) {
    CTextPlacement* placement = b->placement;
    // The placement's own origin is zeroed so that the frame curve alone holds the position;
    // otherwise the two offsets would add up.
    placement->MoveTo(0.0f, 0.0f);
    b->frame.move_curve_to({static_cast<float>(p.h), static_cast<float>(p.v)});
    // Each glyph caches its bounds. They must be marked stale after the curve has moved, or the
    // update would join the old ones. The layer's bounds are left to the caller.
    placement->InvalidateGlyphBounds();
    placement->UpdateGlyphBounds();
}

void shift_text_frame_by_layer(text_layer* layer, bool reverse) {
    text_block* b = layer->block;
    const float sign = reverse ? -1.0f : 1.0f;
    const float_point o = b->frame.curve_start_point();
    // An origin of (10, 20) with bounds at left 5, top 8 goes to (15, 28). The reverse call
    // restores it only if the layer's bounds have not changed in between.
    b->frame.move_curve_to({o.x + sign * layer->bounds.left, o.y + sign * layer->bounds.top});
    // Only the glyphs' cached bounds are marked stale; the placement's joined bounds stay as they
    // were until UpdateGlyphBounds runs.
    b->placement->InvalidateGlyphBounds();
}

// ---- Text -------------------------------------------------------------------------------------------

int32_t set_text(text_block* b, const char* characters) {
    char incoming[text_buffer_size];
    // Null counts as empty text. strncpy fills the rest of the buffer with zeros, so the
    // whole-buffer copy below carries no leftover bytes; the last byte is set by hand for text
    // that was cut.
    std::strncpy(incoming, characters != nullptr ? characters : "", sizeof incoming - 1);
    incoming[sizeof incoming - 1] = 0;
    if (std::strcmp(incoming, b->assigned_text) == 0) return 0;
    std::memcpy(b->assigned_text, incoming, sizeof incoming);
    relayout_text(b);
    return 1;
}

// Rebuilds the placement's characters from assigned_text, deleting everything and inserting it
// again one character at a time. Returns 0 without touching the placement when the mirror already
// equals the assigned text.
int32_t relayout_text(text_block* b) {
    if (std::strcmp(b->assigned_text, b->text) == 0) return 0;
    CTextPlacement* p = b->placement;
    float_rect before;
    p->GetBounds(before);
    // From here to EndRebuild the placement gathers its redraws and text_insert_char skips its
    // mirroring and refresh, so a long text is not refreshed for each character.
    p->BeginRebuild();
    // Deleting backwards from the end empties the text; a caret left at the start would delete nothing.
    p->SetCaret(p->CharacterCount());
    while (!p->IsEmpty()) {
        const uint32_t count = p->CharacterCount();
        p->DeleteBackward(false);
        // Stops if a deletion removed nothing, which would otherwise loop forever.
        if (p->CharacterCount() == count) break;
    }
    const bool japanese = QXIsJapanSystem();
    const bool inserting = b->assigned_text[0] != 0;
    for (const char* c = b->assigned_text; *c != 0;) {
        int32_t code = static_cast<unsigned char>(*c);
        const char* next = japanese ? CharNextA(c) : c + 1;
        // A two-byte character is packed with its lead byte high: 0x82 followed by 0xA0 becomes
        // 0x82A0.
        if (next - c > 1) code = code * 256 + static_cast<unsigned char>(c[1]);
        // Flag 0 keeps the rebuild out of undo and script recording. A byte of 13 becomes a line
        // break inside InsertCharacter.
        text_insert_char(b, code, 0);
        c = next;
    }
    std::memcpy(b->text, b->assigned_text, sizeof b->text);
    // The insertions' mirroring and layer refresh, left to here: the last of them is what stays.
    if (inserting) refresh_text_layer(b);
    p->EndRebuild();
    float_rect after;
    // Measured after EndRebuild, which recomputes any bounds that deletions left too large. Joined
    // with the old bounds, this also clears where the former text stood.
    p->GetBounds(after);
    union_float_rect(before, after);
    redraw_text_rect(b, before);
    return 1;
}

// ---- Editing ----------------------------------------------------------------------------------------

void mirror_text(text_block* b) {
    CTextPlacement* p = b->placement;
    // Cuts at a whole character if the text would overrun the buffer, and always leaves a
    // terminating zero.
    p->GetTextBytes(0, p->CharacterCount(), b->text, text_buffer_size);
}

int32_t text_insert_char(text_block* b, int32_t code, int32_t flag) {
    float_rect area;
    b->placement->InsertCharacter(code, area, flag != 0);
    // A whole text being rebuilt mirrors and refreshes once, when it is done.
    if (b->placement->Rebuilding()) return 1;
    mirror_text(b);
    refresh_text_layer(b);
    return 1;
}

int32_t text_delete_back(text_block* b, int32_t flag) {
    CTextPlacement* p = b->placement;
    const uint32_t count = p->CharacterCount();
    p->DeleteBackward(flag != 0);
    // DeleteBackward returns true even when there was nothing to delete, so the character count
    // decides. A caret at the very start gives 0, and the mirror and layer are left alone.
    if (p->CharacterCount() == count) return 0;
    mirror_text(b);
    refresh_text_layer(b);
    return 1;
}

int32_t text_insert_line_break(text_block* b, int32_t flag) {
    b->placement->InsertLineBreak(flag != 0);
    mirror_text(b);
    refresh_text_layer(b);
    return 1;
}

void text_delete_selection(text_block* b) {
    // DeleteSelection takes no recording flag and opens no undo step, unlike DeleteBackward called
    // with one.
    b->placement->DeleteSelection();
    mirror_text(b);
    refresh_text_layer(b);
}

void text_cut_selection(text_block* b) {
    b->placement->Cut();
    mirror_text(b);
    refresh_text_layer(b);
}

void text_copy_selection(text_block* b) {
    // The characters do not change, so neither the mirror nor the bounds need work.
    b->placement->Copy();
}

void text_clear_selection(text_block* b) {
    b->placement->Clear();
    mirror_text(b);
    refresh_text_layer(b);
}

void text_paste_clipboard(text_block* b) {
    b->placement->Paste();
    mirror_text(b);
    refresh_text_layer(b);
}

void text_paste_text(text_block* b, const char* text) {
    b->placement->InsertText(text);
    mirror_text(b);
    refresh_text_layer(b);
}

void text_select_all(text_block* b) {
    b->placement->SelectAll();
}

// ---- Refresh ----------------------------------------------------------------------------------------

void refresh_text_layer(text_block* b) {
    // The old bounds are marked before the update overwrites them, the new ones after; dropping
    // either call could leave stale pixels behind when the text moves or shrinks.
    invalidate_layer_area(b);
    update_text_layer_bounds(b);
    invalidate_layer_area(b);
}

void reflow_text_layer(text_block* b) {
    invalidate_layer_area(b);
    // The glyphs' own bounds go first: a new curve or mapping moves where they show without moving them.
    b->placement->InvalidateGlyphBounds();
    b->placement->UpdateGlyphBounds();
    refresh_text_layer(b);
}

// The area is taken by value and grows as the bounds are joined to it. Glyph bounds are recomputed
// before the first measurement, so the caller's area must cover where the text showed earlier.
void reflow_text_layer_in(text_block* b, float_rect area) {
    CTextPlacement* p = b->placement;
    p->InvalidateGlyphBounds();
    p->UpdateGlyphBounds();
    float_rect bounds;
    p->GetBounds(bounds);
    union_float_rect(area, bounds);
    update_text_layer_bounds(b);
    p->GetBounds(bounds);
    union_float_rect(area, bounds);
    redraw_text_rect(b, area);
}

// Lays the glyphs out again and restarts the caret's blink, but does not itself update the layer's
// bounds; a caller whose text changed size needs update_text_layer_bounds too.
void relayout_text_block(text_block* b) {
    CTextPlacement* p = b->placement;
    p->UpdateGlyphBounds();
    p->Layout();
    p->ShowCaret();
}

bool text_layer_rect_from_bounds(const float_rect& bounds, Rect& out) {
    if (float_rect_is_empty(bounds)) return false;
    // Clamped while still a double, because converting an out-of-range value to int16_t is
    // undefined.
    auto clamp16 = [](double v) { return static_cast<int16_t>(std::clamp(v, -32768.0, 32767.0)); };
    // Left 10.2 gives 9 and right 20.3 gives 22. The output is left untouched for empty bounds.
    out.left = clamp16(std::floor(bounds.x0) - 1.0);
    out.top = clamp16(std::floor(bounds.y0) - 1.0);
    out.right = clamp16(std::ceil(bounds.x1) + 1.0);
    out.bottom = clamp16(std::ceil(bounds.y1) + 1.0);
    return true;
}

void update_text_layer_bounds(text_block* b) {
    text_layer* layer = b->layer;
    if (layer == nullptr) return;
    // Set before the early return below, so a text that has just become empty still has its masked
    // copy rebuilt.
    layer->masked_copy_dirty = 1;
    if (b->document != nullptr && b->document == current_canvas && b->document->thumbnails != nullptr) {
        invalidate_document_thumbnails();
        invalidate_item_thumbnails(layer);
    }
    float_rect bounds;
    b->placement->GetBounds(bounds);
    Rect r;
    // An empty text keeps the layer's last bounds and origin, so the layer does not jump away when
    // its final character is deleted.
    if (!text_layer_rect_from_bounds(bounds, r)) return;
    layer->bounds = r;
    layer->origin_h = r.left;
    layer->origin_v = r.top;
}

void redraw_text_rect(const text_block* b, const float_rect& area) {
    if (float_rect_is_empty(area) || b->document == nullptr) return;
    const canvas* doc = b->document;
    auto clamp = [](double v, double lo, double hi) { return static_cast<int16_t>(std::clamp(v, lo, hi)); };
    Rect r;
    // Rounded outwards and then held to the canvas. In a document 100 wide, an area from 120 to
    // 130 becomes 100 to 100 and is dropped by the test below.
    r.left = clamp(std::floor(area.x0), 0.0, static_cast<double>(doc->width));
    r.top = clamp(std::floor(area.y0), 0.0, static_cast<double>(doc->height));
    r.right = clamp(std::ceil(area.x1), 0.0, static_cast<double>(doc->width));
    r.bottom = clamp(std::ceil(area.y1), 0.0, static_cast<double>(doc->height));
    if (r.left >= r.right || r.top >= r.bottom) return;
    if (doc->window != nullptr) forward_draw_document_view(b->document, &r, nullptr);
}

// The caller must copy the bounds before making its change: this function overwrites them.
void redraw_text_layer_change(text_block* b, const Rect& before, int16_t grow) {
    if (b->layer == nullptr) return;
    update_text_layer_bounds(b);
    // A reference to the bounds just updated, so it has to follow the update. If the text became
    // empty, it still shows the earlier bounds.
    const Rect& after = b->layer->bounds;
    const float_rect area{static_cast<float>(std::min(before.left, after.left) - grow),
                          static_cast<float>(std::min(before.top, after.top) - grow),
                          static_cast<float>(std::max(before.right, after.right) + grow),
                          static_cast<float>(std::max(before.bottom, after.bottom) + grow)};
    redraw_text_rect(b, area);
}

// ---- Compositing queries ----------------------------------------------------------------------------

bool text_needs_pixel_compositing(const text_layer* layer) {
    const text_block* b = layer != nullptr ? layer->block : nullptr;
    if (b == nullptr) return false;
    // The shadow's opacity counts only while there is a shadow; method 0 means none.
    return b->opacity < 1.0f || (b->shadow_method != 0 && b->shadow_opacity < 1.0f);
}

bool text_needs_pixels_for_effects(const text_layer* layer) {
    const text_block* b = layer != nullptr ? layer->block : nullptr;
    if (b == nullptr) return false;
    return b->blur > 0.0f || b->shadow_method == 2 || b->shadow_blur > 0.0f;
}

bool text_hit_test(text_block* b, FixedPoint p) {
    if (b == nullptr || b->placement == nullptr) return false;
    // Converted without rounding, so 0x18000 tests at 1.5, and ordered horizontal first, unlike
    // Point.
    const float point[2] = {static_cast<float>(p.h) / 65536.0f, static_cast<float>(p.v) / 65536.0f};
    return b->placement->HitTest(point);
}
