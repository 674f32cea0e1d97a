#pragma once
// The overlay of the transform tool (tool kind 7): its idle step and hiding it.
// Takes one idle step; true while the overlay is shown.
bool tool_overlay_idle();
void hide_tool_overlay();
