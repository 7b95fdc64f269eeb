// ScopeExit: runs a function when the scope is left, also on exceptions (our try/finally).
#pragma once

#include <exception>
#include <utility>

namespace vesk {

template <typename F>
class ScopeExit {
public:
    explicit ScopeExit(F f) : FAction(std::move(f)) {}
    ScopeExit(const ScopeExit&) = delete;
    ScopeExit& operator=(const ScopeExit&) = delete;
    // Like a finally block, an error raised by the action reaches the caller; while another
    // error is already leaving the scope it is dropped, as C++ cannot carry two at once.
    ~ScopeExit() noexcept(false) {
        if (!FActive) return;
        if (std::uncaught_exceptions() > FUncaught) {
            try {
                FAction();
            } catch (...) {
            }
        } else {
            FAction();
        }
    }
    void Dismiss() { FActive = false; }

private:
    F FAction;
    bool FActive = true;
    int FUncaught = std::uncaught_exceptions();
};

// Restores a variable to its value at construction when the scope is left.
template <typename T>
class TRestoreGuard {
public:
    explicit TRestoreGuard(T& var) : FVar(var), FSaved(var) {}
    TRestoreGuard(T& var, T value) : FVar(var), FSaved(var) { FVar = std::move(value); }
    TRestoreGuard(const TRestoreGuard&) = delete;
    TRestoreGuard& operator=(const TRestoreGuard&) = delete;
    ~TRestoreGuard() { FVar = std::move(FSaved); }

private:
    T& FVar;
    T FSaved;
};

}  // namespace vesk
