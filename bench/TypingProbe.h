#pragma once

#include "windows/Window1.h"

#include <benchmark/benchmark.h>

// Types "tolkien" into the window's search field from an empty field, a
// letter every 100 ms through the event loop, while a probe timer asks to
// run every millisecond; waits until the last text's search has listed
// every book. The iteration's time is from the last key to its first
// screen; the counter "longest_hold_ms" is the longest the event loop kept
// the probe waiting beyond its millisecond, over every iteration: the most
// the window was held by one piece of work (a keystroke, a part of the
// rows, a book loaded into the form), which a person feels above 16 ms.
void ReportTyping(benchmark::State& state, Window1& window);
