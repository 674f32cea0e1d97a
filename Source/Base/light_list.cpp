/*
 * Keeps the lights in a circular, doubly linked list whose head lies inside the global setup. Both
 * ways of adding a light allocate a record and link it in; from then on the ring owns it until
 * remove_light unlinks and frees it. Walks start at first_light and end when the following node is
 * the head, which is not a light itself.
 */
#include "Base/light_list.h"

#include <cmath>

#include "Platform/DAR32_14/dar_memory.h"

// An empty ring is a head linked to itself in both directions.
lighting_setup_record lighting_setup{{&lighting_setup.lights, &lighting_setup.lights}};

namespace {

constexpr float kStartAmbient = 0.3f, kStartExposure = 1.0f;

// Works only while the two links stay at the front of light_record and match the layout of
// list_node.
light_record* as_light(list_node* node) {
    return reinterpret_cast<light_record*>(node);
}

light_record* new_light(float x, float y, float distance, float dx, float dy, float dz, float spread,
                        float brightness, uint32_t colour) {
    auto* light =
        reinterpret_cast<light_record*>(alloc_ptr_clear(static_cast<int32_t>(sizeof(light_record))));
    if (light == nullptr) return nullptr;
    *light = light_record{};
    light->x = x;
    light->y = y;
    light->distance = distance;
    light->direction_x = dx;
    light->direction_y = dy;
    light->direction_z = dz;
    light->spread = spread;
    light->brightness = brightness;
    light->colour = colour;
    return light;
}

} // namespace

list_node* lighting_ring() {
    list_node* head = &lighting_setup.lights;
    if (head->next == nullptr || head->prev == nullptr) list_init(head);
    return head;
}

light_record* first_light() {
    list_node* head = lighting_ring();
    return head->next == head ? nullptr : as_light(head->next);
}

light_record* next_light(const light_record* light) {
    list_node* head = lighting_ring();
    // The link is read from the light itself, so a caller removing lights during a walk must fetch
    // the next one before freeing the current one.
    list_node* next = as_node(const_cast<light_record*>(light))->next;
    return next == head ? nullptr : as_light(next);
}

uint32_t light_count() {
    return list_count(lighting_ring());
}

light_record* add_light(float x, float y, float distance, float direction_x, float direction_y,
                        float direction_z, float spread, float brightness, uint32_t colour) {
    double length = std::sqrt(double(direction_x) * direction_x + double(direction_y) * direction_y +
                              double(direction_z) * direction_z);
    // A zero vector is divided by 1 and stays zero instead of becoming NaN. Otherwise (0, 3, 4)
    // has length 5 and is stored as (0, 0.6, 0.8).
    if (length == 0) length = 1;
    light_record* light = new_light(x, y, distance, float(direction_x / length), float(direction_y / length),
                                    float(direction_z / length), spread, brightness, colour);
    if (light != nullptr) list_insert_after(lighting_ring(), as_node(light));
    return light;
}

light_record* append_light(float x, float y, float distance, float direction_x, float direction_y,
                           float direction_z, float spread, float brightness, uint32_t colour) {
    light_record* light =
        new_light(x, y, distance, direction_x, direction_y, direction_z, spread, brightness, colour);
    // The node before the head is the last light, or the head itself in an empty ring, so the
    // first light needs no special case.
    if (light != nullptr) list_insert_after(lighting_ring()->prev, as_node(light));
    return light;
}

void remove_light(light_record* light) {
    if (light == nullptr) return;
    // Unlinking comes before freeing because the neighbours are found through the light's own
    // links.
    list_remove(as_node(light));
    free_ptr(reinterpret_cast<Ptr>(light));
}

void clear_lights() {
    while (light_record* l = first_light())
        remove_light(l);
}

void init_light_list() {
    clear_lights();
    lighting_setup.ambient_red = kStartAmbient;
    lighting_setup.ambient_green = kStartAmbient;
    lighting_setup.ambient_blue = kStartAmbient;
    lighting_setup.exposure = kStartExposure;
}
