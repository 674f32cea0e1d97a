/*
 * Allocates and frees zeroed records that own one another: a device owns its pixel map, and a map
 * owns its colour table. Disposal follows that chain downwards, so freeing a device also frees its
 * map and table. One device is held as the current one, by pointer only.
 */
#include "Platform/DAR32_14/dar_pixel_maps.h"

#include "Platform/DAR32_14/dar_memory.h"

namespace {
int32_t g_next_seed = 1024; // seeds below are the system's own tables
graphics_device* g_current_device = nullptr;
} // namespace

pixel_map* new_pixel_map() {
    return reinterpret_cast<pixel_map*>(alloc_ptr_clear(int32_t(sizeof(pixel_map))));
}

void dispose_pixel_map(pixel_map* map) {
    if (!map) return;
    dispose_color_table(map->colors);
    free_ptr(reinterpret_cast<Ptr>(map));
}

color_table* new_color_table() {
    auto* table = reinterpret_cast<color_table*>(alloc_ptr_clear(int32_t(sizeof(color_table))));
    // The seed advances only when the allocation succeeded: the first table gets 1024, the next
    // 1025.
    if (table) table->seed = g_next_seed++;
    return table;
}

void dispose_color_table(color_table* table) {
    free_ptr(reinterpret_cast<Ptr>(table));
}

graphics_device* new_graphics_device() {
    auto* device = reinterpret_cast<graphics_device*>(alloc_ptr_clear(int32_t(sizeof(graphics_device))));
    if (!device) return nullptr;
    device->map = new_pixel_map();
    if (!device->map) {
        free_ptr(reinterpret_cast<Ptr>(device));
        return nullptr;
    }
    return device;
}

void dispose_graphics_device(graphics_device* device) {
    // To free the current device, first make another one, or null, current.
    if (!device || device == g_current_device) return;
    dispose_pixel_map(device->map);
    free_ptr(reinterpret_cast<Ptr>(device));
}

void init_graphics_device(graphics_device* device) {
    if (device && device->map) device->map->bounds = device->bounds;
}

graphics_device* get_current_device() {
    return g_current_device;
}

void set_current_device(graphics_device* device) {
    g_current_device = device;
}
