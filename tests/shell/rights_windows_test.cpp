// The rights windows on a real database, worked with the keyboard: the row a
// new workstation gets, duplicate names, this computer's name, the question
// before a workstation locks itself out, and the message on closing.
#include "controls/check_box.h"
#include "controls/kvo_button.h"
#include "controls/validated_edit.h"
#include "core/access_rights.h"
#include "shell/rights_entry_form.h"
#include "shell/rights_list_window.h"
#include "tests/modules/module_fixture.h"

#include "platform/computer_name.h"
#include "platform/fb/query.h"

#include <QGroupBox>
#include <QSysInfo>
#include <QToolButton>

#include <sched.h>
#include <unistd.h>

using namespace Qt::StringLiterals;
using modulestest::key;
using modulestest::type;

namespace {

// The name the form's ThisComputer hook returns in these tests.
const QString kHere = u"PRACOVISKO-1"_s;
const QString kClosing = u"Zmeny nastavenia prístupových práv sa prejavia pri opätovnom spustení programu."_s;
// The question asked before a change that would lock this computer out of changing rights.
const QString kLockOut = u"Tento počítač stratí prístup k nastaveniu práv. Pokračovať?"_s;

// The host name of this thread in a UTS namespace of its own (root only), so
// the program reads it as it reads the real one; the machine's stays as it was.
class PrivateHostName {
public:
    // Saves the current name, then gives the thread its own UTS namespace and names it there. Both
    // calls must succeed for set() to be true; without root, unshare fails and nothing changes.
    explicit PrivateHostName(const QString& name)
        : m_before(QSysInfo::machineHostName())
    {
        const QByteArray bytes = name.toLatin1();
        // The name is passed as Latin-1 bytes with an explicit length, with no terminator needed.
        m_set = ::unshare(CLONE_NEWUTS) == 0 && ::sethostname(bytes.constData(), size_t(bytes.size())) == 0;
    }
    ~PrivateHostName()
    {
        // Restores the name only if it was changed, and then only inside the private namespace.
        if (m_set) {
            const QByteArray bytes = m_before.toLatin1();
            ::sethostname(bytes.constData(), size_t(bytes.size()));
        }
    }
    // Tests skip when this is false rather than failing.
    bool set() const { return m_set; }

private:
    QString m_before;
    bool m_set = false;
};

// Helpers over the module fixture's database: rows written straight into pristupy, rights read
// back by column, and the start-up rights lookup run on its own.
class Pristupy : public modulestest::ModuleFixture {
protected:
    // The rights start-up reads for computerName.
    TPristupovePrava startUpRights(const QString& computerName)
    {
        // Starts with every right true, so a right that reads false was cleared by
        // NacitajPristupy, in a transaction of its own.
        TPristupovePrava rights;
        rights.fill(true);
        fb::Transaction tr(db.db());
        tr.start();
        fb::Query ibs(db.db(), tr);
        NacitajPristupy(ibs, computerName, rights);
        tr.commit();
        return rights;
    }

    // A rights row; every right granted unless given otherwise.
    void rightsRow(int jedin, const QString& name, int value = 1)
    {
        // One value for every column in pravaColumnOrder. The generator is then set to 100, so ids
        // the window generates stay clear of the fixed ids tests use, such as 1–3 and 50.
        QStringList columns, values;
        for (TPravo p : pravaColumnOrder()) {
            columns << pravoColumn(p);
            values << QString::number(value);
        }
        exec(u"insert into pristupy (jedin,computer_name,%1) values (%2,'%3',%4)"_s.arg(
            columns.join(u','), QString::number(jedin), name, values.join(u',')));
        exec(u"set generator pristupy_id to 100"_s);
    }

    // The rights of a row that are 1, by column.
    QStringList granted(const QString& name)
    {
        // Each column adds "NAME " when it is 1; e.g. only NASTAVENIA_SELECT=1 gives
        // "NASTAVENIA_SELECT ", which splits to one entry. The order follows pravaColumnOrder.
        QStringList columns;
        for (TPravo p : pravaColumnOrder())
            columns << u"iif(%1=1,'%1 ','')"_s.arg(pravoColumn(p));
        return scalar(u"select %1 from pristupy where computer_name='%2'"_s.arg(columns.join(u"||"_s), name))
            .toString()
            .split(u' ', Qt::SkipEmptyParts);
    }

    // The form of the next window, with this computer called kHere.
    void form(std::function<void(TfrmNPristupyPridaj&)> action)
    {
        // Registers the action for the next add or correct form; ThisComputer is replaced before
        // the action runs, so "this computer" is kHere.
        expect<TfrmNPristupyPridaj>([action](TfrmNPristupyPridaj& f) {
            f.ThisComputer = [] { return kHere; };
            action(f);
        });
    }
};

// A row is {jedin, name, right}, and jedin 0 is a new row. A question is asked when this computer
// would end up without the right, e.g. a first row going to SKLAD. It is also asked when no row
// would keep the right, as when UCTAREN, the only holder, loses it. A change to another computer's
// row alone asks nothing.
TEST(LocksOut, TakingTheRightAwayFromThisComputerOrFromEveryoneAsks)
{
    using R = shell::RightsRow;
    const R here{1, kHere, true};
    const R other{2, u"SKLAD"_s, true};
    const R otherWithout{2, u"SKLAD"_s, false};
    struct Case {
        const char* what;
        std::vector<R> rows;
        R row;
        bool asks;
    } cases[] = {
        {"first row, for another computer", {}, R{0, u"SKLAD"_s, true}, true},
        {"first row, for this computer with the right", {}, R{0, kHere, true}, false},
        {"first row, for this computer without it", {}, R{0, kHere, false}, true},
        {"another computer's row changed", {here, other}, R{2, u"SKLAD"_s, false}, false},
        {"this computer's right taken", {here, other}, R{1, kHere, false}, true},
        {"this computer's row renamed", {here, other}, R{1, u"INY"_s, true}, true},
        {"the last administrator loses it", {otherWithout, R{3, u"UCTAREN"_s, true}}, R{3, u"UCTAREN"_s, false},
         true},
        {"this computer had nothing anyway", {other}, R{0, u"NOVY"_s, false}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(shell::LocksOut(c.rows, c.row, kHere), c.asks) << c.what;
    // Matching is case sensitive: a lower-case kHere is another computer.
    EXPECT_FALSE(shell::MayChangeRights({R{1, kHere.toLower(), true}}, kHere)) << "names match exactly";
}

TEST_F(Pristupy, ANewRowForAnotherComputerStoresExactlyTheCheckedBoxes)
{
    rightsRow(1, kHere);
    // The list opens on a table holding only this computer's row.
    auto list = openList<TfrmNPristupy>();
    EXPECT_EQ(list->windowTitle(), u"Nastavenie prístupových práv"_s);
    form([](TfrmNPristupyPridaj& f) {
        EXPECT_EQ(f.windowTitle(), u"Pridanie prístupových práv"_s);
        EXPECT_EQ(modulestest::focused(), f.eComputerName);
        // Typed in lower case and stored in capitals.
        type(u"sklad-2"_s);
        EXPECT_EQ(f.eComputerName->text(), u"SKLAD-2"_s) << "capitals only";
        // The boxes follow the name in the groups' order.
        key(Qt::Key_Tab);
        EXPECT_EQ(modulestest::focused(), f.box(NASTAVENIA_SELECT));
        key(Qt::Key_Space);
        key(Qt::Key_Tab);
        EXPECT_EQ(modulestest::focused(), f.box(NASTAVENIA_UPDATE));
        key(Qt::Key_Tab);
        EXPECT_EQ(modulestest::focused(), f.box(OBJEDNAVKY_SELECT));
        key(Qt::Key_Space);
        // Three tabs pass the two boxes between OBJEDNAVKY_SELECT and OBJEDNAVKY_DELETE.
        for (int i = 0; i < 3; ++i)
            key(Qt::Key_Tab);
        EXPECT_EQ(modulestest::focused(), f.box(OBJEDNAVKY_DELETE));
        key(Qt::Key_Space);
        // Focus set directly; the Tab after it reaches "mark all", so PRISTUPY_DELETE is the last
        // box in tab order.
        f.box(PRISTUPY_DELETE)->setFocus();
        key(Qt::Key_Space);
        key(Qt::Key_Tab);
        EXPECT_EQ(modulestest::focused(), f.btnOznacVsetkyS);
        key(Qt::Key_F12);
    });
    // The handler is already registered; P on the list opens the add form, which runs it.
    key(Qt::Key_P);
    EXPECT_TRUE(presenter.empty()) << texts().join(u" | "_s).toStdString();
    // Listed in pravaColumnOrder, not in the order the boxes were checked.
    EXPECT_EQ(granted(u"SKLAD-2"_s),
              (QStringList{u"NASTAVENIA_SELECT"_s, u"PRISTUPY_DELETE"_s, u"OBJEDNAVKY_SELECT"_s,
                           u"OBJEDNAVKY_DELETE"_s}));
    EXPECT_EQ(scalar(u"select count(*) from pristupy where computer_name='SKLAD-2' and adresar_select=0"_s).toInt(),
              1)
        << "a clear box is stored as 0, not left empty";
    EXPECT_EQ(field(*list, u"COMPUTER_NAME"_s), u"SKLAD-2"_s);

    // The running program keeps the rights it started with; closing says so.
    const TPristupovePrava before = PristupovePrava;
    // Closing the list after a save shows kClosing. The global rights, copied just before, stay as
    // they were.
    key(Qt::Key_Escape);
    EXPECT_EQ(texts(), QStringList{kClosing});
    EXPECT_EQ(PristupovePrava, before);
}

TEST_F(Pristupy, CorrectingLoadsTheBoxesAndMarkAllWritesEveryColumn)
{
    rightsRow(1, kHere);
    rightsRow(2, u"SKLAD"_s, 0);
    exec(u"update pristupy set adresar_update=1 where jedin=2"_s);
    auto list = openList<TfrmNPristupy>();
    // Selects row 2, which has every right 0 except adresar_update.
    ASSERT_TRUE(list->Locate(2));
    form([](TfrmNPristupyPridaj& f) {
        EXPECT_EQ(f.windowTitle(), u"Oprava prístupových práv"_s);
        EXPECT_EQ(f.eComputerName->text(), u"SKLAD"_s);
        // Boxes are indexed by TPravo value; only ADRESAR_UPDATE is checked.
        for (int p = 0; p < kPocetPrav; ++p)
            EXPECT_EQ(f.boxes[size_t(p)]->isChecked(), p == ADRESAR_UPDATE) << pravoColumn(TPravo(p)).toStdString();
        f.btnOznacVsetkyS->setFocus();
        key(Qt::Key_Space);
        key(Qt::Key_F12);
    });
    // Return opens the correction form for the selected row; O does the same further down.
    key(Qt::Key_Return);
    EXPECT_EQ(granted(u"SKLAD"_s).size(), kPocetPrav);

    form([](TfrmNPristupyPridaj& f) {
        f.btnOdznacVsetky->setFocus();
        key(Qt::Key_Space);
        key(Qt::Key_F12);
    });
    key(Qt::Key_O);
    EXPECT_TRUE(granted(u"SKLAD"_s).isEmpty());
}

TEST_F(Pristupy, ADuplicateComputerNameIsRefusedAlsoWhenAnotherWorkstationAddedItMeanwhile)
{
    rightsRow(1, kHere);
    auto list = openList<TfrmNPristupy>();
    form([this](TfrmNPristupyPridaj& f) {
        // Typed in lower case, it becomes kHere in capitals, which already exists: code 1004, the
        // form stays open, and focus goes back to the name.
        type(kHere.toLower());
        key(Qt::Key_F12);
        ASSERT_EQ(codes(), QList<long>{1004});
        EXPECT_TRUE(f.isVisible());
        EXPECT_EQ(modulestest::focused(), f.eComputerName);

        // Another workstation saves the name typed here before this one does.
        presenter.clear();
        f.eComputerName->selectAll();
        type(u"SKLAD"_s);
        // A second connection commits SKLAD with id 50 before this form saves, so the form's check
        // must also see rows committed after the list was opened.
        auto other = db.attachAgain();
        {
            fb::Transaction t(*other);
            t.start();
            fb::Query q(*other, t);
            q.sql << u"insert into pristupy (jedin, computer_name) values (50, 'SKLAD')"_s;
            q.execute();
            t.commit();
        }
        key(Qt::Key_F12);
        EXPECT_EQ(codes(), QList<long>{1004});
        // Closes without saving, so only the two rows already present remain.
        f.btnNezapis->click();
    });
    key(Qt::Key_P);
    EXPECT_EQ(scalar(u"select count(*) from pristupy"_s).toInt(), 2);
    key(Qt::Key_Escape);
    // Nothing was saved from this window, so closing says nothing.
    EXPECT_FALSE(texts().contains(kClosing)) << "nothing was saved here";
}

TEST_F(Pristupy, TheComputerNameComesFromThisComputerUpperCasedWhole)
{
    rightsRow(1, kHere);
    auto list = openList<TfrmNPristupy>();
    // Lower case and 39 characters long; the whole name must come back in capitals.
    const QString longName = u"uctaren-druhe-poschodie-vpravo-pri-okne"_s;
    const QString expected = longName.toUpper();
    form([&](TfrmNPristupyPridaj& f) {
        f.ThisComputer = [&] { return longName; };
        // Ctrl+Return fills the field and selects the whole text.
        key(Qt::Key_Return, Qt::ControlModifier);
        EXPECT_EQ(f.eComputerName->text(), expected);
        EXPECT_EQ(f.eComputerName->selectedText(), expected);
        // The button and a double click give the same.
        f.eComputerName->clear();
        f.eComputerName->button()->click();
        EXPECT_EQ(f.eComputerName->text(), expected);
        f.eComputerName->clear();
        QTest::mouseDClick(f.eComputerName, Qt::LeftButton);
        EXPECT_EQ(f.eComputerName->text(), expected);
        f.btnNezapis->click();
    });
    key(Qt::Key_P);
}

// A 44-character host name: the row the form's "this computer" fills in is
// the row start-up finds, so the workstation keeps the rights it was given.
TEST_F(Pristupy, ARowMadeWithThisComputersLongNameIsTheOneStartUpFinds)
{
    // The length is asserted so the case stays a 44-character name.
    const QString hostName = u"uctovnictvo-druhe-poschodie-kancelaria-12345"_s;
    ASSERT_EQ(hostName.size(), 44);
    PrivateHostName host(hostName);
    if (!host.set())
        GTEST_SKIP() << "a UTS namespace of its own needs root";
    // computerName returns the private host name in capitals.
    ASSERT_EQ(platform::computerName(), hostName.toUpper());
    rightsRow(1, u"SKLAD"_s);
    auto list = openList<TfrmNPristupy>();
    // Uses expect, not form, so ThisComputer is not replaced and the form reads the real name.
    expect<TfrmNPristupyPridaj>([](TfrmNPristupyPridaj& f) {
        key(Qt::Key_Return, Qt::ControlModifier);
        f.btnOznacVsetkyS->click();
        key(Qt::Key_F12);
    });
    key(Qt::Key_P);
    EXPECT_EQ(scalar(u"select computer_name from pristupy where jedin<>1"_s).toString(), hostName.toUpper());
    // Start-up looks up the same name and finds the stored row, so every right reads true.
    const TPristupovePrava rights = startUpRights(platform::computerName());
    for (TPravo p : pravaColumnOrder())
        EXPECT_TRUE(rights[p]) << pravoColumn(p).toStdString();
}

// One rule for every stored row: the whole name up to 64 characters; a row
// kept under the former 50-character cut still counts, never a shorter one
// or another letter case.
TEST_F(Pristupy, StartUpMatchesTheWholeNameAndRowsOfTheFormerCut)
{
    // 20 U's, a dash and 43 V's: 64 characters; name60 is its first 60.
    const QString name64 = u"U"_s.repeated(20) + u"-"_s + u"V"_s.repeated(43);
    const QString name60 = name64.left(60);
    struct Case {
        const char* what;
        QString stored;
        QString computer;
        bool matches;
    } cases[] = {
        {"a short name", u"SKLAD"_s, u"SKLAD"_s, true},
        {"64 characters whole", name64, name64, true},
        {"the first 50 of a longer name", name60.left(50), name60, true},
        {"the first 30 of a longer name", name60.left(30), name60, false},
        {"another letter case", u"sklad"_s, u"SKLAD"_s, false},
    };
    // Each case stores the candidate with every right and INY with none; PRISTUPY_UPDATE shows
    // whether the candidate was found. E.g. a 50-character cut of name60 matches, a 30-character
    // one does not. MayChangeRights must agree.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        exec(u"delete from pristupy"_s);
        rightsRow(1, c.stored);
        rightsRow(2, u"INY"_s, 0);
        EXPECT_EQ(startUpRights(c.computer)[PRISTUPY_UPDATE], c.matches);
        EXPECT_EQ(shell::MayChangeRights({{1, c.stored, true}, {2, u"INY"_s, false}}, c.computer), c.matches);
    }
    // A whole name and its former cut both stored: the whole name's row decides.
    exec(u"delete from pristupy"_s);
    // The 50-character cut has every right and the whole 60-character name has none; false shows
    // that the whole name's row was used.
    rightsRow(1, name60.left(50), 1);
    rightsRow(2, name60, 0);
    EXPECT_FALSE(startUpRights(name60)[PRISTUPY_UPDATE]);
    EXPECT_FALSE(shell::MayChangeRights({{1, name60.left(50), true}, {2, name60, false}}, name60));
}

// Deleting this computer's own row (or the rows that leave nobody able to
// change rights) asks the form's question first, No the default; deleting
// another computer's row asks only the usual question.
TEST_F(Pristupy, DeletingThisComputersOwnRowAsksTheLockOutQuestion)
{
    const QString deleteOne = u"Naozaj vymazať označený záznam?"_s;
    rightsRow(1, kHere);
    rightsRow(2, u"SKLAD"_s);
    rightsRow(3, u"UCTAREN"_s);
    auto list = openList<TfrmNPristupy>();
    // The list's own ThisComputer hook, separate from the form's.
    list->ThisComputer = [] { return kHere; };

    ASSERT_TRUE(list->Locate(1));
    // No to the lock-out question deletes nothing and asks nothing more.
    presenter.answer(mrNo);
    key(Qt::Key_Delete);
    EXPECT_EQ(texts(), QStringList{kLockOut});
    EXPECT_EQ(presenter.last().defaultResult, mrNo);
    EXPECT_EQ(scalar(u"select count(*) from pristupy"_s).toInt(), 3);

    presenter.clear();
    ASSERT_TRUE(list->Locate(3));
    // Row 3 is another computer's, so only the usual question is asked; rows 1 and 2 remain.
    presenter.answer(mrYes);
    key(Qt::Key_Delete);
    EXPECT_EQ(texts(), QStringList{deleteOne}) << "another computer's row";
    EXPECT_EQ(scalar(u"select count(*) from pristupy"_s).toInt(), 2);

    presenter.clear();
    ASSERT_TRUE(list->Locate(1));
    // Two Yes answers are queued: the first for the lock-out question, the second for the usual
    // delete question.
    presenter.answer(mrYes);
    presenter.answer(mrYes);
    key(Qt::Key_Delete);
    EXPECT_EQ(texts(), (QStringList{kLockOut, deleteOne}));
    EXPECT_EQ(scalar(u"select count(*) from pristupy where jedin=1"_s).toInt(), 0);
    key(Qt::Key_Escape);
}

TEST_F(Pristupy, AFirstRowForAnotherComputerAsksBeforeLockingThisOneOut)
{
    // The table is empty, so saving a first row that names only SKLAD would lock this computer
    // out.
    auto list = openList<TfrmNPristupy>();
    form([this](TfrmNPristupyPridaj& f) {
        type(u"SKLAD"_s);
        f.btnOznacVsetkyS->click();
        presenter.answer(mrNo);
        key(Qt::Key_F12);
        // The row with every right for SKLAD still asks, because this computer would have no row.
        ASSERT_EQ(texts(), QStringList{kLockOut});
        EXPECT_EQ(presenter.last().defaultResult, mrNo);
        EXPECT_EQ(presenter.last().type, mtConfirmation);
        EXPECT_TRUE(f.isVisible()) << "No keeps the form with what was typed";
        EXPECT_EQ(scalar(u"select count(*) from pristupy"_s).toInt(), 0);
        // Yes to the same question saves the row and closes the form.
        presenter.answer(mrYes);
        key(Qt::Key_F12);
    });
    key(Qt::Key_P);
    EXPECT_EQ(granted(u"SKLAD"_s).size(), kPocetPrav);
}

TEST_F(Pristupy, TakingAwayThisComputersOwnRightToChangeRightsAsks)
{
    rightsRow(1, kHere);
    rightsRow(2, u"SKLAD"_s);
    auto list = openList<TfrmNPristupy>();
    ASSERT_TRUE(list->Locate(1));
    form([this](TfrmNPristupyPridaj& f) {
        // Clears this computer's own right to change rights.
        f.box(PRISTUPY_UPDATE)->setFocus();
        key(Qt::Key_Space);
        key(Qt::Key_F12);  // No, the default
        EXPECT_EQ(texts(), QStringList{kLockOut});
        EXPECT_TRUE(f.isVisible());
        f.btnNezapis->click();
    });
    key(Qt::Key_O);
    // The No kept the stored value, and the later Escape adds no closing message because nothing
    // was saved.
    EXPECT_EQ(scalar(u"select pristupy_update from pristupy where jedin=1"_s).toInt(), 1);
    key(Qt::Key_Escape);
    EXPECT_EQ(texts(), QStringList{kLockOut}) << "nothing changed, nothing to say on closing";
}

TEST_F(Pristupy, AWorkstationWithoutTheRightToChangeOnlyViewsTheRow)
{
    rightsRow(1, kHere);
    // The global rights lack PRISTUPY_UPDATE, so the form opens in view mode: boxes and "mark all"
    // disabled, name read-only, and F12 only closes.
    PristupovePrava[PRISTUPY_UPDATE] = false;
    auto list = openList<TfrmNPristupy>();
    form([](TfrmNPristupyPridaj& f) {
        EXPECT_EQ(f.Tag, framework::emView);
        EXPECT_FALSE(f.box(ADRESAR_SELECT)->isEnabled());
        EXPECT_FALSE(f.btnOznacVsetkyS->isEnabled());
        EXPECT_TRUE(f.eComputerName->ReadOnly());
        key(Qt::Key_F12);
    });
    key(Qt::Key_Return);
    key(Qt::Key_Escape);
    EXPECT_TRUE(presenter.empty());
}

TEST_F(Pristupy, DeletingARowAlsoEndsWithTheClosingMessage)
{
    rightsRow(1, kHere);
    rightsRow(2, u"SKLAD"_s);
    auto list = openList<TfrmNPristupy>();
    ASSERT_TRUE(list->Locate(2));
    // No answer is queued, so the usual delete question takes its default, and the row is deleted.
    key(Qt::Key_Delete);
    EXPECT_EQ(scalar(u"select count(*) from pristupy"_s).toInt(), 1);
    key(Qt::Key_Escape);
    // A delete counts as a change, so closing ends with kClosing.
    EXPECT_EQ(texts().last(), kClosing);
}

} // namespace
