#pragma once
// The pattern library: the pictures of the library block file that the contents manager holds for
// patterns, one of them the current pattern, loaded as a picture with its reduced copies (one tile, plain
// averages) so that fills and the clone source read it at the pattern scale, any size. Capture Pattern
// adds the canvas's rectangular selection to the file, Check Out Pattern opens the current pattern as a
// new document, and the pattern selector lists the file's items with their thumbnails.
#include <cstdint>
#include <vector>

#include "Controls/drop_down_list.h"
#include "Platform/DAR32_14/dar_types.h"

struct canvas;
struct picture;
struct library_file;

// The item settings a pattern keeps: its tiling kind (0 tile, 1 brick by rows, 2 brick by columns) and its
// offset as a 16.16 fraction of its height (kind 1) or width (kind 2).
constexpr int kPatternSettingKind = 0;
constexpr int kPatternSettingOffset = 1;

// The held pattern library file, or null.
library_file* pattern_library_file();
// The names of the current library file and pattern (empty when none).
ConstStringPtr pattern_library_name();
ConstStringPtr pattern_name();

// Makes the named library file in the folder the held pattern library (a missing one is made empty), then
// loads its first pattern when the current one is not in it; false when the file cannot be opened or is
// damaged (message 19), the held library then unchanged.
bool open_pattern_library(ConstStringPtr name, int16_t volume, int32_t folder);
// Start-up: open_pattern_library, an empty library (a first run's) first given the generated patterns.
bool open_pattern_library_at_start(ConstStringPtr name, int16_t volume, int32_t folder);
// Loads the named pattern of the held library as the current pattern, the pattern scale set to the scale
// (16.16, held to 1/16..16); false, with the current pattern kept, when the library lacks it or it cannot
// be read.
bool load_pattern(ConstStringPtr name, int32_t scale);
// Forgets the current pattern and its picture (at exit, and for tests).
void release_current_pattern();

// The current pattern's size, before its scale; 0 x 0 without one.
int32_t current_pattern_width();
int32_t current_pattern_height();
// Count pixels of the current pattern's row y from column x on (0x00rrggbb), the pattern repeated across and
// down as it tiles; false, with nothing written, without a pattern.
bool current_pattern_row(int32_t y, int32_t x, int32_t count, uint32_t* out);
// The current pattern's scale, 16.16 (the material scales' pattern_scale).
int32_t get_pattern_scale();

// Adds the rectangle of the canvas's image as a pattern of that name to the held library (an item of that
// name replaced) and makes it current; false when it cannot be stored whole (nothing is then left of it).
bool add_pattern_from_rect(canvas* doc, const Rect& area, ConstStringPtr name);
// A new untitled canvas of the current pattern's picture with its reduced copies; null without a pattern.
[[nodiscard]] canvas* pattern_document();

// Check Out Pattern shows the new document in a window; the document windows live above this folder, so
// the shell installs open_document_window. False when it is not shown.
using pattern_window_proc = bool (*)(canvas* c);
void set_pattern_window_opener(pattern_window_proc proc);
bool open_pattern_document_window(canvas* c);
// Define Pattern: the document wraps as a pattern does and becomes the clone source.
void use_document_as_pattern_source(canvas* document);
// Making the pattern the clone source reaches the clone state above this folder through the shell: use
// makes the picture the clone source (null: the pattern is no longer one), is_source tells whether it is,
// use_document makes a document the clone source.
struct pattern_clone_source_hooks {
    void (*use)(picture* pattern) = nullptr;
    bool (*is_source)(const picture* pattern) = nullptr;
    void (*use_document)(canvas* document) = nullptr;
};
void set_pattern_clone_source_hooks(const pattern_clone_source_hooks& hooks);

// The pattern selector: the held library's patterns with their thumbnails, in record order; a choice loads
// the pattern at scale 1.0 and makes it current.
class CPatternSelector : public CDropDownListControl {
  public:
    CPatternSelector();
    ~CPatternSelector() override = default;
    void ItemChosen() override;
    void LoadItems() override;
};
CPatternSelector* get_pattern_selector();
void delete_pattern_selector();
// Refills the selector keeping the current pattern's name as its item.
void reload_pattern_selector();
// Selects the named pattern in the selector and loads it; false when the selector lacks it.
bool select_pattern_by_name(ConstStringPtr name);
