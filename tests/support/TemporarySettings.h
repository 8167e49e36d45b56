#pragma once

// Settings of a test process: the program's own settings, and any that Qt
// keeps for itself (its file dialog's), go to a temporary folder of the
// process that is removed at its end, so no test reads or changes the
// user's. Call before the application object is created.
void UseTemporarySettings();

// Forgets every setting of the program, so each test starts as on a first
// run (RunAllTests does this before every test).
void ForgetProgramSettings();
