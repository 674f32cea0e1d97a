/*
 * Lays out, draws and hit-tests a strip of tabs and swaps the dialog items of the page behind
 * each. SetPictures measures the caps, AddTab appends a page, and Layout stores each tab's left
 * and width, which Draw and Click read back. Select makes another tab current, lays the strip out
 * again, swaps the pages and notifies the handler. SetPictures does not lay out by itself, so new
 * cap widths enter the stored positions at the next AddTab or Select.
 */
#include "Controls/dialog_tabs.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "Platform/DAR32_14/dar_dialogs.h"
#include "Platform/DAR32_14/dar_drawing.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_pictures.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Platform/DAR32_14/dar_text.h"

namespace {

// The most tab entries the table grows by at once.
constexpr int32_t kTabGrowthStep = 489;
// The titles' baseline stands this far above the bottom of the tabs.
constexpr int16_t kTitleLift = 4;

// Id 0 stands for no picture; measuring, locking and drawing each pass over the null handle.
Handle tab_picture(int16_t id) {
    return id ? get_resource(four_cc("PICT"), id) : nullptr;
}

// Leaves the outputs alone when the picture is missing or has no frame, which is why SetPictures
// zeroes them beforehand.
void measure_picture(int16_t id, int16_t* height, int16_t* width) {
    Rect frame{};
    Handle picture = tab_picture(id);
    if (!picture || !picture_frame(picture, &frame)) return;
    if (height) *height = int16_t(frame.bottom - frame.top);
    if (width) *width = int16_t(frame.right - frame.left);
}

// Draws the picture stretched over the rectangle, as the layer scales a picture to its destination.
void draw_picture_over(Handle picture, const Rect& to) {
    Rect frame{};
    if (!picture || !picture_frame(picture, &frame)) return;
    const int rows = frame.bottom - frame.top, columns = frame.right - frame.left;
    const int height = to.bottom - to.top, width = to.right - to.left;
    // A middle part squeezed to nothing between its caps ends here, before a negative size could
    // turn into a huge size_t.
    if (rows <= 0 || columns <= 0 || height <= 0 || width <= 0) return;
    std::vector<uint32_t> source(size_t(rows) * size_t(columns));
    if (!picture_to_pixels(picture, source.data(), int16_t(rows), int16_t(columns))) return;
    std::vector<uint32_t> scaled(size_t(height) * size_t(width));
    for (int y = 0; y < height; ++y) {
        // Nearest-neighbour scaling, rounded down: 3 source columns over 6 target columns are read
        // as 0, 0, 1, 1, 2, 2.
        const uint32_t* row = source.data() + size_t(y * rows / height) * size_t(columns);
        for (int x = 0; x < width; ++x)
            scaled[size_t(y) * size_t(width) + size_t(x)] = row[x * columns / width];
    }
    copy_pixels_to_port(scaled.data(), int16_t(height), int16_t(width), to.left, to.top);
}

} // namespace

CDialogTabs::CDialogTabs(CDialogHandler* handler) : handler_(handler) {}

CDialogTabs::~CDialogTabs() {
    free_ptr(reinterpret_cast<Ptr>(tabs_));
}

// The pointer goes stale when AddTab grows the table, because the entries then move to a new
// block.
const dialog_tab_entry* CDialogTabs::Tab(int32_t index) const {
    return index >= 0 && index < count_ ? &tabs_[index] : nullptr;
}

dialog_tab_entry* CDialogTabs::FindTab(int16_t tab_item) {
    for (int32_t i = 0; i < count_; ++i)
        if (tabs_[i].tab_item == tab_item) return &tabs_[i];
    return nullptr;
}

void CDialogTabs::SetPictures(int16_t current_left, int16_t current_middle, int16_t current_right,
                              int16_t other_left, int16_t other_middle, int16_t other_right, int16_t spare) {
    // The order matters to Draw, which takes three pictures starting at 0 for the current tab and
    // at 3 for the others.
    const int16_t ids[7] = {current_left, current_middle, current_right, other_left,
                            other_middle, other_right,    spare};
    std::memcpy(pictures_, ids, sizeof pictures_);
    current_cap_height_ = current_left_width_ = current_right_width_ = 0;
    other_left_width_ = other_right_width_ = 0;
    // The height comes from the current tab's left cap alone. Draw stretches each part of each tab
    // to it, and Click uses it as the depth of the strip.
    measure_picture(current_left, &current_cap_height_, &current_left_width_);
    measure_picture(current_right, nullptr, &current_right_width_);
    measure_picture(other_left, nullptr, &other_left_width_);
    measure_picture(other_right, nullptr, &other_right_width_);
}

int32_t CDialogTabs::TitleWidth(const dialog_tab_entry& tab) const {
    WindowPtr dialog = handler_ ? handler_->Dialog() : nullptr;
    if (!dialog) return 0;
    GrafPtr saved = get_port();
    // Text is measured in the font of the current port, so the dialog must be the port for the
    // width to match what Draw puts there.
    set_port(dialog);
    const int32_t width = get_text_width(tab.title, 0, int16_t(std::strlen(tab.title)));
    set_port(saved);
    return width;
}

// The range includes the tab item itself, so of all the tab items only the current one stays
// shown, and the whole strip is drawn through it.
void CDialogTabs::ShowPage(const dialog_tab_entry& tab, bool show) {
    for (int16_t item = tab.first_item; item <= tab.tab_item; ++item) {
        if (show)
            handler_->ShowItem(item);
        else
            handler_->HideItem(item);
    }
}

bool CDialogTabs::AddTab(int16_t first_item, int16_t tab_item) {
    if (!handler_ || !handler_->Dialog() || first_item > tab_item) return false;
    if (count_ == capacity_) {
        // Grows by a fifth plus one, within the cap: the capacity goes 1, 2, 3, 4, 5, 7. The old
        // block is freed only after the copy, so a failed allocation leaves the table intact.
        const int32_t grow = std::min(kTabGrowthStep, count_ / 5 + 1);
        auto* bigger = reinterpret_cast<dialog_tab_entry*>(
            alloc_ptr(int32_t(sizeof(dialog_tab_entry)) * (capacity_ + grow)));
        if (!bigger) return false;
        if (count_) std::memcpy(bigger, tabs_, sizeof(dialog_tab_entry) * size_t(count_));
        free_ptr(reinterpret_cast<Ptr>(tabs_));
        tabs_ = bigger;
        capacity_ += grow;
    }
    WindowPtr dialog = handler_->Dialog();
    dialog_tab_entry tab{};
    tab.first_item = first_item;
    tab.tab_item = tab_item;
    Str255 title{};
    get_dialog_item_text(dialog, int16_t(tab_item + 1), title);
    // Turns the length-prefixed title into a zero-terminated one; its 255 characters at most and
    // the terminator just fit title[256].
    std::snprintf(tab.title, sizeof tab.title, "%.*s", int(title[0]),
                  reinterpret_cast<const char*>(title + 1));
    tabs_[count_++] = tab;

    handler_->AddCustomItem(tab_item, this);

    int16_t kind = 0;
    Handle handle = nullptr;
    Rect box{};
    get_dialog_item(dialog, tab_item, &kind, &handle, &box);
    // The first tab fixes the spot of the strip and starts as the current one; later tabs are
    // moved onto that spot.
    if (current_ < 0) {
        current_ = tab_item;
        top_ = box.top;
        left_ = box.left;
        ShowPage(tab, true);
    } else {
        // The whole page moves by the distance of its tab item, so its items keep their places
        // relative to each other. With the first tab at left 10 and this one at 210, dh is -200.
        const int16_t dv = int16_t(top_ - box.top), dh = int16_t(left_ - box.left);
        for (int16_t item = first_item; item <= tab_item; ++item)
            handler_->OffsetItem(item, dv, dh);
        ShowPage(tab, false);
    }
    handler_->HideItem(int16_t(tab_item + 1));
    Layout();
    return true;
}

void CDialogTabs::Layout() {
    if (!handler_ || !handler_->Dialog() || count_ == 0 || current_ < 0) return;
    int16_t kind = 0;
    Handle handle = nullptr;
    Rect box{};
    if (!get_dialog_item(handler_->Dialog(), current_, &kind, &handle, &box)) return;
    std::vector<int32_t> titles(size_t(count_), 0);
    // One tab wears the current caps and the remaining count_ - 1 wear the others.
    int32_t total =
        current_left_width_ + current_right_width_ + (other_left_width_ + other_right_width_) * (count_ - 1);
    for (int32_t i = 0; i < count_; ++i) {
        titles[size_t(i)] = TitleWidth(tabs_[i]);
        total += titles[size_t(i)];
    }
    // Only the width of the box counts here; the positions stored below are relative to the
    // strip's left edge.
    int32_t spare = (box.right - box.left) - total;
    int32_t left = 0;
    for (int32_t i = 0; i < count_; ++i) {
        const bool is_current = tabs_[i].tab_item == current_;
        const int32_t caps =
            is_current ? current_left_width_ + current_right_width_ : other_left_width_ + other_right_width_;
        // Dividing what is left by the tabs still to come loses no pixel to rounding: 10 spare
        // pixels over 3 tabs are shared as 3, 3 and 4. A shortfall is negative and is shared the
        // same way, narrowing the tabs, so the widths add up to the item's width.
        const int32_t share = spare / (count_ - i);
        spare -= share;
        tabs_[i].left = left;
        tabs_[i].width = caps + titles[size_t(i)] + share;
        left += tabs_[i].width;
    }
}

bool CDialogTabs::Select(int16_t tab_item) {
    if (tab_item == current_) return false;
    dialog_tab_entry* chosen = FindTab(tab_item);
    if (!chosen || !handler_) return false;
    dialog_tab_entry* old = FindTab(current_);
    // Set before Layout, which gives the current tab its own cap widths.
    current_ = tab_item;
    Layout();
    // The old page is hidden before the new one is shown, so an item belonging to both ends up
    // visible.
    if (old) ShowPage(*old, false);
    ShowPage(*chosen, true);
    handler_->DrawItem(tab_item);
    // Sent last, when GetCurrent and the shown page already agree on the new tab. Selecting the
    // current or an unknown tab sends nothing.
    handler_->Notify(kNotifyTabChanged, tab_item, this);
    return true;
}

void CDialogTabs::Draw() {
    WindowPtr dialog = handler_ ? handler_->Dialog() : nullptr;
    int16_t kind = 0;
    Handle handle = nullptr;
    Rect r{};
    if (!dialog || current_ < 0 || !get_dialog_item(dialog, current_, &kind, &handle, &r)) return;
    GrafPtr saved = get_port();
    set_port(dialog);
    const uint32_t saved_fore = get_fore_color24();
    set_fore_color24(0x000000);
    const Rect line{int16_t(r.bottom - 1), r.left, r.bottom, r.right};
    paint_rect(&line);

    Handle pictures[7] = {};
    for (int i = 0; i < 7; ++i) {
        pictures[i] = tab_picture(pictures_[i]);
        if (pictures[i]) lock_handle(pictures[i]);
    }
    const int16_t top = r.top, bottom = int16_t(r.top + current_cap_height_);
    for (int32_t i = 0; i < count_; ++i) {
        const dialog_tab_entry& tab = tabs_[i];
        const bool is_current = tab.tab_item == current_;
        const int16_t left_width = is_current ? current_left_width_ : other_left_width_;
        const int16_t right_width = is_current ? current_right_width_ : other_right_width_;
        Handle* three = pictures + (is_current ? 0 : 3);
        const int32_t x = r.left + tab.left;
        const Rect left_cap{top, int16_t(x), bottom, int16_t(x + left_width)};
        // The middle takes what the caps leave: a tab 100 wide at x 0 with caps of 8 has its
        // middle from 8 to 92.
        const Rect middle{top, int16_t(x + left_width), bottom, int16_t(x + tab.width - right_width)};
        const Rect right_cap{top, int16_t(x + tab.width - right_width), bottom, int16_t(x + tab.width)};
        draw_picture_over(three[0], left_cap);
        draw_picture_over(three[1], middle);
        draw_picture_over(three[2], right_cap);
        const int32_t title_width = TitleWidth(tab);
        Str255 title{};
        set_pstring(title, tab.title);
        set_fore_color24(0x000000);
        // Centres the title in the middle part: 60 pixels of text between 8 and 92 start at 8 +
        // (84 - 60) / 2 = 20.
        move_to(int16_t(middle.left + (middle.right - middle.left - title_width) / 2),
                int16_t(bottom - kTitleLift));
        draw_string(title);
    }
    for (Handle picture : pictures)
        if (picture) unlock_handle(picture);
    set_fore_color24(saved_fore);
    set_port(saved);
}

void CDialogTabs::Click(Point local) {
    if (local.v - top_ > current_cap_height_) return;
    const int32_t distance = local.h - left_;
    for (int32_t i = 0; i < count_; ++i) {
        // The first tab whose right edge lies beyond the point wins. With widths 60 and 80,
        // distance 59 picks the first and 60 the second; beyond the last tab nothing is selected.
        if (tabs_[i].left + tabs_[i].width > distance) {
            Select(tabs_[i].tab_item);
            return;
        }
    }
}
