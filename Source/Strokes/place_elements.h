#pragma once
// Placed elements: a list of elements, each one dab of the current brush (normally the image hose) at its
// own position, painted in order of depth; with each dab the engine gets a depth factor (1 nearest, 0
// farthest) and a light factor from the element's direction. Reached through the "place_elements" script
// command, whose token carries ten settings and the whole list.
#include <cstdint>

struct script_session;
struct script_token;

struct place_elements_settings_record {
    int16_t niterations;
    int16_t npoints;
    int16_t nlevels;
    float radius_fraction;
    float win_oversizing;
    float ambient_amt; // the only setting the painting uses
    int16_t dot_power;
    uint8_t display_iterations;
    int16_t delay_time;
    uint8_t cull_interiors;
};
// The settings of the last token played; recording writes them back.
extern place_elements_settings_record place_elements_settings;

// One element, 20 bytes: in memory in host order, in the token big-endian field by field.
struct place_element {
    uint16_t y; // picture row of the dab
    uint16_t x; // picture column
    float depth;
    float nx, ny, nz; // direction; nz sets the light factor
};
static_assert(sizeof(place_element) == 20);

constexpr int32_t kPlaceElementsHeaderLength = 62;
constexpr int32_t kPlaceElementsLargestData = 100000000;
// Message of string list 1: no painting target.
constexpr int16_t kNoPaintingTargetMessage = 606;

void swap_element(place_element* e);
void swap_elements(place_element* list, int32_t count);

// The depth factor of an element between the smallest and largest depth of the list (1 when they are the
// same) and its light factor.
float element_depth_factor(float depth, float zmin, float zmax);
float element_light_factor(float nz, float ambient);

// Paints the list (count elements, host order; sorted by depth in place) into the current document and
// records the token; a cancel undoes what was painted. False when nothing was painted.
bool run_place_elements(place_element* list, int32_t count);

// Records the token with the current settings and the list given (host order; left as it was).
void record_place_elements(place_element* list, int32_t count);

bool place_elements_command(int16_t mode, script_session* session, script_token* token, void* context,
                            int32_t);
