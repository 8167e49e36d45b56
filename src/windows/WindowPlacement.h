#pragma once

class QWidget;

// Centres a window on the main screen, where the user expects a newly
// opened window.
void PlaceOnMainScreen(QWidget& window);
// Shows a window without waiting for it, above the others and active, also
// when it was open already or minimised.
void ShowInFront(QWidget& window);
