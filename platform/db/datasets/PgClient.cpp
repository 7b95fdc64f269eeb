// The PostgreSQL client library, loaded when a query first needs it.
//
// LoadPgClient → dlopen the client library (once) → every PQ… function below forwards to the
// library's own, found by name on its first call.
//
// The platform library does not link the client library, so a program that never talks to a
// server does not load it (nor the libraries it brings: several megabytes of every process).
// The functions keep their names and are hidden inside the platform library, so the dataset
// calls them as it would call the library itself.
#include "platform/db/datasets/PgClient.h"

#include <dlfcn.h>

#include <cstdlib>
#include <mutex>

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/SysUtils.h"

#pragma GCC visibility push(hidden)
#include <libpq-fe.h>
#pragma GCC visibility pop

namespace vesk {

namespace {

constexpr const char* kClientLibrary = "libpq.so.5";

void* gClient = nullptr;
String gClientError;

void* Resolve(const char* Name) {
    void* fn = gClient ? dlsym(gClient, Name) : nullptr;
    // LoadPgClient succeeded before any query called in here, and it checked every name.
    if (!fn) std::abort();
    return fn;
}

}  // namespace

// The functions the dataset uses, with the client library's own signatures.
#define VESK_PQ_FUNCTIONS(X)                                                                                    \
    X(void, PQclear, (PGresult * a), (a))                                                                       \
    X(PGresult*, PQexec, (PGconn * a, const char* b), (a, b))                                                   \
    X(ConnStatusType, PQstatus, (const PGconn* a), (a))                                                         \
    X(Oid, PQftype, (const PGresult* a, int b), (a, b))                                                         \
    X(char*, PQcmdTuples, (PGresult * a), (a))                                                                  \
    X(PGTransactionStatusType, PQtransactionStatus, (const PGconn* a), (a))                                     \
    X(ExecStatusType, PQresultStatus, (const PGresult* a), (a))                                                 \
    X(PGresult*, PQprepare, (PGconn * a, const char* b, const char* c, int d, const Oid* e), (a, b, c, d, e))    \
    X(PGresult*, PQgetResult, (PGconn * a), (a))                                                                \
    X(char*, PQfname, (const PGresult* a, int b), (a, b))                                                       \
    X(char*, PQgetvalue, (const PGresult* a, int b, int c), (a, b, c))                                          \
    X(int, PQftablecol, (const PGresult* a, int b), (a, b))                                                     \
    X(Oid, PQftable, (const PGresult* a, int b), (a, b))                                                        \
    X(void, PQfreemem, (void* a), (a))                                                                          \
    X(void, PQfinish, (PGconn * a), (a))                                                                        \
    X(PGresult*, PQdescribePrepared, (PGconn * a, const char* b), (a, b))                                       \
    X(char*, PQresultErrorMessage, (const PGresult* a), (a))                                                    \
    X(int, PQntuples, (const PGresult* a), (a))                                                                 \
    X(int, PQnfields, (const PGresult* a), (a))                                                                 \
    X(int, PQgetlength, (const PGresult* a, int b, int c), (a, b, c))                                           \
    X(int, PQgetisnull, (const PGresult* a, int b, int c), (a, b, c))                                           \
    X(int, PQgetCopyData, (PGconn * a, char** b, int c), (a, b, c))                                             \
    X(PGcancel*, PQgetCancel, (PGconn * a), (a))                                                                \
    X(void, PQfreeCancel, (PGcancel * a), (a))                                                                  \
    X(int, PQfmod, (const PGresult* a, int b), (a, b))                                                          \
    X(PGresult*, PQexecPrepared,                                                                                \
      (PGconn * a, const char* b, int c, const char* const* d, const int* e, const int* f, int g),              \
      (a, b, c, d, e, f, g))                                                                                    \
    X(PGresult*, PQexecParams,                                                                                  \
      (PGconn * a, const char* b, int c, const Oid* d, const char* const* e, const int* f, const int* g, int h), \
      (a, b, c, d, e, f, g, h))                                                                                 \
    X(char*, PQerrorMessage, (const PGconn* a), (a))                                                            \
    X(PQconninfoOption*, PQconninfoParse, (const char* a, char** b), (a, b))                                    \
    X(void, PQconninfoFree, (PQconninfoOption * a), (a))                                                        \
    X(PGconn*, PQconnectdbParams, (const char* const* a, const char* const* b, int c), (a, b, c))               \
    X(int, PQcancel, (PGcancel * a, char* b, int c), (a, b, c))

void LoadPgClient() {
    static std::once_flag once;
    std::call_once(once, [] {
        void* lib = dlopen(kClientLibrary, RTLD_NOW | RTLD_LOCAL);
        if (!lib) {
            const char* why = dlerror();
            gClientError = why ? why : kClientLibrary;
            return;
        }
        const char* missing = nullptr;
#define VESK_PQ_CHECK(Ret, Name, Params, Args) \
    if (!missing && !dlsym(lib, #Name)) missing = #Name;
        VESK_PQ_FUNCTIONS(VESK_PQ_CHECK)
#undef VESK_PQ_CHECK
        if (missing) {
            gClientError = Format("%s has no %s", kClientLibrary, missing);
            dlclose(lib);
            return;
        }
        gClient = lib;
    });
    if (!gClient) throw EDatabaseError("The PostgreSQL client library cannot be loaded: " + gClientError);
}

}  // namespace vesk

// Each forwarder finds the library's function once; threads that race on the first call find
// the same address.
#define VESK_PQ_FORWARD(Ret, Name, Params, Args)                                                  \
    extern "C" Ret Name Params {                                                                  \
        static const auto fn = reinterpret_cast<Ret(*) Params>(vesk::Resolve(#Name));             \
        return fn Args;                                                                           \
    }
VESK_PQ_FUNCTIONS(VESK_PQ_FORWARD)
#undef VESK_PQ_FORWARD
