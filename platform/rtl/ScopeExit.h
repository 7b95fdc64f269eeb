// ScopeExit: runs a function when the scope is left, also on exceptions (our try/finally).
#pragma once

#include <cassert>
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

// Named brackets: each opens at construction and closes when the scope is left, with the
// closing error reaching the caller as ScopeExit's does.

// Tells a bracket guard that its bracket is already open (a lock taken by a call that answers
// whether it got it): the guard only closes it.
struct TAdoptBracket {
    explicit TAdoptBracket() = default;
};
inline constexpr TAdoptBracket AdoptBracket{};

// A bracket over an object: Bracket::Open(obj) at construction, Bracket::Close(obj) at exit.
// A guard made for a null pointer does nothing.
template <typename T, typename Bracket>
class TBracketGuard {
    struct TClose {
        T* Obj;
        void operator()() const {
            if (Obj) Bracket::Close(*Obj);
        }
    };
    static TClose OpenOn(T* Obj) {
        if (Obj) Bracket::Open(*Obj);
        return {Obj};
    }

public:
    explicit TBracketGuard(T& Obj) : FClose(OpenOn(&Obj)) {}
    explicit TBracketGuard(T* Obj) : FClose(OpenOn(Obj)) {}
    TBracketGuard(T* Obj, TAdoptBracket) : FClose(TClose{Obj}) {}

private:
    ScopeExit<TClose> FClose;
};

struct TUpdateBracket {
    template <typename T> static void Open(T& Obj) { Obj.BeginUpdate(); }
    template <typename T> static void Close(T& Obj) { Obj.EndUpdate(); }
};
struct TDisableControlsBracket {
    template <typename T> static void Open(T& Obj) { Obj.DisableControls(); }
    template <typename T> static void Close(T& Obj) { Obj.EnableControls(); }
};

// BeginUpdate … EndUpdate of a string list, a collection or an image list.
template <typename T>
using TUpdateGuard = TBracketGuard<T, TUpdateBracket>;
// DisableControls … EnableControls of a dataset: its links hear nothing until the end.
template <typename T>
using TDisableControlsGuard = TBracketGuard<T, TDisableControlsBracket>;

// A state flag set for the scope: Include at construction, Exclude when it is left.
template <typename Set, typename Element>
class TFlagGuard {
    struct TClose {
        Set* Flags;
        Element Flag;
        void operator()() const { Flags->Exclude(Flag); }
    };

public:
    TFlagGuard(Set& Flags, Element Flag) : FClose((Flags.Include(Flag), TClose{&Flags, Flag})) {}

private:
    ScopeExit<TClose> FClose;
};

// A nesting counter raised for the scope (an update, alignment or lock level).
template <typename T>
class TLevelGuard {
public:
    explicit TLevelGuard(T& Level) : FLevel(++Level) {}
    TLevelGuard(const TLevelGuard&) = delete;
    TLevelGuard& operator=(const TLevelGuard&) = delete;
    ~TLevelGuard() {
        assert(FLevel > 0);
        --FLevel;
    }

private:
    T& FLevel;
};

}  // namespace vesk
