#pragma once

class QFrame;

// The look of a notice inside the main window (the sample books', the
// overdue loans'): dark text on a pale yellow panel, readable on any theme.
void StyleAsNotice(QFrame& notice);
