#pragma once
// The brush tracker list of the brush lab: the brushes the user tried, read from the tracker list file
// (support item 20) and shown by the Brush Tracker palette ("Image List" and "Tracker" widgets).
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "Controls/palette_lists.h"

class palette_obj;

// How the tracker list shows its brushes: 1 list, 2 thumbnails, 3 strokes. The list is always shown as
// a list.
int16_t tracker_display_mode();

// One tracked brush: its category and variant names (at most 63 bytes each).
struct tracker_entry {
    std::string category;
    std::string variant;
    bool operator==(const tracker_entry&) const = default;
};
// The most brushes a tracker list holds; a file with more keeps the first ones.
constexpr size_t kTrackerListLimit = 256;
// The tracker list text: a root element holding one <brush category="..." variant="..."/> element per
// brush (an element may hold the brush's definition, which the list passes over; other elements are
// passed over too). False, with out emptied, when the text is not well-formed XML.
bool parse_tracker_list(const char* text, size_t size, std::vector<tracker_entry>* out);

class BLTrackerBuddy : public CListBuddy {
  public:
    BLTrackerBuddy();
    ~BLTrackerBuddy() override;
    // Reads the tracker list file again; without one, or with a damaged one, the list is empty.
    void Reload() override;
    int16_t DefaultViewMode() override { return kListViewRows; }
    const std::vector<tracker_entry>& Entries() const { return entries_; }
    // The items from entries (as the file gave them): their names are the variant names.
    void SetEntries(std::vector<tracker_entry> entries);

  private:
    std::vector<tracker_entry> entries_;
};

// The tracker list control the menus would ask for its item texts: none, so its menu's texts stay as the
// menus give them.
BLTrackerBuddy* get_tracker_buddy();
// The tracker list the Brush Tracker palette shows now (the one made last), null while none is: its scroll
// bar reaches it through this.
BLTrackerBuddy* shown_tracker_list();
// The list made for a palette widget of the Brush Tracker palette, filled from the file.
CPalettedBuddy* make_tracker_buddy(palette_obj* widget);
