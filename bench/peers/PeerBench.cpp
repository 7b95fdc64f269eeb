// The same operations as GridBench, on Qt's QTableView over a QSqlQueryModel: what a C++
// developer would pick instead. Same database, same 1000×700 window, offscreen; every step ends
// when the view has painted. With VESK_BENCH_PG set, the same over Qt's PostgreSQL driver on the
// server's orders table.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QHeaderView>
#include <QScrollBar>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QTableView>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "bench/BenchSample.h"

namespace {

using vesk::bench::Database;
using vesk::bench::PeakMegabytes;

QApplication& App() {
    static int argc = 1;
    static char name[] = "PeerBench";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QApplication(argc, argv);
    }();
    return *app;
}

struct TPeerFrame {
    QSqlDatabase Db;
    std::unique_ptr<QSqlQueryModel> Model;
    std::unique_ptr<QTableView> View;

    TPeerFrame() {
        App();
        const std::string pg = vesk::bench::PgConnInfo();
        if (QSqlDatabase::contains("bench")) {
            Db = QSqlDatabase::database("bench");
        } else if (!pg.empty()) {
            // "host=… port=… user=… dbname=…" as the driver's settings
            Db = QSqlDatabase::addDatabase("QPSQL", "bench");
            for (const QString& item : QString::fromStdString(pg).split(' ', Qt::SkipEmptyParts)) {
                const QString key = item.section('=', 0, 0), value = item.section('=', 1);
                if (key == "host") Db.setHostName(value);
                else if (key == "port") Db.setPort(value.toInt());
                else if (key == "user") Db.setUserName(value);
                else if (key == "dbname") Db.setDatabaseName(value);
            }
        } else {
            Db = QSqlDatabase::addDatabase("QSQLITE", "bench");
            Db.setDatabaseName(QString::fromStdString(Database()));
        }
        if (!Db.isOpen() && !Db.open()) std::fprintf(stderr, "PeerBench: %s\n", Db.lastError().text().toUtf8().constData());
        Model = std::make_unique<QSqlQueryModel>();
        View = std::make_unique<QTableView>();
        View->resize(1000, 700);
        View->setModel(Model.get());
        View->show();
    }
    void Open(const char* sql) { Model->setQuery(QSqlQuery(QString::fromUtf8(sql), Db)); }
    void FetchAll() {
        while (Model->canFetchMore()) Model->fetchMore();
    }
    void Paint() {
        QApplication::processEvents();
        View->viewport()->repaint();
    }
};

void Report(benchmark::State& state) { state.counters["peak_MB"] = PeakMegabytes(); }

void BM_OpenToFirstFrame(benchmark::State& state) {
    TPeerFrame f;
    for (auto _ : state) {
        f.Open("SELECT * FROM orders");
        f.Paint();
    }
    Report(state);
}
BENCHMARK(BM_OpenToFirstFrame)->Unit(benchmark::kMillisecond);

// The view knows only the rows fetched so far: reaching the last record fetches them all.
void BM_LastToFrame(benchmark::State& state) {
    TPeerFrame f;
    for (auto _ : state) {
        f.Open("SELECT * FROM orders");
        f.FetchAll();
        f.View->scrollToBottom();
        f.Paint();
    }
    Report(state);
}
BENCHMARK(BM_LastToFrame)->Unit(benchmark::kMillisecond);

void BM_ScrollOneRow(benchmark::State& state) {
    TPeerFrame f;
    f.Open("SELECT * FROM orders");
    const bool nearEnd = state.range(0) != 0;
    if (nearEnd) {
        f.FetchAll();
        f.View->scrollToBottom();
    }
    f.Paint();
    QScrollBar* bar = f.View->verticalScrollBar();
    bool up = false;
    for (auto _ : state) {
        bar->setValue(bar->value() + (up ? -1 : 1));
        up = !up;
        f.Paint();
    }
    Report(state);
}
BENCHMARK(BM_ScrollOneRow)->Arg(0)->Arg(1)->ArgNames({"near_end"})->Unit(benchmark::kMicrosecond);

void BM_FullRepaint(benchmark::State& state) {
    TPeerFrame f;
    f.Open("SELECT * FROM orders");
    f.Paint();
    for (auto _ : state) f.Paint();
    Report(state);
}
BENCHMARK(BM_FullRepaint)->Unit(benchmark::kMicrosecond);

void BM_ResortToFrame(benchmark::State& state) {
    TPeerFrame f;
    bool descending = false;
    for (auto _ : state) {
        f.Open(descending ? "SELECT * FROM orders ORDER BY city DESC" : "SELECT * FROM orders ORDER BY city");
        descending = !descending;
        f.Paint();
    }
    Report(state);
}
BENCHMARK(BM_ResortToFrame)->Unit(benchmark::kMillisecond);

// Selecting every record needs every record fetched first.
void BM_SelectAll(benchmark::State& state) {
    TPeerFrame f;
    for (auto _ : state) {
        f.Open("SELECT * FROM orders");
        f.FetchAll();
        f.View->selectAll();
        f.Paint();
    }
    Report(state);
}
BENCHMARK(BM_SelectAll)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
