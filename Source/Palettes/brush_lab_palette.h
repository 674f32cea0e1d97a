#pragma once
// The brush lab's switching palette as the palette code makes and draws it: its pages of widgets, made by
// code, and the services through which the lab (below this folder) hosts, switches, draws, presses and
// shows the tooltips of them.

// The pages' names, in order, and the commands of each page's buttons.
struct brush_lab_palette_page {
    const char* name;
    const char* const* commands; // null-terminated
};
extern const brush_lab_palette_page kBrushLabPalettePages[2];

// Installs the services (the shell does, at start).
void install_brush_lab_palette_services();
