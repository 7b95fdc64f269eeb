// Work done while the application waits for input, in slices: a task runs one slice a call
// and answers whether it has more to do. Lower layers (datasets finishing a result they read
// in parts) register here without knowing about windows; the application's idle processing
// runs the slices and does not sleep while a task is left.
#pragma once

#include <cstdint>
#include <functional>

namespace vesk {

// One slice of an idle task; true while there is more to do.
using TIdleTask = std::function<bool()>;

class TIdleWork {
public:
    // Registers Task; the answer identifies it for Remove (never 0).
    static uint64_t Add(TIdleTask Task);
    // Drops a task (a task finished or removed is simply not there: no error).
    static void Remove(uint64_t Id);
    // Runs one slice of every task registered now, in the order they came, and drops the ones
    // done. A task that throws is dropped and the exception passes on to the caller.
    static void RunSlices();
    static bool Pending();
};

}  // namespace vesk
