#pragma once
// The Preferences dialog: the General page (dialog 21), the brush tracking page of the stroke code and the
// Memory and scratch disk page (dialog 12), shown one after another at one place. What the pages change
// is gathered into one record first and applied only when a page ends with OK.
#include <cstdint>
#include <string>

#include "AppShell/preferences.h"
#include "FileFormats/document_save.h"
#include "Platform/DAR32_14/dar_windows.h"
#include "Shapes/shape_tool_prefs.h"
#include "Strokes/brush_tracking.h"

// Results of a page: the next page, or the end.
constexpr int16_t kPageGeneral = 1, kPageTracking = 2, kPageMemory = 3, kPagesOk = 4, kPagesCancel = 5;

struct general_page_record {
    std::string brush_library, paper_library, path_library, image_portfolio; // passed through
    uint16_t session_age_limit = 0;
    int16_t brush_size_step = 0;    // the stored real, truncated
    uint16_t magnifier_percent = 0; // the step above 100 %
    uint8_t option_bit0 = 0, option_bit3 = 0, option_bit4 = 0;
    uint8_t ask_before_commit = 0;
    uint8_t brush_ghost = 0;
    uint16_t default_unit = 1;
    uint16_t brush_cursor = 0;
    uint16_t platform_bits = 0;
    uint8_t effect_bits[4] = {0, 0, 0, 0};
    uint16_t cursor_family = 1;
    uint32_t brush_cursor_color = 0;
};

struct memory_page_record {
    int32_t memory_percent = 0;
    std::string scratch_folder;
};

struct preferences_record {
    save_options file_save{};
    int16_t undo_depth = 0;
    tracking_settings tracking{};
    shape_tool_prefs_record shapes{};
    general_page_record general;
    memory_page_record memory;
    psts_settings psts;
};

// Gathers every part from where it is kept, and applies a record back (general_prefs written).
void gather_preferences(preferences_record* record);
void apply_preferences(const preferences_record& record);
// The General page's record to and from general_prefs (nothing written).
general_page_record general_page_from_prefs();
void general_page_to_prefs(const general_page_record& record);

// Runs the pages from first_page (1 General, 2 brush tracking, 3 Memory) until OK or Cancel.
void run_preferences_dialog(int16_t first_page);
int16_t general_page(general_page_record* record);
int16_t memory_page(memory_page_record* record);

// The one place the pages share: remember_page_position with a null dialog opens dialog_id centred only
// to learn its corner (moved 60 pixels up); with a dialog it takes the dialog's corner.
void remember_page_position(WindowPtr dialog, int16_t dialog_id);
void move_to_page_position(WindowPtr dialog);
