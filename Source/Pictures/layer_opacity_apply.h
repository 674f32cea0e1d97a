#pragma once
// Giving the selected layers the opacity that the layer opacity field holds, as one undo step for each
// change a person makes: a single value, a whole drag of the Layers palette's opacity slider, or a turn of
// the wheel.

// The opacity setting (16.16, 1.0 full) on every selected layer of the current document, with its undo
// step, and recorded; nothing without a current document. Ends a drag of the opacity slider: the drag's
// step, still the newest, takes the value instead of a new one.
void apply_opacity_to_selected_layers();
// A value the opacity slider passes while it is dragged: shown on the selected layers at once; the first
// value of the drag opens the step (holding the opacities from before the drag) that the later ones and
// the release continue. Nothing is recorded until the release.
void track_opacity_of_selected_layers();
// A notch of the wheel: applied and recorded as apply_opacity_to_selected_layers does, the notches that
// follow one another on the same layers continuing one step.
void apply_wheel_opacity_to_selected_layers();
