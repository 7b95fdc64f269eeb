// The throwaway PostgreSQL server of the test run (tests/support/pg-server, started and stopped
// by CTest around the suites that need it): a database of a test's own, and plain libpq
// sessions standing for other users. Suites that include this link libpq.
#pragma once

#include <gtest/gtest.h>
#include <libpq-fe.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "platform/rtl/SysUtils.h"

namespace vesk::test {

// The server's connection string, from the file CTest names in VESK_PG_ENV ("" without one).
inline String PgServerConnInfo() {
    const char* env = std::getenv("VESK_PG_ENV");
    if (!env) return String();
    std::ifstream in(env);
    std::string line;
    std::getline(in, line);
    return line;
}

// A libpq connection of the test's own.
struct TPgSession {
    PGconn* C = nullptr;
    explicit TPgSession(const String& Info) { C = PQconnectdb((Info + " options='-c client_min_messages=warning'").c_str()); }
    ~TPgSession() { PQfinish(C); }
    TPgSession(const TPgSession&) = delete;
    TPgSession& operator=(const TPgSession&) = delete;
    bool Connected() const { return PQstatus(C) == CONNECTION_OK; }
    void Run(const String& Sql) {
        PGresult* r = PQexec(C, Sql.c_str());
        const ExecStatusType st = PQresultStatus(r);
        const String msg = PQresultErrorMessage(r);
        PQclear(r);
        ASSERT_TRUE(st == PGRES_COMMAND_OK || st == PGRES_TUPLES_OK) << Sql << ": " << msg;
    }
    // The first column of the first row, "<null>" for NULL or no row.
    String Value(const String& Sql) {
        PGresult* r = PQexec(C, Sql.c_str());
        String v = PQntuples(r) > 0 && !PQgetisnull(r, 0, 0) ? String(PQgetvalue(r, 0, 0)) : String("<null>");
        PQclear(r);
        return v;
    }
};

// A database named after the running test, made afresh and dropped at the end.
class TPgTestDatabase {
public:
    TPgTestDatabase() {
        FServer = PgServerConnInfo();
        if (FServer.empty()) return;
        FName = LowerCase(String("t_") + ::testing::UnitTest::GetInstance()->current_test_info()->test_suite_name() + "_" +
                          ::testing::UnitTest::GetInstance()->current_test_info()->name());
        TPgSession admin(FServer);
        if (!admin.Connected()) return;
        admin.Run("DROP DATABASE IF EXISTS " + FName + " WITH (FORCE)");
        admin.Run("CREATE DATABASE " + FName);
        FReady = true;
    }
    ~TPgTestDatabase() {
        if (!FReady) return;
        TPgSession admin(FServer);
        admin.Run("DROP DATABASE IF EXISTS " + FName + " WITH (FORCE)");
    }
    TPgTestDatabase(const TPgTestDatabase&) = delete;
    TPgTestDatabase& operator=(const TPgTestDatabase&) = delete;
    // False when no server is there; a test asserts on it first.
    bool Ready() const { return FReady; }
    String ConnInfo() const { return FServer + " dbname=" + FName; }

private:
    String FServer, FName;
    bool FReady = false;
};

}  // namespace vesk::test
