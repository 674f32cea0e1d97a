#pragma once
// Storing a layer in the image portfolio under a name the user gives in dialog 126.
#include <cstdint>

#include "Pictures/picture.h"

constexpr int16_t kPortfolioNameDialog = 126;

// 0 cancelled or refused (message 570 when the selection holds a plug-in layer, 540 for other kinds that
// are not pixel layers), 1 stored, 2 when the portfolio could not take the layer: it then stays in the
// document as it was. The layer leaves its list only once the portfolio holds it.
int16_t store_layer_in_portfolio(canvas* c, picture* layer);
