#pragma once

#include <benchmark/benchmark.h>
#include <chrono>
#include <functional>

// The program's work and the bare work it is compared with, each with an
// untimed preparation.
struct WorkPair
{
    std::function<void()> PrepareReal = [] {};
    std::function<void()> Real;
    std::function<void()> PrepareBare = [] {};
    std::function<void()> Bare;
};

// Runs both sides of the pair by turns in every iteration, the bare work
// first in one and second in the next. The speed of this shared machine
// wanders by a quarter within a minute; measured apart, the two sides would
// meet different machines and the ratio would show that, not the program.
// The benchmark's (manual) time is the program's; the counter "bare_ms" holds
// the bare work's mean, per iteration, in milliseconds, and "ratio" the
// program's time over the bare work's in this repetition: its median over
// repetitions is the figure to read, as each ratio compares runs made side by
// side.
inline void RunPaired(benchmark::State& state, const WorkPair& pair)
{
    using Clock = std::chrono::steady_clock;
    const auto timed = [](const std::function<void()>& prepare, const std::function<void()>& work) {
        prepare();
        const auto start = Clock::now();
        work();
        return std::chrono::duration<double>(Clock::now() - start).count();
    };
    // Shared by every pair, so that a benchmark of one iteration per
    // repetition also takes turns.
    static bool bareFirst = true;
    double bareSeconds = 0;
    double realTotal = 0;
    for (auto _ : state) {
        double realSeconds = 0;
        if (bareFirst) {
            bareSeconds += timed(pair.PrepareBare, pair.Bare);
            realSeconds = timed(pair.PrepareReal, pair.Real);
        } else {
            realSeconds = timed(pair.PrepareReal, pair.Real);
            bareSeconds += timed(pair.PrepareBare, pair.Bare);
        }
        bareFirst = !bareFirst;
        realTotal += realSeconds;
        state.SetIterationTime(realSeconds);
    }
    state.counters["bare_ms"] = bareSeconds * 1000 / static_cast<double>(state.iterations());
    state.counters["ratio"] = realTotal / bareSeconds;
}
