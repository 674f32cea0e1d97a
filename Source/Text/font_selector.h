#pragma once
// The font selector: a modal dialog (3002) listing the font manager's families, with a "Style" popup
// (menu 3002) of the chosen family's styles. While it is open each choice is applied at once to the
// target text as an undo step; Cancel gives the text back the font it had when the dialog opened.
//
// The text tool's calling order: create_font_selector (none: report error 2); selector->RunModal(true)
// (1 when accepted); when accepted, GetChosenFont; close_font_selector in every case.
#include <cstdint>
#include <string>
#include <vector>

#include "Controls/dialog_handler.h"

class CFont;
struct text_block;
struct list_record;

constexpr int16_t kFontSelectorDialog = 3002;
constexpr int16_t kFontSelectorStyleMenu = 3002;

class CFontSelector : public CDialogHandler {
  public:
    CFontSelector(WindowPtr owner, const Point* position);
    ~CFontSelector() override;

    void DrawItem(int32_t item) override;
    int16_t ItemHit(int32_t item, event_record* event) override;
    int16_t OtherEvent(event_record* event) override;
    void ClickInTarget(event_record* event, Point local) override;
    void HoverInTarget(event_record* event, Point local) override;
    void Update() override;
    bool KeyFilter(uint8_t character, event_record* event) override;
    bool Validate() override;
    void Cancelled() override;

    // The font of the selected family and style; null when none is selected or none matches.
    CFont* GetChosenFont();
    // The selected row's family name (at most 255 bytes) and a terminating zero; its length, 0 for none.
    int32_t GetSelectedFamily(char* buffer);
    // Selects the row of that family, rebuilds the styles and applies the choice; false when no row has it.
    bool SelectFamily(const char* name);
    // Makes style n (from 1; out of range gives 1) the chosen one and applies it.
    void ChooseStyle(int16_t n);

    // The number of rows and a row's family name.
    int16_t FamilyCount() const { return int16_t(families_.size()); }
    const std::string& FamilyAt(int16_t row) const { return families_[size_t(row)]; }
    int16_t StyleIndex() const { return style_index_; }
    MenuHandle StyleMenu() const { return style_menu_; }

  private:
    friend CFontSelector* create_font_selector(WindowPtr owner, text_block* target, int16_t option);
    friend void close_font_selector(CFontSelector* selector);
    bool FillFamilyList();
    void FillStyleMenu();
    void ApplySelection();
    bool HandleListEvent(event_record* event);

    list_record* family_list_ = nullptr;
    Rect list_frame_{};
    Rect list_box_{};
    CDialogPopup* style_popup_ = nullptr;
    MenuHandle style_menu_ = nullptr;
    int16_t style_index_ = 1;
    text_block* target_ = nullptr;
    CFont* initial_font_ = nullptr;
    std::vector<std::string> families_; // the rows' texts
};

// Makes the selector over the owner window for the target (null: nothing is applied while it runs); null,
// with nothing left allocated and menu 3002 out of the menu list, when the menu, the selector, its popup or
// its list cannot be had.
CFontSelector* create_font_selector(WindowPtr owner, text_block* target, int16_t option);
// Deletes the selector and its style menu and takes menu 3002 out of the menu list; with null only the
// latter.
void close_font_selector(CFontSelector* selector);
