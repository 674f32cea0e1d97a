#pragma once
// The picture of the nozzle library's current selection, which the library owns and frees itself.
struct canvas;

// Null while no nozzle of the library is loaded (Libraries/nozzle_library.h).
canvas* library_nozzle_picture();
