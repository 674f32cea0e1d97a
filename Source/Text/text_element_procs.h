#pragma once
// The text tool's property bar widgets: its sliders show the text tool's settings.

// Registers the text tool's element procedures with the element binders.
void register_text_element_procs();
