#pragma once
// Select > Widen, Contract, Smooth and Border: the selection's mask grown, shrunk, rounded or turned into
// a band by a number of pixels asked in a dialog, then traced back into selection paths that take the
// place of the selected ones, the mask rebuilt from them: one undo step, recorded as "frisket_selection".
#include <cstdint>
#include <vector>

struct canvas;

enum class selection_edge { widen, contract, smooth, border };

// The pixels last asked for, kept from one use to the next.
extern int32_t selection_edge_pixels;
constexpr int32_t kMostSelectionEdgePixels = 100;

// Coverage rows (255 selected .. 0 not, width x height, outside counted as not selected) changed by the
// operation: widen and contract by a disc of the radius, smooth closes then opens with it (corners and
// notches of that size rounded), border keeps the band of that width across the edge.
std::vector<uint8_t> change_coverage_edge(const std::vector<uint8_t>& coverage, int32_t width, int32_t height,
                                          selection_edge op, int32_t radius);

// The dialog over *pixels, titled by the command: true, with *pixels set, when confirmed.
bool selection_edge_dialog(selection_edge op, int32_t* pixels);
// The change on the canvas's selection; false when it has no selection or nothing could be read.
bool change_selection_edge(canvas* c, selection_edge op, int32_t pixels);
// The menu command: the dialog, then the change on the current document.
void selection_edge_command(selection_edge op);
