#include "undo_test_support.h"

#include <cstdlib>
#include <filesystem>
#include <string>

#include "Base/current_document.h"
#include "Pictures/layer_tree.h"
#include "Pictures/picture_lifecycle.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Scripts/undo_record.h"
#include "Selections/frisket.h"
#include "support/engine_test_setup.h"

namespace undotest {

void ensure_library() {
    static bool started = false;
    if (started) return;
    ASSERT_NO_FATAL_FAILURE(start_scratch_tile_library("undotest"));
    ASSERT_NO_FATAL_FAILURE(open_tile_temp_file());
    started = true;
}

uint32_t pattern(int x, int y, uint32_t seed) {
    uint32_t h = static_cast<uint32_t>(x) * 0x9E3779B1u ^ static_cast<uint32_t>(y + 7) * 0x85EBCA77u ^ seed;
    h ^= h >> 15;
    return h & 0x00FFFFFFu;
}

namespace {
void paint(IPictureDatabase* db, int width, int height, uint32_t seed) {
    std::vector<uint32_t> row(static_cast<size_t>(width));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            row[static_cast<size_t>(x)] = pattern(x, y, seed);
        db->pb_put(static_cast<short>(y), 0, static_cast<short>(width), row.data());
    }
}
} // namespace

canvas* make_document(int16_t height, int16_t width) {
    ensure_library();
    canvas* c = new_canvas(height, width, nullptr, 0x00FFFFFF, false);
    if (c != nullptr) paint(slot_database(c->image_plane), width, height, 1);
    return c;
}

picture* add_layer(canvas* c, int16_t height, int16_t width) {
    picture* l = new_picture(height, width, 0xff000000u);
    if (l == nullptr) return nullptr;
    l->kind = picture_kind_pixel;
    l->bounds = Rect{0, 0, height, width};
    paint(slot_database(l->image_plane), width, height, 2);
    list_insert_after(c->children.prev, as_node(static_cast<layer_header*>(l)));
    return l;
}

std::vector<uint32_t> read_plane(IPictureDatabase* db, int width, int height) {
    std::vector<uint32_t> out(static_cast<size_t>(width) * static_cast<size_t>(height));
    for (int y = 0; y < height; ++y)
        db->pb_get(static_cast<short>(y), 0, static_cast<short>(width), &out[static_cast<size_t>(y) * width]);
    return out;
}

void fill_rect(IPictureDatabase* db, Rect r, uint32_t value) {
    std::vector<uint32_t> row(static_cast<size_t>(r.right - r.left), value);
    for (int y = r.top; y < r.bottom; ++y)
        db->pb_put(static_cast<short>(y), r.left, static_cast<short>(r.right - r.left), row.data());
}

document::document(canvas* cv) : c(cv) {
    current_canvas = cv;
}

document::~document() {
    if (c != nullptr) {
        for (list_node* head : {&c->undo_list, &c->redo_list}) {
            while (!list_is_empty(head)) {
                auto* r = reinterpret_cast<undo_record*>(head->next);
                unlink_undo_record(r);
                free_undo_record(r);
            }
        }
        dispose_layer(c);
    }
    if (current_canvas == c) current_canvas = nullptr;
    reset_undo_pool_for_testing();
}

frisket* square_frisket(int left, int top, int right, int bottom) {
    frisket* f = new_frisket();
    f->flags = frisket_selected;
    f->point_count = 4;
    f->points = NewHandle(5 * sizeof(frisket_point));
    auto* p = reinterpret_cast<frisket_point*>(*f->points);
    const int xs[] = {left, right, right, left, left}, ys[] = {top, top, bottom, bottom, top};
    for (int i = 0; i < 5; ++i)
        p[i] = frisket_point{xs[i] << 16, ys[i] << 16};
    f->bounds[0] = left << 16, f->bounds[1] = top << 16, f->bounds[2] = right << 16,
    f->bounds[3] = bottom << 16;
    return f;
}

} // namespace undotest
