#pragma once
// The Make Selection effect: an empty operation.
void make_selection();
