#pragma once
// Shapes > Blend: the Blend dialog (317) shows the current blend settings; OK takes the edited ones and
// blends the selected layers as the "blend" command plays, Cancel leaves everything as it was.

// True when the blend was made.
bool run_blend_dialog();
