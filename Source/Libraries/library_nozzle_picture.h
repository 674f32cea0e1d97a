#pragma once
// The picture of the nozzle library's current selection, which the library owns and frees itself.
struct canvas;

// Null while no library nozzle is selected (the nozzle library does not hand out pictures yet).
canvas* library_nozzle_picture();
