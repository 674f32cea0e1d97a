#pragma once
// The current frame stack as a QuickTime movie: one video track whose frames are coded as a sequence
// with the codec and settings chosen in the standard compression dialog, at its frame rate.
#include <cstdint>

#include "Platform/DAR32_14/dar_types.h"
#include "Platform/QuickTime/quicktime.h"

constexpr int16_t kTextSavingQuickTimeMovie = 365;

// Adds the video track of the current stack to the movie: false when a step failed (its alert shown).
bool add_quicktime_video_track(Movie movie, Handle data_reference, OSType data_reference_type);
// Codes every frame into the media: 0, -108 when memory is short, another status when a step failed or
// the compression dialog was cancelled.
OSErr add_quicktime_frames(Media media, const Rect& frame);
// Alert 6 with the text; the code is not shown.
void report_quicktime_error(OSErr code, const char* text);

// The sample duration in the media's time scale of 600 for a 16.16 frame rate: 600 / rate, or 20 (30
// frames a second) for a rate of 0.
int32_t quicktime_sample_duration(Fixed frame_rate);
// The name with ".mov" appended unless it ends so already (in any case) or is longer than 251 characters.
void add_movie_extension(unsigned char* name);
