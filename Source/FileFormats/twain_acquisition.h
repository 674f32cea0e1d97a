#pragma once
// Scanning: the scanner source manager ("TWAIN_32.DLL" in the system's library folder, loaded by the full
// path that was checked), the application's and the chosen source's identities, the capabilities the
// program needs (one image, memory transfer, RGB or grey, no compression), the source's own window while
// it is enabled (every event passes the source first), and the image received in memory buffers, which
// acquired_image.h makes into a new document. Without a manager or a source the commands do nothing.
#include <cstdint>

// Messages of string list 1.
constexpr int16_t kMessageScanLayoutRefused = 50; // not 24-bit RGB or 8-bit grey, compressed, or no size
constexpr int16_t kMessageNoScanner = 690;         // no source manager, or no source to select or open

// At start-up: the application's identity and the frame window as the sources' parent.
void start_twain();
// File > Acquire > Acquire...: one picture from the default source (the one last chosen) as a new document.
void acquire_image();
// File > Acquire > Select Source...: the manager's selection dialog.
void select_twain_source();

// For tests: whether the manager or a source is open now, and how often the manager was opened.
bool twain_manager_is_open();
bool twain_source_is_open();
int32_t twain_manager_openings();
