/*
 * Extends the marking grid TDbGridOrvil with TKvoColumn columns, which carry sort expression,
 * collation, nulls position, find and width-fit settings. Adds a context menu, width fitting and
 * alignment, ORDER BY text built from the columns, and an SQL IN condition from the marked keys.
 * Column order is saved in the user store; the grid also copies to the clipboard, prints, finds,
 * and handles keys, wheel and row colours. Work over the whole result (marking, counting, copying,
 * printing) runs a lambda per row through WalkDataSet, and those lambdas read the data set's
 * current record. DisplayGrid calls the owner's OnDisplayGrid, then fits widths once and aligns
 * them to the grid's width.
 */
#include "framework/grid/db_grid_kvo.h"

#include "framework/grid/column_fit.h"
#include "framework/grid/find_window.h"
#include "framework/grid/number_format.h"
#include "framework/grid/quick_print.h"
#include "platform/user_store.h"
#include "core/messages.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMenu>
#include <QScrollBar>
#include <QStyle>

#include <numeric>

using framework::DataSet;
using platform::UserStore;

namespace {

// Colours GetCellStyle applies: alternating backgrounds, the red-marking background with its text
// colour, and the found-cell background.
const QColor kOddRow(230, 251, 255);
const QColor kEvenRow(254, 255, 230);
const QColor kRedRow(255, 0, 0);
const QColor kYellowText(255, 255, 0);
const QColor kFoundCell(0, 255, 0);

// Most keys CheckedArray and MarkedCondition put into one IN list; with more keys they return no
// condition.
constexpr int kMaxCheckedInCondition = 1400;
// Narrowest column the width alignment leaves.
constexpr int kMinAlignedWidth = 10;

// A process-wide runner; when set, Find() hands it the dialog instead of calling exec(). As a
// function-local static it exists on first use.
std::function<int(TfrmDBGridKvoFind&)>& findRunner()
{
    static std::function<int(TfrmDBGridKvoFind&)> runner;
    return runner;
}

// The wait cursor for as long as it lives, also when the work fails.
class WaitCursor {
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

// Makes an SQL string literal by doubling each apostrophe: it's becomes 'it''s'.
QString sqlQuoted(const QString& text)
{
    QString quoted = text;
    quoted.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

} // namespace

// The base part is always copied. The Kvo settings are copied only when the source is also a
// TKvoColumn; otherwise they keep their values.
void TKvoColumn::Assign(const TColumn& source)
{
    TColumn::Assign(source);
    if (const auto* kvo = dynamic_cast<const TKvoColumn*>(&source)) {
        OrderBy = kvo->OrderBy;
        CollateBy = kvo->CollateBy;
        Order = kvo->Order;
        NullsPosition = kvo->NullsPosition;
        FindExternal = kvo->FindExternal;
        FindBy = kvo->FindBy;
        FindByField = kvo->FindByField;
        FitWidth = kvo->FitWidth;
        FitWant = kvo->FitWant;
    }
}

// Defaults: rows are marked by an integer key field, titles are clickable, and the grid is
// read-only with whole-row selection.
TDbGridKvo::TDbGridKvo(QWidget* parent)
    : TDbGridOrvil(parent)
{
    setCheckedColor(QColor(255, 255, 0));
    setKeyField(QStringLiteral("jedin"));
    setKeyFieldType(kftInteger);
    setCheckEnabled(true);
    setClickTitleEnabled(true);
    setReadOnly(true);
    setOptions(dgTitles | dgIndicator | dgColumnResize | dgColLines | dgRowLines | dgTabs | dgRowSelect
               | dgConfirmDelete | dgCancelOnExit);
}

TDbGridKvo::~TDbGridKvo() = default;

// The base creates every column through this, which is why the static_cast in AddColumn and the
// TKvoColumn results of Column() hold.
TColumn* TDbGridKvo::CreateColumn()
{
    return new TKvoColumn;
}

TKvoColumn* TDbGridKvo::AddColumn(const QString& fieldName, const QString& caption, int width, const QString& orderBy)
{
    // The find caption starts as the column's title caption.
    auto* column = static_cast<TKvoColumn*>(TDbGridOrvil::AddColumn(fieldName, caption, width));
    column->OrderBy = orderBy;
    column->FindBy = column->TitleCaption;
    return column;
}

// --- properties ---

void TDbGridKvo::setColoringRows(bool on)
{
    // Each colouring switch repaints at once.
    m_coloringRows = on;
    repaintGrid();
}

void TDbGridKvo::SetOznacNaCerveno(bool flag)
{
    m_oznacNaCerveno = flag;
    repaintGrid();
}

void TDbGridKvo::setColorSelectedRow(bool on)
{
    m_colorSelectedRow = on;
    repaintGrid();
}

// --- loading ---

void TDbGridKvo::Loaded()
{
    // The body runs once, on first show or on the first context menu, whichever comes first. It
    // restores the saved column order, uses the title as tooltip when none is set, and builds the
    // menu.
    if (m_loaded)
        return;
    m_loaded = true;
    LoadColumnsPosition();
    if (toolTip().isEmpty())
        setToolTip(m_title);
    buildMenu();
}

void TDbGridKvo::showEvent(QShowEvent* event)
{
    TDbGridOrvil::showEvent(event);
    Loaded();
}

void TDbGridKvo::buildMenu()
{
    if (!m_menu)
        m_menu = new QMenu(this);
    QMenu* menu = m_menu;
    // An action with a shortcut is also added to the grid with WidgetWithChildrenShortcut, so its
    // keys work only while focus is inside the grid; the other actions are reached through the
    // menu only.
    auto item = [&](const QString& text, const QKeySequence& shortcut, auto slot) {
        QAction* action = menu->addAction(text);
        if (!shortcut.isEmpty()) {
            action->setShortcut(shortcut);
            action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
            addAction(action);
        }
        connect(action, &QAction::triggered, this, slot);
        return action;
    };
    item(QStringLiteral("Kopírovať riadok do schránky"), QKeySequence(Qt::CTRL | Qt::Key_C),
         &TDbGridKvo::CopyRowToClipboard);
    item(QStringLiteral("Kopírovať celý grid do schránky"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C),
         &TDbGridKvo::CopyGridToClipboard);
    menu->addSeparator();
    item(QStringLiteral("Uloženie pozícií stĺpcov gridu"), {}, &TDbGridKvo::SaveColumnsPosition);
    item(QStringLiteral("Obnovenie pozícií stĺpcov gridu"), {}, &TDbGridKvo::LoadColumnsPosition);
    item(QStringLiteral("Vymazanie uložených pozícií stĺpcov gridu"), {}, &TDbGridKvo::DeleteColumnsPosition);
    menu->addSeparator();
    item(QStringLiteral("Vytlačenie obsahu gridu"), {}, &TDbGridKvo::PrintGrid);
    item(QStringLiteral("Vytlačenie obsahu datasetu"), {}, &TDbGridKvo::PrintTable);
    // The two orientation entries exclude each other through the action group and start on
    // portrait; quickPrintOrientation() reads them.
    auto* orientation = new QActionGroup(this);
    m_portrait = menu->addAction(QStringLiteral("Vytlačenie obsahu na dĺžku stránky"));
    m_landscape = menu->addAction(QStringLiteral("Vytlačenie obsahu na šírku stránky"));
    for (QAction* a : {m_portrait, m_landscape}) {
        a->setCheckable(true);
        orientation->addAction(a);
    }
    m_portrait->setChecked(true);
    menu->addSeparator();
    item(QStringLiteral("Zarovnanie šírok stĺpcov gridu"), {}, &TDbGridKvo::AlignColumnsToGridWidth);
    menu->addSeparator();
}

void TDbGridKvo::contextMenuEvent(QContextMenuEvent* event)
{
    // Calling Loaded() first guarantees that m_menu exists, even when the menu is asked for before
    // the grid was ever shown.
    Loaded();
    m_menu->exec(event->globalPos());
}

QPageLayout::Orientation TDbGridKvo::quickPrintOrientation() const
{
    // Portrait until the menu is built, and whenever the landscape entry is not checked.
    return m_landscape && m_landscape->isChecked() ? QPageLayout::Landscape : QPageLayout::Portrait;
}

// --- display ---

void TDbGridKvo::DisplayGrid()
{
    // The wait cursor covers the owner's hook and the fitting. A grid with clickable titles but no
    // hook warns instead.
    const WaitCursor wait;
    if (OnDisplayGrid)
        OnDisplayGrid(this);
    else if (clickTitleEnabled())
        PlainMessage(QStringLiteral("Missing OnDisplay event code."), mtWarning);
    // Once: later results keep the widths the user sees (and may have set).
    if (FitColumnsToContent && !m_fitted && dataSet() && dataSet()->isActive() && dataModel()->rowCount() > 0) {
        m_fitted = true;
        FitColumnWidths();
    }
    // Widths the user set stay as far as the grid's width allows.
    alignColumns(false);
}

void TDbGridKvo::TitleMousePressed(int column)
{
    if (ClickTitle(column))
        DisplayGrid();
}

void TDbGridKvo::ColumnMoved(int, int)
{
    DisplayGrid();
    repaintTitles();
}

int TDbGridKvo::ScrollArrowWidth() const
{
    // The scroll bar's width in the current style, kept free when aligning widths.
    return style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
}

void TDbGridKvo::AlignColumnsToGridWidth()
{
    alignColumns(true);
}

void TDbGridKvo::alignColumns(bool fromFit)
{
    // Counts the bound columns, n, then sizes the first n columns by position. With no bound
    // column nothing changes.
    int n = 0;
    for (int i = 0; i < ColumnCount(); ++i)
        if (ColumnField(i) >= 0)
            ++n;
    if (n == 0)
        return;
    int sum = 0;
    for (int i = 0; i < n; ++i)
        sum += Column(i)->Width;
    const int width = this->width();
    const int arrow = ScrollArrowWidth();
    // For fitted columns, widths start from FitWidth when fromFit and from the current widths
    // otherwise. With room to spare, GrowToWants spreads it toward each column's FitWant. On
    // overflow, ShrinkWidest removes -spare pixels, leaving no column below 10. When neither
    // holds, non-fit calls keep the widths as they are.
    if (m_fitted) {
        // Fitted columns: the room goes where text is cut, and is taken
        // where there is most of it.
        std::vector<int> widths, fits, wants;
        for (int i = 0; i < n; ++i) {
            widths.push_back(fromFit ? Column(i)->FitWidth : Column(i)->Width);
            fits.push_back(Column(i)->FitWidth);
            wants.push_back(Column(i)->FitWant);
        }
        if (fromFit)
            sum = std::accumulate(fits.begin(), fits.end(), 0);
        const int spare = width - arrow - sum - 22;
        if (sum + arrow + 24 < width)
            widths = framework::GrowToWants(widths, fits, wants, spare);
        else if (spare < 0)
            widths = framework::ShrinkWidest(widths, -spare, kMinAlignedWidth);
        else if (!fromFit)
            return;
        for (int i = 0; i < n; ++i)
            Column(i)->Width = widths[std::size_t(i)];
        applyColumnLayout();
        return;
    }
    // Unfitted example: width 800, arrow 17 and four columns summing 600 give 641 < 800, so each
    // grows by (800-17-600-22)/4 = 40. A sum of 770 gives 811 > 800, so over = 770+17+22-800 = 9
    // and each column loses 2.
    if (sum + arrow + 24 < width) {
        const int grow = (width - arrow - sum - 22) / n;
        for (int i = 0; i < n; ++i)
            Column(i)->Width += grow;
    } else if (sum + arrow + 24 > width) {
        // Only a real overflow shrinks; a shortfall of a pixel or two is left alone.
        const int over = sum + arrow + 22 - width;
        // A sum between the two thresholds leaves over at zero or below and changes nothing.
        if (over <= 0)
            return;
        const int shrink = over / n;
        for (int i = 0; i < n; ++i)
            Column(i)->Width = qMax(kMinAlignedWidth, Column(i)->Width - shrink);
    } else {
        return;
    }
    applyColumnLayout();
}

void TDbGridKvo::FitColumnWidths()
{
    // A sample is enough to know the usual width.
    const int rows = qMin(dataModel()->rowCount(), 500);
    // Samples at most 500 model rows per visible bound column. Titles are measured bold. Cells are
    // measured bold when the owner's OnDrawColumnCell makes any sampled cell bold. A column with a
    // number format gets its widest text; any other column gets FitColumnWidth's choice. FitWidth
    // and FitWant keep both values for alignColumns().
    QFont titleFont = horizontalHeader()->font();
    titleFont.setBold(true);
    for (int i = 0; i < ColumnCount(); ++i) {
        TColumn* c = Column(i);
        if (ColumnField(i) < 0 || !c->Visible)
            continue;
        QStringList texts;
        texts.reserve(rows);
        // A cell the owner paints bold (an overdue date) is measured bold.
        QFont cells = c->Font.value_or(font());
        bool bold = false;
        for (int r = 0; r < rows; ++r) {
            texts << dataModel()->data(dataModel()->index(r, i), Qt::DisplayRole).toString();
            if (!bold && OnDrawColumnCell) {
                TCellStyle style;
                GetCellStyle(r, i, style);
                bold = style.font.bold() && !cells.bold();
            }
        }
        cells.setBold(cells.bold() || bold);
        QFont title = c->TitleFont.value_or(titleFont);
        title.setBold(true);
        const framework::ColumnFitMetrics metrics{QFontMetrics(cells), QFontMetrics(title)};
        const int widest = framework::WidestTextWidth(metrics, c->TitleCaption, texts);
        // An amount cut to its last digits reads as another amount: number
        // columns show their widest value whole.
        c->Width = framework::NumberFormat::parse(c->DisplayFormat)
                     ? widest
                     : framework::FitColumnWidth(metrics, c->TitleCaption, texts);
        Column(i)->FitWidth = c->Width;
        Column(i)->FitWant = widest;
    }
    applyColumnLayout();
}

void TDbGridKvo::resizeEvent(QResizeEvent* event)
{
    TDbGridOrvil::resizeEvent(event);
    // This also runs when only the viewport changes (a scroll bar comes or
    // goes); the widths follow the grid's own width only.
    if (width() != m_alignedWidth) {
        // Only a change of the grid's own width realigns, so a scroll bar appearing does not alter
        // the widths.
        m_alignedWidth = width();
        AlignColumnsToGridWidth();
    }
}

// --- ORDER BY ---

QString TDbGridKvo::GetOrderStringFromColumnWithoutDirection(int index, const QString& direction) const
{
    // Builds one ORDER BY item: the OrderBy expression, an optional collation, the direction, then
    // the nulls position. OrderBy name with Win1250, desc and nulls last gives "name collate
    // Win1250 desc nulls last " with a trailing space. An unsorted column or an empty expression
    // gives an empty string.
    const TKvoColumn* c = Column(index);
    if (!c || c->Order == osNone)
        return {};
    QString item = c->OrderBy.trimmed();
    if (item.isEmpty())
        return {};
    if (c->CollateBy == coPXW_CSY)
        item += QStringLiteral(" collate PXW_CSY");
    else if (c->CollateBy == coWin1250)
        item += QStringLiteral(" collate Win1250");
    if (!direction.isEmpty())
        item += QLatin1Char(' ') + direction;
    if (c->NullsPosition == npNullsLast)
        item += QStringLiteral(" nulls last ");
    else if (c->NullsPosition == npNullsFirst)
        item += QStringLiteral(" nulls first ");
    return item;
}

QString TDbGridKvo::GetOrderStringFromColumnsWithoutDirection(const QString& direction) const
{
    // activeTitleIndex() counts from 1, and Find() treats 0 as no column chosen. The active
    // column's item comes first, the others follow in column order, and empty items are skipped.
    const int active = activeTitleIndex() - 1;
    QStringList items;
    const QString first = GetOrderStringFromColumnWithoutDirection(active, direction);
    if (!first.isEmpty())
        items << first;
    for (int i = 0; i < ColumnCount(); ++i) {
        if (i == active)
            continue;
        const QString item = GetOrderStringFromColumnWithoutDirection(i, direction);
        if (!item.isEmpty())
            items << item;
    }
    return items.join(QLatin1Char(','));
}

// --- marks ---

QString MarkedCondition(const QString& prefix, const QString& keyField, const QStringList& keys)
{
    // Returns a leading space, then prefix, key field and the IN list, ready to append to a WHERE
    // clause. Prefix a., key jedin and keys 3,7 give " a.jedin in (3,7)". No keys, or more than
    // the cap, give an empty string.
    if (keys.isEmpty() || keys.size() > kMaxCheckedInCondition)
        return {};
    return QLatin1Char(' ') + prefix + keyField + QStringLiteral(" in (") + keys.join(QLatin1Char(',')) + QLatin1Char(')');
}

QString TDbGridKvo::CheckedArray(const QString& prefix) const
{
    // Integer keys are written as numbers and others as quoted literals. Over the cap the user is
    // warned and no condition is returned.
    if (!checkEnabled() || GetCheckedCount() == 0)
        return {};
    if (GetCheckedCount() > kMaxCheckedInCondition) {
        PlainMessage(QStringLiteral("Nie je možné označiť viac ako 1400 záznamov!\r\n"
                                    "Filtrovanie označených nebolo akceptované."),
                     mtWarning);
        return {};
    }
    QStringList keys;
    keys.reserve(GetCheckedCount());
    for (int i = 0; i < GetCheckedCount(); ++i) {
        if (keyFieldType() == kftInteger)
            keys << QString::number(CheckedList().Item(i));
        else
            keys << sqlQuoted(CheckedStringList().Item(i));
    }
    return MarkedCondition(prefix, keyField(), keys);
}

void TDbGridKvo::CheckVisible()
{
    if (!checkEnabled() || keyField().isEmpty())
        return;
    // CheckRow runs only on rows not yet marked, and the grid repaints once after the whole walk.
    WalkDataSet([this] {
        const bool marked = keyFieldType() == kftInteger ? IsChecked(GetKeyDataInteger())
                                                         : IsCheckedString(GetKeyDataString());
        if (!marked)
            CheckRow();
    });
    repaintGrid();
}

int TDbGridKvo::RowCount()
{
    // Counts by walking the whole result rather than reading fetchedCount(), which holds only the
    // rows buffered so far.
    int count = 0;
    WalkDataSet([&count] { ++count; });
    return count;
}

// --- columns ---

int TDbGridKvo::GetColumnIndex(const QString& fieldName) const
{
    for (int i = 0; i < ColumnCount(); ++i)
        if (Column(i)->FieldName.compare(fieldName, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

void TDbGridKvo::ChangeTitleCaption(const QString& fieldName, const QString& caption)
{
    // Renames every column bound to the field, ignoring case and surrounding spaces, in both the
    // column and the model header; warns when none matches.
    bool found = false;
    for (int i = 0; i < ColumnCount(); ++i) {
        if (Column(i)->FieldName.trimmed().compare(fieldName.trimmed(), Qt::CaseInsensitive) == 0) {
            Column(i)->TitleCaption = caption;
            dataModel()->setCaption(i, caption);
            found = true;
        }
    }
    if (!found)
        PlainMessage(QStringLiteral("Column \"") + fieldName + QStringLiteral("\" not found. Unable to change Title.Caption."),
                     mtWarning);
    repaintTitles();
}

QString TDbGridKvo::ColumnsPositionKey() const
{
    // The user-store key is built from the program file's base name, the top-level window's class
    // name and this grid's object name.
    const QString program = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
    return QStringLiteral("Software\\") + program + QLatin1Char('\\')
        + QString::fromLatin1(window()->metaObject()->className()) + objectName();
}

namespace {
QString positionValueName(const QString& grid, int i)
{
    // Grid grdList and position 2 give grdList.Column[2].FieldName.
    return grid + QStringLiteral(".Column[") + QString::number(i) + QStringLiteral("].FieldName");
}
} // namespace

void TDbGridKvo::SaveColumnsPosition()
{
    // Stores the field name at each position in the current order.
    const QString key = ColumnsPositionKey();
    for (int i = 0; i < ColumnCount(); ++i)
        UserStore::setValue(key, positionValueName(objectName(), i), Column(i)->FieldName);
}

void TDbGridKvo::LoadColumnsPosition()
{
    // Puts each saved field at its position in turn and stops at the first empty or unknown name;
    // the columns from there on stay where they are.
    const QString key = ColumnsPositionKey();
    for (int i = 0; i < ColumnCount(); ++i) {
        const QString name = UserStore::value(key, positionValueName(objectName(), i)).toString();
        const int index = name.isEmpty() ? -1 : GetColumnIndex(name);
        if (index < 0)
            break;
        MoveColumn(index, i);
    }
}

void TDbGridKvo::DeleteColumnsPosition()
{
    // After confirmation, blanks every saved name. LoadColumnsPosition() then stops at the first
    // position, so no order is restored.
    const int answer = PlainMessage(QStringLiteral("Chcete vymazať uložené pozície stĺpcov a pri opätovnom otvorení okna "
                                                   "sa obnovili pôvodné pozície?"),
                                    mtConfirmation, mbYes | mbNo, mrYes);
    if (answer != mrYes)
        return;
    const QString key = ColumnsPositionKey();
    for (int i = 0; i < ColumnCount(); ++i)
        UserStore::setValue(key, positionValueName(objectName(), i), QString());
}

// --- clipboard ---

QString TDbGridKvo::RowText() const
{
    // One tab-separated line for the current record, ending in CRLF. Unbound columns, and the case
    // of no current record, give empty cells.
    DataSet* ds = dataSet();
    QStringList cells;
    for (int i = 0; i < ColumnCount(); ++i) {
        const int field = ColumnField(i);
        if (field < 0 || !ds || ds->recNo() < 0)
            cells << QString();
        else if (ds->isBlobField(field))
            cells << QStringLiteral("(BLOB)");
        else
            cells << ds->displayText(ds->recNo(), field);
    }
    return cells.join(QLatin1Char('\t')) + QStringLiteral("\r\n");
}

QString TDbGridKvo::GridText()
{
    // Appends one RowText() line for each row the walk visits.
    QString text;
    WalkDataSet([&] { text += RowText(); });
    return text;
}

void TDbGridKvo::CopyRowToClipboard()
{
    // Copying needs an open data set with rows.
    if (!dataSet() || !dataSet()->isActive() || dataSet()->isEmpty())
        return;
    QApplication::clipboard()->setText(RowText());
}

void TDbGridKvo::CopyGridToClipboard()
{
    if (!dataSet() || !dataSet()->isActive() || dataSet()->isEmpty())
        return;
    const WaitCursor wait;
    QApplication::clipboard()->setText(GridText());
}

// --- quick prints ---

void TDbGridKvo::PrintGrid()
{
    // An empty result prints nothing. The count itself walks the whole result.
    if (RowCount() == 0)
        return;
    framework::QuickPrintTable table;
    table.title = m_title;
    QList<int> shown;
    for (int i = 0; i < ColumnCount(); ++i) {
        if (!Column(i)->Visible)
            continue;
        shown << i;
        table.headers << Column(i)->TitleCaption;
        table.widths << Column(i)->Width;
        const int field = ColumnField(i);
        Qt::Alignment align = Column(i)->Alignment.value_or(Qt::AlignLeft);
        // A column without its own alignment is right-aligned when its field is numeric or
        // floating.
        if (!Column(i)->Alignment && field >= 0 && (dataSet()->isNumericField(field) || dataSet()->isFloatField(field)))
            align = Qt::AlignRight;
        table.alignments << align;
    }
    {
        const WaitCursor wait;
        DataSet* ds = dataSet();
        WalkDataSet([&] {
            QStringList row;
            QVariantList values;
            for (int i : shown) {
                const int field = ColumnField(i);
                const bool blob = field < 0 || ds->isBlobField(field);
                // The text as the grid shows it, in the column's format.
                row << (field < 0 ? QString()
                                  : framework::DataSetModel::formattedText(*ds, ds->recNo(), field, Column(i)->DisplayFormat));
                // Beside its text each printed cell carries its value; blob and unbound cells
                // carry a null value.
                values << (blob ? QVariant() : ds->value(ds->recNo(), field));
            }
            table.rows << row;
            table.values << values;
        });
    }
    framework::showQuickPrint(table, quickPrintOrientation(), this);
}

void TDbGridKvo::PrintTable()
{
    if (RowCount() == 0)
        return;
    DataSet* ds = dataSet();
    framework::QuickPrintTable table;
    table.title = m_title;
    // Lists every data-set field, not just the grid's columns, with the field names as headers.
    for (int f = 0; f < ds->fieldCount(); ++f) {
        table.headers << ds->fieldName(f);
        table.alignments << ((ds->isNumericField(f) || ds->isFloatField(f)) ? Qt::AlignRight : Qt::AlignLeft);
    }
    {
        const WaitCursor wait;
        WalkDataSet([&] {
            QStringList row;
            QVariantList values;
            for (int f = 0; f < ds->fieldCount(); ++f) {
                const QVariant value = ds->isBlobField(f) ? QVariant() : ds->value(ds->recNo(), f);
                // Dates as every list shows them.
                const QString format = value.typeId() == QMetaType::QDate       ? QStringLiteral("dd.MM.yyyy")
                                     : value.typeId() == QMetaType::QDateTime ? QStringLiteral("dd.MM.yyyy hh:mm:ss")
                                                                              : QString();
                row << framework::DataSetModel::formattedText(*ds, ds->recNo(), f, format);
                values << value;
            }
            table.rows << row;
            table.values << values;
        });
    }
    framework::showQuickPrint(table, quickPrintOrientation(), this);
}

// --- find ---

void TDbGridKvo::setFindWindowRunner(std::function<int(TfrmDBGridKvoFind&)> runner)
{
    findRunner() = std::move(runner);
}

void TDbGridKvo::runFindExternal()
{
    // Turns on the found-cell colour for as long as the owner's hook runs. If the hook throws, the
    // colour is cleared before the exception goes on.
    if (!OnFindExternal)
        return;
    setColorSelectedRow(true);
    try {
        OnFindExternal(this);
    } catch (...) {
        setColorSelectedRow(false);
        throw;
    }
    setColorSelectedRow(false);
}

void TDbGridKvo::Find()
{
    // Checks in order that a column is chosen, the grid is visible and enabled, and the data set
    // has rows; each failure explains itself to the user.
    if (activeTitleIndex() == 0) {
        PlainMessage(QStringLiteral("Nie je zvolený žiadny stĺpec, nie je možné vyhľadávať."), mtInformation);
        return;
    }
    if (!isVisible() || !isEnabled()) {
        PlainMessage(QStringLiteral("Grid nie je viditeľný, vyhľadávanie sa neprevedie."), mtInformation);
        return;
    }
    DataSet* ds = dataSet();
    if (!ds || !ds->isActive() || ds->isEmpty()) {
        PlainMessage(QStringLiteral("Nie sú zobrazené žiadne údaje, nie je v čom vyhľadávať."), mtInformation);
        return;
    }
    const TKvoColumn* column = Column(GetActiveFieldIndex());
    if (!column)
        return;
    if (column->FindExternal) {
        runFindExternal();
        return;
    }
    // FindByField, when set, replaces the column's own field for the search. A field that is not
    // found opens the text page.
    const int field = ds->fieldIndex(column->FindByField.isEmpty() ? column->FieldName : column->FindByField);
    TfrmDBGridKvoFind::Page page = TfrmDBGridKvoFind::TextPage;
    // Dates and stamps by the day; every other column by its number or its shown text.
    switch (field < 0 ? fb::FieldType::Other : ds->fieldType(field)) {
    case fb::FieldType::Date:
    case fb::FieldType::Timestamp: page = TfrmDBGridKvoFind::DatePage; break;
    default: page = TfrmDBGridKvoFind::TextPage; break;
    }
    TfrmDBGridKvoFind window(this, field, page, column->FindBy);
    // A runner set through setFindWindowRunner() takes over running the dialog; without one it
    // runs modally.
    if (findRunner())
        findRunner()(window);
    else
        window.exec();
}

// --- keys and mouse ---

void TDbGridKvo::keyPressEvent(QKeyEvent* event)
{
    // Each stage that handles the key sets key to 0, and OnKeyDown still receives it. A zero key
    // is accepted here. A key that was replaced goes to the base in a new event, and that event's
    // acceptance is carried back. Otherwise the original event goes on unchanged.
    int key = event->key();
    const Qt::KeyboardModifiers shift = event->modifiers() & ~Qt::KeypadModifier;
    const bool keypad = event->modifiers() & Qt::KeypadModifier;
    DataSet* ds = dataSet();
    const bool open = ds && ds->isActive();

    // 1. marking
    if (checkEnabled() && shift == Qt::NoModifier) {
        // Insert or Space without modifiers toggles the mark through CheckRow and steps to the
        // next row. Keypad plus marks all rows, and keypad minus unmarks them.
        if (key == Qt::Key_Insert || key == Qt::Key_Space) {
            CheckRow();
            if (ds)
                ds->next();
            key = 0;
        } else if (keypad && key == Qt::Key_Plus) {
            CheckVisible();
            key = 0;
        } else if (keypad && key == Qt::Key_Minus) {
            UnCheckVisible();
            if (OnCheckRow)
                OnCheckRow(this);
            key = 0;
        }
    } else if (checkEnabled() && shift == Qt::ControlModifier && keypad && key == Qt::Key_Minus) {
        UnCheckAll();
        if (OnCheckRow)
            OnCheckRow(this);
        key = 0;
    }

    // 2. find
    if (key == Qt::Key_V && shift == Qt::NoModifier && open && !ds->isEmpty()) {
        key = 0;
        const TKvoColumn* column = Column(GetActiveFieldIndex());
        if (activeTitleIndex() == 0 || !column || !column->FindExternal)
            Find();
        else
            runFindExternal();
    }

    // 3. sort column
    if (shift == Qt::ControlModifier && clickTitleEnabled() && (key == Qt::Key_Left || key == Qt::Key_Right)) {
        // Ctrl+Left/Right moves the sort title to its neighbour, then repaints and redisplays.
        const int active = activeTitleIndex();
        const bool left = key == Qt::Key_Left;
        key = 0;
        if (left ? active > 0 : active < ColumnCount()) {
            ClickTitle(left ? active - 1 : active + 1);
            repaintTitles();
            DisplayGrid();
        }
    }

    // 4. column order
    if (shift == (Qt::ControlModifier | Qt::ShiftModifier) && (options() & dgColumnResize)
        && (key == Qt::Key_Left || key == Qt::Key_Right)) {
        // Ctrl+Shift+Left/Right moves the active column one place; it never moves past either end.
        const int active = activeTitleIndex();
        const bool left = key == Qt::Key_Left;
        key = 0;
        if (left ? active > 1 : (active > 0 && active < ColumnCount()))
            moveActiveColumn(left ? -1 : 1);
    }

    // 5. the owner's keys
    if (OnKeyDown)
        OnKeyDown(this, key, shift);

    // 6. the marking grid's own keys
    if (key == 0) {
        event->accept();
        return;
    }
    if (key != event->key()) {
        QKeyEvent changed(QEvent::KeyPress, key, event->modifiers(), QString());
        TDbGridOrvil::keyPressEvent(&changed);
        event->setAccepted(changed.isAccepted());
        return;
    }
    TDbGridOrvil::keyPressEvent(event);
}

void TDbGridKvo::moveActiveColumn(int by)
{
    // Moves the active column by one place and redisplays through ColumnMoved(); a target outside
    // the columns is ignored.
    const int from = GetActiveFieldIndex();
    const int to = from + by;
    if (from < 0 || to < 0 || to >= ColumnCount() || from == to)
        return;
    MoveColumn(from, to);
    ColumnMoved(from, to);
}

void TDbGridKvo::wheelEvent(QWheelEvent* event)
{
    DataSet* ds = dataSet();
    // Without rows, or while the pointer is outside the grid, the base handles the wheel.
    if (!ds || !ds->isActive() || ds->isEmpty() || !m_mouseOver) {
        TDbGridOrvil::wheelEvent(event);
        return;
    }
    // Each 120 units of angle delta moves the record one row: prior for positive deltas, next for
    // negative ones. The remainder carries over, so two deltas of 60 together give one prior.
    m_wheelRemainder += event->angleDelta().y();
    while (m_wheelRemainder >= 120) {
        ds->prior();
        m_wheelRemainder -= 120;
    }
    while (m_wheelRemainder <= -120) {
        ds->next();
        m_wheelRemainder += 120;
    }
    event->accept();
}

void TDbGridKvo::enterEvent(QEnterEvent* event)
{
    m_mouseOver = true;
    TDbGridOrvil::enterEvent(event);
}

void TDbGridKvo::leaveEvent(QEvent* event)
{
    m_mouseOver = false;
    TDbGridOrvil::leaveEvent(event);
}

// --- colours ---

void TDbGridKvo::GetCellStyle(int row, int column, TCellStyle& style) const
{
    // Later rules override earlier ones. Alternating colours come first (row 0 gets kOddRow),
    // except on the selected row while the grid has focus. Then comes the mark colour. Then the
    // red marking: the selected row when nothing is marked, otherwise the marked rows. Then the
    // found colour on the active column. Last comes the owner's hook.
    TDbGridOrvil::GetCellStyle(row, column, style);
    const bool selected = IsSelectedRow(row);
    const bool focused = GridFocused();
    if (m_coloringRows && (!selected || !focused))
        style.background = (row + 1) % 2 ? kOddRow : kEvenRow;
    const bool marked = checkEnabled() && IsRowChecked(row);
    if (marked && !(selected && focused))
        style.background = checkedColor();
    if (m_oznacNaCerveno && (GetCheckedCount() == 0 ? selected : marked)) {
        style.background = kRedRow;
        style.text = kYellowText;
    }
    if (m_colorSelectedRow && selected && column == GetActiveFieldIndex())
        style.background = kFoundCell;
    if (OnDrawColumnCell)
        OnDrawColumnCell(const_cast<TDbGridKvo*>(this), row, column, style);
}
