#pragma once
// Centring the current document's picture in its window.

// Shows the middle of the current document's picture at the middle of its window's picture area and
// places the visible part of the scroll space around it. Nothing without a current document.
void center_image();
