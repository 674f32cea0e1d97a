#pragma once
// "image_warp": the script command that carries a warp field, a list of vector fields (a point, its
// displacement, a radius and a type). Playing a token replaces the program's warp field list; no engine
// reads it yet.
#include <cstdint>

#include "Base/ring_list.h"

struct script_session;
struct script_token;

// One vector field of the list; the point, displacement and radius are in units of the picture's size (the
// token's 2.30 values as reals), the radius's square and inverses kept for the warp.
struct vector_field {
    vector_field* next;
    vector_field* prev;
    int16_t type;
    double x, y;
    double radius, radius_squared, inverse_radius, inverse_radius_squared;
    double dx, dy;
};

// The head of the program's warp field list, empty at start.
extern list_node warp_field_list;

// A record of the five 2.30 values, the type 0, zeroed otherwise; null when it cannot be had. A radius of 0
// gives infinite inverses.
vector_field* make_vector_field(int32_t x, int32_t y, int32_t dx, int32_t dy, int32_t radius);
// Frees every record of the list, leaving it empty.
void clear_warp_field_list();

bool image_warp_script_handler(int16_t mode, script_session* session, script_token* token, void* context,
                               int32_t alias);
