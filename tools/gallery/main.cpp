// The data-entry controls side by side in each of their states, on a real
// embedded database, so their look can be checked at a glance or on a
// screenshot. Not part of the program.
//
// Usage: gallery [--screenshot FILE]
//   --screenshot FILE  draw the window into FILE (PNG) and quit
//
// The columns "focused" and "error" are pictures of live controls taken as
// they were focused or while their error message was up (a window has one
// focus, and the red flash lasts only as long as the message).
#include "controls/check_box.h"
#include "controls/currency_edit.h"
#include "controls/date_edit.h"
#include "controls/kvo_button.h"
#include "controls/lookup_combo_box.h"
#include "controls/memo.h"
#include "controls/resizable_panel.h"
#include "controls/time_edit.h"
#include "controls/validated_edit.h"
#include "db/base_schema.h"
#include "platform/fb/database.h"
#include "platform/fb/engine.h"
#include "platform/fb/error.h"
#include "platform/fb/query.h"
#include "platform/fb/transaction.h"
#include "core/messages.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include <array>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// The values index both kColumnTitles and each row's array of cells, and ColumnCount sizes both,
// so a new column needs a title at the same position. Cells in Focused and Error end up as
// pictures; the other columns keep their live controls.
enum Column { Normal, Required, Focused, FocusedRequired, ReadOnly, Error, ColumnCount };

// Kept in the order of Column. Title c goes to grid column c + 1, because grid column 0 holds the
// row names.
const char* const kColumnTitles[] = {"normal", "required", "focused", "focused, required", "read-only", "error"};

// Shows no dialogs: while a message would be up it hands the moment to the
// gallery, which takes its picture of the flashing control.
class SnapshotPresenter : public MessagePresenter {
public:
    // Nothing is shown. The caller gets request.defaultResult as if the user had taken the
    // default, so the check that raised the message runs on to its end. onShow runs first, while
    // the control is still in its error state.
    int show(const MessageRequest& request) override
    {
        // After main resets onShow to nullptr, this just returns the default.
        if (onShow)
            onShow(request);
        return request.defaultResult;
    }
    // main sets this once per error cell, to a lambda that holds references to that cell and its
    // picture. main clears it after the loop, so no stale references outlive the loop.
    std::function<void(const MessageRequest&)> onShow;
};

// One row of the gallery: how to make the control and put it in each state.
struct Row {
    QString name;
    // Called once for each column that exists in the row, so every cell gets its own instance.
    // Each state lambda of the row static_casts the result of this call, so the row's lambdas must
    // agree on the type.
    std::function<QWidget*()> make;
    std::function<void(QWidget*)> required;   // empty: the state does not exist
    // Null here puts a dash in the read-only column, in the same way as a null required puts
    // dashes in both required columns.
    std::function<void(QWidget*)> readOnly;
    std::function<void(QWidget*)> error;      // makes IsError fail
};

// Inserts six addresses with jedin 1 to 6 in one transaction, committed only after the last
// insert. If an insert throws fb::Error, the commit is skipped and main reports the message.
void fill(fb::Database& db)
{
    fb::Transaction tr(db);
    tr.start();
    fb::Query q(db, tr);
    const char* firms[] = {"Žilinská a.s.", "Košická strojáreň s.r.o.", "Drevovýroba Ďurčo", "Elektro Šťastný",
                           "Tlačiareň Orava", "Hotel Tatry"};
    // Starts at 1 so the customer row's FindIt(1) finds the first firm of the list.
    int id = 1;
    for (const char* f : firms) {
        // The statement is set again on each pass, and both parameters are bound before each
        // execute.
        q.sql = QStringList{QStringLiteral("insert into adresar (jedin, nazov_uplny) values (:J, :N)")};
        q.setParam(QStringLiteral("J"), id++);
        q.setParam(QStringLiteral("N"), QString::fromUtf8(f));
        q.execute();
    }
    tr.commit();
}

// Returns an unparented combo box over the adresar table, with jedin as key and nazov_uplny shown
// and ordered. The caller's QStackedWidget becomes its owner. The box keeps a pointer to db, so db
// must outlive it.
TIBComboBox* customerBox(fb::Database& db)
{
    auto* c = new TIBComboBox;
    c->setObjectName(QStringLiteral("eDBAdresar"));
    c->Database = &db;
    c->setSAutoAppend(true);
    c->STableName = QStringLiteral("adresar");
    c->SAppendFromField = QStringLiteral("nazov_uplny");
    c->SKeyField = QStringLiteral("jedin");
    c->SUseBasicASCIIColumn = true;
    c->SOrderBy = QStringLiteral("nazov_uplny");
    return c;
}

// The customer row captures db by reference. main calls every make while db is alive.
std::vector<Row> rows(fb::Database& db)
{
    std::vector<Row> r;
    r.push_back({QStringLiteral("TIBEdit"),
                 [] {
                     auto* e = new TIBEdit;
                     e->setObjectName(QStringLiteral("eMeno"));
                     e->setText(QStringLiteral("Novák Peter"));
                     e->setButtonVisible(true);
                     return e;
                 },
                 [](QWidget* w) { static_cast<TIBEdit*>(w)->setRequired(true); },
                 [](QWidget* w) { static_cast<TIBEdit*>(w)->setReadOnly(true); },
                 [](QWidget* w) {
                     auto* e = static_cast<TIBEdit*>(w);
                     // A two-character text against MinLength 3, so the later IsError call has a
                     // value that is too short.
                     e->MinLength = 3;
                     e->setText(QStringLiteral("Nó"));
                 }});
    r.push_back({QStringLiteral("TIBComboBox"),
                 [&db] {
                     auto* c = customerBox(db);
                     c->FindIt(1);
                     return c;
                 },
                 [](QWidget* w) { static_cast<TIBComboBox*>(w)->setRequired(true); },
                 [](QWidget* w) { static_cast<TIBComboBox*>(w)->setReadOnly(true); },
                 [](QWidget* w) { static_cast<TIBComboBox*>(w)->setEditText(QStringLiteral("Neznáma firma")); }});
    r.push_back({QStringLiteral("TIBCurrencyEdit"),
                 [] {
                     auto* e = new TIBCurrencyEdit;
                     e->setValue(1250.5);
                     // Below the value set just above (1250.5 against 999). The error lambda of
                     // this row does nothing, yet it is non-null, so the error column exists and
                     // checks the control just as make built it.
                     e->MaxValue = 999;
                     return e;
                 },
                 [](QWidget* w) { static_cast<TIBCurrencyEdit*>(w)->setRequired(true); },
                 [](QWidget* w) { static_cast<TIBCurrencyEdit*>(w)->setReadOnly(true); },
                 [](QWidget*) {}});
    r.push_back({QStringLiteral("TIBCurrencyEdit (MoneyColor)"),
                 [] {
                     auto* e = new TIBCurrencyEdit;
                     e->setValue(349.9);
                     e->setMoneyColor(true);
                     return e;
                 },
                 nullptr, [](QWidget* w) { static_cast<TIBCurrencyEdit*>(w)->setReadOnly(true); }, nullptr});
    r.push_back({QStringLiteral("TIBDate"),
                 [] {
                     auto* d = new TIBDate;
                     d->setDate(QDate(2024, 3, 5));
                     return d;
                 },
                 [](QWidget* w) { static_cast<TIBDate*>(w)->setRequired(true); },
                 [](QWidget* w) { static_cast<TIBDate*>(w)->setReadOnly(true); },
                 [](QWidget* w) { static_cast<TIBDate*>(w)->setText(QStringLiteral("31022024")); }});
    r.push_back({QStringLiteral("TIBTime"),
                 [] {
                     auto* t = new TIBTime;
                     t->setTime(QTime(9, 30));
                     return t;
                 },
                 [](QWidget* w) { static_cast<TIBTime*>(w)->setRequired(true); },
                 [](QWidget* w) { static_cast<TIBTime*>(w)->setReadOnly(true); },
                 [](QWidget* w) { static_cast<TIBTime*>(w)->setText(QStringLiteral("2561")); }});
    r.push_back({QStringLiteral("TIBMemo"),
                 [] {
                     auto* m = new TIBMemo;
                     m->setPlainText(QStringLiteral("Zákazník volal,\nnotebook bude v piatok."));
                     // The cell's stack copies maximumHeight from the control, so this fixed
                     // height also caps the grid row. Without it the memo could stretch its row.
                     m->setFixedHeight(52);
                     return m;
                 },
                 nullptr, [](QWidget* w) { static_cast<TIBMemo*>(w)->setReadOnly(true); }, nullptr});
    r.push_back({QStringLiteral("TIBCheckBox"),
                 [] {
                     auto* c = new TIBCheckBox(QStringLiteral("Pridanie:"));
                     c->setCheckedValue(1);
                     return c;
                 },
                 nullptr, [](QWidget* w) { w->setEnabled(false); }, nullptr});
    r.push_back({QStringLiteral("TKvoBtn"), [] { return new TKvoBtn(QStringLiteral(" &OK")); }, nullptr,
                 [](QWidget* w) { w->setEnabled(false); }, nullptr});
    // A memo sits inside the panel, so focusTarget may hand the focus to the memo rather than the
    // panel. All three state lambdas are null: only the normal and focused columns hold this
    // control.
    r.push_back({QStringLiteral("TZvetsovaciPanel"),
                 [] {
                     auto* p = new TZvetsovaciPanel;
                     p->setAlign(TZvetsovaciPanel::alBottom);
                     p->setDragStripWidth(2);
                     p->setDragStripColor(Qt::red);
                     p->ResizeEnabled = true;
                     p->setFixedHeight(52);
                     auto* l = new QVBoxLayout(p);
                     auto* m = new TIBMemo(p);
                     m->setPlainText(QStringLiteral("Poznámka"));
                     l->addWidget(m);
                     return p;
                 },
                 nullptr, nullptr, nullptr});
    return r;
}

// A cell that first holds the live control and later, for the snapshot
// columns, its picture.
struct Cell {
    // Stays null for cells that show a dash. The picture loops test control to skip these.
    QStackedWidget* stack = nullptr;
    QWidget* control = nullptr;
    QLabel* picture = nullptr;

    // The control stays in the stack behind the picture, hidden but alive.
    void showPicture(const QPixmap& pixmap)
    {
        picture->setPixmap(pixmap);
        stack->setCurrentWidget(picture);
    }
};

// Returns w if it takes focus. Otherwise it returns the first descendant in findChildren order
// that takes focus, and w itself if none does. For the panel row that is the inner memo, unless
// the panel takes focus itself.
QWidget* focusTarget(QWidget* w)
{
    if (w->focusPolicy() != Qt::NoFocus)
        return w;
    for (QWidget* child : w->findChildren<QWidget*>())
        if (child->focusPolicy() != Qt::NoFocus)
            return child;
    return w;
}

// The result of the wait is ignored: if activation never comes, the pictures are still taken. The
// final processEvents flushes the pending layout and paint events before any grab.
void settle(QWidget* window)
{
    QApplication::setActiveWindow(window);
    (void)QTest::qWaitForWindowActive(window);
    QCoreApplication::processEvents();
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vovezaduva"));
    // Configured before the database below is created or opened.
    fb::configureEmbeddedEngine(fb::defaultFirebirdRoot(QCoreApplication::applicationDirPath()));
    // Only when the system locale is C. Any real locale stays as it is.
    if (QLocale().language() == QLocale::C)
        QLocale::setDefault(QLocale(QLocale::Slovak, QLocale::Slovakia));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("The data-entry controls in each of their states."));
    parser.addHelpOption();
    const QCommandLineOption screenshot(QStringLiteral("screenshot"), QStringLiteral("Write the window to FILE and quit."),
                                        QStringLiteral("FILE"));
    parser.addOption(screenshot);
    // With --help, this prints and exits, and it also exits on an unknown option.
    parser.process(app);

    // Declared before db, so db is destroyed first and the folder with the database file is
    // removed after it.
    QTemporaryDir dir;
    fb::Database db;
    try {
        const QString path = dir.filePath(QStringLiteral("gallery.fdb"));
        // Throws fb::Error on failure. That error, like any from open or fill, ends the program
        // with status 1 before any window exists.
        db::createBaseDatabase(path, QStringLiteral("SYSDBA"), QStringLiteral("masterkey"));
        db.databaseName = path;
        db.params = QStringList{QStringLiteral("USER_NAME=SYSDBA"), QStringLiteral("PASSWORD=masterkey"),
                                QStringLiteral("lc_ctype=WIN1250")};
        db.open();
        fill(db);
    } catch (const fb::Error& e) {
        std::fprintf(stderr, "gallery: %s\n", qPrintable(e.message()));
        return 1;
    }

    QWidget window;
    window.setWindowTitle(QStringLiteral("Galéria ovládacích prvkov"));
    auto* grid = new QGridLayout(&window);
    grid->setHorizontalSpacing(14);
    grid->setVerticalSpacing(8);
    QFont bold = window.font();
    bold.setBold(true);
    // Titles go in grid row 0, so control rows start at 1.
    for (int c = 0; c < ColumnCount; ++c) {
        auto* title = new QLabel(QString::fromLatin1(kColumnTitles[c]));
        title->setFont(bold);
        grid->addWidget(title, 0, c + 1);
    }

    const std::vector<Row> table = rows(db);
    // One array per row. Cells that stay empty keep null pointers, so the picture loops can skip
    // them.
    std::vector<std::array<Cell, ColumnCount>> cells(table.size());
    for (std::size_t r = 0; r < table.size(); ++r) {
        const Row& row = table[r];
        auto* name = new QLabel(row.name);
        name->setFont(bold);
        grid->addWidget(name, int(r) + 1, 0, Qt::AlignLeft | Qt::AlignTop);
        for (int c = 0; c < ColumnCount; ++c) {
            // Normal and Focused always exist. The other columns exist only if the row has the
            // matching lambda. For TIBMemo, only readOnly is set, so required, focused-required
            // and error get dashes.
            const bool exists = c == Normal || c == Focused || (c == ReadOnly && row.readOnly)
                             || ((c == Required || c == FocusedRequired) && row.required) || (c == Error && row.error);
            if (!exists) {
                grid->addWidget(new QLabel(QStringLiteral("—")), int(r) + 1, c + 1, Qt::AlignHCenter | Qt::AlignTop);
                continue;
            }
            Cell& cell = cells[r][c];
            cell.stack = new QStackedWidget;
            cell.control = row.make();
            cell.picture = new QLabel;
            // Added first, so the live control is the stack's current page until showPicture
            // switches it.
            cell.stack->addWidget(cell.control);
            cell.stack->addWidget(cell.picture);
            cell.stack->setMinimumWidth(170);
            cell.stack->setMaximumHeight(cell.control->maximumHeight());
            // FocusedRequired also gets required, so its picture shows the required look while
            // focused.
            if (c == Required || c == FocusedRequired)
                row.required(cell.control);
            if (c == ReadOnly)
                row.readOnly(cell.control);
            // Only sets up the bad input; the check itself runs later, through IsError, with the
            // message presenter swapped.
            if (c == Error)
                row.error(cell.control);
            cell.picture->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            grid->addWidget(cell.stack, int(r) + 1, c + 1, Qt::AlignLeft | Qt::AlignTop);
        }
    }
    // The form's cancel button: the focus rests there between the pictures,
    // so no control is checked on the way out.
    auto* parking = new TKvoBtn(QStringLiteral("&Nezapíš"));
    // setCancel(true) is set on the button that holds the focus between the pictures.
    parking->setCancel(true);
    // Put in the row below the last control row.
    grid->addWidget(parking, int(table.size()) + 1, 1, Qt::AlignLeft);
    auto* note = new QLabel(QStringLiteral("\"focused\" and \"error\" are pictures: taken while the control had the "
                                           "focus, and while its error message was up."));
    grid->addWidget(note, int(table.size()) + 1, 2, 1, ColumnCount - 1);
    // The empty row below takes all extra height, so the rows stay packed at the top.
    grid->setRowStretch(int(table.size()) + 2, 1);

    // Focused before show, so no control starts with the focus.
    parking->setFocus();
    window.show();
    settle(&window);

    // Pictures of the focused controls, one at a time.
    for (auto& rowCells : cells) {
        // One cell at a time, with the focus moved back to the button before the next, so each
        // picture shows a single focused control.
        for (int c : {Focused, FocusedRequired}) {
            Cell& cell = rowCells[c];
            // The focused-required cell of a row without a required lambda.
            if (!cell.control)
                continue;
            QWidget* target = focusTarget(cell.control);
            // A tab reason, as if the user had tabbed in, which is what makes entering select the
            // text.
            target->setFocus(Qt::TabFocusReason);
            // The selection made on entering would hide the colour.
            if (auto* edit = qobject_cast<QLineEdit*>(target))
                edit->deselect();
            else if (auto* box = qobject_cast<QComboBox*>(target))
                box->lineEdit()->deselect();
            // Lets the focus change repaint before the grab.
            QCoreApplication::processEvents();
            const QPixmap shot = cell.control->grab();
            // Moved away before the picture replaces the control, so the hidden control does not
            // keep the focus.
            parking->setFocus(Qt::OtherFocusReason);
            cell.showPicture(shot);
        }
    }

    // Pictures of the failing controls, taken while their message is up.
    SnapshotPresenter snapshots;
    // Keeps the presenter that was in place, and restores it after the loop.
    MessagePresenter* previous = setMessagePresenter(&snapshots);
    for (auto& rowCells : cells) {
        Cell& cell = rowCells[Error];
        if (!cell.control)
            continue;
        QPixmap shot;
        // Grabs only at the first message of a check, while the control shows its error.
        snapshots.onShow = [&](const MessageRequest&) {
            if (shot.isNull())
                shot = cell.control->grab();
        };
        // IsError is called for its message; its result is not used. For a widget that dataControl
        // does not return, no check runs and the fallback below takes a plain picture.
        if (controls::DataControl* c = controls::dataControl(cell.control))
            c->IsError();
        // When no message came up during the check, a plain picture of the control is taken
        // instead.
        if (shot.isNull())
            shot = cell.control->grab();
        parking->setFocus(Qt::OtherFocusReason);
        cell.showPicture(shot);
    }
    // Drops the lambda, whose references pointed at the last cell and at a picture already out of
    // scope.
    snapshots.onShow = nullptr;
    setMessagePresenter(previous);
    parking->setFocus(Qt::OtherFocusReason);
    QCoreApplication::processEvents();

    // Takes the picture after both loops, so the snapshot columns are already pictures. A failed
    // save ends with status 1.
    if (parser.isSet(screenshot)) {
        const QString file = parser.value(screenshot);
        if (!window.grab().save(file, "PNG")) {
            std::fprintf(stderr, "gallery: cannot write %s\n", qPrintable(file));
            return 1;
        }
        return 0;
    }
    // Without --screenshot, the window stays open for a look.
    return app.exec();
}
