/*
 * Runs modal dialogs from a table of item entries. RunModal's loop fetches events, TakeEvent looks
 * at each before the dialog's own step routes it, and hits go through HitItem to ItemHit, which
 * acts by the entry's kind. Drawing of user items comes from the window's procedure through the
 * bound handler to DrawItem; items without an entry are ignored in both. A slider's value lives in
 * its binding, reaches the subclass through SetItemValue and is shown in the numeric field. The
 * window's user data holds either the handler or the popup list, so popup work runs between Detach
 * and Attach.
 */
#include "Controls/dialog_handler.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "Base/menu_state.h"
#include "Base/number_text.h"
#include "Controls/cursor_manager.h"
#include "Controls/custom_slider.h"
#include "Controls/dialog_decor.h"
#include "Controls/dialog_items.h"
#include "Controls/dialog_numbers.h"
#include "Controls/dialog_utilities.h"
#include "Controls/dialog_values.h"
#include "Platform/DAR32_14/dar_controls.h"
#include "Platform/DAR32_14/dar_drawing.h"
#include "Platform/DAR32_14/dar_font_numbers.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_pictures.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Platform/DAR32_14/dar_text.h"

namespace {

// Entries that fit in 128 KB: the most the table grows by at once.
constexpr int32_t kEntryGrowthStep = 481;
// DrawItem takes an item whose left edge is here or further right as hidden and skips it.
constexpr int16_t kHiddenLeft = 8192;
constexpr int16_t kGroupTitleDrop = 2000;

// The handlers alive now: a user item's procedure finds its handler in the window's user data only while
// that holds one of these (it holds the popup list while the handler is detached).
std::vector<CDialogHandler*>& live_handlers() {
    static std::vector<CDialogHandler*> handlers;
    return handlers;
}

// The user data may be a popup list, so the pointer is only compared with the live handlers and
// not dereferenced here. Whatever is not among them gives null.
CDialogHandler* bound_handler(WindowPtr dialog) {
    auto* h = static_cast<CDialogHandler*>(get_window_user_data(dialog));
    const auto& live = live_handlers();
    return std::find(live.begin(), live.end(), h) != live.end() ? h : nullptr;
}

// Popup items draw from the popup list, which is in the user data only while the handler is detached.
void draw_handler_popup(WindowPtr dialog, int16_t item) {
    // Null while Setup or Track has the handler detached: the popup list is then already in the
    // user data, and drawing must not attach the handler in the middle of that work.
    CDialogHandler* h = bound_handler(dialog);
    if (h) h->Detach();
    draw_popup_user_item(dialog, item);
    if (h) h->Attach();
}

void draw_user_item(WindowPtr dialog, int16_t item) {
    if (CDialogHandler* h = bound_handler(dialog)) h->DrawItem(item);
}

// The slider being dragged calls back without arguments: the handler and item are remembered here.
CDialogHandler* g_tracking_handler = nullptr;
int32_t g_tracking_item = 0;

void slider_moved() {
    if (g_tracking_handler) g_tracking_handler->SliderChanged(g_tracking_item);
}

// Rounds to the nearest 1/65536: 1.5 becomes 98304 and 0.01 becomes 655. The value must lie within
// about -32768 to 32768 to fit the 16.16 result.
int32_t to_fixed(double x) {
    return int32_t(std::lround(x * 65536.0));
}

// The right and bottom edges lie outside, so two rectangles that touch never both contain a point.
bool point_in(Point p, const Rect& r) {
    return p.h >= r.left && p.h < r.right && p.v >= r.top && p.v < r.bottom;
}

// Decodes the picture at its natural size and copies it to the top-left of the rectangle under a
// clip, so a larger picture is cropped, not scaled. A missing or unreadable picture draws nothing,
// and each early return comes before the port's clip is changed.
void draw_picture_in(int16_t picture_id, const Rect& r) {
    Handle picture = get_resource(four_cc("PICT"), picture_id);
    Rect frame{};
    if (!picture || !picture_frame(picture, &frame)) return;
    const int rows = frame.bottom - frame.top, columns = frame.right - frame.left;
    if (rows <= 0 || columns <= 0) return;
    std::vector<uint32_t> pixels(size_t(rows) * size_t(columns));
    if (!picture_to_pixels(picture, pixels.data(), int16_t(rows), int16_t(columns))) return;
    RgnHandle saved = new_region();
    if (!saved) return;
    get_clip(saved);
    set_clip_rect(&r);
    copy_pixels_to_port(pixels.data(), int16_t(rows), int16_t(columns), r.left, r.top);
    set_clip(saved);
    dispose_region(saved);
}

} // namespace

// The current item changes before anything is drawn, because DrawItem chooses the frame colour by
// comparing the item with it: the old choice then loses its red frame and the new one gains it.
// Buttons show the change through their control value instead. A previous item of -1 means nothing
// was chosen yet, and without a handler only the number changes.
bool dialog_item_group::Select(int32_t item) {
    if (current == item) return false;
    const int32_t previous = current;
    current = item;
    if (handler) {
        dialog_entry* old_entry = previous >= 0 ? handler->FindEntry(previous) : nullptr;
        dialog_entry* new_entry = handler->FindEntry(item);
        if (old_entry && old_entry->kind == entry_group_button) handler->SetControlValue(previous, 0);
        if (new_entry && new_entry->kind == entry_group_button) handler->SetControlValue(item, 1);
        if (previous >= 0) handler->DrawItem(previous);
        handler->DrawItem(item);
        handler->Notify(kNotifyChoiceChanged, item, this);
    }
    return true;
}

void CDialogPopup::Setup(CDialogHandler* handler, int16_t item, int16_t title_item, int16_t menu_id,
                         MenuHandle menu, int16_t* value) {
    handler_ = handler;
    WindowPtr dialog = handler ? handler->Dialog() : nullptr;
    if (!dialog) return;
    // init_popup_item works on the popup list, which must be back in the user data for the call.
    // Attach then saves whatever the user data holds afterward, so a list changed by the call is
    // kept for the next Detach.
    handler->Detach();
    init_popup_item(&record_, get_current_resource_file(), dialog, get_dialog_id(dialog), item, title_item,
                    menu_id, menu, value, draw_handler_popup, true, false);
    handler->Attach();
    item_count_ = record_.menu ? count_menu_items(record_.menu) : 0;
}

// Going from the last item to the first, a deletion does not shift the number of an item still to
// be deleted.
void CDialogPopup::Clear() {
    if (record_.menu)
        for (int16_t i = item_count_; i >= 1; --i)
            delete_menu_item(record_.menu, i);
    item_count_ = 0;
}

bool CDialogPopup::Track() {
    if (!handler_ || !handler_->Dialog()) return false;
    handler_->Detach();
    const bool changed = track_popup_item(&record_);
    handler_->Attach();
    return changed;
}

// With a comma as separator, " -12,5 " gives -12.5 and "5." gives 5, while ".5", "1.2.3", "5 %"
// and an empty text are refused. The value is written only on success, so a caller keeps its own
// on failure.
bool parse_slider_field_text(ConstStringPtr text, double* value) {
    const std::string s(reinterpret_cast<const char*>(text + 1), text[0]);
    const char separator = decimal_separator();
    size_t i = 0;
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t'))
        ++i;
    std::string number;
    if (i < s.size() && s[i] == '-') number += s[i++];
    bool digit_before = false, point = false;
    for (; i < s.size(); ++i) {
        const char c = s[i];
        if (c >= '0' && c <= '9') {
            if (!point) digit_before = true;
            number += c;
        } else if (c == '.' || c == separator) {
            if (point) return false;
            point = true;
            // Either mark is stored as '.', so the text handed to strtod has one form whatever the
            // user's separator is.
            number += '.';
        } else {
            break;
        }
    }
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t'))
        ++i;
    if (i != s.size() || !digit_before) return false;
    *value = std::strtod(number.c_str(), nullptr);
    return true;
}

// When the dialog cannot be loaded, the handler still exists with a null window; the methods that
// use the window test for that, and RunModal returns 0 at once.
CDialogHandler::CDialogHandler(int32_t dialog_id, WindowPtr target, const Point* position, WindowPtr behind)
    : target_(target), dialog_id_(dialog_id) {
    WindowPtr where = behind ? behind : window_in_front();
    if (position) {
        dialog_ = load_dialog(int16_t(dialog_id), nullptr, where);
        if (dialog_) move_window(dialog_, position->h, position->v, true);
    } else {
        dialog_ = open_centered_dialog(int16_t(dialog_id), nullptr, where);
    }
    live_handlers().push_back(this);
    if (!dialog_) return;
    // The old user data is read before the handler takes its place, as Detach has to put it back
    // for the popup code.
    saved_user_data_ = get_window_user_data(dialog_);
    set_window_user_data(dialog_, this);
    have_saved_user_data_ = true;
}

// The order matters: sliders are freed while the table still leads to them, and Detach puts the
// popup list back where release_dialog_popups looks for it before the window closes. The bindings
// belong to the caller and are written to here, so they must outlive the handler.
CDialogHandler::~CDialogHandler() {
    for (int32_t i = 0; i < count_; ++i) {
        // The field entry shares its slider's binding; taking only the slider entry frees each
        // slider once.
        if (entries_[i].kind != entry_slider || !entries_[i].object) continue;
        auto* binding = static_cast<slider_binding*>(entries_[i].object);
        if (binding->slider) list_remove_and_free(as_node(binding->slider));
        binding->slider = nullptr;
    }
    if (dialog_) {
        if (have_saved_user_data_) {
            Detach();
            release_dialog_popups(dialog_);
        }
        close_dialog(dialog_);
    }
    free_ptr(reinterpret_cast<Ptr>(entries_));
    auto& live = live_handlers();
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
    if (g_tracking_handler == this) g_tracking_handler = nullptr;
}

void CDialogHandler::Attach() {
    // Already bound, the handler must not save the user data again: it would save itself and lose
    // the popup list. For the same reason calls do not nest, and one Attach undoes any number of
    // Detach calls.
    if (!dialog_ || get_window_user_data(dialog_) == this) return;
    saved_user_data_ = get_window_user_data(dialog_);
    set_window_user_data(dialog_, this);
}

void CDialogHandler::Detach() {
    if (dialog_ && get_window_user_data(dialog_) == this) set_window_user_data(dialog_, saved_user_data_);
}

void CDialogHandler::InstallUserItem(int32_t item) {
    SetItemProc(item, draw_user_item);
}

// The item's kind and box are read and written back unchanged; only the procedure takes the place
// of the item's handle.
void CDialogHandler::SetItemProc(int32_t item, user_item_proc procedure) {
    int16_t kind = 0;
    Handle handle = nullptr;
    Rect box{};
    if (!dialog_ || !get_dialog_item(dialog_, int16_t(item), &kind, &handle, &box)) return;
    set_dialog_item(dialog_, int16_t(item), kind, procedure, &box);
}

// Grows the table by a fifth plus one when it is full: from capacity 5 to 7, then 9, 11 and 14.
// Growing moves the entries to a new block, so a pointer from FindEntry must not be kept across an
// added entry. On failed allocation the old table stays as it was.
bool CDialogHandler::AddEntry(const dialog_entry& entry) {
    if (count_ == capacity_) {
        const int32_t grow = std::min(kEntryGrowthStep, count_ / 5 + 1);
        auto* bigger =
            reinterpret_cast<dialog_entry*>(alloc_ptr(int32_t(sizeof(dialog_entry)) * (capacity_ + grow)));
        if (!bigger) return false;
        if (count_) std::memcpy(bigger, entries_, sizeof(dialog_entry) * size_t(count_));
        free_ptr(reinterpret_cast<Ptr>(entries_));
        entries_ = bigger;
        capacity_ += grow;
    }
    entries_[count_++] = entry;
    return true;
}

// The first entry with the number wins, so a second one added for the same item is not reached
// through here.
dialog_entry* CDialogHandler::FindEntry(int32_t item) {
    for (int32_t i = 0; i < count_; ++i)
        if (entries_[i].item == item) return &entries_[i];
    return nullptr;
}

void CDialogHandler::AddPictureItem(int32_t item, int16_t picture_id, dialog_item_group* group) {
    dialog_entry e{};
    e.item = item;
    e.kind = entry_picture_choice;
    e.value = picture_id;
    e.object = group;
    AddEntry(e);
    InstallUserItem(item);
}

// No user item procedure is installed: the item is a real control that draws itself, and Select
// sets its value.
void CDialogHandler::AddRadioItem(int32_t item, dialog_item_group* group) {
    dialog_entry e{};
    e.item = item;
    e.kind = entry_group_button;
    e.object = group;
    AddEntry(e);
}

void CDialogHandler::AddTextItem(int32_t item, const char* text) {
    dialog_entry e{};
    e.item = item;
    e.kind = entry_text;
    // A text longer than 255 bytes is cut to fit with its terminator; a null text leaves the
    // entry's text empty.
    if (text) std::snprintf(e.text, sizeof e.text, "%s", text);
    AddEntry(e);
}

// The item numbered one above the box must be its title. Its text is copied into the entry, then
// the title item is moved 2000 pixels down and slightly enlarged: top 10, bottom 26 and right 90
// become 2007, 2027 and 91. When that item does not exist, the entry is added without a title.
void CDialogHandler::AddGroupBox(int32_t item) {
    dialog_entry e{};
    e.item = item;
    e.kind = entry_group_box;
    int16_t kind = 0;
    Handle handle = nullptr;
    Rect box{};
    if (dialog_ && get_dialog_item(dialog_, int16_t(item + 1), &kind, &handle, &box)) {
        Str255 title{};
        get_dialog_item_text(dialog_, int16_t(item + 1), title);
        std::snprintf(e.text, sizeof e.text, "%.*s", int(title[0]), reinterpret_cast<const char*>(title + 1));
        box.bottom = int16_t(box.bottom + 1 + kGroupTitleDrop);
        box.right = int16_t(box.right + 1);
        box.top = int16_t(box.top - 3 + kGroupTitleDrop);
        set_dialog_item(dialog_, int16_t(item + 1), kind, handle, &box);
    }
    AddEntry(e);
}

// Two entries, the slider and its field, keep the address of the same binding, so the binding must
// stay where it is. The subclass's GetItemValue must be able to answer for the slider item
// already, since the first value comes from it and not from the binding.
void CDialogHandler::AddSliderWithField(int32_t slider_item, int32_t field_item, slider_binding* binding,
                                        double minimum, double maximum, const char* title, double step) {
    if (!dialog_ || !binding) return;
    binding->slider_item = slider_item;
    binding->field_item = field_item;
    dialog_entry e{};
    e.item = slider_item;
    e.kind = entry_slider;
    e.object = binding;
    AddEntry(e);
    e.item = field_item;
    e.kind = entry_slider_field;
    AddEntry(e);
    int16_t kind = 0;
    Handle handle = nullptr;
    Rect box{};
    get_dialog_item(dialog_, int16_t(slider_item), &kind, &handle, &box);
    GrafPtr saved = get_port();
    set_port(dialog_);
    binding->slider = new_slider(&box, to_fixed(minimum), to_fixed(maximum), &binding->value, dialog_,
                                 slider_moved, title, nullptr, to_fixed(step), false);
    int16_t title_width = 0;
    if (binding->slider && binding->slider->has_title) {
        set_dialog_font();
        // The title's width is taken in the dialog font, and then the port goes back to the system
        // font at size 12.
        title_width = get_pstring_width(binding->slider->title);
        text_font(system_font);
        set_text_size(12);
    }
    set_port(saved);
    // new_slider got the item's own box; only now is the item widened by 2 pixels above and below
    // and by the title on the left. A box with left 100 and a title 42 pixels wide starts at 58,
    // so clicks on the title also hit the item.
    box.top = int16_t(box.top - 2);
    box.bottom = int16_t(box.bottom + 2);
    box.left = int16_t(box.left - title_width);
    set_dialog_item(dialog_, int16_t(slider_item), kind, handle, &box);
    InstallUserItem(slider_item);
    binding->value = to_fixed(GetItemValue(slider_item));
    if (binding->slider) set_slider_value_silently(binding->slider, binding->value);
    ShowFieldValue(binding);
}

void CDialogHandler::AddCustomItem(int32_t item, dialog_custom_object* object) {
    dialog_entry e{};
    e.item = item;
    e.kind = entry_custom;
    e.object = object;
    AddEntry(e);
    InstallUserItem(item);
}

// DrawItem and ItemHit cast the object by the entry's kind without a check, so it must be of the
// type that kind uses: a group, a binding or a custom object. An item without an entry is left
// alone.
void CDialogHandler::SetEntryObject(int32_t item, void* object) {
    if (dialog_entry* e = FindEntry(item)) e->object = object;
}

// Draws one item at once, with the dialog as the port, and gives the caller's port back. Kinds
// without a case here draw nothing: buttons and fields are the dialog's own items, and group boxes
// are drawn by Update.
void CDialogHandler::DrawItem(int32_t item) {
    int16_t kind = 0;
    Handle handle = nullptr;
    Rect box{};
    if (!dialog_ || !get_dialog_item(dialog_, int16_t(item), &kind, &handle, &box)) return;
    if (box.left >= kHiddenLeft) return;
    dialog_entry* e = FindEntry(item);
    if (!e) return;
    GrafPtr saved = get_port();
    set_port(dialog_);
    switch (e->kind) {
    case entry_picture_choice: {
        Rect inner = box;
        // The inset of 2 keeps the picture clear of the 2-pixel frame drawn around it.
        inset_rect(&inner, 2, 2);
        draw_picture_in(int16_t(e->value), inner);
        const auto* group = static_cast<dialog_item_group*>(e->object);
        // Red marks the current choice; the white frame paints over the red one of an item that
        // has just lost it.
        set_fore_color24(group && group->current == item ? 0xFF0000 : 0xFFFFFF);
        pen_size(2, 2);
        frame_rect(&box);
        pen_normal();
        break;
    }
    case entry_slider: {
        auto* binding = static_cast<slider_binding*>(e->object);
        if (binding && binding->slider) sync_slider(binding->slider);
        break;
    }
    case entry_custom:
        if (e->object) static_cast<dialog_custom_object*>(e->object)->Draw();
        break;
    default:
        break;
    }
    set_port(saved);
}

// Always answers 0, which lets the dialog run on; an override can return kItemOK or kItemCancel to
// ask for its end. The event's point is global and is turned into the dialog's coordinates, which
// the slider's rectangles and custom objects use.
int16_t CDialogHandler::ItemHit(int32_t item, event_record* event) {
    dialog_entry* e = FindEntry(item);
    if (!e) return 0;
    Point local = event->where;
    if (dialog_) {
        GrafPtr saved = get_port();
        set_port(dialog_);
        global_to_local(&local);
        set_port(saved);
    }
    switch (e->kind) {
    case entry_picture_choice: {
        auto* group = static_cast<dialog_item_group*>(e->object);
        // With a limit of 30 ticks, clicks on one item at 100 and 120 make a double click, while
        // at 100 and 130 they do not. A negative distance does not count either.
        const bool twice = item == last_clicked_ && ticks_between(last_click_ticks_, event->when) >= 0 &&
                           ticks_between(last_click_ticks_, event->when) < int32_t(get_double_click_time());
        if (twice) {
            // Forgetting the item makes a third quick click the first of a new pair, not another
            // double click.
            last_clicked_ = -1;
            Notify(kNotifyDoubleClick, item, group);
        } else {
            last_clicked_ = int16_t(item);
            last_click_ticks_ = event->when;
            if (group && group->Select(item)) Notify(kNotifyChoiceChanged, item, group);
        }
        break;
    }
    case entry_group_button: {
        auto* group = static_cast<dialog_item_group*>(e->object);
        if (group && group->Select(item)) Notify(kNotifyChoiceChanged, item, group);
        break;
    }
    case entry_slider: {
        auto* binding = static_cast<slider_binding*>(e->object);
        if (!binding) break;
        custom_slider* s = binding->slider;
        // The item's box also covers the title, so a press there, or on a disabled slider, starts
        // no drag.
        if (s && !s->disabled && (point_in(local, s->thumb) || point_in(local, s->track))) {
            slider_tracking_ = true;
            // slider_moved has no arguments and finds its target in these two globals, so they
            // must be set before track_slider and the handler cleared after it. During the drag
            // each move reaches SliderChanged this way.
            g_tracking_handler = this;
            g_tracking_item = item;
            track_slider(s, local);
            g_tracking_handler = nullptr;
            slider_tracking_ = false;
        }
        // Called once more after the drag, so the subclass and the field get the final value even
        // when no move was reported.
        SliderChanged(item);
        break;
    }
    // Each key commits the value but leaves the text alone: showing it again would turn a typed
    // "1" into " 1.0" before the next digit. The value is therefore up to date when Return ends
    // the dialog without passing through HitItem.
    case entry_slider_field:
        if (event->kind == key_down_event || event->kind == auto_key_event)
            CommitField(static_cast<slider_binding*>(e->object), false);
        break;
    case entry_custom:
        if (e->object) static_cast<dialog_custom_object*>(e->object)->Click(local);
        break;
    default:
        break;
    }
    return 0;
}

void CDialogHandler::Update() {
    if (!dialog_) return;
    GrafPtr saved = get_port();
    set_port(dialog_);
    text_font(system_font);
    set_text_size(12);
    for (int32_t i = 0; i < count_; ++i) {
        if (entries_[i].kind != entry_group_box) continue;
        int16_t kind = 0;
        Handle handle = nullptr;
        Rect box{};
        if (!get_dialog_item(dialog_, int16_t(entries_[i].item), &kind, &handle, &box)) continue;
        // The box is drawn one pixel short of the item's right and bottom edges.
        box.bottom = int16_t(box.bottom - 1);
        box.right = int16_t(box.right - 1);
        draw_group_box(dialog_, &box, int16_t(entries_[i].item), true);
    }
    set_port(saved);
}

// An override that returns true swallows the key: TakeEvent then neither ends the dialog nor
// passes it to a field.
bool CDialogHandler::KeyFilter(uint8_t, event_record*) {
    return false;
}
void CDialogHandler::Idle(event_record*) {}
void CDialogHandler::Notify(uint32_t, int32_t, void*) {}
// A subclass with sliders overrides this and GetItemValue as a pair, as CommitField stores a value
// through the one and reads it back through the other. With these defaults a committed value is
// dropped and reads as 0.
int16_t CDialogHandler::SetItemValue(int32_t, double) {
    return 0;
}
double CDialogHandler::GetItemValue(int32_t) {
    return 0.0;
}

// A slider whose maximum is below 10.0 shows its value as a percentage. With a range of 0 to 1,
// 0.5 appears as 50.0; with 0 to 100, 50 appears as it is. ShowFieldValue and CommitField both ask
// here, so that showing and reading use the same scale.
bool CDialogHandler::IsPercentField(const slider_binding* binding) const {
    return binding && binding->slider && binding->slider->maximum < 10 * 65536;
}

void CDialogHandler::ShowFieldValue(const slider_binding* binding) {
    if (!dialog_ || !binding) return;
    double value = binding->value / 65536.0;
    if (IsPercentField(binding)) value *= 100.0;
    char text[64];
    // Pads to four characters, so 5 becomes " 5.0"; the parser skips the leading blank when the
    // text is read back.
    std::snprintf(text, sizeof text, "%4.1f", value);
    localize_decimal_point(text);
    unsigned char p[256];
    set_pstring(p, text);
    set_dialog_item_text(dialog_, int16_t(binding->field_item), p);
}

// Text that does not parse leaves the value as it was, and with show_again the field then returns
// to that value. For a percent slider from 0 to 1, "75" becomes 0.75 and "250" becomes 2.5, which
// is held to 1.0.
void CDialogHandler::CommitField(slider_binding* binding, bool show_again) {
    if (!dialog_ || !binding) return;
    Str255 text{};
    get_dialog_item_text(dialog_, int16_t(binding->field_item), text);
    double value = 0;
    const bool valid = parse_slider_field_text(text, &value);
    if (valid && binding->slider) {
        if (IsPercentField(binding)) value /= 100.0;
        value = std::clamp(value, binding->slider->minimum / 65536.0, binding->slider->maximum / 65536.0);
        // An unchanged value is not passed on, so the subclass gets no needless SetItemValue call
        // and the slider no redraw.
        if (value != GetItemValue(binding->slider_item)) {
            SetItemValue(binding->slider_item, value);
            // The value is read back, not taken from the text, so the slider shows what the
            // subclass really stored, for instance after rounding. DrawItem then brings the slider
            // in line with it.
            binding->value = to_fixed(GetItemValue(binding->slider_item));
            DrawItem(binding->slider_item);
        }
    }
    if (show_again) ShowFieldValue(binding);
}

// Takes the value from the binding, so whoever calls this must have updated the binding first.
// Items that are not sliders are ignored.
void CDialogHandler::SliderChanged(int32_t slider_item) {
    dialog_entry* e = FindEntry(slider_item);
    if (!e || e->kind != entry_slider || !e->object) return;
    auto* binding = static_cast<slider_binding*>(e->object);
    SetItemValue(slider_item, binding->value / 65536.0);
    ShowFieldValue(binding);
}

Handle CDialogHandler::GetItemHandle(int32_t item) {
    int16_t kind = 0;
    Handle handle = nullptr;
    Rect box{};
    if (dialog_) get_dialog_item(dialog_, int16_t(item), &kind, &handle, &box);
    return handle;
}

void CDialogHandler::GetItemText(int32_t item, StringPtr text) {
    // Without a dialog the caller gets an empty text, not old contents. The buffer should hold 256
    // bytes, the most a length-prefixed text can take.
    text[0] = 0;
    if (dialog_) get_dialog_item_text(dialog_, int16_t(item), text);
}

void CDialogHandler::SetItemText(int32_t item, ConstStringPtr text) {
    if (dialog_) set_dialog_item_text(dialog_, int16_t(item), text);
}

// Gives 0 for an item without a handle, which a caller cannot tell from a field that holds 0.
int32_t CDialogHandler::GetItemNumber(int32_t item) {
    int32_t n = 0;
    Handle h = GetItemHandle(item);
    if (h) get_item_long(h, &n, 0, -1);
    return n;
}

void CDialogHandler::SetItemNumber(int32_t item, int32_t number) {
    if (Handle h = GetItemHandle(item)) {
        set_item_text_long(h, number);
        // The number was written through the handle and not through the dialog, so the redraw is
        // asked for here.
        InvalidateItem(item);
    }
}

void CDialogHandler::SelectItemText(int32_t item) {
    if (dialog_) select_item_text(dialog_, int16_t(item), 0, 30000);
}

void CDialogHandler::HideItem(int32_t item) {
    if (dialog_) hide_dialog_item(dialog_, int16_t(item));
}
void CDialogHandler::ShowItem(int32_t item) {
    if (dialog_) show_dialog_item(dialog_, int16_t(item));
}
void CDialogHandler::EnableItem(int32_t item) {
    if (dialog_) set_dialog_item_enabled(dialog_, int16_t(item), true);
}
void CDialogHandler::DisableItem(int32_t item) {
    if (dialog_) set_dialog_item_enabled(dialog_, int16_t(item), false);
}

// Sets the control's own highlight, 0 for active and 255 for inactive, apart from the dialog
// item's enabled state that EnableItem changes. An item without a control is left alone.
void CDialogHandler::EnableItemControl(int32_t item) {
    if (ControlHandle c = dialog_ ? dialog_item_control(dialog_, int16_t(item)) : nullptr)
        set_control_highlight(c, 0);
}

void CDialogHandler::DisableItemControl(int32_t item) {
    if (ControlHandle c = dialog_ ? dialog_item_control(dialog_, int16_t(item)) : nullptr)
        set_control_highlight(c, 255);
}

void CDialogHandler::SetControlValue(int32_t item, int16_t value) {
    if (ControlHandle c = dialog_ ? dialog_item_control(dialog_, int16_t(item)) : nullptr)
        set_control_value(c, value);
}

// Changes only what the button shows: the group's current item stays as it is and no notification
// is sent, unlike Select.
void CDialogHandler::SetRadioState(int32_t item, bool on) {
    dialog_entry* e = FindEntry(item);
    if (e && e->kind == entry_group_button) SetControlValue(item, on ? 1 : 0);
}

// Marks the item's area for a later update, where DrawItem draws at once.
void CDialogHandler::InvalidateItem(int32_t item) {
    int16_t kind = 0;
    Handle handle = nullptr;
    Rect box{};
    if (dialog_ && get_dialog_item(dialog_, int16_t(item), &kind, &handle, &box))
        invalidate_window_rect(dialog_, &box);
}

// The vertical distance comes first, as in Rect: with dv 10 and dh -20, top 50 and left 100 become
// 60 and 80. Nothing is redrawn or invalidated here, so the caller sees to both the old and the
// new place.
void CDialogHandler::OffsetItem(int32_t item, int16_t dv, int16_t dh) {
    int16_t kind = 0;
    Handle handle = nullptr;
    Rect box{};
    if (!dialog_ || !get_dialog_item(dialog_, int16_t(item), &kind, &handle, &box)) return;
    box = Rect{int16_t(box.top + dv), int16_t(box.left + dh), int16_t(box.bottom + dv),
               int16_t(box.right + dh)};
    set_dialog_item(dialog_, int16_t(item), kind, handle, &box);
    dialog_entry* e = FindEntry(item);
    if (e && e->kind == entry_slider && e->object) {
        // The slider keeps rectangles of its own, and ItemHit tests clicks against its thumb and
        // track. Left unmoved, they would answer at the old place.
        if (custom_slider* s = static_cast<slider_binding*>(e->object)->slider) {
            for (Rect* r : {&s->track, &s->frame, &s->thumb})
                *r = Rect{int16_t(r->top + dv), int16_t(r->left + dh), int16_t(r->bottom + dv),
                          int16_t(r->right + dh)};
        }
    }
}

void CDialogHandler::SetTitle(ConstStringPtr text) {
    if (dialog_) set_window_title(dialog_, text);
}

void CDialogHandler::DrawGroupBox(int32_t item, bool with_title) {
    int16_t kind = 0;
    Handle handle = nullptr;
    Rect box{};
    if (dialog_ && get_dialog_item(dialog_, int16_t(item), &kind, &handle, &box))
        draw_group_box(dialog_, &box, int16_t(item), with_title);
}

// The flag does more than mirror the greyed button: Return and Enter still give kItemOK from
// TakeEvent, and RunModal refuses it while the flag is off.
void CDialogHandler::DisableOK() {
    if (!ok_enabled_) return;
    DisableItemControl(kItemOK);
    ok_enabled_ = false;
}

void CDialogHandler::EnableOK() {
    if (ok_enabled_) return;
    EnableItemControl(kItemOK);
    ok_enabled_ = true;
}

// Returns true when the event is finished with, and false to let the dialog's step route it. The
// result stays untouched unless something answered, so the caller must clear it first.
bool CDialogHandler::TakeEvent(event_record* e, int16_t* result) {
    set_port(dialog_);
    bool own = true;
    // Mouse and idle events belong to the dialog only while the pointer is over its window; other
    // kinds start out as the dialog's own.
    if (e->kind == null_event || e->kind == mouse_down_event || e->kind == mouse_up_event) {
        WindowPtr under = nullptr;
        find_window(e->where, &under);
        own = under == dialog_;
    }
    if (e->kind == null_event) Idle(e);
    if (e->kind == update_event) {
        Update();
        if (target_ && event_window(*e) == target_) own = false;
    }
    if (own && e->kind != os_event && is_dialog_event(e)) {
        const bool key = e->kind == key_down_event || e->kind == auto_key_event;
        if (!key && e->kind != null_event) return false; // presses, updates, activation: the dialog's step
        if (key) {
            const uint8_t ch = uint8_t(e->message & 0xFF);
            // The filter sees each key first, before Return, Enter and Escape get their meaning,
            // so an override can take even those. Character 127 goes no further whatever the
            // filter says.
            if (KeyFilter(ch, e) || ch == 127) return true;
            if ((ch == 13 && return_means_ok_) || ch == 3) {
                *result = kItemOK;
                return true;
            }
            if (ch == 27) {
                *result = kItemCancel;
                return true;
            }
        } else {
            set_cursor_by_id(cursor_arrow, false);
        }
        // Other keys (Return too, when it does not mean OK) type into the field; idle time blinks its caret.
        WindowPtr hit = nullptr;
        int16_t item = 0;
        // The dialog has handled the event with this call, so true is returned even without a hit;
        // false would route the same event a second time.
        if (handle_dialog_event(e, &hit, &item) && hit == dialog_) *result = HitItem(item, e);
        return true;
    }
    WindowPtr under = nullptr;
    if (e->kind == null_event) {
        if (target_ && find_window(e->where, &under) == in_content && under == target_) {
            Point local = e->where;
            // global_to_local converts for the current port, so the target must be the port first.
            // It stays the port afterward, and RunModal sets the dialog's again on its next turn.
            set_port(target_);
            global_to_local(&local);
            HoverInTarget(e, local);
        } else {
            set_cursor_by_id(cursor_arrow, false);
        }
        return true;
    }
    // Only a press in the target's content goes to ClickInTarget; one on its title bar or in
    // another window falls through to OtherEvent.
    if (e->kind == mouse_down_event && target_ && find_window(e->where, &under) == in_content &&
        under == target_) {
        Point local = e->where;
        set_port(target_);
        global_to_local(&local);
        ClickInTarget(e, local);
        return true;
    }
    // Another window's update goes on to the dialog step, which has it drawn: taken here it would stay
    // pending, come back at once, and keep the screen from ever being shown again.
    if (e->kind == update_event) return false;
    *result = OtherEvent(e);
    return true;
}

// OK and Cancel count as leaving the field too, so with a click on OK the field is committed
// before RunModal calls Validate.
int16_t CDialogHandler::HitItem(int16_t item, event_record* e) {
    // Leaving a slider's field for another item commits it and shows its value again.
    if (current_field_ != item && current_field_ != -1) {
        dialog_entry* left = FindEntry(current_field_);
        if (left && left->kind == entry_slider_field) CommitField(static_cast<slider_binding*>(left->object), true);
    }
    // Holds whatever item was hit last, not just fields; the kind check above sorts out the
    // others.
    current_field_ = item;
    return item == kItemOK || item == kItemCancel ? item : ItemHit(item, e);
}

// Returns 0 for a dialog that failed to load, the same as for Cancel. The window stays open on
// return and closes only in the destructor, so its items can still be read after the loop.
int16_t CDialogHandler::RunModal(bool keep_menus) {
    if (!dialog_) return 0;
    set_cursor_by_id(cursor_arrow, false);
    show_window(dialog_);
    set_port(dialog_);
    outline_default_button(dialog_);
    if (!keep_menus) set_modal_menu_state(true);
    int16_t r = 0;
    // The handler's answer goes to r by reference, apart from the step's own item, so both ways of
    // hitting an item meet in the test of r below.
    const dialog_event_look handler_first = [this, &r](event_record* e, int16_t*) { return TakeEvent(e, &r); };
    int16_t result = 0;
    for (;;) {
        // Cleared on each turn; otherwise a refused OK would be tried again with the next event.
        r = 0;
        set_port(dialog_);
        int16_t item = 0;
        event_record e{};
        const dialog_step step = next_dialog_step(dialog_, &item, &e, handler_first);
        if (step == dialog_step::end) {
            // The dialog ends only with OK or Cancel: with no more input to come, its idle time goes on.
            TakeEvent(&e, &r);
        } else if (step == dialog_step::item) {
            r = HitItem(item, &e);
        } else if (e.kind == update_event && event_window(e) == dialog_) {
            // The layer draws the whole dialog anew on its update, over the group boxes and the default
            // button's outline: both are drawn again after it.
            Update();
            outline_default_button(dialog_);
        }
        if (r == kItemOK) {
            // With OK disabled, Validate is not called at all. When it returns false the loop goes
            // on, so the user can correct the input.
            if (ok_enabled_ && Validate()) {
                result = 1;
                break;
            }
        } else if (r == kItemCancel) {
            Cancelled();
            result = 0;
            break;
        }
    }
    // The loop is left only through its breaks, so this call always pairs with the one before it.
    if (!keep_menus) set_modal_menu_state(false);
    return result;
}
