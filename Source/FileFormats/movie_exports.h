#pragma once
// The movie files a frame stack can be saved as besides its own: an AVI movie (avi_movies.cpp), a
// QuickTime movie (quicktime_movies.cpp) and an animated GIF (gif_writer.cpp).
#include <cstdint>

// Asks for the file and writes the current stack as an AVI movie at the rate; false when nothing was
// written.
bool save_avi_movie(int16_t frames_per_second);
// Asks for the file and writes the current stack as a QuickTime movie; false when nothing was written.
bool save_quicktime_movie();
// Stores the current frame, asks for the file and the animation options and writes the current stack as
// an animated GIF: 0 written, 1 failed (the error was reported, or the frame could not be stored), 3
// cancelled.
int16_t save_frame_stack_gif();
