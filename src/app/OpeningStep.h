#pragma once

// Puts the library in place, copying the starting library on first start,
// then opens it once, compacts it and closes it again. Answers false when the
// library could not be put in place; the user has been told why, and the
// program cannot run without it.
bool RunOpeningStep();
