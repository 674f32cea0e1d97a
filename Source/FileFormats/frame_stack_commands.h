#pragma once
// File and frame stack commands that the command tables call but that the file code does not run yet:
// each leaves the documents and the script as they were.

// Builds an image hose document from the frames of the current frame stack.
void make_nozzle_from_movie();
