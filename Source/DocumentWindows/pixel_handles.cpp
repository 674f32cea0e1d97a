#include "DocumentWindows/pixel_handles.h"

#include <cstring>

#include "Pictures/layer_pictures.h"
#include "Platform/DAR32_14/dar_memory.h"

pixel_handle new_pixel_handle(int16_t height, int16_t width) {
    const Rect r{0, 0, height, width};
    const int32_t bytes = pixel_block_bytes(r);
    if (bytes <= 0) return nullptr;
    prepare_desired_memory();
    Handle h = NewHandle(bytes);
    if (!h) return nullptr;
    std::memcpy(*h, &r, sizeof r);
    return h;
}

pixel_handle scale_pixel_handle(pixel_handle handle, int16_t height, int16_t width) {
    Rect from{};
    if (!pixel_block_bounds(handle, &from)) return nullptr;
    const int rows = from.bottom - from.top, columns = from.right - from.left;
    if (rows == height && columns == width) return handle;
    pixel_handle out = new_pixel_handle(height, width);
    if (!out) return nullptr;
    const auto* src = reinterpret_cast<const uint32_t*>(*handle + 8);
    auto* dst = reinterpret_cast<uint32_t*>(*out + 8);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            dst[y * width + x] = src[(y * rows / height) * columns + x * columns / width];
    return out;
}
