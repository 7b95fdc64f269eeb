// The same steps as GridBench, on Qt's QTableView over a QSqlQueryModel: what a C++ developer
// would pick instead. Same database, same 1000×700 window, the grid's row height and column
// widths, no word wrap, offscreen; every step ends by the frame rule of bench/FrameRule.h. With
// VESK_BENCH_PG set, the same over Qt's PostgreSQL driver on the server's orders table.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QScrollBar>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QTableView>
#include <QWheelEvent>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "bench/BenchSample.h"
#include "bench/FrameRule.h"

namespace {

using vesk::bench::Database;
using vesk::bench::PeakMegabytes;

// Drives Qt's own table view through the grid benchmark's steps. Each benchmark builds a
// TPeerFrame, whose Open runs the statement into the model and whose Frame pumps events until a
// paint has been counted. The database connection is registered under one name and outlives the
// frames, so later ones reuse it. The application must exist before any widget and before the
// paint counter, which installs its filter on it, so the frame's constructor calls App first. argc
// and argv are static because QApplication keeps referring to them.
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

// Handles the events that are pending and returns without waiting for more. WaitFrame therefore
// calls it repeatedly, up to 100 times.
void Pump() { QApplication::processEvents(); }

// Members are destroyed in reverse order, so the view goes before the model it shows, and the
// model with its query before the Db handle.
struct TPeerFrame {
    QSqlDatabase Db;
    std::unique_ptr<QSqlQueryModel> Model;
    std::unique_ptr<QTableView> View;
    QString Sql;

    explicit TPeerFrame(const char* Statement = vesk::bench::kWholeTable) : Sql(QString::fromUtf8(Statement)) {
        App();
        const std::string pg = vesk::bench::PgConnInfo();
        if (QSqlDatabase::contains("bench")) {
            // The false keeps Qt from opening the connection here, which leaves that to Open and
            // its timing.
            Db = QSqlDatabase::database("bench", false);
        } else if (!pg.empty()) {
            // "host=… port=… user=… dbname=…" as the driver's settings
            Db = QSqlDatabase::addDatabase("QPSQL", "bench");
            // The item "port=5432" splits into the key "port" and the value "5432". A value may
            // contain further '=' signs but no space, and keys other than these four are passed
            // over.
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
        Model = std::make_unique<QSqlQueryModel>();
        View = std::make_unique<QTableView>();
        View->resize(vesk::bench::kWindowWidth, vesk::bench::kWindowHeight);
        View->setWordWrap(false);
        View->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);  // as the grid's, over these columns
        QHeaderView* rows = View->verticalHeader();
        // Fixed rows of the grid's height, so that both programs paint comparable numbers of rows.
        rows->setSectionResizeMode(QHeaderView::Fixed);
        rows->setMinimumSectionSize(vesk::bench::kRowHeight);
        rows->setDefaultSectionSize(vesk::bench::kRowHeight);
        rows->setFixedWidth(vesk::bench::kIndicatorWidth);
        View->horizontalHeader()->setFixedHeight(vesk::bench::kTitleHeight);
        View->setModel(Model.get());
        View->show();
        // The layout must be settled here because the resize below reads the viewport's real
        // height. With a wanted data area of 670 and a viewport of 660, the view grows by 10.
        Frame();
        // The data area as tall as the grid's (its frame and scroll bar are a little wider)
        View->resize(View->width(), View->height() + vesk::bench::kDataAreaHeight - View->viewport()->height());
        Frame();
    }
    // Connects on the first open, as the grid's dataset does.
    void Open() {
        // A failed connection is only printed, and the run goes on with a query that cannot
        // deliver rows.
        if (!Db.isOpen() && !Db.open()) std::fprintf(stderr, "PeerBench: %s\n", Db.lastError().text().toUtf8().constData());
        // A QSqlQuery constructed with a text runs it at once, so the statement's execution falls
        // within the step being timed.
        Model->setQuery(QSqlQuery(Sql, Db));
        int i = 0;
        // The header has sections only once the model has columns, so the widths are set after the
        // query, and again at each open.
        for (int w : vesk::bench::kColumnWidths) View->horizontalHeader()->resizeSection(i++, w);
        Frame();
    }
    void Open(const char* Statement) {
        Sql = QString::fromUtf8(Statement);
        Open();
    }
    // Each fetchMore adds one batch to the model. Without this loop, scrollToBottom and selectAll
    // would reach only the rows fetched so far.
    void FetchAll() {
        while (Model->canFetchMore()) Model->fetchMore();
    }
    void Frame() { vesk::bench::WaitFrame(Pump); }
    void Scroll(bool Down) {
        View->verticalScrollBar()->triggerAction(Down ? QAbstractSlider::SliderSingleStepAdd : QAbstractSlider::SliderSingleStepSub);
        Frame();
    }
    // Rows and columns wholly on screen, as the grid counts them.
    int RowsOnScreen() const {
        // rowAt gives -1 when no row lies at the top, as in an empty model, and the count then
        // starts from row 0.
        int n = 0, r = std::max(View->rowAt(0), 0);
        if (r < Model->rowCount() && View->rowViewportPosition(r) < 0) ++r;  // cut at the top
        // Stops at the first row that ends below the viewport. With rows of 18 and a viewport of
        // 100, the fifth ends at 90 and the sixth at 108, so the result is 5.
        for (; r < Model->rowCount(); ++r, ++n)
            if (View->rowViewportPosition(r) + View->rowHeight(r) > View->viewport()->height()) break;
        return n;
    }
    // Needs no correction for a column cut off at the left, because no benchmark here scrolls
    // sideways.
    int ColumnsOnScreen() const {
        int n = 0;
        for (int c = std::max(View->columnAt(0), 0); c < Model->columnCount(); ++c, ++n)
            if (View->columnViewportPosition(c) + View->columnWidth(c) > View->viewport()->width()) break;
        return n;
    }
    // The missed frames come from the process-wide counter, so the figure includes those of
    // benchmarks run earlier in the same process.
    void Report(benchmark::State& state) {
        state.counters["peak_MB"] = PeakMegabytes();
        state.counters["rows_on_screen"] = RowsOnScreen();
        state.counters["cols_on_screen"] = ColumnsOnScreen();
        vesk::bench::ReportMissed(state);
    }
};

// Connecting is part of the time only while the shared connection is still closed, so a true first
// open needs a process of its own for each query.
void BM_FirstOpen(benchmark::State& state) {
    TPeerFrame f(vesk::bench::Statement(state.range(0)));
    for (auto _ : state) f.Open();
    f.Report(state);
}
BENCHMARK(BM_FirstOpen)->Arg(0)->Arg(1)->Arg(2)->ArgNames({"query"})->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_ReOpen(benchmark::State& state) {
    TPeerFrame f(vesk::bench::Statement(state.range(0)));
    f.Open();
    for (auto _ : state) f.Open();
    f.Report(state);
}
BENCHMARK(BM_ReOpen)->Arg(0)->Arg(1)->ArgNames({"query"})->Unit(benchmark::kMillisecond);

void BM_ResortToFrame(benchmark::State& state) {
    TPeerFrame f;
    f.Open();
    bool descending = false;
    for (auto _ : state) {
        f.Open(descending ? "SELECT * FROM orders ORDER BY city DESC" : "SELECT * FROM orders ORDER BY city");
        descending = !descending;
    }
    f.Report(state);
}
BENCHMARK(BM_ResortToFrame)->Unit(benchmark::kMillisecond);

// The view knows only the rows fetched so far: reaching the last record fetches them all.
void BM_LastToFrame(benchmark::State& state) {
    TPeerFrame f;
    for (auto _ : state) {
        state.PauseTiming();
        // Opening again drops the rows fetched by the last iteration, so each one has to fetch
        // them anew. The pause keeps the opening itself out of the time.
        f.Open();
        state.ResumeTiming();
        f.FetchAll();
        f.View->scrollToBottom();
        f.Frame();
    }
    f.Report(state);
}
BENCHMARK(BM_LastToFrame)->Unit(benchmark::kMillisecond);

void BM_ScrollOneRow(benchmark::State& state) {
    TPeerFrame f;
    f.Open();
    const bool nearEnd = state.range(0) != 0;
    if (nearEnd) {
        f.FetchAll();
        f.View->scrollToBottom();
        f.Frame();
    }
    // The first step leads away from the end where the view stands. At the last row a step down
    // would paint nothing and count as a missed frame.
    bool down = !nearEnd;
    for (auto _ : state) {
        f.Scroll(down);
        down = !down;
    }
    f.Report(state);
}
BENCHMARK(BM_ScrollOneRow)->Arg(0)->Arg(1)->ArgNames({"near_end"})->Unit(benchmark::kMicrosecond);

void BM_FullRepaint(benchmark::State& state) {
    TPeerFrame f;
    f.Open();
    for (auto _ : state) {
        // update only schedules a paint, and Frame runs the loop until it has happened. The rows
        // are drawn on the viewport, so that is the widget to update.
        f.View->viewport()->update();
        f.Frame();
    }
    f.Report(state);
}
BENCHMARK(BM_FullRepaint)->Unit(benchmark::kMicrosecond);

// Selecting every record needs every record fetched first.
void BM_SelectAll(benchmark::State& state) {
    TPeerFrame f;
    for (auto _ : state) {
        state.PauseTiming();
        // A new result also clears the selection, so selectAll has the full work to do in each
        // iteration.
        f.Open();
        state.ResumeTiming();
        f.FetchAll();
        f.View->selectAll();
        f.Frame();
    }
    f.Report(state);
}
BENCHMARK(BM_SelectAll)->Unit(benchmark::kMillisecond);

void BM_WheelScroll(benchmark::State& state) {
    TPeerFrame f;
    f.Open();
    QWidget* port = f.View->viewport();
    const QPointF at(port->width() / 2.0, port->height() / 2.0);
    vesk::bench::TimeFrames(
        state, vesk::bench::kContinuousSteps,
        [&](int) {
            // An angle of -120 is one notch of a common wheel, turned towards the user, which
            // scrolls down.
            QWheelEvent e(at, port->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            // sendEvent delivers the event before it returns, so an event on the stack is enough.
            QCoreApplication::sendEvent(port, &e);
        },
        Pump);
    f.Report(state);
}
BENCHMARK(BM_WheelScroll)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_HeldArrow(benchmark::State& state) {
    TPeerFrame f;
    f.Open();
    f.View->setFocus();
    f.View->setCurrentIndex(f.Model->index(0, 0));
    // Waits out the paint caused by the focus and the current cell, so that it is not taken for
    // the first timed step.
    f.Frame();
    vesk::bench::TimeFrames(
        state, vesk::bench::kContinuousSteps,
        [&](int) {
            // The last argument marks the press as an auto-repeat, as a key held down sends it.
            QKeyEvent e(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier, QString(), true);
            QCoreApplication::sendEvent(f.View.get(), &e);
        },
        Pump);
    f.Report(state);
}
BENCHMARK(BM_HeldArrow)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

// The generated main creates no QApplication; the first TPeerFrame does that through App.
BENCHMARK_MAIN();
