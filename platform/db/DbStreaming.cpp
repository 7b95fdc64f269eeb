// What the data access components stream and show in a designer.
#include "platform/classes/TypInfo.h"
#include "platform/db/DataSource.h"
#include "platform/db/datasets/PgQuery.h"
#include "platform/db/datasets/SQLiteQuery.h"

namespace vesk {

VESK_PUBLISH(TDataSource) {
    Prop.Boolean("AutoEdit", &TDataSource::GetAutoEdit, &TDataSource::SetAutoEdit).Default(true);
    Prop.Component("DataSet", &TDataSource::GetDataSet, &TDataSource::SetDataSet);
    Prop.Boolean("Enabled", &TDataSource::GetEnabled, &TDataSource::SetEnabled).Default(true);
    Prop.Event("OnDataChange", &TDataSource::OnDataChange);
    Prop.Event("OnStateChange", &TDataSource::OnStateChange);
}

// Active last, so that a query read from a form opens (in Loaded) with its database and text.
VESK_PUBLISH(TSQLiteQuery) {
    Prop.Str("Database", &TSQLiteQuery::GetDatabase, &TSQLiteQuery::SetDatabase);
    Prop.Boolean("ReadOnly", &TSQLiteQuery::GetReadOnly, &TSQLiteQuery::SetReadOnly).Default(false);
    Prop.Object("SQL", &TSQLiteQuery::GetSQL, &TSQLiteQuery::SetSQL);
    Prop.Boolean("UniDirectional", &TSQLiteQuery::GetUniDirectional, &TSQLiteQuery::SetUniDirectional).Default(false);
    Prop.Boolean("Active", &TSQLiteQuery::GetActive, &TSQLiteQuery::SetActive).Default(false);
}

// The connection string holds no password (the query refuses one), so a form never stores it.
VESK_PUBLISH(TPgQuery) {
    Prop.Str("ConnectionString", &TPgQuery::GetConnectionString, &TPgQuery::SetConnectionString);
    Prop.Str("Host", &TPgQuery::GetHost, &TPgQuery::SetHost);
    Prop.Integer("Port", &TPgQuery::GetPort, &TPgQuery::SetPort).Default(0);
    Prop.Str("DatabaseName", &TPgQuery::GetDatabaseName, &TPgQuery::SetDatabaseName);
    Prop.Str("UserName", &TPgQuery::GetUserName, &TPgQuery::SetUserName);
    Prop.Boolean("ReadOnly", &TPgQuery::GetReadOnly, &TPgQuery::SetReadOnly).Default(false);
    Prop.Object("SQL", &TPgQuery::GetSQL, &TPgQuery::SetSQL);
    Prop.Boolean("Active", &TPgQuery::GetActive, &TPgQuery::SetActive).Default(false);
}

}  // namespace vesk
