#pragma once
// The paper selector: the papers of the working library that have icons, in the icons' order, as the
// "Current Paper" swatch opens them; a choice makes the paper current and records it. Its items make the
// custom palette buttons that choose a paper again.
#include <cstdint>

#include "Controls/drop_down_list.h"
#include "Platform/DAR32_14/dar_types.h"

class palette_obj;

class CPaperSelector : public CDropDownListControl {
  public:
    CPaperSelector();
    ~CPaperSelector() override = default;
    // Chooses the current item's paper and redraws "Current Paper".
    void ItemChosen() override;
    // One item per 'FSPI' icon of the working library: the icon and its paper's name.
    void LoadItems() override;
    CCustomPalCommand* NewCommand(int16_t n) override;
    // The button command for item index: null for an index with bit 15 set or beyond the items.
    CCustomPalCommand* NewItemCommand(int16_t index);
};

CPaperSelector* get_paper_selector();
// At exit.
void delete_paper_selector();
// Rebuilds the list from the library's icons and makes the named paper its current item (nothing is
// applied); nothing before the selector is first used.
void reload_paper_selector_items(ConstStringPtr current);
// Selects the named paper in the selector and applies it; nothing for an empty name.
void select_paper_in_selector(ConstStringPtr name);

// The palettes make the button command that chooses a paper (library file name, paper name); the shell
// installs the maker, null makes none.
using paper_command_maker = CCustomPalCommand* (*)(ConstStringPtr library, ConstStringPtr paper);
void set_paper_command_maker(paper_command_maker maker);

// A paper button of a custom palette: the library (found by the caller at volume and folder) made the
// working one when it is not, then the paper chosen. False when the library does not open or lacks it.
bool choose_paper_of_library(ConstStringPtr library, int16_t volume, int32_t folder, ConstStringPtr paper);

// A press on "Current Paper": the selector's list opens below the swatch.
bool click_current_paper(palette_obj* widget, event_record* event);
