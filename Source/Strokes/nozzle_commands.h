#pragma once
// Image hose commands that the command tables call; nozzle making is not built yet, so no document is
// made and the scale stays.
struct picture;

void make_nozzle_from_group(picture* group);
void nozzle_scale_dialog();
