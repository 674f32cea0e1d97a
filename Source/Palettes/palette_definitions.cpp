/*
 * Turns stored palette definitions into live palettes and back into bytes. load_palette_definition
 * fetches the resource, parse_palette_definition builds the records and widgets from its bytes, a
 * window is made, and link_palette_objects ties the widgets to it before the palette joins the
 * list. The stored order is the palette record, its radio groups, its common objects, then for
 * each page a state record followed by that page's groups and objects; write_palette_definition
 * puts out the same order. A failed parse frees what it built. An error text left empty stands for
 * short memory, a filled one for damage.
 */
#include "Palettes/palette_definitions.h"

#include <cstring>
#include <new>

#include "Base/byte_fields.h"
#include "Controls/alerts.h"
#include "Pictures/layer_pictures.h"
#include "Palettes/browser_area.h"
#include "Palettes/edit_text_object.h"
#include "Palettes/icon_buttons.h"
#include "Palettes/palette_manager.h"
#include "Palettes/palette_menu_bar.h"
#include "Palettes/palette_slider.h"
#include "Palettes/program_widgets.h"
#include "Palettes/property_bar_widgets.h"
#include "Palettes/small_buttons.h"
#include "Palettes/palette_window_events.h"
#include "Palettes/picture_areas.h"
#include "Palettes/picture_objects.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_resources.h"

// load_palette_definition compares its file with this, so it has to be set before the first load;
// a resource found in any other file is refused with an alert.
int16_t startup_resource_file = -1;

namespace {

// Set when load_palette_definition refuses a damaged definition; a load that runs out of memory
// leaves the earlier text in place.
std::string g_last_message;

// Reads fields from the definition's bytes; every read first checks what is left, and a failed read
// makes every later one fail too, so a parse ends at its first short field.
class field_reader {
  public:
    field_reader(const uint8_t* at, const uint8_t* end) : at_(at), end_(end) {}
    bool ok() const { return ok_; }
    const uint8_t* at() const { return at_; }
    int32_t left() const { return ok_ && end_ > at_ ? int32_t(end_ - at_) : 0; }
    // A negative n is a failure too, and the first failure sticks: with 100 bytes left, need(154)
    // fails, and a following need(10) fails although the bytes are there.
    bool need(int32_t n) {
        if (!ok_ || n < 0 || left() < n) ok_ = false;
        return ok_;
    }
    void skip(int32_t n) {
        if (need(n)) at_ += n;
    }
    // The getters check nothing themselves: need() for the whole record must have succeeded first.
    // Offsets count from the record's start, because at_ stays put until advance().
    uint8_t u8(int32_t offset) const { return at_[offset]; }
    int16_t be16(int32_t offset) const { return int16_t(be_get16(at_ + offset)); }
    uint32_t be32(int32_t offset) const { return be_get32(at_ + offset); }
    // For the few fields stored low byte first: the bytes 05 00 give 5 here, where be16 would give
    // 1280.
    int16_t host16(int32_t offset) const { return int16_t(le_get16(at_ + offset)); }
    // A length-prefixed string in a field of `field` bytes, its length clamped to the field.
    void pstring(int32_t offset, int32_t field, unsigned char* out) const {
        // One byte of the field holds the length, so a 56-byte field keeps at most 55 characters,
        // and a stored length of 200 becomes 55. The buffer at out needs room for the whole field.
        const uint8_t n = uint8_t(at_[offset] > field - 1 ? field - 1 : at_[offset]);
        out[0] = n;
        std::memcpy(out + 1, at_ + offset + 1, n);
    }
    // Moves without a check, so need() must have succeeded for the same n.
    void advance(int32_t n) { at_ += n; }
    void fail() { ok_ = false; }

  private:
    const uint8_t* at_;
    const uint8_t* end_;
    bool ok_ = true;
};

// Accepts 26 of the codes 1 to 31. build_palette_object asks this before it chooses a class, so
// its default case is reached by accepted codes without a case of their own, not by arbitrary
// numbers.
bool valid_type_code(int16_t code) {
    if (code < 1 || code > 31) return false;
    return code != 10 && code != 14 && code != 15 && code != 16 && code != 28;
}

// The vector owns the widgets. Their next pointers are not followed, so this also works for a
// palette that failed to parse and was not linked yet.
void free_objects(std::vector<palette_obj*>& objects) {
    for (palette_obj* o : objects) {
        // A widget bound to an element leaves the registry before it goes.
        if (o->element_name[0]) o->RegisterElement(false);
        delete o;
    }
    objects.clear();
}

void free_groups(std::vector<radio_group*>& groups) {
    for (radio_group* g : groups)
        delete g;
    groups.clear();
}

// Radio group records into the list; false when damaged (*error) or memory is short.
bool read_groups(field_reader& in, int16_t count, std::vector<radio_group*>* groups, std::string* error) {
    if (count < 0) {
        *error = "a negative number of radio groups";
        return false;
    }
    for (int16_t i = 0; i < count; ++i) {
        if (!in.need(kRadioGroupRecordSize)) {
            *error = "a radio group record is cut short";
            return false;
        }
        auto* g = new (std::nothrow) radio_group;
        // *error stays empty here, which load_palette_definition takes to mean short memory.
        if (!g) return false;
        g->choice = in.be16(8);
        g->first = in.be16(10);
        g->count = in.be16(12);
        g->flags = uint16_t(in.be16(14));
        g->value = in.be16(24);
        in.pstring(26, 64, g->command_name);
        in.pstring(90, 64, g->double_click_name);
        in.advance(kRadioGroupRecordSize);
        // The list is a closed ring after each round: the first group A points to itself; adding B
        // makes A point to B and B back to A. The old last group must be relinked before
        // push_back, while back() still names it.
        if (!groups->empty()) groups->back()->next = g;
        g->next = groups->empty() ? g : groups->front();
        groups->push_back(g);
    }
    return true;
}

// Appends the widgets to ring as they are built, so on a failure those already made stay there for
// the caller to free along with the palette. Reading starts at the cursor, which the widgets'
// constructors move along.
bool read_objects(record_cursor* cursor, int16_t count, palette_record* palette, palette_state* state,
                  std::vector<radio_group*>* groups, std::vector<palette_obj*>* ring, std::string* error) {
    if (count < 0) {
        *error = "a negative number of objects";
        return false;
    }
    for (int16_t i = 0; i < count; ++i) {
        bool damaged = false;
        std::string reason;
        palette_obj* o = build_palette_object(cursor, palette, groups, &damaged, &reason);
        if (!o) {
            // Without damage the null came from a failed allocation, and *error is left empty to
            // say so.
            if (damaged) *error = reason;
            return false;
        }
        o->set_palette(palette);
        // Null for the objects common to every page, the owning page for a page's own.
        o->state = state;
        ring->push_back(o);
    }
    return true;
}

void put16(std::vector<uint8_t>& out, size_t at, int16_t v) {
    be_put16(out.data() + at, uint16_t(v));
}
void put_host16(std::vector<uint8_t>& out, size_t at, int16_t v) {
    le_put16(out.data() + at, uint16_t(v));
}
// The counterpart of field_reader::pstring, with the same clamp. The caller has already grown out
// to cover the whole field, and bytes after the text keep the zeros of that resize.
void put_pstring(std::vector<uint8_t>& out, size_t at, int32_t field, const unsigned char* s) {
    const uint8_t n = uint8_t(s[0] > field - 1 ? field - 1 : s[0]);
    out[at] = n;
    std::memcpy(out.data() + at + 1, s + 1, n);
}

void write_groups(const std::vector<radio_group*>& groups, std::vector<uint8_t>* out) {
    for (const radio_group* g : groups) {
        // Kept as an index, not a pointer, since the resize may move the vector's storage.
        const size_t at = out->size();
        out->resize(at + kRadioGroupRecordSize, 0);
        put16(*out, at + 8, g->choice);
        put16(*out, at + 10, g->first);
        put16(*out, at + 12, g->count);
        put16(*out, at + 14, int16_t(g->flags));
        put16(*out, at + 24, g->value);
        put_pstring(*out, at + 26, 64, g->command_name);
        put_pstring(*out, at + 90, 64, g->double_click_name);
    }
}

void write_objects(const std::vector<palette_obj*>& objects, std::vector<uint8_t>* out) {
    for (const palette_obj* o : objects) {
        const size_t at = out->size();
        // Room for the header plus the class's own definition_size(). The cursor below points into
        // out, so it has to be made after this resize and is of no use once the next record grows
        // the vector.
        out->resize(at + size_t(kObjectHeaderSize + o->definition_size()), 0);
        record_cursor c{out->data() + at, out->data() + out->size()};
        (void)o->write_header(&c, 1);
    }
}

} // namespace

// Searches in stored order and returns the first match; the parser's test for duplicate ids
// depends on that.
palette_state* find_palette_state(const palette_record* palette, int16_t id) {
    if (!palette) return nullptr;
    for (palette_state* s : palette->states)
        if (s->state_id == id) return s;
    return nullptr;
}

// build_palette_object uses this as the least number of bytes that must follow the header, so it
// has to agree with what the class's constructor reads. Too small a number would let a constructor
// read past the end of a short record; too large a one would refuse a good record at the end of
// the definition.
int32_t class_part_size(int16_t type, uint32_t flags) {
    switch (type) {
    case palette_kind_rect_rb_icon:
        return 140;
    case palette_kind_rect_rb_icon_X:
        return 142;
    case palette_kind_button_2_state:
        return 214;
    case palette_kind_slider:
        return 222; // both forms read the slider record
    case palette_kind_popup:
        return 220;
    case palette_kind_text:
        return 140;
    case palette_kind_push_btn:
        return 206;
    case palette_kind_mini_btn:
        return 198;
    case palette_kind_scroll_bar:
        return 132;
    case palette_kind_narrow_slider:
        return 208;
    case palette_kind_check_box:
        return 202;
    case palette_kind_radio_btn:
        return 138;
    case palette_kind_edit_text:
        return 200;
    case palette_kind_masked_24_bit:
        return 274;
    case palette_kind_shaped_shadow:
        return 2;
    case palette_kind_rect_program:
        return 264;
    case palette_kind_rect_flat_color:
        return 138;
    case palette_kind_rect_picture:
        return 130;
    case palette_kind_quickdraw_rect:
        return 258;
    case palette_kind_rect_picture_menu:
        return 132;
    case kMenuBarKind:
        return kMenuBarPart;
    default:
        (void)flags;
        return 0;
    }
}

palette_obj* build_palette_object(record_cursor* cursor, palette_record* palette,
                                  std::vector<radio_group*>* groups, bool* damaged, std::string* reason) {
    if (damaged) *damaged = false;
    auto refuse = [&](const char* why) -> palette_obj* {
        if (damaged) *damaged = true;
        if (reason) *reason = why;
        return nullptr;
    };
    palette_obj_header h;
    if (!cursor || !read_obj_header(cursor->at, cursor->left(), true, &h))
        return refuse("an object record is cut short");
    if (!valid_type_code(h.type)) return refuse("an object has an unknown type code");
    // The header and class part must both fit before a constructor runs: a text object needs 140
    // bytes after its header, a divider none. The number checks below also rely on this, as they
    // read straight from the class part.
    const int32_t part = class_part_size(h.type, h.flags);
    if (cursor->left() < kObjectHeaderSize + part) return refuse("an object record is cut short");
    const uint8_t* p = cursor->at + kObjectHeaderSize;
    // Numbers the widget would divide by or map a range with.
    if (h.type == palette_kind_slider &&
        !slider_record_usable(int32_t(be_get32(p + 10)), int32_t(be_get32(p + 14)),
                              int32_t(be_get32(p + 18))))
        return refuse("a slider's minimum is not below its maximum or its step is 0");
    // Compared as a signed number, so stored bytes FF FF count as -1 and are refused like 0 and 1.
    if (h.type == palette_kind_narrow_slider && int16_t(be_get16(p + 4)) < 2)
        return refuse("a notched slider has fewer than 2 notches");
    // Titles are found by dividing by the slot width.
    if (h.type == kMenuBarKind && be_get16(p + 2) == 0)
        return refuse("a menu bar's title slots have no width");
    palette_obj* o = nullptr;
    switch (h.type) {
    case palette_kind_rect_rb_icon:
    case palette_kind_rect_rb_icon_X:
        o = new (std::nothrow) rect_rb_icon_object(cursor, PaletteObjKind(h.type), palette, groups);
        break;
    case palette_kind_vertical_divider:
        o = new (std::nothrow) vertical_divider_object(cursor);
        break;
    case palette_kind_horiz_divider:
        o = new (std::nothrow) horiz_divider_object(cursor);
        break;
    case palette_kind_button_2_state:
        o = new (std::nothrow) button_2_state_object(cursor);
        break;
    case palette_kind_slider:
        // One stored slider record serves two widgets: with kObjNumericEdit in the header's flags
        // it becomes an edit field, otherwise a slider. Both have passed the same length and range
        // checks above.
        if (h.flags & kObjNumericEdit)
            o = new (std::nothrow) edit_text_object(cursor, palette, true);
        else
            o = new (std::nothrow) slider_object(cursor, palette);
        break;
    case palette_kind_popup:
        o = new (std::nothrow) popup_object(cursor);
        break;
    case palette_kind_text:
        o = new (std::nothrow) text_object(cursor);
        break;
    case palette_kind_push_btn:
        o = new (std::nothrow) push_btn_object(cursor);
        break;
    case palette_kind_vertical_rail:
        o = new (std::nothrow) vertical_rail_object(cursor);
        break;
    case palette_kind_mini_btn:
        o = new (std::nothrow) mini_btn_object(cursor);
        break;
    case palette_kind_scroll_bar:
        o = new (std::nothrow) scroll_bar_object(cursor);
        break;
    case palette_kind_narrow_slider:
        o = new (std::nothrow) narrow_slider_object(cursor);
        break;
    case palette_kind_check_box:
        o = new (std::nothrow) check_box_object(cursor);
        break;
    case palette_kind_radio_btn:
        o = new (std::nothrow) radio_btn_object(cursor, groups);
        break;
    case palette_kind_horizontal_rail:
        o = new (std::nothrow) horizontal_rail_object(cursor);
        break;
    case palette_kind_edit_text:
        o = new (std::nothrow) edit_text_object(cursor, palette, false);
        break;
    case palette_kind_masked_24_bit:
        o = new (std::nothrow) masked_24_bit_object(cursor);
        break;
    case palette_kind_shaped_shadow:
        o = new (std::nothrow) shaped_shadow_object(cursor);
        break;
    case palette_kind_rect_program:
        o = new (std::nothrow) rect_program_object(cursor);
        break;
    case palette_kind_rect_flat_color:
        o = new (std::nothrow) rect_flat_color_object(cursor);
        break;
    case palette_kind_rect_picture:
        o = new (std::nothrow) rect_picture_object(cursor);
        break;
    case palette_kind_quickdraw_rect:
        o = new (std::nothrow) quickdraw_rect_object(cursor);
        break;
    case palette_kind_rect_picture_menu:
        o = new (std::nothrow) rect_picture_menu_object(cursor);
        break;
    case kMenuBarKind:
        o = new (std::nothrow) menu_bar_object(cursor);
        break;
    case palette_kind_browser:
        o = new (std::nothrow) browser_object(cursor);
        break;
    default:
        // Classes whose part is not read yet take the common header alone.
        o = new (std::nothrow) palette_obj(cursor);
        break;
    }
    // Null here, with *damaged still false, means the allocation failed; that is how read_objects
    // tells short memory from a damaged record.
    return o;
}

// The window must exist before this runs, because radio members copy palette->window here; a
// window made later would not reach them.
void link_palette_objects(palette_record* palette) {
    if (!palette) return;
    auto link = [&](std::vector<palette_obj*>& ring) {
        for (size_t i = 0; i < ring.size(); ++i) {
            palette_obj* o = ring[i];
            // The last widget points back to the first: in a ring of three, 0 goes to 1, 1 to 2
            // and 2 to 0. A lone widget points to itself, and an empty ring does not enter the
            // loop, so the remainder is not taken by 0.
            o->next = ring[(i + 1) % ring.size()];
            o->set_palette(palette);
            // Common widgets show with the palette; a page's show when their page does.
            if (o->state_id == 0 || o->state_id == palette->current_state_id) o->show(true);
            // The cast below holds only for kinds whose class derives from radio_member, so a new
            // kind of radio widget must be added to this test to get its siblings and window.
            if (o->kind == palette_kind_radio_btn || o->kind == palette_kind_rect_rb_icon ||
                o->kind == palette_kind_rect_rb_icon_X) {
                auto* m = static_cast<radio_member*>(o);
                // Points into the vector's own storage. Adding widgets to the ring later may move
                // that storage, after which the rings must be linked again.
                m->siblings = ring.data();
                // The qualified name picks radio_member's own palette field, which takes the
                // window and not the palette record.
                m->radio_member::palette = palette->window;
            }
        }
    };
    link(palette->objects);
    for (palette_state* s : palette->states)
        link(s->objects);
}

palette_record* parse_palette_definition(const uint8_t* bytes, int32_t size, std::string* error) {
    std::string local;
    // Lets the code below write its reason without testing for null; the text is dropped when the
    // caller did not ask for it.
    if (!error) error = &local;
    error->clear();
    // This one check covers the fixed fields read below, up to offset 145.
    if (!bytes || size < kPaletteRecordSize) {
        *error = "the palette record is cut short";
        return nullptr;
    }
    field_reader in(bytes, bytes + size);
    auto* p = new (std::nothrow) palette_record;
    if (!p) return nullptr;
    in.need(kPaletteRecordSize);
    p->palette_id = in.be16(8);
    p->shown = in.u8(13);
    p->compact = in.u8(14);
    p->spare = in.be16(16);
    // Palette flags exist in memory only: they start at 0 here and write_palette_definition does
    // not store them.
    p->flags = 0;
    const int16_t object_count = in.be16(34);
    const int16_t state_count = in.be16(44);
    const int16_t group_count = in.be16(54);
    p->current_state_id = in.be16(56);
    in.pstring(66, 56, p->name);
    // The scroll offset, compact width and upward shift are stored low byte first, unlike their
    // neighbours; the writer uses put_host16 for the same three.
    p->scroll_offset = in.host16(128);
    p->compact_width = in.host16(130);
    p->width = in.be16(132);
    p->compact_height = in.be16(134);
    p->full_height = in.be16(136);
    p->upward_shift = in.host16(142);
    in.advance(kPaletteRecordSize);

    // From here good carries the outcome. Later steps run only while it is true, so the first
    // reason in *error is not overwritten and cleanup happens in one place at the end.
    bool good = p->palette_id >= 0;
    if (!good) *error = "a negative palette id";
    if (good && state_count < 0) {
        *error = "a negative number of states";
        good = false;
    }
    // Groups come before objects both in the bytes and by need: the radio widgets' constructors
    // are handed the finished group list.
    good = good && read_groups(in, group_count, &p->radio_groups, error);
    // Starts where the groups ended: with one group and no common objects, the first state record
    // lies at 146 + 154 = 300. The const_cast is there because record_cursor is also used for
    // writing; the parser itself stores nothing through it.
    record_cursor cursor{const_cast<uint8_t*>(in.at()), const_cast<uint8_t*>(bytes) + size};
    good = good && read_objects(&cursor, object_count, p, nullptr, &p->radio_groups, &p->objects, error);
    for (int16_t i = 0; good && i < state_count; ++i) {
        // A fresh reader takes the state record and its groups from the cursor's place. The cursor
        // then jumps to the reader's end for the page's objects, and the next page begins where
        // those stop.
        field_reader sin(cursor.at, cursor.end);
        if (!sin.need(kStateRecordSize)) {
            *error = "a state record is cut short";
            good = false;
            break;
        }
        prepare_desired_memory();
        auto* s = new (std::nothrow) palette_state;
        if (!s) {
            good = false;
            break;
        }
        // Added before its fields are read, so that free_palette_record finds the page if a later
        // check fails.
        p->states.push_back(s);
        s->palette = p;
        s->state_id = sin.be16(8);
        const int16_t s_groups = sin.be16(18);
        const int16_t s_objects = sin.be16(32);
        sin.pstring(38, 56, s->name);
        s->compact_width = sin.host16(102);
        s->width = sin.be16(104);
        s->compact_height = sin.be16(106);
        s->full_height = sin.be16(108);
        // Not part of the stored state record, so a loaded page starts uncompacted.
        s->compact = 0;
        s->spare = sin.be16(118);
        sin.advance(kStateRecordSize);
        // The page is already in the list, so finding another one means an earlier page has the
        // id: with two pages of id 3, the second search returns the first page.
        if (find_palette_state(p, s->state_id) != s) {
            *error = "two states have the same id";
            good = false;
            break;
        }
        good = read_groups(sin, s_groups, &s->radio_groups, error);
        cursor.at = const_cast<uint8_t*>(sin.at());
        good = good && read_objects(&cursor, s_objects, p, s, &s->radio_groups, &s->objects, error);
    }
    if (!good) {
        free_palette_record(p);
        return nullptr;
    }
    // Id 0 means no current page. An id that matches no page gives null as well, so current_state
    // can be null while current_state_id is not 0.
    p->current_state = p->current_state_id ? find_palette_state(p, p->current_state_id) : nullptr;
    return p;
}

// The window goes first, while the record and its widgets still exist. The parser also calls this
// for a half-built palette, which has no window and just the pages, groups and widgets added so
// far.
void free_palette_record(palette_record* palette) {
    if (!palette) return;
    if (palette->window) dispose_palette_window(palette);
    for (palette_state* s : palette->states) {
        free_objects(s->objects);
        free_groups(s->radio_groups);
        delete s;
    }
    palette->states.clear();
    free_objects(palette->objects);
    free_groups(palette->radio_groups);
    delete palette;
}

// Offsets and byte order mirror parse_palette_definition, and the two must change together. The
// resize fills with zeros, so bytes no field claims are written as 0.
void write_palette_definition(const palette_record& p, std::vector<uint8_t>* out) {
    const size_t at = out->size();
    out->resize(at + kPaletteRecordSize, 0);
    put16(*out, at + 8, p.palette_id);
    (*out)[at + 13] = p.shown;
    (*out)[at + 14] = p.compact;
    put16(*out, at + 16, p.spare);
    // The counts come from the vectors themselves, so they match the records written after them,
    // which the parser needs to find where the next part starts.
    put16(*out, at + 34, int16_t(p.objects.size()));
    put16(*out, at + 44, int16_t(p.states.size()));
    put16(*out, at + 54, int16_t(p.radio_groups.size()));
    put16(*out, at + 56, p.current_state_id);
    put_pstring(*out, at + 66, 56, p.name);
    put_host16(*out, at + 128, p.scroll_offset);
    put_host16(*out, at + 130, p.compact_width);
    put16(*out, at + 132, p.width);
    put16(*out, at + 134, p.compact_height);
    put16(*out, at + 136, p.full_height);
    put_host16(*out, at + 142, p.upward_shift);
    // Stored but not read back by the parser; load_palette_definition sets the field from the file
    // it was given.
    put16(*out, at + 144, p.resource_file);
    write_groups(p.radio_groups, out);
    write_objects(p.objects, out);
    for (const palette_state* s : p.states) {
        const size_t sa = out->size();
        out->resize(sa + kStateRecordSize, 0);
        put16(*out, sa + 8, s->state_id);
        put16(*out, sa + 18, int16_t(s->radio_groups.size()));
        put16(*out, sa + 32, int16_t(s->objects.size()));
        put_pstring(*out, sa + 38, 56, s->name);
        put_host16(*out, sa + 102, s->compact_width);
        put16(*out, sa + 104, s->width);
        put16(*out, sa + 106, s->compact_height);
        put16(*out, sa + 108, s->full_height);
        put16(*out, sa + 118, s->spare);
        write_groups(s->radio_groups, out);
        write_objects(s->objects, out);
    }
}

const std::string& last_palette_load_message() {
    return g_last_message;
}

palette_record* load_palette_definition(int16_t file, int16_t n) {
    const int16_t previous = get_current_resource_file();
    set_current_resource_file(file);
    // The destructor puts the previous resource file back on each return below, the early ones
    // included.
    struct restore_file {
        int16_t ref;
        ~restore_file() { set_current_resource_file(ref); }
    } restore{previous};

    Handle h = get_current_file_indexed_resource(kPaletteDefinitionType, n);
    if (!h || !*h) return nullptr;
    int16_t res_id = 0;
    ResType type = 0;
    Str255 res_name{};
    (void)get_resource_info(h, &res_id, &type, res_name);
    // Tested after the resource was found, so an index without a resource returns null with no
    // alert.
    if (file != startup_resource_file) {
        show_text_alert("Custom palettes are dead");
        return nullptr;
    }
    const int32_t size = get_resource_size(h);
    std::string error;
    palette_record* p = parse_palette_definition(reinterpret_cast<const uint8_t*>(*h), size, &error);
    if (!p) {
        // An empty reason means memory ran short. Otherwise the text is built around the resource
        // id, as in "The palette definition 128 is damaged (two states have the same id) and was
        // not loaded."
        if (error.empty()) {
            report_error(message_out_of_memory);
        } else {
            const std::string text = "The palette definition " + std::to_string(res_id) + " is damaged (" +
                                     error + ") and was not loaded.";
            g_last_message = text;
            show_text_alert(text.c_str());
        }
        return nullptr;
    }
    p->resource_file = file;
    p->modified = 0;
    // The palette is not in the list yet, so on failure freeing it is enough. Linking has to
    // follow, as it needs the window, and the list gets the palette last, when it is complete.
    if (!make_palette_window(p)) {
        free_palette_record(p);
        report_error(message_out_of_memory);
        return nullptr;
    }
    link_palette_objects(p);
    add_palette_to_list(p);
    return p;
}
