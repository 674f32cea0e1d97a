#pragma once
// The Script palette's drop-down selector of recorded scripts: the scripts of the current storage (a
// script library's entries, or the 'RECS' resources of the script library's resource file) with 30 by 30
// previews, in storage order. Choosing one makes it the script the palette plays.
#include <cstdint>

#include "Controls/drop_down_list.h"

constexpr int16_t kScriptSelectorLayout = 10;
constexpr int32_t kScriptMenu = 165;

class CScriptSelector : public CDropDownListControl {
  public:
    CScriptSelector();
    ~CScriptSelector() override = default;
    void ItemChosen() override;
    // Lists the scripts of the current storage again. Memory running short ends the filling with no item.
    void LoadItems() override;
    // A command that plays script n, for a custom palette button.
    CCustomPalCommand* NewCommand(int16_t n) override;

    // How often the list was filled, for tests and diagnostics.
    uint32_t Rebuilds() const { return rebuilds; }

  private:
    uint32_t rebuilds = 0;
    bool refilling = false; // ItemChosen reached from LoadItems
};

// The selector, made and filled on first use; it lives until the program ends.
CScriptSelector* get_script_selector();
