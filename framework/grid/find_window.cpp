/*
 * Runs a find-as-you-type dialog over a grid's data set. The constructor stacks a text box and a
 * date box and shows only the chosen page. Each edit in the visible box searches the chosen field
 * and moves the grid to the first hit. eHladajChange and eDatumChange both end in showResult,
 * which records m_found and recolours the box through setBoxColor. handleKey is reached from both
 * the event filter and keyPressEvent: Enter accepts only after a hit, and Esc rejects. The typed
 * text lives in one function-local static shared by every instance, and done saves the dialog's
 * position and height to the user store for showEvent to restore.
 */
#include "framework/grid/find_window.h"

#include "core/install_layout.h"
#include "framework/grid/db_grid_kvo.h"
#include "platform/sound.h"
#include "platform/user_store.h"

#include <QDateEdit>
#include <QFile>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <cmath>

// Resolved again on every call through core::carriedFile; showResult checks that the file exists
// before playing it.
QString framework::oopsSoundPath()
{
    return core::carriedFile(QStringLiteral("Sounds/Oops.wav"));
}

using framework::DataSet;
using platform::UserStore;

namespace {

const QColor kAqua(0, 255, 255);
const QColor kRed(255, 0, 0);

// One string for the whole program, built on first use. eHladajChange compares each new text
// against it to tell typing from deleting, and showEvent resets it by clearing the box.
QString& remembered()
{
    static QString text;
    return text;
}

// The editor takes the layout's stretch, so it fills the width left beside the fixed label.
QWidget* labelledPage(QWidget* editor)
{
    auto* page = new QWidget;
    auto* row = new QHBoxLayout(page);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(new QLabel(QStringLiteral("Vyhľadaj:")));
    row->addWidget(editor, 1);
    return page;
}

// A typed number: "12,5" and "12.5" alike.
bool parseNumber(QString text, double& out)
{
    // Trimming lets " 7 " parse. Only commas are swapped, so "1.234,5" becomes "1.234.5" and
    // fails.
    text = text.trimmed().replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    out = text.toDouble(&ok);
    return ok;
}

} // namespace

// Page index 0 is the text box and 1 the date box, so setCurrentIndex depends on the addWidget
// order. Both editors use this dialog as their event filter, so Enter and Esc reach handleKey
// before an editor consumes them. The height is pinned to the size hint; showEvent may raise it
// from the stored value.
TfrmDBGridKvoFind::TfrmDBGridKvoFind(TDbGridKvo* grid, int field, Page page, const QString& findBy)
    : QDialog(grid)
    , m_grid(grid)
    , m_field(field)
    , m_page(page)
{
    setObjectName(QStringLiteral("frmDBGridKvoFind"));
    setWindowTitle(QStringLiteral("Vyhľadávanie podľa ") + findBy + QStringLiteral("..."));
    eHladaj = new QLineEdit;
    eHladaj->setObjectName(QStringLiteral("eHladaj"));
    eDatum = new QDateEdit;
    eDatum->setObjectName(QStringLiteral("eDatum"));
    eDatum->setCalendarPopup(true);
    eDatum->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    m_pages = new QStackedWidget;
    m_pages->addWidget(labelledPage(eHladaj));
    m_pages->addWidget(labelledPage(eDatum));
    m_pages->setCurrentIndex(page == TextPage ? 0 : 1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addWidget(m_pages);
    eHladaj->installEventFilter(this);
    eDatum->installEventFilter(this);
    connect(eHladaj, &QLineEdit::textChanged, this, &TfrmDBGridKvoFind::eHladajChange);
    connect(eDatum, &QDateEdit::dateChanged, this, &TfrmDBGridKvoFind::eDatumChange);
    resize(320, sizeHint().height());
    setFixedHeight(sizeHint().height());
    // The grid's selected-row colouring stays on while the window is in use; done and the
    // destructor switch it off.
    m_grid->setColorSelectedRow(true);
}

// m_grid is a QPointer, so the check skips the call once the grid has been destroyed.
TfrmDBGridKvoFind::~TfrmDBGridKvoFind()
{
    // A window that was never closed (a test drove it) still ends the green cell.
    if (m_grid)
        m_grid->setColorSelectedRow(false);
}

QString TfrmDBGridKvoFind::rememberedText()
{
    return remembered();
}

QString TfrmDBGridKvoFind::geometryKey()
{
    return QStringLiteral("Software\\Vermo\\TfrmDBGridKvoFind");
}

void TfrmDBGridKvoFind::showEvent(QShowEvent* event)
{
    const QString key = geometryKey();
    // The position is restored only when both Left and Top were stored. A stored height is never
    // allowed below the minimum size hint.
    if (UserStore::contains(key, QStringLiteral("Left")) && UserStore::contains(key, QStringLiteral("Top")))
        move(UserStore::value(key, QStringLiteral("Left")).toInt(), UserStore::value(key, QStringLiteral("Top")).toInt());
    if (UserStore::contains(key, QStringLiteral("Height")))
        setFixedHeight(qMax(minimumSizeHint().height(), UserStore::value(key, QStringLiteral("Height")).toInt()));
    QDialog::showEvent(event);
    m_grid->setColorSelectedRow(true);
    // Emptying the box counts as a change even when it was empty already.
    if (!eHladaj->text().isEmpty()) {
        eHladaj->clear();
    } else {
        eHladajChange(QString());
    }
    if (m_page == DatePage) {
        // Blocking dateChanged stops today's date from running a search on open; the box is simply
        // painted aqua.
        const QSignalBlocker block(eDatum);
        eDatum->setDate(QDate::currentDate());
        eDatum->setFocus();
        setBoxColor(kAqua);
    } else {
        eHladaj->setFocus();
    }
}

// Returns the row reported by findRow, or -1 when there is no active data set, no field, or a
// numeric field whose text does not parse. A numeric field matches a non-null value within 1e-9,
// so "12,50" finds 12.5. Any other field matches when its display text starts with the typed text,
// ignoring case.
int TfrmDBGridKvoFind::searchText(int from, const QString& text) const
{
    DataSet* ds = m_grid->dataSet();
    if (!ds || !ds->isActive() || m_field < 0)
        return -1;
    const int col = m_field;
    if (ds->isNumericField(col)) {
        double wanted = 0;
        if (!parseNumber(text, wanted))
            return -1;
        return ds->findRow(from, [&](int row) {
            return !ds->isNull(row, col) && std::abs(ds->floatValue(row, col) - wanted) < 1e-9;
        });
    }
    return ds->findRow(from, [&](int row) { return ds->displayText(row, col).startsWith(text, Qt::CaseInsensitive); });
}

// Example: with last "ab", typing "abc" searches onward from the current record. Deleting to "a"
// first shortens last to "a", so the search also continues from the current record. Replacing the
// text with "x" matches no prefix and searches from row 0. An empty text searches nothing and
// counts as blank, which shows aqua.
void TfrmDBGridKvoFind::eHladajChange(const QString& text)
{
    QString& last = remembered();
    // Characters were deleted: go on from what is left.
    if (text.size() < last.size() && last.startsWith(text))
        last = text;
    DataSet* ds = m_grid->dataSet();
    int row = -1;
    if (last.isEmpty() || !text.startsWith(last)) {
        if (!text.isEmpty())
            row = searchText(0, text);
    } else if (ds) {
        // The text grew or shrank: the current row may still match, and the
        // search goes on forwards from it without wrapping.
        row = searchText(qMax(0, ds->recNo()), text);
    }
    if (row >= 0 && ds)
        ds->moveTo(row);
    showResult(row >= 0, text.trimmed().isEmpty());
    last = text;
}

// Each date change scans from row 0 for a non-null date equal to the picked one. There is no blank
// case here, so a miss always turns the box red.
void TfrmDBGridKvoFind::eDatumChange(const QDate& date)
{
    DataSet* ds = m_grid->dataSet();
    int row = -1;
    if (ds && ds->isActive() && m_field >= 0)
        row = ds->findRow(0, [&](int r) { return !ds->isNull(r, m_field) && ds->dateValue(r, m_field) == date; });
    if (row >= 0)
        ds->moveTo(row);
    showResult(row >= 0, false);
}

// A hit or a blank text paints aqua. A miss plays the sound only on the change into red, so
// further typing that still finds nothing stays silent. The sound is skipped when its file is
// absent.
void TfrmDBGridKvoFind::showResult(bool found, bool blank)
{
    m_found = found;
    if (found || blank) {
        setBoxColor(kAqua);
        return;
    }
    if (m_boxColor != kRed) {
        const QString sound = framework::oopsSoundPath();
        if (QFile::exists(sound))
            platform::playSoundAsync(sound);
    }
    setBoxColor(kRed);
}

void TfrmDBGridKvoFind::setBoxColor(const QColor& color)
{
    m_boxColor = color;
    // Only the box that belongs to m_page is coloured, which is the page shown.
    QWidget* box = m_page == TextPage ? static_cast<QWidget*>(eHladaj) : eDatum;
    QPalette pal = box->palette();
    pal.setColor(QPalette::Base, color);
    box->setPalette(pal);
    box->setAutoFillBackground(true);
}

// Any modifier other than keypad makes it decline and return false, leaving the key to the caller.
// Enter is always consumed but acts only after a hit: the dialog hides, the grid's OnFoundRecord
// runs if set, then accept. Esc rejects.
bool TfrmDBGridKvoFind::handleKey(QKeyEvent* event)
{
    if (event->modifiers() & ~Qt::KeypadModifier)
        return false;
    const int key = event->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        if (m_found) {
            hide();
            if (m_grid->OnFoundRecord)
                m_grid->OnFoundRecord(m_grid);
            accept();
        }
        return true;
    }
    if (key == Qt::Key_Escape) {
        reject();
        return true;
    }
    return false;
}

bool TfrmDBGridKvoFind::eventFilter(QObject* watched, QEvent* event)
{
    // Key presses in either editor go through handleKey first; keys it declines continue on to the
    // editor.
    if (event->type() == QEvent::KeyPress && handleKey(static_cast<QKeyEvent*>(event)))
        return true;
    return QDialog::eventFilter(watched, event);
}

void TfrmDBGridKvoFind::keyPressEvent(QKeyEvent* event)
{
    // This handles keys that reach the dialog itself. Swallowing modified Enter and Esc keeps them
    // from QDialog's own key handling.
    if (handleKey(event))
        return;
    const int key = event->key();
    // Enter and Esc with a modifier do nothing at all.
    if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

// accept and reject both end here. Colouring is switched off, and the three values that showEvent
// reads back are saved.
void TfrmDBGridKvoFind::done(int result)
{
    if (m_grid)
        m_grid->setColorSelectedRow(false);
    const QString key = geometryKey();
    UserStore::setValue(key, QStringLiteral("Left"), x());
    UserStore::setValue(key, QStringLiteral("Top"), y());
    UserStore::setValue(key, QStringLiteral("Height"), height());
    QDialog::done(result);
}
