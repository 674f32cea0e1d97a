#pragma once
// The clone source marker as a new stroke begins: it is no longer on the screen.

// Forgets the marker without drawing (the screen under it has been redrawn).
void forget_clone_source_marker();
