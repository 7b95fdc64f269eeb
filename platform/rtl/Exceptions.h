// The exception classes of the platform. Every error is an exception derived from Exception,
// carrying a message text.
#pragma once

#include <exception>
#include <string>

namespace vesk {

// Root of the hierarchy below. Since it derives from std::exception, generic handlers can read the
// text through what().
class Exception : public std::exception {
public:
    explicit Exception(std::string message) : FMessage(std::move(message)) {}
    // The pointer refers to FMessage, so it must not be kept past SetMessage or the life of the
    // exception.
    const char* what() const noexcept override { return FMessage.c_str(); }
    const std::string& Message() const { return FMessage; }
    void SetMessage(std::string m) { FMessage = std::move(m); }

private:
    std::string FMessage;
};

// Base::Base inherits the constructor, so each class is built from a message alone. The semicolon
// after each use closes the class definition.
#define VESK_EXCEPTION(Name, Base)              \
    class Name : public Base {                  \
    public:                                     \
        using Base::Base;                       \
    }

// A handler for Exception catches this too, so one that shows messages must deal with EAbort
// first.
VESK_EXCEPTION(EAbort, Exception);
VESK_EXCEPTION(EConvertError, Exception);
VESK_EXCEPTION(EVariantError, Exception);
VESK_EXCEPTION(EInvalidOperation, Exception);
VESK_EXCEPTION(EInvalidPointer, Exception);
VESK_EXCEPTION(EListError, Exception);
VESK_EXCEPTION(EStringListError, EListError);
VESK_EXCEPTION(EComponentError, Exception);
VESK_EXCEPTION(EStreamError, Exception);
// Catching EStreamError also covers this class and those derived from it; more specific handlers
// have to come first.
VESK_EXCEPTION(EFilerError, EStreamError);
VESK_EXCEPTION(EReadError, EFilerError);
VESK_EXCEPTION(EWriteError, EFilerError);
VESK_EXCEPTION(EClassNotFound, EFilerError);
VESK_EXCEPTION(EFOpenError, EStreamError);
VESK_EXCEPTION(EFCreateError, EStreamError);
VESK_EXCEPTION(EPropertyError, Exception);
VESK_EXCEPTION(EOutOfResources, Exception);
VESK_EXCEPTION(EInvalidGraphic, Exception);
VESK_EXCEPTION(EInvalidGraphicOperation, Exception);
VESK_EXCEPTION(EInvalidGridOperation, Exception);
VESK_EXCEPTION(EDatabaseError, Exception);
VESK_EXCEPTION(EMenuError, Exception);
VESK_EXCEPTION(EOSError, Exception);

// Silent exception: unwinds without an error message (the platform's Abort).
[[noreturn]] void Abort();

}  // namespace vesk
