// Flat colour rectangles, picture buttons, picture menu buttons and client-drawn rectangles of palettes.
#include "Palettes/picture_objects.h"

#include <cstdio>
#include <cstring>

#include "AppShell/menu_choice.h"
#include "Base/app_globals.h"
#include "CommandRegistry/menu_item_links.h"
#include "Color/port_drawing.h"
#include "CommandRegistry/named_command_dispatcher.h"
#include "Controls/alerts.h"
#include "Controls/command_names.h"
#include "Controls/drag_outline.h"
#include "Controls/element_binders.h"
#include "Controls/ui_elements.h"
#include "Palettes/card_palettes.h"
#include "Palettes/custom_palette_commands.h"
#include "Palettes/custom_palettes.h"
#include "Palettes/palette_compiler.h"
#include "Palettes/palette_definitions.h"
#include "Palettes/palette_text.h"
#include "Palettes/palette_window_drawing.h"
#include "Palettes/palette_window_events.h"
#include "Palettes/widget_records.h"
#include "Platform/DAR32_14/dar_drawing.h"
#include "Platform/DAR32_14/dar_font_numbers.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_menu_list.h"
#include "Platform/DAR32_14/dar_menus.h"
#include "Platform/DAR32_14/dar_ports.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Platform/DAR32_14/dar_rect_ops.h"
#include "Platform/DAR32_14/dar_regions.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Platform/DAR32_14/dar_theme.h"

// Four widgets paint straight on the palette window in the window phase and answer presses there.
// Each constructor reads a fixed-size part from the record cursor after the base class has read
// its own, and write_definition puts the same layout back. Drawing switches the port, and where
// needed the resource file, through scope guards, so early returns restore them too. Commands,
// menus and client procedures are found by the names in the record. The counter here grows for
// each menu button that has neither a picture nor a set-up procedure.
int32_t unfilled_picture_menus = 0;
// Null until something installs it; the client rectangle's click tests it before each use.
palette_grow_proc grow_palette_from_widget = nullptr;

namespace {

// Bytes each class adds to its record. The flat colour part, for one, is two 4-byte colours, a
// 2-byte split and two 64-byte texts: 8 + 2 + 128 = 138. A size here has to match the offsets used
// by both the constructor and write_definition.
constexpr int32_t kFlatPart = 138, kPicturePart = 130, kMenuPart = 132, kClientPart = 258;
constexpr uint16_t kShiftKey = 0x200;
constexpr int16_t kMoveCursor = 205;
constexpr int16_t kGripRows = 2;

bool meets(const Rect& a, const Rect& b) {
    Rect ignored{};
    return rect_intersect(a, b, &ignored);
}

// Makes the palette's resource file current for the length of a scope (when the palette has one).
struct palette_file_current {
    // Members are initialised before the constructor body runs, so this holds the file that was
    // current before the switch. The destructor puts it back even when the palette has no file and
    // nothing was switched.
    int16_t previous = get_current_resource_file();
    explicit palette_file_current(const palette_obj& o) {
        if (o.palette && o.palette->resource_file != -1) set_current_resource_file(o.palette->resource_file);
    }
    ~palette_file_current() { set_current_resource_file(previous); }
};

void paint_in(uint32_t rgb, const Rect& r, const Rect& area) {
    // Only the shared part is painted, so no clip has to be set. The fore colour is left changed,
    // and the caller must restore it.
    Rect part{};
    if (!rect_intersect(r, area, &part)) return;
    set_fore_color24(rgb);
    paint_rect(&part);
}

// The procedure of a role found under another name than the widget's element: the binders read the
// element name, so a stand-in carries the name asked for (the element's own when the name is empty).
struct named_stand_in : palette_obj {
    named_stand_in(const palette_obj& widget, ConstStringPtr name) : palette_obj(widget.kind) {
        copy_pstring(element_name, name[0] ? name : widget.element_name, 64);
    }
};

} // namespace

// ---- Flat colour ----

rect_flat_color_object::rect_flat_color_object(record_cursor* cursor) : palette_obj(cursor) {
    if (cursor && cursor->left() >= kFlatPart) {
        const class_part_reader in{cursor->at};
        // Only the low 24 bits are colour, so whatever the record has in the top byte is dropped.
        color = uint32_t(in.i32(0)) & 0xFFFFFF;
        highlight_color = uint32_t(in.i32(4)) & 0xFFFFFF;
        split = in.i16(8);
        in.text(10, help_text);
        in.text(74, spare_text);
        cursor->at += kFlatPart;
    }
}

rect_flat_color_object::rect_flat_color_object(int16_t id_, uint32_t flags_, palette_record* palette_,
                                               palette_state* state_, const Rect* r, uint32_t color_)
    : palette_obj(id_, palette_kind_rect_flat_color, flags_, palette_, state_, r, nullptr),
      color(color_ & 0xFFFFFF) {}

void rect_flat_color_object::write_definition(record_cursor* cursor, int16_t write_kind) const {
    if (!cursor || cursor->left() < kFlatPart) return;
    std::memset(cursor->at, 0, kFlatPart);
    const class_part_writer out{cursor->at, write_kind_is_big_endian(write_kind)};
    out.i32(0, int32_t(color));
    out.i32(4, int32_t(highlight_color));
    out.i16(8, split);
    out.text(10, help_text);
    out.text(74, spare_text);
    cursor->at += kFlatPart;
}

bool rect_flat_color_object::draw(void*, const Rect& area, int16_t phase) {
    if (phase != kPhaseWindow || !meets(extent, area) || !palette || !palette->window) return false;
    saved_port keep;
    set_port(palette->window);
    // The port's fore colour is kept here and put back at the end, because paint_in changes it.
    const uint32_t fore = get_fore_color24();
    if (!(flags & kObjGroupLit)) {
        paint_in(color, bounds, area);
    } else if (split == -1) {
        paint_in(highlight_color, bounds, area);
    } else {
        // split is a position in the same coordinates as bounds, not an offset from its left edge.
        // With left 10, right 110 and split 60, the highlight fills 10 to 60 and the plain colour
        // 60 to 110. A split of -1 lights the whole rectangle.
        paint_in(highlight_color, Rect{bounds.top, bounds.left, bounds.bottom, split}, area);
        paint_in(color, Rect{bounds.top, split, bounds.bottom, bounds.right}, area);
    }
    set_fore_color24(fore);
    return true;
}

// ---- Picture button ----

rect_picture_object::rect_picture_object(record_cursor* cursor) : palette_obj(cursor) {
    if (cursor && cursor->left() >= kPicturePart) {
        const class_part_reader in{cursor->at};
        picture_id = in.i16(0);
        in.text(2, help_text);
        in.text(66, command_name);
        cursor->at += kPicturePart;
    }
    picture = load_widget_picture(picture_id);
    // A button that takes clicks also gets rollover, since theme_state has separate looks for the
    // hovered case.
    if (flags & kObjTakesClicks) flags |= kObjRollover;
    link_menu_item_to_command(kLinkCommand, nullptr, 0, this, command_name, nullptr);
    linked = true;
    // This record holds no element name, so the command name serves as one. It has to be copied
    // before the registration that uses it.
    copy_pstring(element_name, command_name, 64);
    register_element_by_name(true, element_name, this);
}

rect_picture_object::rect_picture_object(int16_t id_, uint32_t flags_, palette_record* palette_,
                                         const Rect* r, pixel_handle picture_)
    : palette_obj(id_, palette_kind_rect_picture, flags_, palette_, nullptr, r, nullptr), picture(picture_) {}

rect_picture_object::~rect_picture_object() {
    // The link is undone with the same command name it was made with, so command_name must not
    // change while linked is set.
    if (linked) link_menu_item_to_command(kUnlinkCommand, nullptr, 0, this, command_name, nullptr);
    release_widget_picture(picture);
}

void rect_picture_object::write_definition(record_cursor* cursor, int16_t write_kind) const {
    if (!cursor || cursor->left() < kPicturePart) return;
    std::memset(cursor->at, 0, kPicturePart);
    const class_part_writer out{cursor->at, write_kind_is_big_endian(write_kind)};
    out.i16(0, packed_picture_id(picture, picture_id, name));
    out.text(2, help_text);
    out.text(66, command_name);
    cursor->at += kPicturePart;
}

int16_t rect_picture_object::theme_state() const {
    const bool hovered = hovered_object() == this;
    // The order of the tests is the rule: disabled beats pressed, and pressed beats on and
    // hovered. A button that is on, hovered and held down gives 3, and once let go gives 6.
    if (disabled) return 4;
    if (flags & kObjGroupLit || pressed) return 3;
    if (is_on && hovered) return 6;
    if (is_on) return 5;
    if (hovered) return 2;
    return 1;
}

bool rect_picture_object::draw(void*, const Rect& area, int16_t phase) {
    if (phase != kPhaseWindow || !meets(extent, area) || !palette || !palette->window) return false;
    if (picture) {
        // The palette's file is current only inside this block, for the reload. A picture that
        // can't be loaded ends the draw before anything is painted, the theme frame included.
        const palette_file_current file(*this);
        if (!load_purged_handle(picture, -1)) return false;
    }
    saved_port keep;
    set_port(palette->window);
    // A button that takes no clicks gets no theme frame, just its picture.
    if (flags & kObjTakesClicks) draw_theme_element(1, theme_state(), 1, &bounds);
    Rect clip{};
    if (picture && rect_intersect(bounds, area, &clip))
        alpha_blit(palette->window, picture, &bounds, &clip, disabled);
    return true;
}

bool rect_picture_object::click(const event_record& event) {
    auto* card = container && container->kind == palette_kind_score_card
                     ? static_cast<score_card_object*>(container)
                     : nullptr;
    // Shift-dragging a command button on a score card works even while the button is disabled, so
    // this is worked out before the disabled test.
    const bool shift_drag = card && command && (event.modifiers & kShiftKey);
    if (disabled && !shift_drag) return false;
    if (palette && palette->window) set_port(palette->window);
    clear_palette_focus();
    const Point press = widget_local_point(*this, event.where);
    if (shift_drag && drag_card_button(this, card, press)) return true;
    // The button is shown pressed before tracking starts, and track_widget_press gets the address
    // of pressed so it can change the look as the pointer moves.
    pressed = 1;
    redraw_widget_now(*this);
    const bool inside = track_widget_press(*this, bounds, &pressed);
    pressed = 0;
    redraw_widget_now(*this);
    // The command comes last, with the button already drawn released, and the widget isn't touched
    // after it. Letting go outside runs nothing, but the click still counts as taken.
    if (inside) run_widget_command(command_name, this, event.modifiers);
    return true;
}

void rect_picture_object::set_picture(int16_t id_, bool redraw) {
    if (id_ == picture_id) return;
    release_widget_picture(picture);
    // The field is cleared at once, because the -1 branch loads nothing and would otherwise leave
    // a released handle for draw and the destructor.
    picture = nullptr;
    picture_id = id_;
    if (id_ == -1) {
        char text[64];
        std::snprintf(text, sizeof text, "rect_picture_object: rcid not valid, id = %d", id_);
        show_text_alert(text);
    } else {
        const int16_t previous = get_current_resource_file();
        // Without a file of its own the palette falls back on the startup file. The file that was
        // current is restored after the load, whether or not it succeeded.
        const int16_t file =
            palette && palette->resource_file != -1 ? palette->resource_file : startup_resource_file;
        if (file != -1) set_current_resource_file(file);
        picture = load_widget_picture(id_);
        if (picture && get_resource_error() != 0) show_text_alert("res load error...");
        set_current_resource_file(previous);
    }
    Redraw(redraw);
}

int16_t rect_picture_object::cursor_for(const event_record& event) {
    // Shift is the key that starts a card drag in click, so it decides the cursor before the
    // element's owner is asked.
    if (event.modifiers & kShiftKey) return kMoveCursor;
    return element_cursor_id(this);
}

void rect_picture_object::SetEnabled(bool enabled, bool redraw) {
    const uint8_t now = enabled ? 0 : 1;
    // An unchanged state returns before Redraw, so repeated calls cost no painting.
    if (disabled == now) return;
    disabled = now;
    Redraw(redraw);
}

void rect_picture_object::SetState(bool on, bool redraw) {
    const uint8_t now = on ? 1 : 0;
    if (is_on == now) return;
    is_on = now;
    Redraw(redraw);
}

// ---- Picture menu button ----

rect_picture_menu_object::rect_picture_menu_object(record_cursor* cursor) : palette_obj(cursor) {
    if (cursor && cursor->left() >= kMenuPart) {
        const class_part_reader in{cursor->at};
        picture_id = in.i16(0);
        designed_menu = in.i16(2);
        in.text(4, command_name);
        in.text(68, element_name);
        cursor->at += kMenuPart;
    }
    picture = load_widget_picture(picture_id);
    const int16_t menu_id = map_menu_id(designed_menu);
    // Both the designed id and the mapped one must be at least 1 before a menu is looked up.
    // Otherwise the record gets a null menu and an id of -1, and click opens nothing.
    MenuHandle menu = designed_menu >= 1 && menu_id >= 1 ? get_menu_by_id(menu_id) : nullptr;
    item_record.item = -1;
    item_record.title_item = -1;
    item_record.enabled = 1;
    item_record.item_rect = bounds;
    item_record.menu_id = menu ? menu_id : -1;
    item_record.menu = menu;
    // The record points at this object's own current field, so the two share one value and the
    // object must stay at its address while the record is in use.
    item_record.value = &current;
    current = 0;
    if (picture_id == -1) {
        menu_setup_fn setup = picture_menu_setup_proc(this);
        if (!setup) ++unfilled_picture_menus;
        // The set-up fills the menu through a pop-up control once the palette has a window (set_palette).
    }
    // These flags are set whatever the record said, so a menu button always takes clicks.
    flags |= kObjRollover | kObjTakesClicks;
    register_element_by_name(true, element_name, this);
}

rect_picture_menu_object::~rect_picture_menu_object() {
    release_widget_picture(picture);
}

void rect_picture_menu_object::write_definition(record_cursor* cursor, int16_t write_kind) const {
    if (!cursor || cursor->left() < kMenuPart) return;
    std::memset(cursor->at, 0, kMenuPart);
    const class_part_writer out{cursor->at, write_kind_is_big_endian(write_kind)};
    out.i16(0, packed_picture_id(picture, picture_id, name));
    out.i16(2, designed_menu);
    out.text(4, command_name);
    out.text(68, element_name);
    cursor->at += kMenuPart;
}

bool rect_picture_menu_object::draw(void*, const Rect& area, int16_t phase) {
    if (phase != kPhaseWindow || !meets(extent, area) || !palette || !palette->window) return false;
    if (picture) {
        const palette_file_current file(*this);
        if (!load_purged_handle(picture, -1)) return false;
    }
    saved_port keep;
    set_port(palette->window);
    // The lit flag, which click holds for as long as the menu is open, is what makes the button
    // look pressed; there is no separate field for it.
    const bool pressed = (flags & kObjGroupLit) != 0;
    const int16_t state = pressed ? 3 : hovered_object() == this ? 2 : 1;
    draw_theme_element(1, state, 1, &bounds);
    Rect clip{};
    if (picture && rect_intersect(bounds, area, &clip))
        alpha_blit(palette->window, picture, &bounds, &clip, pressed);
    return true;
}

bool rect_picture_menu_object::click(const event_record& event) {
    if (palette && palette->window) set_port(palette->window);
    flags |= kObjGroupLit;
    redraw_widget_now(*this);
    if (item_record.menu) {
        // The menu opens at the bottom left corner of the item rectangle. That point is local to
        // the window, so the window's port has to be set while it is made global.
        Point at{item_record.item_rect.bottom, item_record.item_rect.left};
        if (palette && palette->window) {
            saved_port keep;
            set_port(palette->window);
            local_to_global(&at);
        }
        // The first item is offered as the starting one, or 0 when the menu is empty.
        const int16_t first = count_menu_items(item_record.menu) > 0 ? 1 : 0;
        set_menu_font(item_record.menu, application_font, int16_t(kPaletteTextSize >> 16));
        const int32_t choice = track_popup_menu(item_record.menu, at.v, at.h, first);
        // The low 16 bits carry the item, so a result such as 0x00800000 means none was chosen and
        // no command runs.
        if (choice & 0xFFFF) {
            char name[64];
            // find_command_id takes a zero-terminated string, so the length byte is skipped and a
            // terminator added.
            std::memcpy(name, command_name + 1, command_name[0]);
            name[command_name[0]] = 0;
            // A name that isn't a known command makes this an ordinary menu choice. A known
            // command gets the whole choice as its value, but not in menu capture mode or while no
            // runner is installed.
            if (find_command_id(name) == -1) {
                do_menu_choice(choice, event.modifiers, this);
            } else if (!g_app.menu_capture_mode && widget_command_runner) {
                widget_command_runner(command_name, this, uint32_t(choice), int16_t(event.modifiers));
            }
        }
    }
    // The flag is cleared on every path, with or without a choice, or the button would stay drawn
    // as pressed.
    flags &= ~kObjGroupLit;
    redraw_widget_now(*this);
    update_popup_item(&item_record, false);
    return true;
}

void rect_picture_menu_object::offset_by(int16_t dh, int16_t dv) {
    // item_rect is a separate copy of the bounds made in the constructor, so it has to be moved as
    // well or the menu would open at the old place.
    item_record.item_rect = rect_offset(item_record.item_rect, dh, dv);
}

void rect_picture_menu_object::resize_by(int16_t dh, int16_t dv) {
    palette_obj::resize_by(dh, dv);
    Rect& r = item_record.item_rect;
    // Each edge moves by itself. With dh 20 and edges at 10 and 50, right following and left
    // staying gives 10 to 70, right following alone gives 30 to 70, and left staying alone leaves
    // 10 to 50.
    if (flags & kObjRightFollows) r.right = int16_t(r.right + dh);
    if (!(flags & kObjLeftStays)) r.left = int16_t(r.left + dh);
    if (flags & kObjBottomFollows) r.bottom = int16_t(r.bottom + dv);
    if (!(flags & kObjTopStays)) r.top = int16_t(r.top + dv);
}

void rect_picture_menu_object::set_palette(palette_record* owner) {
    palette_obj::set_palette(owner);
    // The pop-up record needs the owner's window, which isn't known until a palette is set; a null
    // owner clears it again.
    item_record.dialog = owner ? owner->window : nullptr;
}

void rect_picture_menu_object::GetText(StringPtr out) const {
    // The text is emptied first, so a caller gets an empty string when nothing is chosen or there
    // is no menu.
    out[0] = 0;
    if (current < 1 || !item_record.menu) return;
    get_menu_item_text(item_record.menu, current, out);
}

void rect_picture_menu_object::SetValue16(int16_t value, bool redraw) {
    // Callers count items from 0 and the menu from 1: value 2 selects item 3, and -1 gives 0,
    // which GetText treats as no choice.
    const int16_t next = int16_t(value + 1);
    if (current != next) {
        current = next;
        Redraw(redraw);
    }
    update_popup_item(&item_record, false);
}

// ---- Client-drawn rectangle ----

quickdraw_rect_object::quickdraw_rect_object(record_cursor* cursor) : palette_obj(cursor) {
    if (cursor && cursor->left() >= kClientPart) {
        const class_part_reader in{cursor->at};
        handler_mode = in.i16(0);
        in.text(2, help_text);
        in.text(66, click_handler_name);
        in.text(130, element_name);
        in.text(194, draw_handler_name);
        cursor->at += kClientPart;
    }
    register_element_by_name(true, element_name, this);
    // The buddy is made last, when the names it may depend on have been read. This object owns it
    // and deletes it; when there is none, the named procedures do the work.
    buddy = create_element_buddy(this);
}

quickdraw_rect_object::~quickdraw_rect_object() {
    delete buddy;
}

void quickdraw_rect_object::write_definition(record_cursor* cursor, int16_t write_kind) const {
    if (!cursor || cursor->left() < kClientPart) return;
    std::memset(cursor->at, 0, kClientPart);
    const class_part_writer out{cursor->at, write_kind_is_big_endian(write_kind)};
    out.i16(0, handler_mode);
    out.text(2, help_text);
    out.text(66, click_handler_name);
    out.text(130, element_name);
    out.text(194, draw_handler_name);
    cursor->at += kClientPart;
}

bool quickdraw_rect_object::draw(void*, const Rect& area, int16_t phase) {
    if (phase != kPhaseWindow || !meets(extent, area) || !palette || !palette->window) return false;
    saved_port keep;
    set_port(palette->window);
    // The clip is saved after the port is switched, so it is this window's clip. Scope order then
    // restores the clip first, while that port is still set, and the port after it.
    saved_clip clip;
    set_clip_rect(&area);
    const named_stand_in by(*this, draw_handler_name);
    if (buddy) {
        GrafPtr port = palette->window;
        buddy->Draw(&port, &bounds);
    } else if (quickdraw_rect_draw_fn paint = quickdraw_rect_draw_proc(&by)) {
        // The region lives only for this call, so the procedure must not keep it. If it can't be
        // made, the procedure still runs and is given null.
        RgnHandle update = new_region();
        if (update) rect_region(update, &area);
        paint(this, update);
        if (update) dispose_region(update);
    }
    return true;
}

bool quickdraw_rect_object::click(const event_record& event) {
    clear_palette_focus();
    const Point press = widget_local_point(*this, event.where);
    // The bottom two rows act as a grip: with the bottom at 100, a press at 98 or lower down grows
    // the palette. It comes before the buddy and the click procedure, which never see such
    // presses, and it is taken even when no grow hook is installed.
    if (press.v >= bounds.bottom - kGripRows) {
        if (grow_palette_from_widget) grow_palette_from_widget(palette, event.where, container);
        return true;
    }
    if (buddy) {
        GrafPtr port = palette ? palette->window : nullptr;
        if (port) set_port(port);
        return buddy->Click(&port, &bounds, press, event.when, event.modifiers);
    }
    // The click procedure is consulted only when handler_mode is -1; any other mode declines the
    // press.
    if (handler_mode != -1) return false;
    const named_stand_in by(*this, click_handler_name);
    quickdraw_rect_click_fn press_proc = quickdraw_rect_click_proc(&by);
    if (!press_proc) return false;
    event_record copy = event;
    return press_proc(this, &copy);
}

void quickdraw_rect_object::resize_by(int16_t dh, int16_t dv) {
    // The base class handles the change first; the buddy or the resize procedure is told the
    // amounts afterwards, never both of them.
    palette_obj::resize_by(dh, dv);
    if (buddy)
        buddy->Resized(dh, dv);
    else {
        const named_stand_in by(*this, draw_handler_name);
        if (quickdraw_rect_resize_fn resize = quickdraw_rect_resize_proc(&by)) resize(dh, dv);
    }
}
