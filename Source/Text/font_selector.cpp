/*
 * Lets the user pick a font by family and style, trying each choice on the target text at once.
 * create_font_selector builds the style menu, dialog, pop-up and family list in that order, and
 * close_font_selector takes them down again. A click in the list refills the style menu and
 * applies the result, while a style choice only applies it. GetChosenFont turns the selected row
 * and style number back into a font by comparing names. Cancelling sets the initial font again,
 * and accepting remembers the dialog's position. g_drawing_selector links the list's drawing
 * callbacks to the open selector.
 */
#include "Text/font_selector.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "Controls/alerts.h"
#include "Controls/dialog_step.h"
#include "Controls/dialog_utilities.h"
#include "DrawKit/font_manager.h"
#include "Platform/DAR32_14/dar_dialogs.h"
#include "Platform/DAR32_14/dar_drawing.h"
#include "Platform/DAR32_14/dar_events.h"
#include "Platform/DAR32_14/dar_font_numbers.h"
#include "Platform/DAR32_14/dar_list_definitions.h"
#include "Platform/DAR32_14/dar_lists.h"
#include "Platform/DAR32_14/dar_menu_list.h"
#include "Platform/DAR32_14/dar_ports.h"
#include "Platform/DAR32_14/dar_text.h"
#include "Platform/DAR32_14/dar_windows.h"
#include "Platform/Tollix/tollix_font.h"
#include "Scripts/undo_steps.h"
#include "Scripts/undo_text_steps.h"
#include "Text/text_block.h"
#include "Text/text_layer.h"
#include "Text/text_script_tokens.h"

namespace {

constexpr int16_t kFamilyListItem = 3;
constexpr int16_t kStylePopupItem = 4;
constexpr int16_t kStyleTitleItem = 5;
constexpr int16_t kListRowHeight = 16;
constexpr int16_t kScrollBarWidth = 15;

// Where the dialog stood when last accepted; the first opening uses the default place.
Point g_selector_position{200, 100};

// The selector whose list the list definition draws (the dialog is modal: one at a time).
CFontSelector* g_drawing_selector = nullptr;

// family_of and style_of go straight through core_font, so callers test offered() or the pointer
// itself first.
const char* family_of(const CFont* f) { return f->core_font->GetFamilyName().StrGet(); }
const char* style_of(const CFont* f) { return f->core_font->GetStyleName().StrGet(); }
bool offered(const CFont* f) {
    if (!f || !f->core_font) return false;
    const int32_t kind = f->core_font->GetKind();
    return kind == 0 || kind == 1;
}
bool suits(CFont* f, int16_t script) { return offered(f) && f->SupportsScript(script); }
int16_t keyboard_script() { return int16_t(get_script_setting(22)); }

// Without a font manager both helpers give null, so the font loops simply do not run.
CFont* first_font() { return font_manager ? font_manager->FirstFont() : nullptr; }
CFont* next_font(const CFont* f) { return font_manager ? font_manager->NextFont(f) : nullptr; }

void append_style_item(MenuHandle menu, const char* style) {
    const unsigned char blank[] = {1, ' '};
    append_menu(menu, blank);
    unsigned char text[256];
    // The length has to fit the leading byte, so a name of 300 characters is cut to 255.
    const size_t n = std::min<size_t>(std::strlen(style), 255);
    text[0] = uint8_t(n);
    std::memcpy(text + 1, style, n);
    set_menu_item_text(menu, count_menu_items(menu), text);
}

void draw_family_cell(int16_t message, bool selected, const Rect* cell_rect, Point cell, int16_t, int16_t,
                      void*) {
    if (!cell_rect || (message != list_draw && message != list_highlight)) return;
    set_fore_color24(0xFFFFFF);
    // Drawing and highlighting both repaint the whole row and then invert it if it is selected.
    // The result therefore depends on the current state alone and not on what was on screen
    // before.
    paint_rect(cell_rect);
    set_fore_color24(0x000000);
    if (g_drawing_selector && cell.v >= 0 && cell.v < g_drawing_selector->FamilyCount()) {
        const std::string& name = g_drawing_selector->FamilyAt(cell.v);
        unsigned char text[256];
        const size_t n = std::min<size_t>(name.size(), 255);
        text[0] = uint8_t(n);
        std::memcpy(text + 1, name.data(), n);
        // In a row 16 high the text baseline lies 12 below the top.
        move_to(int16_t(cell_rect->left + 4), int16_t(cell_rect->bottom - 4));
        draw_string(text);
    }
    if (selected) invert_rect(cell_rect);
}

void draw_family_item(WindowPtr dialog, int16_t item) {
    if (g_drawing_selector && g_drawing_selector->Dialog() == dialog) g_drawing_selector->DrawItem(item);
}

} // namespace

CFontSelector::CFontSelector(WindowPtr owner, const Point* position)
    : CDialogHandler(kFontSelectorDialog, owner, position, nullptr) {}

CFontSelector::~CFontSelector() {
    // This body runs before the base class destructor, so the list goes first. Clearing
    // g_drawing_selector then keeps the drawing callbacks from reaching a deleted selector.
    if (family_list_) dispose_list(family_list_);
    if (g_drawing_selector == this) g_drawing_selector = nullptr;
}

bool CFontSelector::FillFamilyList() {
    const int16_t script = keyboard_script();
    families_.clear();
    int16_t selected = 0;
    // The kit orders its fonts by full name, so a family's styles need not follow each other (a condensed
    // face after the mono family): each family gets one row, where it first appears.
    for (CFont* f = first_font(); f; f = next_font(f)) {
        if (!suits(f, script)) continue;
        const char* name = family_of(f);
        auto row = std::find(families_.begin(), families_.end(), name);
        if (row == families_.end()) row = families_.emplace(families_.end(), name);
        // Without a target the initial font is null, no font matches and row 0 is selected.
        if (f == initial_font_) selected = int16_t(row - families_.begin());
    }
    if (!families_.empty()) add_list_rows(int16_t(families_.size()), 0, family_list_);
    // create_font_selector switched drawing off so that the rows could be added without showing
    // each step.
    set_list_drawing(family_list_, true);
    if (!families_.empty()) {
        set_list_selection(true, Point{selected, 0}, family_list_);
        const Rect shown = get_list_visible(family_list_);
        // Brings the row just into view: with rows 0 to 9 visible, bottom is 10, and row 12
        // scrolls by 12 - 10 + 1 = 3, which makes it the last visible row.
        if (selected >= shown.bottom) scroll_list(0, int16_t(selected - shown.bottom + 1), family_list_);
    }
    return true;
}

// The buffer must hold 256 bytes, for up to 255 characters and the final zero. The result is the
// length, and 0 with an empty string means that nothing usable is selected.
int32_t CFontSelector::GetSelectedFamily(char* buffer) {
    buffer[0] = 0;
    Point cell{0, 0};
    if (!family_list_ || !get_list_selection(&cell, family_list_) || cell.v >= FamilyCount()) return 0;
    const std::string& name = families_[size_t(cell.v)];
    const size_t n = std::min<size_t>(name.size(), 255);
    std::memcpy(buffer, name.data(), n);
    buffer[n] = 0;
    return int32_t(n);
}

void CFontSelector::FillStyleMenu() {
    for (int16_t i = count_menu_items(style_menu_); i >= 1; --i)
        delete_menu_item(style_menu_, i);
    char family[256];
    if (GetSelectedFamily(family) > 0) {
        for (CFont* f = first_font(); f; f = next_font(f))
            if (offered(f) && std::strcmp(family_of(f), family) == 0) append_style_item(style_menu_, style_of(f));
        // A style number that still fits the new menu is kept, so a caller that wants the first
        // style sets style_index_ to 1 beforehand, as HandleListEvent does.
        if (style_index_ < 1 || style_index_ > count_menu_items(style_menu_)) style_index_ = 1;
    } else {
        style_index_ = 1;
    }
    // The menu changed behind the pop-up's back, so its record is updated and redrawn here.
    if (style_popup_) {
        update_popup_item(style_popup_->Record(), false);
        redraw_popup_item(style_popup_->Record());
    }
}

// The menu items hold only text, so the font is found again by family and style name, and the
// first match in font order wins. Null comes back without a selected family, with a style number
// outside the menu, or when no font matches.
CFont* CFontSelector::GetChosenFont() {
    char family[256];
    if (GetSelectedFamily(family) == 0) return nullptr;
    if (!style_menu_ || style_index_ < 1 || style_index_ > count_menu_items(style_menu_)) return nullptr;
    unsigned char style[256];
    get_menu_item_text(style_menu_, style_index_, style);
    if (style[0] == 0) return nullptr;
    const std::string wanted(reinterpret_cast<const char*>(style + 1), style[0]);
    for (CFont* f = first_font(); f; f = next_font(f))
        if (offered(f) && std::strcmp(family_of(f), family) == 0 && wanted == style_of(f)) return f;
    return nullptr;
}

void CFontSelector::ApplySelection() {
    CFont* font = GetChosenFont();
    if (!target_ || !font) return;
    // The layer is saved before set_font changes it. When no undo step can begin, the font is
    // still set.
    if (begin_command_undo(kTextParameterChangeCommand)) {
        undo_save_text_layer(target_->layer);
        commit_undo_record();
    }
    if (set_font(target_, font) == -1)
        report_error(2);
    else
        refresh_text_layer(target_);
}

bool CFontSelector::SelectFamily(const char* name) {
    for (int16_t row = 0; row < FamilyCount(); ++row) {
        if (families_[size_t(row)] != name) continue;
        // Every row is cleared before the new one is selected, so that GetSelectedFamily can find
        // only this family. An unknown name returns false and leaves the selection alone.
        for (int16_t other = 0; other < FamilyCount(); ++other)
            set_list_selection(false, Point{other, 0}, family_list_);
        set_list_selection(true, Point{row, 0}, family_list_);
        FillStyleMenu();
        ApplySelection();
        return true;
    }
    return false;
}

void CFontSelector::ChooseStyle(int16_t n) {
    style_index_ = (n < 1 || n > count_menu_items(style_menu_)) ? int16_t(1) : n;
    if (style_popup_) update_popup_item(style_popup_->Record(), false);
    ApplySelection();
}

// Gives true only for a key that should accept the dialog, which ItemHit turns into kItemOK.
// Clicks give false, including those that change the font.
bool CFontSelector::HandleListEvent(event_record* event) {
    if (!event || !family_list_) return false;
    if (event->kind == 1) {
        saved_port keep;
        set_port(Dialog());
        Point local = event->where;
        global_to_local(&local);
        // list_box_ covers the scroll bar as well as the rows, so presses on the bar also get
        // through to click_list. The bottom and right edges are outside.
        if (local.v < list_box_.top || local.v >= list_box_.bottom || local.h < list_box_.left ||
            local.h >= list_box_.right)
            return false;
        Point before{0, 0};
        const bool had = get_list_selection(&before, family_list_);
        click_list(local, event->modifiers, family_list_);
        Point after{0, 0};
        const bool has = get_list_selection(&after, family_list_);
        // Clicking the selected family again, or only scrolling, leaves the row unchanged. The
        // chosen style then stays and no further undo step is made.
        if (has && (!had || after.v != before.v)) {
            style_index_ = 1;
            FillStyleMenu();
            ApplySelection();
        }
        return false;
    }
    if (event->kind == 3) {
        // The low byte of the message holds the character; 13 is the carriage return.
        const uint8_t c = uint8_t(event->message & 0xFF);
        return c == 13 || c == 3;
    }
    return false;
}

void CFontSelector::DrawItem(int32_t item) {
    if (item != kFamilyListItem || !family_list_) return;
    saved_port keep;
    set_port(Dialog());
    text_font(0);
    frame_rect(&list_frame_);
    const uint32_t back = get_back_color24();
    // The list is drawn on white, and the dialog's own background colour is put back afterwards.
    set_back_color24(0xFFFFFF);
    update_list(nullptr, family_list_);
    set_back_color24(back);
}

int16_t CFontSelector::ItemHit(int32_t item, event_record* event) {
    if (item == kFamilyListItem) return HandleListEvent(event) ? kItemOK : 0;
    // The pop-up was set up with the address of style_index_, so Track has already stored the new
    // number. ChooseStyle is then left to check its range and apply it.
    if (item == kStylePopupItem && style_popup_ && style_popup_->Track()) ChooseStyle(style_index_);
    return 0;
}

// Another window's event (a press on a palette or the menu bar, an activation) is the shell's, as under
// every modal dialog.
int16_t CFontSelector::OtherEvent(event_record* event) {
    (void)filter_background_dialog_event(event, Dialog());
    return 0;
}
void CFontSelector::ClickInTarget(event_record*, Point) {}
void CFontSelector::HoverInTarget(event_record*, Point) {}
void CFontSelector::Update() { CDialogHandler::Update(); }
bool CFontSelector::KeyFilter(uint8_t, event_record*) { return false; }

bool CFontSelector::Validate() {
    if (Dialog()) {
        int16_t h = 0, v = 0;
        // The position is kept for the next create_font_selector, which passes g_selector_position
        // to the dialog.
        get_window_screen_position(Dialog(), &h, &v);
        g_selector_position = Point{v, h};
    }
    return true;
}

void CFontSelector::Cancelled() {
    if (!target_) return;
    // Sets the font directly rather than through ApplySelection, so cancelling adds no undo step
    // of its own.
    if (set_font(target_, initial_font_) == -1)
        report_error(2);
    else
        refresh_text_layer(target_);
}

CFontSelector* create_font_selector(WindowPtr owner, text_block* target, int16_t option) {
    (void)option;
    const int16_t script = keyboard_script();
    CFont* current = target ? target->font : first_font();
    const unsigned char title[] = {5, 'S', 't', 'y', 'l', 'e'};
    MenuHandle menu = create_menu(kFontSelectorStyleMenu, title);
    if (!menu) return nullptr;
    int16_t style_number = 1;
    if (current && current->core_font) {
        const std::string family = family_of(current);
        // Counts the family's styles that come before the current font: as the third of Regular,
        // Italic and Bold it gets number 3. The loop below fills the menu with the same test and
        // order, so number and item agree.
        for (CFont* f = first_font(); f && f != current; f = next_font(f))
            if (suits(f, script) && family == family_of(f)) ++style_number;
        for (CFont* f = first_font(); f; f = next_font(f))
            if (suits(f, script) && family == family_of(f)) append_style_item(menu, style_of(f));
    }
    insert_menu(menu, kHierarchicalMenu);
    // The selector cannot be used without its dialog, popup and list: without them nothing stays made.
    Handle definition = make_list_definition(kFontSelectorDialog, draw_family_cell);
    auto* selector = definition ? new (std::nothrow) CFontSelector(owner, &g_selector_position) : nullptr;
    auto* popup = selector && selector->Dialog() ? new (std::nothrow) CDialogPopup : nullptr;
    // popup is null if any of the three steps above failed. The selector may be null as well,
    // which delete accepts.
    if (!popup) {
        delete selector;
        free_menu(menu);
        return nullptr;
    }
    // The members are filled in from here because the constructor only opens the dialog.
    // ApplySelection at the end needs the target, menu, style number and list to be in place.
    selector->target_ = target;
    selector->initial_font_ = target ? target->font : nullptr;
    selector->style_menu_ = menu;
    selector->style_index_ = style_number;
    popup->Setup(selector, kStylePopupItem, kStyleTitleItem, kFontSelectorStyleMenu, menu,
                 &selector->style_index_);
    selector->style_popup_ = popup;
    WindowPtr dialog = selector->Dialog();
    int16_t kind = 0;
    Handle handle = nullptr;
    get_dialog_item(dialog, kFamilyListItem, &kind, &handle, &selector->list_box_);
    const Rect& box = selector->list_box_;
    const Rect view{box.top, box.left, box.bottom, int16_t(box.right - kScrollBarWidth)};
    // One column and no rows yet; FillFamilyList adds a row for each family.
    const Rect bounds{0, 0, 0, 1};
    selector->family_list_ = new_list(&view, &bounds, Point{kListRowHeight, int16_t(view.right - view.left)},
                                      kFontSelectorDialog, dialog, true, false, false, true);
    // The pop-up exists by now, so the shared close routine is used here instead of the shorter
    // clean-up above.
    if (!selector->family_list_) {
        close_font_selector(selector);
        return nullptr;
    }
    set_list_selection_flags(selector->family_list_, list_only_one);
    set_list_drawing(selector->family_list_, false);
    // The frame lies one pixel outside the rows and leaves out the scroll bar. A box from 20 to
    // 220 across gives a view ending at 205 and a frame from 19 to 206.
    selector->list_frame_ = Rect{int16_t(box.top - 1), int16_t(box.left - 1), int16_t(box.bottom + 1),
                                 int16_t(view.right + 1)};
    // Set before the list is filled and drawing is switched on, because draw_family_cell reads the
    // family names through it.
    g_drawing_selector = selector;
    set_dialog_item(dialog, kFamilyListItem, user_item, draw_family_item, &selector->list_box_);
    selector->FillFamilyList();
    // Opening on a text layer already makes one undo step with the text's font.
    selector->ApplySelection();
    return selector;
}

void close_font_selector(CFontSelector* selector) {
    if (!selector) {
        // With no selector there is only the style menu's place in the menu list to clear.
        remove_menu(get_menu_by_id(kFontSelectorStyleMenu));
        return;
    }
    // The popup releases the style menu with the dialog; its record outlives the dialog's release.
    CDialogPopup* popup = selector->style_popup_;
    // Both pointers are read before the selector that holds them is deleted. The menu is freed
    // here only if no pop-up took it over; otherwise menu is null.
    MenuHandle menu = popup ? nullptr : selector->style_menu_;
    delete selector;
    delete popup;
    remove_menu(get_menu_by_id(kFontSelectorStyleMenu));
    free_menu(menu);
}
