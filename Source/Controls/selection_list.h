#pragma once
// The list palette of the stored selection paths of the current path library, with their 30 by 30
// icons: a double click places the chosen path as the selection of the current document, centred in its
// window; an item dragged out onto a document window is placed where it is dropped.
#include <cstdint>

#include "Controls/palette_lists.h"

class CSelectionListItem : public CListItem {
  public:
    // Releases the icon resource (it belongs to the library file).
    ~CSelectionListItem() override;
    int32_t id = 0; // the path's resource id
};

class CSelectionBuddy : public CListBuddy {
  public:
    CSelectionBuddy();
    ~CSelectionBuddy() override;
    // Lists the library's paths that have an icon, in resource order.
    void Reload() override;
    void SelectionChanged() override;
    // The path's bounds at the current document's zoom; false without a document, an item or the path.
    bool GetDragSize(int16_t* height, int16_t* width) override;
    void DropOutside(Point screen) override;
    void DoubleClick() override;
    // A right click offers the list's menu: the document's chosen outlines saved as a path, or the chosen
    // path deleted; the list is read again after either.
    int16_t ContextClick(event_record* event, int16_t flag) override;

    const CSelectionListItem* CurrentItem() const;

  private:
    // The stored path's bounds origin (16.16 left, top), set by GetDragSize.
    Fixed origin_left = 0, origin_top = 0;
};

// The list the Selections palette shows (the one made last), null while none is; its scroll bar and the
// chosen path's name reach it through this.
CSelectionBuddy* shown_selection_list();
