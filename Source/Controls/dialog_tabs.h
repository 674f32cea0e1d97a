#pragma once
// A strip of tabs over several pages of a handler's dialog. Every tab is a user item that carries the strip
// as its custom object; all tab items lie on one spot, so the strip draws and hit-tests itself through the
// current one. A page is every item from its first item to its tab item; the item after the tab item holds
// the tab's title and is hidden once read.
#include <cstdint>

#include "Controls/dialog_handler.h"

struct dialog_tab_entry {
    int16_t first_item; // first item of the tab's page
    int16_t tab_item;   // the tab, also the page's last item
    int32_t left;       // within the strip
    int32_t width;
    char title[256];
};

class CDialogTabs : public dialog_custom_object {
  public:
    explicit CDialogTabs(CDialogHandler* handler);
    ~CDialogTabs() override;
    CDialogTabs(const CDialogTabs&) = delete;
    CDialogTabs& operator=(const CDialogTabs&) = delete;

    // Left cap, middle and right cap of the current tab, the same three of the other tabs, and a seventh
    // picture kept with them.
    void SetPictures(int16_t current_left, int16_t current_middle, int16_t current_right, int16_t other_left,
                     int16_t other_middle, int16_t other_right, int16_t spare);
    // Adds a page; false when the table cannot grow (the page is left as it was).
    bool AddTab(int16_t first_item, int16_t tab_item);
    // True when the current tab changed.
    bool Select(int16_t tab_item);
    void Draw() override;
    void Click(Point local) override;
    int16_t GetCurrent() const { return current_; }

    int32_t TabCount() const { return count_; }
    const dialog_tab_entry* Tab(int32_t index) const;

  private:
    void Layout();
    void ShowPage(const dialog_tab_entry& tab, bool show);
    dialog_tab_entry* FindTab(int16_t tab_item);
    int32_t TitleWidth(const dialog_tab_entry& tab) const;

    CDialogHandler* handler_;
    dialog_tab_entry* tabs_ = nullptr;
    int32_t count_ = 0, capacity_ = 0;
    int16_t current_ = -1;
    int16_t top_ = 0, left_ = 0;
    int16_t pictures_[7] = {};
    int16_t current_cap_height_ = 0, current_left_width_ = 0, current_right_width_ = 0;
    int16_t other_left_width_ = 0, other_right_width_ = 0;
};
