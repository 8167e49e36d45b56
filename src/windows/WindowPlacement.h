#pragma once

class QWidget;

// Centres a window on the main screen, where the user expects a newly
// opened window.
void PlaceOnMainScreen(QWidget& window);
// Shows a window without waiting for it, above the others and active, also
// when it was open already or minimised.
void ShowInFront(QWidget& window);

// Puts the window where it was when SavePlacement last saw it (the settings
// keep it under the window's object name), brought onto a screen when it
// would lie off every screen now. False, and the window unchanged, when no
// place is remembered.
bool RestorePlacement(QWidget& window);
// Remembers the window's size and place, and whether it was maximised.
void SavePlacement(const QWidget& window);
