// The one frame rule of the grid's benchmark and its peer: a step ends when the event loop has
// put the new frame into Qt's backing store (a widget's paint event has been handled), nothing
// more, nothing less. Continuous scrolling times every frame and reports the median, the 95th
// percentile and the worst.
#pragma once

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QEvent>
#include <QObject>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <vector>

namespace vesk::bench {

class TPaintCounter : public QObject {
public:
    int64_t Paints = 0;
    int64_t Missed = 0;  // steps that showed no new frame
protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Paint) ++Paints;
        return QObject::eventFilter(o, e);
    }
};

// Counts the paint events of every widget of the application (made on first use).
inline TPaintCounter& Frames() {
    static TPaintCounter* counter = [] {
        auto* c = new TPaintCounter;
        QCoreApplication::instance()->installEventFilter(c);
        return c;
    }();
    return *counter;
}

// Runs Pump (one pass of the program's event loop) until a new frame has been painted.
template <class TPump>
void WaitFrame(TPump&& Pump) {
    TPaintCounter& f = Frames();
    const int64_t before = f.Paints;
    for (int i = 0; i < 100; ++i) {
        Pump();
        if (f.Paints != before) return;
    }
    ++f.Missed;
}

// Steps of continuous scrolling (a wheel turned on, a key held down).
constexpr int kContinuousSteps = 400;

// Times Steps frames of Step (the input event) followed by WaitFrame; reports them in ms.
template <class TStep, class TPump>
void TimeFrames(benchmark::State& State, int Steps, TStep&& Step, TPump&& Pump) {
    std::vector<double> ms;
    ms.reserve(static_cast<size_t>(Steps));
    for (auto _ : State) {
        for (int i = 0; i < Steps; ++i) {
            const auto t0 = std::chrono::steady_clock::now();
            Step(i);
            WaitFrame(Pump);
            ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
        }
    }
    std::sort(ms.begin(), ms.end());
    auto at = [&](double q) { return ms[std::min(ms.size() - 1, static_cast<size_t>(q * static_cast<double>(ms.size())))]; };
    State.counters["p50_ms"] = at(0.5);
    State.counters["p95_ms"] = at(0.95);
    State.counters["max_ms"] = ms.back();
}

inline void ReportMissed(benchmark::State& State) { State.counters["missed_frames"] = static_cast<double>(Frames().Missed); }

}  // namespace vesk::bench
