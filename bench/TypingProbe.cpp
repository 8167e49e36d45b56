/*
 * Measures how the search field keeps up with typing, using two timers on one event loop: one
 * enters the letters, the other notes the gaps between its own ticks. Both fire only while
 * TypeAtPace processes events, so work that holds the loop shows as a gap. ReportTyping runs this
 * once per iteration and keeps the worst hold.
 */
#include "TypingProbe.h"

#include "BenchWindows.h"

#include "bindkit/QueryRowsListBox.h"
#include "bindkit/SearchField.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSignalBlocker>
#include <QTimer>
#include <algorithm>

namespace {

const QString Typed = QStringLiteral("tolkien");
constexpr int KeyMilliseconds = 100;

struct Typing
{
    double LongestHoldMs = 0;
    double LastKeyToFirstScreenMs = 0;
};

Typing TypeAtPace(Window1& window)
{
    {
        // Emptied with its signals blocked, so that the field's listeners do not take this for a
        // keystroke.
        const QSignalBlocker quiet(window.SearchBooks);
        window.SearchBooks->clear();
    }
    QElapsedTimer clock;
    clock.start();
    qint64 lastTick = clock.nsecsElapsed();
    qint64 longestGap = 0;
    QTimer probe;
    probe.setTimerType(Qt::PreciseTimer);
    probe.setInterval(1);
    QObject::connect(&probe, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        longestGap = std::max(longestGap, now - lastTick);
        lastTick = now;
    });
    int typed = 0;
    qint64 lastKeyAt = 0;
    QTimer keys;
    keys.setTimerType(Qt::PreciseTimer);
    keys.setInterval(KeyMilliseconds);
    QObject::connect(&keys, &QTimer::timeout, [&] {
        window.SearchBooks->setText(Typed.left(++typed));
        if (typed == Typed.size()) {
            keys.stop();
            // Read once setText has returned: work done inside that call shows in the longest gap,
            // not in this time.
            lastKeyAt = clock.nsecsElapsed();
        }
    });
    probe.start();
    keys.start();
    qint64 firstScreenAt = -1;
    // The probe's ticks keep waking WaitForMoreEvents between letters.
    while (typed < Typed.size() || window.SearchBooks->SearchUnderWay() || window.SearchResults->RowsToCome()) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        if (firstScreenAt < 0 && typed == Typed.size() && !window.SearchBooks->SearchUnderWay())
            firstScreenAt = clock.nsecsElapsed();
    }
    if (firstScreenAt < 0)
        firstScreenAt = clock.nsecsElapsed();
    // A gap of 21,000,000 ns is 21 ms, less the probe's 1 ms interval: a hold of 20 ms.
    return {static_cast<double>(longestGap) / 1e6 - 1, static_cast<double>(firstScreenAt - lastKeyAt) / 1e6};
}

} // namespace

void ReportTyping(benchmark::State& state, Window1& window)
{
    double longestHold = 0;
    for (auto _ : state) {
        const Typing typing = TypeAtPace(window);
        longestHold = std::max(longestHold, typing.LongestHoldMs);
        state.SetIterationTime(typing.LastKeyToFirstScreenMs / 1000);
    }
    state.counters["longest_hold_ms"] = longestHold;
    state.counters["rows"] = window.SearchResults->RowCount();
}
