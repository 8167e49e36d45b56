#pragma once

// High-resolution displays and the system's dark mode. Must run before the
// application object exists.
void DeclareDisplaySupport();
