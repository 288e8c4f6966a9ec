/*
 * Shows a PageSource in a modal, maximised preview dialog from which it can be printed or saved.
 * PreviewWindow puts a toolbar (print, a Save as menu built from the source's export formats, page
 * arrows with a page box, a zoom list, close) above a scroll area whose widget, PreviewPageView,
 * stacks the pages with kGap pixels between them. currentPage, showPage and updatePageControls
 * keep the scroll position and the page box in step, and setZoom keeps the current page in view.
 * Callers can add toolbar commands through addCommand before showPreview runs the dialog.
 */
#include "framework/report/report_preview.h"

#include "framework/report/print_icons.h"
#include "framework/report/report_ui_hooks.h"
#include "core/messages.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPaintEvent>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QStandardPaths>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace report {

// The pages one below another; only the visible ones are painted, and the last
// few painted ones are kept as images for smooth scrolling.
class PreviewPageView : public QWidget {
public:
    PreviewPageView(const PageSource& pages, QWidget* parent)
        : QWidget(parent)
        , m_pages(pages)
    {
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

    static constexpr int kGap = 12;

    // Page units are 1/96 inch, so at zoom 1 a page is shown at real size whatever the screen's
    // logical dpi.
    double scale() const { return m_zoom * logicalDpiX() / kUnitsPerInch; }
    QSize pageSize() const
    {
        // Rounded and kept at least 1 × 1 so the cached image size is never empty.
        const QSizeF s = m_pages.pageSizeUnits() * scale();
        return QSize(qMax(1, int(std::lround(s.width()))), qMax(1, int(std::lround(s.height()))));
    }
    int pageTop(int index) const { return kGap + index * (pageSize().height() + kGap); }
    int pageAt(int y) const
    {
        const int step = pageSize().height() + kGap;
        // Subtracting half a gap gives each gap half to the page above and half to the page below.
        // Example: pages 1123 pixels high give a step of 1135; y 1140 gives 1134 / 1135 = 0 and y
        // 1141 gives 1; the result is clamped to existing pages.
        return qBound(0, (y - kGap / 2) / qMax(1, step), qMax(0, m_pages.pageCount() - 1));
    }

    void setZoom(double zoom)
    {
        m_zoom = qBound(0.1, zoom, 8.0);
        // Cached images were rendered at the old scale, so they are dropped; the widget height
        // becomes kGap plus one page and one gap per page.
        m_cache.clear();
        m_order.clear();
        const QSize p = pageSize();
        resize(p.width() + 2 * kGap, kGap + m_pages.pageCount() * (p.height() + kGap));
        update();
    }
    double zoom() const { return m_zoom; }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QPainter painter(this);
        painter.fillRect(event->rect(), QColor(128, 128, 128));
        const QSize p = pageSize();
        // Centres the pages but keeps them at least kGap from the left, so a page wider than the
        // viewport scrolls from a margin.
        const int x = qMax(kGap, (width() - p.width()) / 2);
        // Only pages that meet the dirty rectangle are painted.
        const int first = pageAt(event->rect().top());
        const int last = pageAt(event->rect().bottom());
        for (int i = first; i <= last; ++i) {
            const QRect r(QPoint(x, pageTop(i)), p);
            // A dark copy offset 3 pixels and painted first shows as the page's shadow.
            painter.fillRect(r.translated(3, 3), QColor(70, 70, 70));
            painter.drawImage(r.topLeft(), image(i));
        }
    }

private:
    const QImage& image(int index)
    {
        auto it = m_cache.find(index);
        if (it != m_cache.end())
            return it.value();
        const qreal ratio = devicePixelRatioF();
        const QSize p = pageSize();
        // Rendered at the device pixel ratio so pages stay sharp on high-dpi screens while the
        // painter keeps logical coordinates.
        QImage img(p * ratio, QImage::Format_RGB32);
        img.setDevicePixelRatio(ratio);
        img.fill(Qt::white);
        {
            QPainter painter(&img);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setRenderHint(QPainter::TextAntialiasing);
            painter.scale(scale(), scale());
            m_pages.paintPage(index, painter);
        }
        // First in, first out: a cache hit does not move a page back in the order, so the earliest
        // rendered page is evicted once more than 8 are held.
        m_order.append(index);
        while (m_order.size() > 8)
            m_cache.remove(m_order.takeFirst());
        return *m_cache.insert(index, img);
    }

    const PageSource& m_pages;
    double m_zoom = 1.0;
    QHash<int, QImage> m_cache;
    QList<int> m_order;
};

namespace {

// Shared by all preview windows in the process; starts at the user's Documents folder.
QString& lastFolder()
{
    static QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return folder;
}

} // namespace

PreviewWindow::PreviewWindow(std::shared_ptr<const PageSource> pages, QWidget* parent)
    : QDialog(parent)
    , m_pages(std::move(pages))
{
    setWindowTitle(m_pages->title().isEmpty() ? QStringLiteral("Náhľad pred tlačou")
                                              : QStringLiteral("Náhľad pred tlačou – %1").arg(m_pages->title()));
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    m_toolBar = new QToolBar(this);
    m_toolBar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    QAction* printAction =
        m_toolBar->addAction(printIcon(3), QStringLiteral("&Tlačiť..."), this, [this] { this->print(); });
    printAction->setShortcut(QKeySequence::Print);
    printAction->setObjectName(QStringLiteral("actionPrint"));

    auto* save = new QToolButton(m_toolBar);
    save->setText(QStringLiteral("&Uložiť ako"));
    save->setIcon(previewIcon(PreviewIcon::Save));
    save->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    save->setPopupMode(QToolButton::InstantPopup);
    save->setObjectName(QStringLiteral("buttonSave"));
    auto* menu = new QMenu(save);
    for (const ExportFormat f : m_pages->exportFormats()) {
        QAction* a = menu->addAction(exportFilter(f), this, [this, f] { exportAs(f); });
        a->setObjectName(QStringLiteral("actionExport_") + exportSuffix(f));
    }
    save->setMenu(menu);
    m_toolBar->addWidget(save);
    // addCommand inserts its actions before this separator, which places them right after Save as.
    m_afterSave = m_toolBar->addSeparator();

    // The page arrows show their icons alone (their names as tooltips), so
    // the whole bar, "Zavrieť" included, fits a window 900 pixels wide.
    QList<QAction*> arrows;
    arrows << m_toolBar->addAction(previewIcon(PreviewIcon::First), QStringLiteral("Prvá strana"), this,
                                   [this] { showPage(0); });
    arrows << m_toolBar->addAction(previewIcon(PreviewIcon::Previous), QStringLiteral("Predchádzajúca strana"), this,
                                   [this] { showPage(currentPage() - 1); });
    m_page = new QSpinBox(m_toolBar);
    m_page->setRange(1, qMax(1, m_pages->pageCount()));
    // Without keyboard tracking, the box reports a page only when editing ends, not at each typed
    // digit.
    m_page->setKeyboardTracking(false);
    m_toolBar->addWidget(m_page);
    m_pageCount = new QLabel(QStringLiteral(" z %1 ").arg(m_pages->pageCount()), m_toolBar);
    m_toolBar->addWidget(m_pageCount);
    arrows << m_toolBar->addAction(previewIcon(PreviewIcon::Next), QStringLiteral("Nasledujúca strana"), this,
                                   [this] { showPage(currentPage() + 1); });
    arrows << m_toolBar->addAction(previewIcon(PreviewIcon::Last), QStringLiteral("Posledná strana"), this,
                                   [this] { showPage(m_pages->pageCount() - 1); });
    for (QAction* a : arrows) {
        if (auto* b = qobject_cast<QToolButton*>(m_toolBar->widgetForAction(a)))
            b->setToolButtonStyle(Qt::ToolButtonIconOnly);
    }
    m_toolBar->addSeparator();

    m_zoom = new QComboBox(m_toolBar);
    // The item data encodes the zoom: 0 fits the page width, -1 fits the whole page, and positive
    // values are plain factors.
    m_zoom->addItem(QStringLiteral("Šírka strany"), 0.0);
    m_zoom->addItem(QStringLiteral("Celá strana"), -1.0);
    for (int z : {50, 75, 100, 125, 150, 200})
        m_zoom->addItem(QStringLiteral("%1 %").arg(z), z / 100.0);
    m_toolBar->addWidget(m_zoom);
    m_toolBar->addSeparator();
    m_toolBar->addAction(QStringLiteral("&Zavrieť"), this, &QDialog::reject)->setObjectName(QStringLiteral("actionClose"));

    m_scroll = new QScrollArea(this);
    m_scroll->setBackgroundRole(QPalette::Dark);
    m_scroll->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_view = new PreviewPageView(*m_pages, m_scroll);
    m_scroll->setWidget(m_view);
    // The filter sees the viewport's resizes, which refit the pages while a fitting zoom is
    // chosen.
    m_scroll->viewport()->installEventFilter(this);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_toolBar);
    layout->addWidget(m_scroll);

    connect(m_page, &QSpinBox::valueChanged, this, [this](int page) { showPage(page - 1); });
    connect(m_scroll->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { updatePageControls(); });
    connect(m_zoom, &QComboBox::currentIndexChanged, this, [this](int i) { applyZoomChoice(i); });

    // Sizing first gives the fit-width zoom a real viewport. The combo is already at index 0, so
    // setCurrentIndex(0) emits nothing and the choice is applied directly.
    resize(900, 1000);
    m_zoom->setCurrentIndex(0);
    applyZoomChoice(0);
}

PreviewWindow::~PreviewWindow() = default;

int PreviewWindow::currentPage() const
{
    // The current page is the one under the point a third of a page height below the top of the
    // viewport.
    return m_view->pageAt(m_scroll->verticalScrollBar()->value() + m_view->pageSize().height() / 3);
}

void PreviewWindow::showPage(int index)
{
    index = qBound(0, index, qMax(0, m_pages->pageCount() - 1));
    // Half a gap stays visible above the page; the scroll bar clamps values beyond its range.
    m_scroll->verticalScrollBar()->setValue(m_view->pageTop(index) - PreviewPageView::kGap / 2);
    updatePageControls();
}

void PreviewWindow::setZoom(double zoom)
{
    // The page is read before the view is resized and shown again afterwards, so zooming keeps the
    // same page in view.
    const int page = currentPage();
    const QSizeF units = m_pages->pageSizeUnits();
    // Example: with 876 pixels of room on a 96 dpi screen, fitting an A4 width of about 794 units
    // gives a zoom of about 1.10.
    const QSize room = m_scroll->viewport()->size() - QSize(2 * PreviewPageView::kGap + 4, 2 * PreviewPageView::kGap);
    const double dpiScale = m_view->logicalDpiX() / kUnitsPerInch;
    if (zoom <= 0 && (room.width() < 50 || room.height() < 50))
        zoom = 1.0;  // not laid out yet; the viewport's resize comes back here
    else if (zoom == 0)
        zoom = room.width() / (units.width() * dpiScale);
    else if (zoom < 0)
        zoom = qMin(room.width() / (units.width() * dpiScale), room.height() / (units.height() * dpiScale));
    m_view->setZoom(zoom);
    showPage(page);
}

double PreviewWindow::zoom() const
{
    return m_view->zoom();
}

void PreviewWindow::applyZoomChoice(int index)
{
    setZoom(m_zoom->itemData(index).toDouble());
}

void PreviewWindow::updatePageControls()
{
    // Blocking signals stops valueChanged from calling showPage, which would snap the view to a
    // page top while the user scrolls.
    const QSignalBlocker block(m_page);
    m_page->setValue(currentPage() + 1);
}

bool PreviewWindow::eventFilter(QObject* watched, QEvent* event)
{
    // A zoom that fits the page follows the room the pages get.
    if (watched == m_scroll->viewport() && event->type() == QEvent::Resize && m_zoom
        && m_zoom->itemData(m_zoom->currentIndex()).toDouble() <= 0)
        applyZoomChoice(m_zoom->currentIndex());
    return QDialog::eventFilter(watched, event);
}

void PreviewWindow::keyPressEvent(QKeyEvent* event)
{
    // Page keys act only without modifiers or from the keypad; every other key, Escape included,
    // goes on to QDialog.
    if (event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier) {
        switch (event->key()) {
        case Qt::Key_PageDown: showPage(currentPage() + 1); return;
        case Qt::Key_PageUp: showPage(currentPage() - 1); return;
        case Qt::Key_Home: showPage(0); return;
        case Qt::Key_End: showPage(m_pages->pageCount() - 1); return;
        default: break;
        }
    }
    QDialog::keyPressEvent(event);
}

bool PreviewWindow::print()
{
    QPrinter printer(QPrinter::HighResolution);
    const QString name = QPrinterInfo::defaultPrinterName();
    if (!name.isEmpty())
        printer.setPrinterName(name);
    return printWithDialog(*m_pages, printer, this);
}

bool PreviewWindow::exportAs(ExportFormat format)
{
    QString base = m_pages->title().isEmpty() ? QStringLiteral("zostava") : m_pages->title();
    // Characters that Windows file names forbid become underscores, so a title A/B suggests A_B.
    base.replace(QRegularExpression(QStringLiteral("[\\\\/:*?\"<>|]")), QStringLiteral("_"));
    const QString suggested = QDir(lastFolder()).filePath(base + u'.' + exportSuffix(format));
    QString path = uiHooks().askSaveFile(this, QStringLiteral("Uložiť ako"), suggested, exportFilter(format));
    if (path.isEmpty())
        return false;
    if (QFileInfo(path).suffix().isEmpty())
        path += u'.' + exportSuffix(format);
    // The folder is remembered even if the export then fails.
    lastFolder() = QFileInfo(path).absolutePath();
    QString error;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool ok = m_pages->exportTo(format, path, &error);
    QApplication::restoreOverrideCursor();
    if (!ok)
        PlainMessage(error, mtError);
    return ok;
}

QAction* PreviewWindow::addCommand(const QString& text, const QString& objectName, std::function<void()> handler)
{
    // Owned by the toolbar and shown as text only; commands added one after another keep their
    // order after Save as.
    auto* action = new QAction(text, m_toolBar);
    action->setObjectName(objectName);
    connect(action, &QAction::triggered, this, std::move(handler));
    m_toolBar->insertAction(m_afterSave, action);
    if (auto* b = qobject_cast<QToolButton*>(m_toolBar->widgetForAction(action)))
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return action;
}

void showPreview(std::shared_ptr<const PageSource> pages, QWidget* parent,
                 const std::function<void(PreviewWindow&)>& extend)
{
    // The shared pointer keeps the source alive while exec runs; extend gets the window before it
    // is shown.
    PreviewWindow window(std::move(pages), parent);
    if (extend)
        extend(window);
    window.setWindowState(window.windowState() | Qt::WindowMaximized);
    uiHooks().exec(window);
}

bool printWithDialog(const PageSource& pages, QPrinter& printer, QWidget* parent)
{
    // Resetting the range makes the dialog start at all pages whatever a reused printer held
    // before.
    printer.setFromTo(0, 0);
    printer.setPrintRange(QPrinter::AllPages);
    if (printer.docName().isEmpty())
        printer.setDocName(pages.title());
    if (!uiHooks().askPrinter(printer, pages.pageCount(), parent))
        return false;
    int from = 0, to = pages.pageCount() - 1;
    // Dialog pages count from 1, so pages 3 to 5 become from 2 and to 4; a from page of 0 leaves
    // all pages, and to is kept at least from.
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        from = printer.fromPage() - 1;
        to = qMax(from, printer.toPage() - 1);
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool ok = printPages(pages, printer, from, to);
    QApplication::restoreOverrideCursor();
    if (!ok)
        PlainMessage(QStringLiteral("Tlač sa nepodarilo spustiť na tlačiarni %1.").arg(printer.printerName()), mtError);
    return ok;
}

} // namespace report
