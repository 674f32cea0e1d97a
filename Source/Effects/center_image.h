#pragma once
// Centring the current document's picture in its window (made with the grabber's scrolling,
// Effects/grabber.cpp).

// Scrolls the current document's view by whole window pixels so that the middle of its picture shows at
// the middle of the view, as far as the scroll limits let it; the scroll bars follow and the front
// document window redraws its whole content. Nothing without a current document.
void center_image();
