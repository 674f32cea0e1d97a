#pragma once
// The program's main routine once its windows exist: the two start-up stages, the event loop and the
// release of the long-lived singletons.
#include <cstdint>

#include "Base/older_version_folders.h"
#include "Platform/DAR32_14/dar_types.h"

// False when start-up failed (the user has been told why); the process then ends with a failure status.
bool run_application();
void init_application_globals();
// The second start-up stage; false ends start-up before the loop.
bool init_application();

// Where the frame opens from the frame rectangle kept with the palette locations (top, left, bottom, right;
// all zero when none is kept) and the show command the program was started with: a bottom above the top
// marks a maximised frame (the bottom mirrored below the top); without a rectangle the frame opens
// maximised unless it was asked to start minimised.
struct frame_placement {
    int show;
    bool move; // the frame takes rect
    Rect rect;
};
frame_placement place_frame_from(Rect saved, int show_command);

int16_t cpuid_available();
bool has_fpu();
void init_window_metrics();
void get_application_folder(int16_t* volume, int32_t* folder_id, unsigned char* name);
// The 256-byte block with the version text as a length-prefixed string; null when memory is short.
unsigned char* make_version_text();

// Window metrics used by the document window layout.
constexpr int kWindowMetricCount = 16;
extern int16_t window_metrics[kWindowMetricCount];
