#pragma once
// The brush tracker list of the brush lab: the brushes the user tried, read from the tracker list file
// (support item 20) and shown by the Brush Tracker palette ("Image List" and "Tracker" widgets).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Controls/palette_lists.h"

class palette_obj;
struct BrushVariant;

// How the tracker list shows its brushes: 1 list, 2 thumbnails, 3 strokes. The list is always shown as
// a list.
int16_t tracker_display_mode();

// One tracked brush: its category and variant names (at most 63 bytes each, in the stored character
// set) and, when the list holds them, its settings as the user had them.
struct tracker_entry {
    tracker_entry() = default;
    tracker_entry(std::string category, std::string variant,
                  std::shared_ptr<const BrushVariant> settings = {})
        : category(std::move(category)), variant(std::move(variant)), settings(std::move(settings)) {}
    std::string category;
    std::string variant;
    std::shared_ptr<const BrushVariant> settings; // null: the names only
    // Same names, and the same settings or none on both sides.
    bool operator==(const tracker_entry& other) const;
};
// The most brushes a tracker list holds; a file with more keeps the first ones.
constexpr size_t kTrackerListLimit = 256;
// The tracker list text: a root element holding one <brush category="..." variant="..."/> element per
// brush; an element may hold the brush's own definition, embedded, which gives the entry its settings
// when it reads whole with its hash matching (else the entry keeps its names only). Other elements are
// passed over. False, with out emptied, when the text is not well-formed XML.
bool parse_tracker_list(const char* text, size_t size, std::vector<tracker_entry>* out);
// The tracker list text of the entries, each entry with settings holding its definition embedded; false
// when the stream failed.
bool write_tracker_list(const std::vector<tracker_entry>& entries, FILE* stream);
// Writes the entries as the tracker list file of the user folder: beside it first, then renamed over it,
// so that a failed write leaves the old list. A file there that is no tracker list is kept aside under
// "<name> (unreadable)" first. False when nothing was written.
bool save_tracker_list(const std::vector<tracker_entry>& entries);
// The brushes of the tracker list file; false, with out emptied, when there is none or it is damaged
// (the file is left as it is).
bool load_tracker_list(std::vector<tracker_entry>* out);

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
    // A press painted with the variant under those names: it heads the list, once (a brush already
    // tracked with the same settings moves up; changed settings are a brush of their own), the oldest
    // brush leaves a full list, and the file is written. Nothing for a blank variant (no radius). True
    // when the list changed.
    bool Track(const BrushVariant& variant, const std::string& category, const std::string& name);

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
// After a brush stroke: the current variant joins the tracker list the palette shows (nothing while the
// palette shows none).
void track_current_brush();
