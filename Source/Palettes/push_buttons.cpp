// The labelled push button of palettes.
#include <cstring>

#include "CommandRegistry/menu_item_links.h"
#include "Controls/element_binders.h"
#include "Controls/text_in_rect.h"
#include "Controls/ui_elements.h"
#include "Palettes/custom_palettes.h"
#include "Palettes/palette_definitions.h"
#include "Palettes/palette_obj.h"
#include "Palettes/palette_window_drawing.h"
#include "Palettes/palette_window_events.h"
#include "Palettes/widget_records.h"
#include "Platform/DAR32_14/dar_ports.h"
#include "Platform/DAR32_14/dar_rect_ops.h"
#include "Platform/DAR32_14/dar_theme.h"

namespace {

constexpr int16_t kPushButtonPart = 206;
constexpr int16_t kEditCursor = 205;
constexpr uint16_t kShiftModifier = 0x200;

} // namespace

push_btn_object::push_btn_object(record_cursor* cursor) : palette_obj(cursor) {
    // The part is read whole or not at all. With fewer than 206 bytes left the cursor stays put,
    // and the linking and registering below still run with the names as they stand.
    if (cursor && cursor->left() >= kPushButtonPart) {
        const class_part_reader in{cursor->at};
        disabled = in.u8(5);
        pressed = in.u8(7);
        kept[0] = in.i16(8);
        kept[1] = in.i16(10);
        kept[2] = in.i16(12);
        in.text(14, help_text);
        in.text(78, command_name);
        in.text(142, element_name);
        cursor->at += kPushButtonPart;
    }
    // Needs command_name already read. The linked flag set next tells the destructor that there is
    // a link to undo.
    link_menu_item_to_command(kLinkCommand, nullptr, 0, this, command_name, nullptr);
    linked = true;
    register_element_by_name(true, element_name, this);
    flags |= kObjRollover | kObjTakesClicks;
}

push_btn_object::push_btn_object(int16_t id_, uint32_t flags_, palette_record* palette_,
                                 palette_state* state_, const Rect* r, ConstStringPtr name_)
    : palette_obj(id_, palette_kind_push_btn, flags_, palette_, state_, r, name_) {
    if (r) {
        // The rectangle grown by 4 on each side and shifted by 2 down and right: top 10, left 20,
        // bottom 30, right 80 gives 8, 18, 36, 86. It joins the extent because draw tests the
        // extent, not the bounds, against the area to paint.
        aux_rect = Rect{int16_t(r->top - 4 + 2), int16_t(r->left - 4 + 2), int16_t(r->bottom + 4 + 2),
                        int16_t(r->right + 4 + 2)};
        extent = rect_union(extent, aux_rect);
    }
}

push_btn_object::~push_btn_object() {
    // Unlinks by the same command_name that was linked, so the name must not change while linked
    // is set.
    if (linked) link_menu_item_to_command(kUnlinkCommand, nullptr, 0, this, command_name, nullptr);
}

void push_btn_object::write_definition(record_cursor* cursor, int16_t write_kind) const {
    if (!cursor || cursor->left() < kPushButtonPart) return;
    // Clears the bytes that no field below writes, such as 4 and 6, so they go out as zero.
    std::memset(cursor->at, 0, kPushButtonPart);
    const class_part_writer out{cursor->at, write_kind_is_big_endian(write_kind)};
    out.i16(0, -1);
    out.i16(2, -1);
    out.u8(5, disabled);
    out.u8(7, pressed);
    out.i16(8, kept[0]);
    out.i16(10, kept[1]);
    out.i16(12, kept[2]);
    out.text(14, help_text);
    out.text(78, command_name);
    out.text(142, element_name);
    cursor->at += kPushButtonPart;
}

bool push_btn_object::draw(void*, const Rect& area, int16_t phase) {
    Rect clip{};
    if (phase != kPhaseWindow || !rect_intersect(extent, area, &clip)) return false;
    // Disabled wins over pressed, and pressed over hovered, so a disabled button shows no
    // rollover.
    const int16_t look = disabled ? 4 : pressed ? 3 : hovered_object() == this ? 2 : 1;
    draw_theme_element(1, look, 0, &bounds);
    const Rect label{bounds.top, int16_t(bounds.left + 4), bounds.bottom, int16_t(bounds.right - 4)};
    (void)draw_text_in_rect(name, &label, kLabelSmall, 1, widget_text_color(disabled != 0));
    return true;
}

bool push_btn_object::click(const event_record& event) {
    if (palette && palette->window) set_port(palette->window);
    clear_palette_focus();
    // With Shift, a custom palette's button is moved on its card or dragged off it.
    auto* card = container && container->kind == palette_kind_score_card
                     ? static_cast<score_card_object*>(container)
                     : nullptr;
    // Tested before the disabled check, so a disabled button can still be moved on its card. If no
    // drag is taken, the click goes on as an ordinary press.
    if (card && command && (event.modifiers & kShiftModifier) &&
        drag_card_button(this, card, widget_local_point(*this, event.where)))
        return true;
    // A disabled button takes the click and does nothing.
    if (disabled) return true;
    // Drawn pressed before tracking starts. The released look is drawn only after the command has
    // returned.
    pressed = 1;
    redraw_widget_now(*this);
    const bool inside = track_widget_press(*this, bounds, &pressed);
    if (inside) run_widget_command(command_name, this, event.modifiers);
    pressed = 0;
    redraw_widget_now(*this);
    return true;
}

void push_btn_object::FitContent() {
    // The width is in the high half of the result: 0x0030000C means 48, so the button becomes 48 +
    // 16 = 64 wide. An empty name keeps the present width.
    const int32_t size = measure_label_text(name, kLabelSmall);
    if (name[0]) bounds.right = int16_t(bounds.left + (size >> 16) + 16);
    bounds.bottom = int16_t(bounds.top + 20);
    extent = bounds;
}

void push_btn_object::SetEnabled(bool enabled, bool redraw) {
    const uint8_t now = enabled ? 0 : 1;
    if (disabled == now) return;
    disabled = now;
    Redraw(redraw);
}

int16_t push_btn_object::cursor_for(const event_record& event) {
    // Shift comes first, matching click, where it turns a press into a move.
    if (event.modifiers & kShiftModifier) return kEditCursor;
    return element_cursor_id(this);
}
