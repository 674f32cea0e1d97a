#pragma once
// The Customize... swatch size dialog (dialog 23): a slider and a number field each for the width and the
// height, 4 to 64 pixels; every change shows at once. Cancel puts back the size the dialog found.
void square_size_dialog();
