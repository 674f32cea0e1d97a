#pragma once
// Pictures of what the headless presenter shows, written under the build folder for a person to look at.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "Platform/DAR32_14/dar_windows.h"
#include "Platform/Display/display.h"
#include "Platform/Win32/win32.h"

namespace window_png {

// Writes a screen rectangle of the frame the presenter last showed (nothing is composed anew) to
// <build folder>/<folder>/<name> (folder may be empty); the path written, empty on failure.
inline std::string write_screen_rect(const Rect& r, const std::string& folder, const std::string& name) {
    int width = 0, height = 0;
    const uint32_t* frame = display::frame(&width, &height);
    if (!frame) return {};
    const int left = std::max<int>(0, r.left), top = std::max<int>(0, r.top);
    const int right = std::min<int>(width, r.right), bottom = std::min<int>(height, r.bottom);
    if (right <= left || bottom <= top) return {};
    const char* dir = std::getenv("GESSARY_BUILD_DIR");
    std::string path = std::string(dir && *dir ? dir : GESSARY_BUILD_DIR);
    if (!folder.empty()) {
        path += "/" + folder;
        std::filesystem::create_directories(path);
    }
    path += "/" + name;
    const uint32_t* start = frame + size_t(top) * size_t(width) + size_t(left);
    return display::write_png_file(path, start, right - left, bottom - top, width) ? path : std::string();
}

// Writes the window with its frame, composed now; the path written, empty on failure.
inline std::string write_window(WindowPtr w, const std::string& folder, const std::string& name) {
    win32_present();
    Rect r{};
    get_window_bounds(w, window_bounds_with_frame, &r);
    return write_screen_rect(r, folder, name);
}

// The window's content as the screen shows it, composed now, row by row (0 where it leaves the screen).
inline std::vector<uint32_t> window_content(WindowPtr w) {
    win32_present();
    int width = 0, height = 0;
    const uint32_t* frame = display::frame(&width, &height);
    Rect r{};
    get_window_bounds(w, window_bounds_content, &r);
    std::vector<uint32_t> out;
    for (int y = r.top; y < r.bottom && frame; ++y)
        for (int x = r.left; x < r.right; ++x)
            out.push_back(y >= 0 && y < height && x >= 0 && x < width ? frame[size_t(y) * width + x] & 0xFFFFFF
                                                                      : 0u);
    return out;
}

} // namespace window_png
