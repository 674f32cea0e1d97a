#pragma once
// Brush looks: saved drawing states kept in look library files ('FSBL' resource files) as recorded
// script blocks ('BLKS' chains) with a 65 x 64 thumbnail ('PICT', the look's name) each. One look library
// is current; the look selector lists its looks. A look plays only when it is chosen, and only the tokens
// a settings snapshot is made of: anything else in its block stops it.
#include <cstdint>

#include "Controls/drop_down_list.h"
#include "Platform/DAR32_14/dar_types.h"

constexpr uint32_t kLookLibraryFileType = 0x4653424C; // 'FSBL'

struct look_library_record {
    uint8_t name[64]; // file name of the look library; empty while the main resource file serves
    int16_t volume;
    int32_t folder;
    int16_t refnum;        // -1 before any look library is opened
    uint8_t look_name[32]; // the look applied last
    uint8_t look_playing;  // 1 while a look's block plays
};
extern look_library_record look_library_state;

// -1 while no look library is open.
int16_t look_library_refnum();
int16_t look_library_volume();
int32_t look_library_folder();
const uint8_t* look_library_name();
// Makes an open resource file the look library (tests and start-up); the previous one is not closed.
void set_look_library(int16_t refnum, int16_t volume);

// Opens the named file (read and write, else read only) as the look library; the previous one is closed
// unless it is the main resource file. False (error 117) when the file does not open.
bool open_look_library(const uint8_t* name, int16_t volume, int32_t folder);
// The library file dialog; false when cancelled. The selector is refilled; no look is applied.
bool choose_look_library();
// The menu's New Look: the drawing state saved as a look of the current look library, with a thumbnail
// from the selected area (error 622 without a selection).
void save_brush_look();
// The thumbnail: a frame Rect of 64 rows and 65 columns after a 16-bit size, then the 32-bit pixels;
// null without a selection or memory.
Handle make_look_thumbnail();
void store_look_thumbnail(const uint8_t* name);
// A 30 x 30 pixel handle from a thumbnail; null when the block does not hold every pixel its frame says.
pixel_handle look_picture_to_handle(Handle picture);
// Plays the block of the look whose picture has this id, then records the drawing state.
void play_look_script(int16_t picture_id);
// Whether a token may play in a look: the tokens of a settings snapshot and setting values.
bool look_token_allowed(uint16_t opcode);

class CLookSelector : public CDropDownListControl {
  public:
    class CLookCellInfo : public CellInfo {
      public:
        CLookCellInfo() = default;
        int16_t resource_id = 0;
    };
    CLookSelector();
    ~CLookSelector() override = default;
    // Applies the look of the current item.
    void ItemChosen() override;
    // One item per picture of the look library.
    void LoadItems() override;
    // The custom palette command that applies item n's look; null outside the list.
    CCustomPalCommand* NewCommand(int16_t n) override;
    int16_t ItemResourceId(int16_t n) const;
};

CLookSelector* get_look_selector();
void free_look_selector();
// Refills the selector keeping the current item when its picture still exists; applies nothing.
void reload_look_selector();
void apply_look_at(int16_t index);
// Makes the look of that name current and applies it; nothing for an empty or unknown name.
void select_look_by_name(const uint8_t* name);
// A custom palette's look button: opens the named look library (found among the library files) when it is
// not the current one, then applies the look unless it is the look applied last. False when the library
// is not found or does not open, or the look is not in it.
bool apply_look_by_names(const uint8_t* library, const uint8_t* look);
