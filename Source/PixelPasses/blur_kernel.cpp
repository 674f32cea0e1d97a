// The circular kernel sampler. Pixels: 32-bit top byte, red, green, blue; coverage is 255 minus the top
// byte unless the caller keeps coverage in the top byte; mask values are the lowest byte of a cell.
#include "PixelPasses/blur_kernel.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <vector>

#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Platform/DAR32_14/dar_math.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Selections/channel_entry.h"
#include "Selections/mask_channel.h"

namespace {

// No side of a kernel reaches further than the largest canvas, so its extent keeps to 16 bits.
constexpr int64_t kMaxKernelReach = max_canvas_side;

int kernel_cells(const blur_kernel* k) {
    const int rows = k->extent.bottom - k->extent.top, columns = k->extent.right - k->extent.left;
    return rows > 0 && columns > 0 ? rows * columns : 0;
}

// A row or column index brought into the picture: wrapped to the opposite side once, else (or when one
// wrap does not reach) the nearest edge.
int kernel_index(int i, int size, bool wrap) {
    if (wrap) {
        if (i < 0)
            i += size;
        else if (i >= size)
            i -= size;
    }
    return std::clamp(i, 0, size - 1);
}

struct kernel_source {
    IPictureDatabase* db;
    bool mask;
    int row;
    // n cells of the row from column first, all inside the picture.
    void read(int first, int n, uint32_t* out) const {
        if (n <= 0) return;
        if (mask)
            db->pb_get_mask(short(row), short(first), short(n), out, 0, false);
        else
            db->pb_get(short(row), short(first), short(n), out);
    }
};

} // namespace

void blur_kernel_init(blur_kernel* kernel, Fixed radius) {
    kernel->radius = radius;
    kernel->weights = nullptr;
    // floor(0.5 - radius), an arithmetic shift of the 16.16 difference.
    const int64_t n = std::clamp<int64_t>((int64_t{0x8000} - int64_t{radius}) >> 16, -kMaxKernelReach, 1);
    kernel->extent = Rect{int16_t(n), int16_t(n), int16_t(1 - n), int16_t(1 - n)};
}

bool build_kernel_weights(blur_kernel* kernel) {
    free_ptr(reinterpret_cast<Ptr>(kernel->weights));
    kernel->weights = nullptr;
    const int cells = kernel_cells(kernel);
    if (cells == 0) return true;
    // A table beyond what one block can hold is refused like one the memory cannot give.
    if (int64_t{cells} * 4 > INT32_MAX) return false;
    const int32_t bytes = cells * 4;
    (void)RIP_instance().GetTileManager().memory_prep(uint64_t(bytes));
    kernel->weights = reinterpret_cast<int32_t*>(alloc_ptr(bytes));
    if (kernel->weights == nullptr) return false;
    if (cells == 1) {
        kernel->weights[0] = 65536;
        return true;
    }
    const Rect e = kernel->extent;
    const double g = 1.0 / (double(kernel->radius) / 65536.0);
    // Each weight kept as a float, their sum in double, as the normalised table is made from them.
    double sum = 0.0;
    std::vector<float> kept(size_t(cells), 0.0f);
    size_t at = 0;
    for (int i = e.top; i < e.bottom; ++i)
        for (int j = e.left; j < e.right; ++j) {
            const double d2 = (i * g) * (i * g) + (j * g) * (j * g);
            const float w = d2 >= 1.0 ? 0.0f : float(1.0 - 3.0 * d2 + 2.0 * d2 * std::sqrt(d2));
            kept[at++] = w;
            sum += double(w);
        }
    for (int c = 0; c < cells; ++c) {
        kernel->weights[c] = sum == 0.0 ? 0 : int32_t(double(kept[size_t(c)]) / sum * 65536.0 + 0.5);
    }
    return true;
}

void blur_kernel_free(blur_kernel* kernel) {
    free_ptr(reinterpret_cast<Ptr>(kernel->weights));
    kernel->weights = nullptr;
}

void read_kernel_row(picture* picture, const channel_entry* channel, int16_t row, int16_t column,
                     int16_t count, uint32_t* buffer) {
    if (picture == nullptr || count <= 0 || picture->height <= 0 || picture->width <= 0) return;
    const bool mask = channel != nullptr;
    IPictureDatabase* db = mask ? (channel->mask != nullptr ? slot_database(channel->mask->plane) : nullptr)
                                : slot_database(picture->image_plane);
    if (db == nullptr) return;
    const bool wrap = picture->wrap_on != 0;
    const int width = picture->width;
    const kernel_source source{db, mask, kernel_index(row, picture->height, wrap)};
    // Slots [0, left_end) lie left of the picture, [right_from, count) right of it, the rest inside.
    const int c0 = column, n = count;
    const int left_end = std::clamp(-c0, 0, n), right_from = std::clamp(width - c0, left_end, n);
    source.read(c0 + left_end, right_from - left_end, buffer + left_end);

    // A cell of the picture as a clamped slot takes it: fully transparent without wrap-around.
    auto edge_cell = [&](int at) {
        uint32_t cell = 0;
        source.read(at, 1, &cell);
        return wrap ? cell : cell | 0xFF000000u;
    };
    if (left_end > 0) {
        int clamped = left_end; // slots a wrap does not reach
        if (wrap) {
            const int first = std::clamp(-c0 - width, 0, left_end); // slots from here wrap into the row
            source.read(c0 + first + width, left_end - first, buffer + first);
            clamped = first;
        }
        if (clamped > 0) std::fill(buffer, buffer + clamped, edge_cell(0));
    }
    if (right_from < n) {
        int clamped_from = right_from;
        if (wrap) {
            const int end = std::clamp(2 * width - c0, right_from, n);
            source.read(c0 + right_from - width, end - right_from, buffer + right_from);
            clamped_from = end;
        }
        if (clamped_from < n) std::fill(buffer + clamped_from, buffer + n, edge_cell(width - 1));
    }
}

void gather_kernel_pixels(const blur_kernel* kernel, picture* picture, const channel_entry* channel,
                          int16_t row, int16_t column, uint32_t* buffer) {
    const Rect e = kernel->extent;
    const int columns = e.right - e.left;
    if (kernel_cells(kernel) == 0) return;
    for (int r = e.top; r < e.bottom; ++r) {
        read_kernel_row(picture, channel, int16_t(row + r), int16_t(column + e.left), int16_t(columns),
                        buffer);
        buffer += columns;
    }
}

uint32_t apply_kernel_weights(const blur_kernel* kernel, const uint32_t* buffer, bool coverage_mode,
                              bool coverage_in_top, bool low_byte_mode, bool top_byte_mode) {
    const int cells = kernel->weights != nullptr ? kernel_cells(kernel) : 0;
    const int32_t* weights = kernel->weights;
    if (coverage_mode) {
        int64_t total = 0, red = 0, green = 0, blue = 0;
        bool partial = false;
        for (int c = 0; c < cells; ++c) {
            const int64_t weight = weights[c];
            if (weight == 0) continue;
            const uint32_t p = buffer[c];
            const int64_t top = p >> 24, cov = coverage_in_top ? top : 255 - top;
            int64_t m;
            if (cov == 0) {
                partial = true;
                continue;
            }
            if (cov == 255) {
                m = weight * 64;
            } else {
                m = (weight * cov * 257) >> 10;
                partial = true;
            }
            total += m;
            red += int64_t((p >> 16) & 0xFF) * m;
            green += int64_t((p >> 8) & 0xFF) * m;
            blue += int64_t(p & 0xFF) * m;
        }
        // Nothing covered: no colour and no coverage, in whichever convention the top byte holds it.
        if (total <= 0) return coverage_in_top ? 0u : 0xFF000000u;
        const int64_t a = std::min<int64_t>(((total * 255 >> 6) + 0x8000) >> 16, 255);
        const uint32_t top = uint32_t(coverage_in_top ? a : 255 - a);
        auto channel = [&](int64_t sum) -> uint32_t {
            int64_t v;
            if (!partial) {
                v = ((sum >> 6) + 0x8000) >> 16;
            } else if (total > 128) {
                // sum / total in 16.16 through the quotient 64 / total, both rounded to nearest.
                const Fixed q = fixed_div(Fixed(64 << 16), Fixed(total));
                v = ((int64_t(fixed_mul(Fixed(sum), q)) >> 6) + 0x8000) >> 16;
            } else {
                // So little coverage that 64 / total does not fit 16.16: the quotient taken whole.
                v = (sum * 2 + total) / (2 * total);
            }
            return uint32_t(std::clamp<int64_t>(v, 0, 255));
        };
        return top << 24 | channel(red) << 16 | channel(green) << 8 | channel(blue);
    }
    auto mean = [](int64_t sum) { return uint32_t(std::clamp<int64_t>((sum + 0x8000) >> 16, 0, 255)); };
    if (low_byte_mode || top_byte_mode) {
        const int shift = low_byte_mode ? 0 : 24;
        int64_t sum = 0;
        for (int c = 0; c < cells; ++c)
            if (weights[c] != 0) sum += int64_t(weights[c]) * ((buffer[c] >> shift) & 0xFF);
        return mean(sum) << shift;
    }
    int64_t red = 0, green = 0, blue = 0;
    for (int c = 0; c < cells; ++c) {
        const int64_t weight = weights[c];
        if (weight == 0) continue;
        red += weight * ((buffer[c] >> 16) & 0xFF);
        green += weight * ((buffer[c] >> 8) & 0xFF);
        blue += weight * (buffer[c] & 0xFF);
    }
    return mean(red) << 16 | mean(green) << 8 | mean(blue);
}
