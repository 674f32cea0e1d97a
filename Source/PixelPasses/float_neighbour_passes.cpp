// The float neighbour passes. Cells: 32-bit single-precision floats, each row read once into the window
// and written once from the context's spare buffer.
#include "PixelPasses/float_neighbour_passes.h"

#include <algorithm>

#include "Controls/alerts.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Platform/DAR32_14/dar_memory.h"

namespace {

// The three rows around the one being written, at columns k - 1, k, k + 1 of each, with the edge columns
// standing in beyond the sides.
struct neighbourhood {
    const float *previous, *current, *next;
    int left, right; // k - 1 and k + 1, held inside the row

    float centre(int k) const { return current[k]; }
    template <class Each> void each_neighbour(int k, Each each) const {
        each(previous[left]);
        each(previous[k]);
        each(previous[right]);
        each(current[left]);
        each(current[right]);
        each(next[left]);
        each(next[k]);
        each(next[right]);
    }
};

struct window_rows {
    float* a = nullptr;
    float* b = nullptr;
    ~window_rows() {
        free_ptr(reinterpret_cast<Ptr>(a));
        free_ptr(reinterpret_cast<Ptr>(b));
    }
};

// The frame both passes share; cell(neighbourhood, k) gives the output of column k.
template <class Cell>
bool run_neighbour_pass(blur_context* context, picture_database plane, const Rect* area,
                        pass_progress_proc progress, Cell cell) {
    picture_database held = plane;
    struct release_on_exit {
        picture_database& slot;
        ~release_on_exit() { release_database_ref(slot); }
    } release{held};
    if (area == nullptr || slot_database(held) == nullptr) return true;
    if (!blur_context_setup(context, acquire_database_ref(held), picture_database{}, *area)) {
        // An area that misses the plane has nothing to do; one that is there lacked memory.
        const Rect& c = context->area;
        return c.right <= c.left || c.bottom <= c.top;
    }
    const Rect a = context->area;
    const int w = a.right - a.left, h = a.bottom - a.top;
    // A line of cells has no neighbourhood on one side: as with the blur, such an area is left as it is.
    if (w < 2 || h < 2) return true;
    blur_progress_callback = progress;
    window_rows rows;
    rows.a = reinterpret_cast<float*>(alloc_ptr(int32_t(w) * 4));
    rows.b = reinterpret_cast<float*>(alloc_ptr(int32_t(w) * 4));
    if (rows.a == nullptr || rows.b == nullptr) return false;
    IPictureDatabase* db = slot_database(context->working);
    auto read = [&](int r, float* into) {
        db->pb_get(short(a.top + r), a.left, short(w), reinterpret_cast<uint32_t*>(into));
    };
    float* previous = context->row_buffer;
    float* current = rows.a;
    float* next = rows.b;
    read(0, previous);
    std::copy(previous, previous + w, current);
    std::copy(previous, previous + w, next);
    float* out = context->spare_row_buffer;
    const float step = 1.0f / float(w + h);
    float f = 0.0f;
    for (int r = 0; r < h; ++r) {
        float* freed = previous;
        previous = current;
        current = next;
        next = freed;
        read(std::min(r + 1, h - 1), next);
        for (int k = 0; k < w; ++k)
            out[k] =
                cell(neighbourhood{previous, current, next, std::max(k - 1, 0), std::min(k + 1, w - 1)}, k);
        db->pb_put(short(a.top + r), a.left, short(w), reinterpret_cast<const uint32_t*>(out));
        blur_progress(f);
        f += step;
    }
    return true;
}

} // namespace

bool neighbour_edge_pass(blur_context* context, picture_database plane, const Rect* area, float amount,
                         pass_progress_proc progress) {
    if (amount == 0.0f) {
        release_database_ref(plane);
        return true;
    }
    return run_neighbour_pass(context, plane, area, progress, [amount](const neighbourhood& n, int k) {
        float around = 0.0f;
        n.each_neighbour(k, [&](float v) { around += v; });
        float v = (8.0f * n.centre(k) - around) * amount;
        if (!(double(v) > 0.62)) v += 1.0f;
        return std::clamp(v, 0.0f, 1.0f);
    });
}

bool neighbour_whiten_pass(blur_context* context, picture_database plane, const Rect* area,
                           float cell_threshold, float neighbour_threshold, pass_progress_proc progress) {
    return run_neighbour_pass(context, plane, area, progress, [=](const neighbourhood& n, int k) {
        const float centre = n.centre(k);
        if (!(centre > cell_threshold)) return centre;
        bool light = true;
        n.each_neighbour(k, [&](float v) { light = light && v > neighbour_threshold; });
        return light ? 1.0f : centre;
    });
}
