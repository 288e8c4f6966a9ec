/*
 * Shows a dialog of four charts for one year: complaints and service received and settled per
 * month, today's states of the year's cases as shares, average days to settle, and the journal's
 * monthly receipts, payments and balance. Each refresh draws all four from the overview queries in
 * one unit of work on the dialog's read-only transaction. A chart whose rights flag is off shows
 * an access-denied title instead. Focus, Tab or keys 1 to 4 pick the current chart, which is
 * framed and is the one printed or saved as PNG.
 */
#include "modules/overview/overview_window.h"

#include "core/messages.h"
#include "core/unit_of_work.h"
#include "framework/report/report_pages.h"
#include "framework/report/report_preview.h"
#include "framework/report/report_ui_hooks.h"
#include "modules/overview/figures.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QDate>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLegend>
#include <QLineSeries>
#include <QPainter>
#include <QHorizontalBarSeries>
#include <QPushButton>
#include <QShortcut>
#include <QValueAxis>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// The twelve labels of the month axis, index 0 for January, in the same order as the figures'
// month arrays.
const QStringList& monthNames()
{
    static const QStringList names{u"jan"_s, u"feb"_s, u"mar"_s, u"apr"_s, u"máj"_s, u"jún"_s,
                                   u"júl"_s, u"aug"_s, u"sep"_s, u"okt"_s, u"nov"_s, u"dec"_s};
    return names;
}

// A fresh chart in the view, the old one dropped with its series.
QChart* freshChart(QChartView* view, const QString& title)
{
    // A new chart replaces the old one rather than clearing it. The old one is deleted only after
    // the view holds the new one, and since a chart owns the series added to it, they go with it.
    auto* chart = new QChart;
    chart->setTitle(title);
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->legend()->setAlignment(Qt::AlignBottom);
    QChart* old = view->chart();
    view->setChart(chart);
    delete old;
    return chart;
}

// Month categories below, values at the left from zero up.
void monthAxes(QChart* chart, QAbstractSeries* first, double maximum, const QString& format = u"%.0f"_s)
{
    auto* x = new QBarCategoryAxis;
    x->append(monthNames());
    chart->addAxis(x, Qt::AlignBottom);
    auto* y = new QValueAxis;
    y->setLabelFormat(format);
    // The lower bound stays 0 for any non-negative maximum, and the upper bound is at least 1, so
    // a year of all zeros still gets a 0 to 1 axis before nice numbers round it.
    y->setRange(std::min(0.0, maximum), std::max(1.0, maximum));
    y->applyNiceNumbers();
    chart->addAxis(y, Qt::AlignLeft);
    // Every series already in the chart is attached, so callers add all their series before
    // calling this.
    for (QAbstractSeries* s : chart->series()) {
        s->attachAxis(x);
        s->attachAxis(y);
    }
    Q_UNUSED(first);
}

void noAccess(QChartView* view, const QString& title)
{
    QChart* chart = freshChart(view, title);
    // The denial goes on a second title line, and printing keeps only the first.
    chart->setTitle(title + u"\nPrístup zamietnutý"_s);
}

// One chart on one landscape A4 page, under its title.
class ChartPage : public report::PageSource {
public:
    ChartPage(QImage image, QString title)
        : m_image(std::move(image))
        , m_title(std::move(title))
    {
    }
    int pageCount() const override { return 1; }
    QPageLayout pageLayout() const override
    {
        return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF(15, 15, 15, 15),
                           QPageLayout::Millimeter);
    }
    void paintPage(int, QPainter& painter) const override
    {
        const QSizeF page = pageSizeUnits();
        // 15 mm, the page layout's margin, in report units: 15 / 25.4 inches times kUnitsPerInch.
        const double margin = 15 / 25.4 * report::kUnitsPerInch;
        QFont font(u"sans-serif"_s);
        font.setPixelSize(18);
        font.setBold(true);
        painter.setFont(font);
        const QRectF titleRect(margin, margin, page.width() - 2 * margin, 30);
        painter.drawText(titleRect, Qt::AlignLeft | Qt::AlignVCenter, m_title);
        QRectF area(margin, titleRect.bottom() + 10, page.width() - 2 * margin,
                    page.height() - titleRect.bottom() - 10 - margin);
        // The image is scaled to fit under the title, keeping its aspect ratio, and anchored at
        // the area's top left.
        QSizeF fitted = QSizeF(m_image.size()).scaled(area.size(), Qt::KeepAspectRatio);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRectF(area.topLeft(), fitted), m_image);
    }
    QString title() const override { return m_title; }

private:
    QImage m_image;
    QString m_title;
};

} // namespace

TfrmPrehlad::TfrmPrehlad(fb::Database& db, bool cases, bool journal, QWidget* parent)
    : QDialog(parent)
    , m_db(db)
    , m_transaction(db)
    , m_cases(cases)
    , m_journal(journal)
{
    setObjectName(u"frmPrehlad"_s);
    setWindowTitle(u"Prehľad"_s);
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint | Qt::WindowMinimizeButtonHint);
    // Every figure of one year from one snapshot: they agree with each other.
    m_transaction.params = QStringList{u"concurrency"_s, u"nowait"_s, u"read"_s};

    cbRok = new QComboBox(this);
    cbRok->setObjectName(u"cbRok"_s);
    auto* lblRok = new QLabel(u"&Rok:"_s, this);
    lblRok->setBuddy(cbRok);
    btnTlac = new QPushButton(u"&Tlačiť graf (Ctrl+P)"_s, this);
    btnTlac->setObjectName(u"btnTlac"_s);
    btnPng = new QPushButton(u"&Uložiť graf ako PNG (Ctrl+S)"_s, this);
    btnPng->setObjectName(u"btnPng"_s);
    // Not auto-default, so Enter in the dialog does not press print or save.
    for (QPushButton* b : {btnTlac, btnPng})
        b->setAutoDefault(false);
    auto* hint = new QLabel(u"Graf vyberiete klávesom Tab alebo 1 až 4."_s, this);

    auto* top = new QHBoxLayout;
    top->addWidget(lblRok);
    top->addWidget(cbRok);
    top->addSpacing(16);
    top->addWidget(hint);
    top->addStretch();
    top->addWidget(btnTlac);
    top->addWidget(btnPng);

    auto* grid = new QGridLayout;
    // Figure i goes to row i/2 and column i%2, so 0 and 1 are on top and 2 and 3 below. Strong
    // focus lets Tab and clicks reach each view, and the event filter turns that focus into the
    // current figure.
    for (int i = 0; i < FigureCount; ++i) {
        auto* view = new QChartView(this);
        view->setObjectName(u"chart%1"_s.arg(i + 1));
        view->setRenderHint(QPainter::Antialiasing);
        view->setFocusPolicy(Qt::StrongFocus);
        view->setMinimumSize(420, 280);
        view->setFrameShape(QFrame::Box);
        view->installEventFilter(this);
        charts[std::size_t(i)] = view;
        grid->addWidget(view, i / 2, i % 2);
    }
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(grid, 1);

    // The list runs from this year down to the first year with data. With no data, or a first year
    // after this one, it holds this year alone. Each item carries its year as data for Year().
    const int thisYear = QDate::currentDate().year();
    int first = thisYear;
    core::RunUnitOfWork(m_transaction, [&] {
        if (const std::optional<int> y = overview::QueryFirstYear(m_db, m_transaction))
            first = std::min(*y, thisYear);
    });
    for (int y = thisYear; y >= first; --y)
        cbRok->addItem(QString::number(y), y);
    // Connected after the list is filled, so filling it does not redraw once per item; the first
    // drawing is the explicit Refresh below.
    connect(cbRok, &QComboBox::currentIndexChanged, this, [this] { Refresh(); });
    connect(btnTlac, &QPushButton::clicked, this, [this] { btnTlacClick(); });
    connect(btnPng, &QPushButton::clicked, this, [this] { btnPngClick(); });
    connect(new QShortcut(QKeySequence::Print, this), &QShortcut::activated, this, [this] { btnTlacClick(); });
    connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_S), this), &QShortcut::activated, this,
            [this] { btnPngClick(); });
    resize(1180, 800);
    Refresh();
    markCurrent();
    cbRok->setFocus();
}

TfrmPrehlad::~TfrmPrehlad()
{
    // The transaction only reads, so one still active is rolled back.
    if (m_transaction.isActive())
        m_transaction.rollback();
}

int TfrmPrehlad::Year() const
{
    // Gives 0 while the list is empty, and Refresh treats that as no year.
    return cbRok->currentData().toInt();
}

void TfrmPrehlad::SetYear(int year)
{
    const int index = cbRok->findData(year);
    // A year outside the list is appended at its end and selected; a change of index redraws
    // through the connection to Refresh.
    if (index >= 0)
        cbRok->setCurrentIndex(index);
    else {
        cbRok->addItem(QString::number(year), year);
        cbRok->setCurrentIndex(cbRok->count() - 1);
    }
}

void TfrmPrehlad::Refresh()
{
    const int year = Year();
    if (year <= 0)
        return;
    // All four charts draw inside one unit of work; a chart whose rights flag is off only replaces
    // that chart, and the others still query.
    core::RunUnitOfWork(m_transaction, [&] {
        drawReceivedSettled(m_transaction, year);
        drawStatesToday(m_transaction, year);
        drawDaysToSettle(m_transaction, year);
        drawJournal(m_transaction, year);
    });
}

void TfrmPrehlad::drawReceivedSettled(fb::Transaction& tr, int year)
{
    const QString title = u"Reklamácie a servis prijaté a vybavené v roku %1"_s.arg(year);
    QChartView* view = charts[ReceivedSettled];
    if (!m_cases)
        return noAccess(view, title);
    const overview::ReceivedSettled r = overview::QueryReceivedSettled(m_db, tr, year);
    QChart* chart = freshChart(view, title);
    // One bar set per figure, twelve values each; maximum tracks the tallest bar across all four
    // sets for the value axis.
    auto* series = new QBarSeries;
    double maximum = 0;
    const std::pair<const overview::Months*, QString> sets[] = {
        {&r.complaintsReceived, u"Reklamácie prijaté"_s},
        {&r.complaintsSettled, u"Reklamácie vybavené"_s},
        {&r.serviceReceived, u"Servis prijatý"_s},
        {&r.serviceSettled, u"Servis vybavený"_s}};
    for (const auto& [months, name] : sets) {
        auto* set = new QBarSet(name);
        for (qint64 v : *months) {
            *set << double(v);
            maximum = std::max(maximum, double(v));
        }
        series->append(set);
    }
    chart->addSeries(series);
    monthAxes(chart, series, maximum);
}

void TfrmPrehlad::drawStatesToday(fb::Transaction& tr, int year)
{
    const QString title = u"Dnešný stav prípadov prijatých v roku %1 (podiel v %)"_s.arg(year);
    QChartView* view = charts[StatesToday];
    if (!m_cases)
        return noAccess(view, title);
    const QList<overview::StateCount> states = overview::QueryStatesToday(m_db, tr, year);
    QChart* chart = freshChart(view, title);
    // One row per state text (the two lists share several), a bar per kind:
    // its share of that kind's cases, so the two compare at a glance.
    QStringList categories;
    // Categories are the distinct texts in first-seen order, kind then state: complaint texts A
    // and B with service texts B and C give A, B, C.
    for (const overview::StateCount& s : states)
        if (!categories.contains(s.text))
            categories << s.text;
    auto* series = new QHorizontalBarSeries;
    const std::pair<int, QString> kinds[] = {{overview::kComplaints, u"Reklamácie"_s},
                                             {overview::kService, u"Servis"_s}};
    for (const auto& [kind, name] : kinds) {
        qint64 total = 0;
        for (const overview::StateCount& s : states)
            total += s.kind == kind ? s.count : 0;
        auto* set = new QBarSet(u"%1 (%2)"_s.arg(name).arg(total));
        for (const QString& category : categories) {
            qint64 count = 0;
            for (const overview::StateCount& s : states)
                count += (s.kind == kind && s.text == category) ? s.count : 0;
            *set << (total > 0 ? 100.0 * double(count) / double(total) : 0.0);
        }
        series->append(set);
    }
    chart->addSeries(series);
    // The categories top down in the order of the lists.
    std::reverse(categories.begin(), categories.end());
    // Each set's values are reversed in step with the reversed categories, so every value stays
    // with its text.
    for (QBarSet* set : series->barSets()) {
        QList<qreal> values;
        for (int i = set->count() - 1; i >= 0; --i)
            values << set->at(i);
        set->remove(0, set->count());
        set->append(values);
    }
    auto* y = new QBarCategoryAxis;
    y->append(categories);
    chart->addAxis(y, Qt::AlignLeft);
    auto* x = new QValueAxis;
    qreal widest = 0;
    for (QBarSet* set : series->barSets())
        for (int i = 0; i < set->count(); ++i)
            widest = std::max(widest, set->at(i));
    // Room beside the widest bar for its label.
    x->setRange(0, std::min(100.0, (std::floor(widest / 10) + 2) * 10));
    x->setLabelFormat(u"%.0f"_s);
    chart->addAxis(x, Qt::AlignBottom);
    series->attachAxis(y);
    series->attachAxis(x);
    series->setLabelsPosition(QAbstractBarSeries::LabelsOutsideEnd);
    series->setLabelsFormat(u"@value %"_s);
    // Labels show at most three significant digits followed by a percent sign, so 33.3333 reads as
    // 33.3 %.
    series->setLabelsPrecision(3);
    for (QBarSet* set : series->barSets())
        set->setLabelColor(Qt::black);
    series->setLabelsVisible(true);
}

void TfrmPrehlad::drawDaysToSettle(fb::Transaction& tr, int year)
{
    const QString title = u"Priemerný počet dní od prijatia po vybavenie v roku %1"_s.arg(year);
    QChartView* view = charts[DaysToSettle];
    if (!m_cases)
        return noAccess(view, title);
    const overview::DaysToSettle d = overview::QueryDaysToSettle(m_db, tr, year);
    QChart* chart = freshChart(view, title);
    double maximum = 0;
    const std::pair<const std::array<std::optional<double>, 12>*, QString> lines[] = {
        {&d.complaints, u"Reklamácie"_s}, {&d.service, u"Servis"_s}};
    for (const auto& [months, name] : lines) {
        auto* line = new QLineSeries;
        line->setName(name);
        line->setPointsVisible(true);
        // Category i is at x = i on a category axis; a month without a settled case has no point.
        for (int m = 0; m < 12; ++m) {
            if ((*months)[std::size_t(m)]) {
                line->append(m, *(*months)[std::size_t(m)]);
                maximum = std::max(maximum, *(*months)[std::size_t(m)]);
            }
        }
        chart->addSeries(line);
    }
    monthAxes(chart, nullptr, maximum);
}

void TfrmPrehlad::drawJournal(fb::Transaction& tr, int year)
{
    const QString title = u"Financie: príjmy, výdaje a saldo mesiaca v roku %1 (€)"_s.arg(year);
    QChartView* view = charts[Journal];
    if (!m_journal)
        return noAccess(view, title);
    const overview::JournalMonths j = overview::QueryJournalMonths(m_db, tr, year);
    QChart* chart = freshChart(view, title);
    auto* bars = new QBarSeries;
    auto* receipts = new QBarSet(u"Príjmy"_s);
    auto* payments = new QBarSet(u"Výdaje"_s);
    auto* balance = new QLineSeries;
    balance->setName(u"Saldo"_s);
    balance->setPointsVisible(true);
    balance->setPen(QPen(QColor(192, 57, 43), 2.5));
    double maximum = 0;
    double minimum = 0;
    for (int m = 0; m < 12; ++m) {
        // Cents turn back into euros only for drawing, and the balance is the month's receipts
        // minus its payments: 1200.00 in and 1450.00 out give -250.00.
        const double r = double(j.receiptsCents[std::size_t(m)]) / 100.0;
        const double p = double(j.paymentsCents[std::size_t(m)]) / 100.0;
        const double b = double(j.balanceCents(m)) / 100.0;
        *receipts << r;
        *payments << p;
        balance->append(m, b);
        maximum = std::max({maximum, r, p, b});
        minimum = std::min(minimum, b);
    }
    bars->append(receipts);
    bars->append(payments);
    chart->addSeries(bars);
    chart->addSeries(balance);
    monthAxes(chart, bars, maximum);
    // monthAxes never puts the lower bound below 0 here, so the vertical axis it added is reset to
    // reach the lowest balance. A lowest balance of -250 and a maximum of 1200 give -250 to 1200
    // before nice numbers.
    if (auto* y = qobject_cast<QValueAxis*>(chart->axes(Qt::Vertical).value(0))) {
        y->setRange(minimum, std::max(1.0, maximum));
        y->applyNiceNumbers();
    }
}

void TfrmPrehlad::SetCurrentFigure(int figure)
{
    // Figures outside 0 to 3 are ignored. m_current is set before the focus moves, so the event
    // filter sees no change, and markCurrent is called directly.
    if (figure < 0 || figure >= FigureCount)
        return;
    m_current = figure;
    charts[std::size_t(figure)]->setFocus();
    markCurrent();
}

void TfrmPrehlad::markCurrent()
{
    for (int i = 0; i < FigureCount; ++i) {
        QChartView* v = charts[std::size_t(i)];
        // Views that are not current get a transparent border of the same width, so selecting one
        // does not resize or shift any chart.
        v->setStyleSheet(i == m_current ? u"QChartView { border: 2px solid #1d3f73; }"_s
                                        : u"QChartView { border: 2px solid transparent; }"_s);
    }
}

bool TfrmPrehlad::eventFilter(QObject* watched, QEvent* event)
{
    // Focus reaching a chart view by click, Tab or SetCurrentFigure makes it current; the event is
    // always passed on.
    if (event->type() == QEvent::FocusIn) {
        for (int i = 0; i < FigureCount; ++i) {
            if (watched == charts[std::size_t(i)] && m_current != i) {
                m_current = i;
                markCurrent();
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TfrmPrehlad::keyPressEvent(QKeyEvent* event)
{
    const int k = event->key();
    if (event->modifiers() == Qt::NoModifier && k >= Qt::Key_1 && k <= Qt::Key_4) {
        // Key codes 1 to 4 are consecutive, so the key minus Key_1 gives figures 0 to 3; with any
        // modifier held, the key goes to the dialog's default handling.
        SetCurrentFigure(k - Qt::Key_1);
        return;
    }
    QDialog::keyPressEvent(event);
}

QImage TfrmPrehlad::ChartImage(int figure, QSize size, qreal ratio) const
{
    QChartView* view = charts[std::size_t(figure)];
    // The image has size times ratio pixels, so 1000 by 600 at ratio 2 gives 2000 by 1200. The
    // device pixel ratio lets painting use logical size units.
    QImage image(size * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::white);
    QChart* chart = view->chart();
    // The chart laid out at the image's size, then given back to the view's.
    const QRectF shown = chart->geometry();
    chart->resize(QSizeF(size));
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        // The scene region of the requested size, starting at its origin, is drawn onto the whole
        // image.
        view->scene()->render(&painter, QRectF(QPointF(0, 0), QSizeF(size)), QRectF(QPointF(0, 0), QSizeF(size)));
    }
    chart->setGeometry(shown);
    return image;
}

void TfrmPrehlad::btnTlacClick()
{
    // Only the title's first line names the printed page, which drops the access-denied line.
    const QString title = charts[std::size_t(m_current)]->chart()->title().section(u'\n', 0, 0);
    report::showPreview(std::make_shared<ChartPage>(ChartImage(m_current), title), this);
}

bool TfrmPrehlad::btnPngClick()
{
    // Suggests prehlad_<year>_<figure 1 to 4>.png.
    const QString suggested = u"prehlad_%1_%2.png"_s.arg(Year()).arg(m_current + 1);
    const QString path = report::uiHooks().askSaveFile(this, u"Uložiť graf ako PNG"_s, suggested, u"PNG (*.png)"_s);
    // An empty path ends without writing and returns false, and a failed save reports error 2060
    // with the path; the result is true only when the PNG was written.
    if (path.isEmpty())
        return false;
    if (!ChartImage(m_current).save(path, "PNG")) {
        ErrorMessage(2060, mtError, path);
        return false;
    }
    return true;
}
