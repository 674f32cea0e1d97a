#include "EditOps/crop_actions.h"

void crop_to_rectangle() {}

void crop_at_point(const event_record*) {}
