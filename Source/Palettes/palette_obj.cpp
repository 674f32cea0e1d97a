/*
 * Converts palette object headers between stored bytes and widget fields, and supplies the base
 * behaviour that widget classes override. A record constructor takes the 76-byte header and leaves
 * the cursor at the class part; write_header lays out the same fields, then hands the cursor to
 * the class's write_definition. Geometry changes go through move_by and resize_by, and the flag
 * bits settled at construction decide which edges a resize moves. Most virtual methods here do
 * nothing or answer "no value", so a class overrides just what it supports.
 */
#include "Palettes/palette_obj.h"

#include <cstring>

#include "Base/byte_fields.h"
#include "Controls/ui_elements.h"
#include "Palettes/custom_palette_commands.h"
#include "Palettes/palette_definitions.h"
#include "Palettes/palette_window_drawing.h"
#include "Palettes/palette_window_events.h"
#include "Platform/DAR32_14/dar_ports.h"
#include "Platform/DAR32_14/dar_windows.h"

namespace {

// The name follows 12 bytes of numbers and four 8-byte rectangles: 12 + 4 * 8 = 44. Its 32-byte
// field ends at 76, which is kObjectHeaderSize.
constexpr int32_t kNameOffset = 44;
constexpr int32_t kNameField = 32;

int16_t get16(const uint8_t* p, bool big_endian) {
    return int16_t(big_endian ? be_get16(p) : le_get16(p));
}
uint32_t get32(const uint8_t* p, bool big_endian) {
    return big_endian ? be_get32(p) : le_get32(p);
}
void put16(uint8_t* p, int16_t v, bool big_endian) {
    big_endian ? be_put16(p, uint16_t(v)) : le_put16(p, uint16_t(v));
}
void put32(uint8_t* p, uint32_t v, bool big_endian) {
    big_endian ? be_put32(p, v) : le_put32(p, v);
}
// Stored order is top, left, bottom, right, two bytes each; put_rect must keep the same order.
Rect get_rect(const uint8_t* p, bool big_endian) {
    return Rect{get16(p, big_endian), get16(p + 2, big_endian), get16(p + 4, big_endian),
                get16(p + 6, big_endian)};
}
void put_rect(uint8_t* p, const Rect& r, bool big_endian) {
    put16(p, r.top, big_endian);
    put16(p + 2, r.left, big_endian);
    put16(p + 4, r.bottom, big_endian);
    put16(p + 6, r.right, big_endian);
}

// A length-prefixed name cut to 31 characters.
void copy_name31(StringPtr out, ConstStringPtr in) {
    // A null name counts as empty, and a length byte of 40 is cut to 31, so the copy fits a Str31.
    // Bytes of out beyond the new length are left as they were.
    const uint8_t n = in ? (in[0] > 31 ? 31 : in[0]) : 0;
    out[0] = n;
    if (n) std::memcpy(out + 1, in + 1, n);
}

int16_t state_id_of(const palette_state* state) {
    return state ? state->state_id : 0;
}

} // namespace

bool read_obj_header(const uint8_t* at, int32_t left, bool big_endian, palette_obj_header* out) {
    if (!at || left < kObjectHeaderSize || !out) return false;
    out->id = get16(at, big_endian);
    out->type = get16(at + 2, big_endian);
    out->flags = get32(at + 4, big_endian);
    out->state_id = get16(at + 8, big_endian);
    out->group = get16(at + 10, big_endian);
    out->bounds = get_rect(at + 12, big_endian);
    out->extent = get_rect(at + 20, big_endian);
    out->alt_rect = get_rect(at + 28, big_endian);
    out->aux_rect = get_rect(at + 36, big_endian);
    copy_name31(out->name, at + kNameOffset);
    return true;
}

// kind is const, so the type code has to be read at offset 2 before the header is consumed. A null
// cursor or a short record gives kind 0.
palette_obj::palette_obj(record_cursor* cursor)
    : palette_obj(cursor, PaletteObjKind(cursor && cursor->left() >= kObjectHeaderSize
                                             ? int16_t(be_get16(cursor->at + 2))
                                             : 0)) {}

palette_obj::palette_obj(record_cursor* cursor, PaletteObjKind kind_) : kind(kind_) {
    palette_obj_header h;
    // When the header cannot be read, the cursor stays put and the fields below take the zero
    // defaults of h.
    if (cursor && read_obj_header(cursor->at, cursor->left(), true, &h)) cursor->at += kObjectHeaderSize;
    id = h.id;
    flags = h.flags;
    state_id = h.state_id;
    group = h.group;
    bounds = h.bounds;
    extent = h.extent;
    alt_rect = h.alt_rect;
    aux_rect = h.aux_rect;
    std::memcpy(name, h.name, sizeof name);
    if (name[0] == 1 && name[1] == 13) name[0] = 0;
    // Without a default, resize_by would move the left edge while the right one stayed. Flags of 0
    // end up as 0xA00 after both tests, and write_header later stores these added bits too.
    if (!(flags & (kObjRightFollows | kObjLeftStays))) flags |= kObjLeftStays;
    if (!(flags & (kObjBottomFollows | kObjTopStays))) flags |= kObjTopStays;
}

palette_obj::palette_obj(int16_t id_, PaletteObjKind kind_, uint32_t flags_, palette_record* palette_,
                         palette_state* state_, const Rect* r, ConstStringPtr name_)
    : kind(kind_), id(id_), flags(flags_), palette(palette_), state(state_), state_id(state_id_of(state_)) {
    if (r) bounds = extent = *r;
    copy_name31(name, name_);
}

// Written out by hand because a default copy would bind frame to the source's bounds and leave two
// widgets deleting one command. Here frame binds to this object's own bounds, while next and
// command start null.
palette_obj::palette_obj(const palette_obj& s)
    : kind(s.kind), display_state(s.display_state), id(s.id), flags(s.flags), palette(s.palette),
      state(s.state), container(s.container), state_id(s.state_id), group(s.group), bounds(s.bounds),
      extent(s.extent), alt_rect(s.alt_rect), aux_rect(s.aux_rect), number(s.number) {
    std::memcpy(element_name, s.element_name, sizeof element_name);
    std::memcpy(long_title, s.long_title, sizeof long_title);
    std::memcpy(short_title, s.short_title, sizeof short_title);
    std::memcpy(name, s.name, sizeof name);
}

palette_obj::~palette_obj() {
    // The hover and the focus must not outlive their widget.
    forget_palette_widget(this);
    delete command;
    command = nullptr;
}

void palette_obj::move_by(int16_t dh, int16_t dv) {
    // frame is a reference to bounds, so it moves along and must not be listed, or bounds would
    // shift twice.
    for (Rect* r : {&bounds, &extent, &alt_rect, &aux_rect}) {
        r->top = int16_t(r->top + dv);
        r->bottom = int16_t(r->bottom + dv);
        r->left = int16_t(r->left + dh);
        r->right = int16_t(r->right + dh);
    }
    offset_by(dh, dv);
}

bool palette_obj::contains_point(Point pt) const {
    auto in = [&](const Rect& r) {
        // Top and left are inside, bottom and right are outside: a rectangle from 10 to 20 takes
        // 10 but not 20, so touching widgets never both claim a point.
        return pt.v >= r.top && pt.v < r.bottom && pt.h >= r.left && pt.h < r.right;
    };
    return in(bounds) || (has_alt_rect() && in(alt_rect));
}

bool palette_obj::write_header(record_cursor* cursor, int16_t write_kind) const {
    // Header and class part are checked together before any byte is written; a menu bar needs 76 +
    // 28 = 104. definition_size must therefore match what the class's write_definition puts out.
    if (!cursor || cursor->left() < kObjectHeaderSize + definition_size()) return false;
    // The record constructors read big-endian only, so they can take back just kinds 1 and 2.
    const bool be = write_kind == 1 || write_kind == 2;
    uint8_t* p = cursor->at;
    std::memset(p, 0, kObjectHeaderSize);
    put16(p, id, be);
    put16(p + 2, int16_t(kind), be);
    put32(p + 4, flags, be);
    put16(p + 8, state_id, be);
    put16(p + 10, group, be);
    // Copies, because stored_rects may alter them while the live rectangles must stay unchanged.
    Rect b = bounds, e = extent, a = alt_rect, x = aux_rect;
    stored_rects(&b, &e, &a, &x);
    put_rect(p + 12, b, be);
    put_rect(p + 20, e, be);
    put_rect(p + 28, a, be);
    put_rect(p + 36, x, be);
    const uint8_t n = name[0] > kNameField - 1 ? kNameField - 1 : name[0];
    p[kNameOffset] = n;
    std::memcpy(p + kNameOffset + 1, name + 1, n);
    cursor->at += kObjectHeaderSize;
    write_definition(cursor, write_kind);
    return true;
}

void palette_obj::stored_rects(Rect*, Rect*, Rect*, Rect*) const {}

bool palette_obj::draw(void*, const Rect&, int16_t) {
    return false;
}
bool palette_obj::click(const event_record&) {
    return false;
}
void palette_obj::write_definition(record_cursor*, int16_t) const {}
bool palette_obj::key_down(const event_record&) {
    return false;
}
int32_t palette_obj::definition_size() const {
    return 0;
}
void palette_obj::offset_by(int16_t, int16_t) {}
bool palette_obj::has_alt_rect() const {
    return false;
}
palette_obj* palette_obj::hit_test(Point pt) {
    return contains_point(pt) ? this : nullptr;
}
void palette_obj::show(bool) {}
// With left 10, right 50 and dh 20, following right and staying left gives 10 to 70 (stretched);
// following right alone gives 30 to 70 (moved). alt_rect and aux_rect are not touched, so a class
// using them must adjust them itself.
void palette_obj::resize_by(int16_t dh, int16_t dv) {
    for (Rect* r : {&bounds, &extent}) {
        if (flags & kObjRightFollows) r->right = int16_t(r->right + dh);
        if (!(flags & kObjLeftStays)) r->left = int16_t(r->left + dh);
        if (flags & kObjBottomFollows) r->bottom = int16_t(r->bottom + dv);
        if (!(flags & kObjTopStays)) r->top = int16_t(r->top + dv);
    }
}
void palette_obj::set_picture(int16_t, bool) {}
int16_t palette_obj::cursor_for(const event_record&) {
    return -1;
}
void palette_obj::set_palette(palette_record* owner) {
    palette = owner;
}
bool palette_obj::alt_click(const event_record&) {
    return false;
}
void palette_obj::palette_shown(bool) {}
void palette_obj::focus_ended() {}

void palette_obj::RegisterElement(bool add) {
    register_element_by_name(add, element_name, this);
}
void palette_obj::Redraw(bool now) {
    // A widget of a page that is not current has nothing on screen to refresh.
    if (!palette || state_id != palette->current_state_id) return;
    if (now) {
        draw_palette_rect(palette, &extent, 0);
        return;
    }
    if (!palette->window) return;
    saved_port keep;
    set_port(palette->window);
    invalidate_window_rect(palette->window, &extent);
}
void palette_obj::SetEnabled(bool, bool) {}
void palette_obj::SetState(bool, bool) {}
void palette_obj::SetValue16(int16_t, bool) {}
void palette_obj::SetValue32(int32_t, bool) {}
void palette_obj::SetData(const void*, bool) {}
void palette_obj::SetText(ConstStringPtr, bool) {}
void palette_obj::FitContent() {}
Handle palette_obj::WidgetPicture() const {
    return nullptr;
}
layer_window* palette_obj::PaletteWindow() const {
    return palette ? palette->window : nullptr;
}
bool palette_obj::HasValue32() const {
    return false;
}
bool palette_obj::HasIndex() const {
    return false;
}
bool palette_obj::HasState() const {
    return false;
}
bool palette_obj::HasText() const {
    return false;
}
int32_t palette_obj::GetValue32() const {
    // This is -1.0 in 16.16 form: -1 * 65536.
    return -65536;
}
int16_t palette_obj::GetIndex() const {
    return -1;
}
int16_t palette_obj::GetState() const {
    return 0;
}
void palette_obj::GetText(StringPtr out) const {
    if (out) out[0] = 0;
}

std::vector<score_card_object*>& palette_card_list() {
    // Built on the first call, so the list exists even when another file's static initialisation
    // asks for it. Callers share this one vector through the reference.
    static std::vector<score_card_object*> cards;
    return cards;
}

void get_control_command_name(const palette_obj* control, StringPtr out) {
    get_object_command_name(control, out);
}
