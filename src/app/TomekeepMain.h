#pragma once

// The whole program: a command without a window when the arguments ask for
// one, otherwise the window on the library. Answers the exit code.
int TomekeepMain(int argc, char** argv);
