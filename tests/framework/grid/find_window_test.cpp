/*
 * Drives the grid's find window with real key presses. After each key it checks the current
 * record, the colour of the search box, the count of failure sounds and what the window stores per
 * user. The fixture shows a grid with three columns over the data set. It swaps the sound player
 * for a counter, so each failure sound shows up as a number. The window moves the data set's
 * record as the text changes, so the tests read the record straight after every key.
 */
#include "framework/grid/db_grid_kvo.h"
#include "framework/grid/find_window.h"
#include "platform/sound.h"
#include "tests/framework/grid/grid_fixture.h"

#include <QDateEdit>
#include <QFile>
#include <QLineEdit>
#include <QTest>

using gridtest::DbFixture;
using platform::UserStore;

namespace {

// Box colours: aqua while the text matches a row or is blank, red after a failed search.
const QColor kAqua(0, 255, 255);
const QColor kRed(255, 0, 0);

class FindTest : public DbFixture {
protected:
    void SetUp() override
    {
        DbFixture::SetUp();
        // Each sound played increments the counter. TearDown puts a null player back, so later
        // tests do not call into a destroyed fixture.
        platform::setSoundPlayer([this](const QString&) { ++sounds; });
        // The grid is given data and shown, because the window searches through the grid.
        grid.setDataSet(&ds);
        grid.AddColumn(QStringLiteral("JEDIN"), QStringLiteral("Číslo"));
        grid.AddColumn(QStringLiteral("NAZOV"), QStringLiteral("Názov"));
        grid.AddColumn(QStringLiteral("DATUM"), QStringLiteral("Dátum"));
        grid.resize(400, 200);
        grid.show();
    }

    void TearDown() override
    {
        platform::setSoundPlayer(nullptr);
        DbFixture::TearDown();
    }

    // Opens the find window on a field and returns it shown.
    std::unique_ptr<TfrmDBGridKvoFind> findOn(const char* field, TfrmDBGridKvoFind::Page page)
    {
        // The window gets the grid, the field's index in the data set, the page to open and a
        // caption.
        auto w = std::make_unique<TfrmDBGridKvoFind>(&grid, ds.fieldIndex(QString::fromLatin1(field)), page,
                                                     QStringLiteral("Názov"));
        w->show();
        return w;
    }

    // Replaces the whole text, as typing over a selection does.
    static void typeOver(TfrmDBGridKvoFind& w, const QString& text)
    {
        // Selecting everything first makes keyClicks replace the text instead of appending to it.
        w.eHladaj->selectAll();
        QTest::keyClicks(w.eHladaj, text);
    }

    // Column 1 is nazov in every query these tests open.
    QString currentName() const { return ds.displayText(ds.recNo(), 1); }

    TDbGridKvo grid;
    int sounds = 0;
};

} // namespace

TEST_F(FindTest, TheSoundIsThere)
{
    EXPECT_TRUE(QFile::exists(framework::oopsSoundPath())) << framework::oopsSoundPath().toStdString();
}

TEST_F(FindTest, ExtendingOrShorteningContinuesAndOtherTextStartsAgain)
{
    insert({{1, "Nob", nullptr, nullptr, nullptr},
            {2, "Nov", nullptr, nullptr, nullptr},
            {3, "noa", nullptr, nullptr, nullptr},
            {4, "Xylofón", nullptr, nullptr, nullptr}});
    open(QStringLiteral("select jedin, nazov, datum from t order by jedin"));
    ds.moveTo(3);
    auto w = findOn("NAZOV", TfrmDBGridKvoFind::TextPage);
    EXPECT_EQ(w->boxColor(), kAqua);
    // The first window in a run starts with no remembered text, and colorSelectedRow is on while
    // the window is open.
    EXPECT_EQ(TfrmDBGridKvoFind::rememberedText(), QString());
    EXPECT_EQ(grid.colorSelectedRow(), true);

    struct Step {
        const char* action;  // "+x" types x, "<" deletes one character, "=x" types over all
        const char* current;
        QColor colour;
        int sounds;
    };
    // The rows in key order are Nob, Nov, noa and Xylofón, and the cursor starts on row 3. Each
    // step gives the row expected afterwards, the box colour and the total number of sounds so
    // far.
    const Step steps[] = {
        {"+N", "Nob", kAqua, 0},       // a fresh search from the first row
        {"+o", "Nob", kAqua, 0},       // the current row still matches
        {"+v", "Nov", kAqua, 0},       // continues forwards
        {"<", "Nov", kAqua, 0},        // shortened: continues from the current row, not from the top
        {"+a", "noa", kAqua, 0},       // ignoring case
        {"<", "noa", kAqua, 0},
        {"+b", "noa", kRed, 1},        // "Nob" lies behind: no wrapping
        {"+c", "noa", kRed, 1},        // still failing: no second sound
        {"=Xy", "Xylofón", kAqua, 1},  // other text: from the first row again
        {"=Q", "Xylofón", kRed, 2},    // a new failure sounds again
        {"= ", "Xylofón", kAqua, 2},   // a blank text is not a failure
        {"=nO", "Nob", kAqua, 2},
    };
    for (const Step& s : steps) {
        const QString action = QString::fromUtf8(s.action);
        if (action.startsWith(QLatin1Char('+')))
            QTest::keyClicks(w->eHladaj, action.mid(1));
        else if (action == QLatin1String("<"))
            QTest::keyClick(w->eHladaj, Qt::Key_Backspace);
        else
            typeOver(*w, action.mid(1));
        // The trace is set after the action, so a failure prints the text as it stands after that
        // key.
        SCOPED_TRACE(testing::Message() << "typed " << s.action << " -> " << w->eHladaj->text().toStdString());
        EXPECT_EQ(currentName(), QString::fromUtf8(s.current));
        EXPECT_EQ(w->boxColor(), s.colour);
        EXPECT_EQ(sounds, s.sounds);
    }
}

TEST_F(FindTest, EnterConfirmsOnlyAFoundRowAndEscLeavesTheRowWhereTheSearchPutIt)
{
    insert({{1, "Adam", nullptr, nullptr, nullptr}, {2, "Eva", nullptr, nullptr, nullptr}});
    open(QStringLiteral("select jedin, nazov, datum from t order by jedin"));
    int confirmed = 0;
    grid.OnFoundRecord = [&](TDbGridKvo*) { ++confirmed; };

    auto w = findOn("NAZOV", TfrmDBGridKvoFind::TextPage);
    // Z matches nothing, so Return is ignored and the window stays open.
    QTest::keyClicks(w->eHladaj, QStringLiteral("Z"));
    QTest::keyClick(w->eHladaj, Qt::Key_Return);
    EXPECT_TRUE(w->isVisible()) << "Enter after a failed search does nothing";
    typeOver(*w, QStringLiteral("e"));
    QTest::keyClick(w->eHladaj, Qt::Key_Return, Qt::ControlModifier);
    EXPECT_TRUE(w->isVisible()) << "keys with a modifier are ignored";
    QTest::keyClick(w->eHladaj, Qt::Key_Return);
    EXPECT_FALSE(w->isVisible());
    // Accepting calls OnFoundRecord once and turns colorSelectedRow back off.
    EXPECT_EQ(w->result(), QDialog::Accepted);
    EXPECT_EQ(confirmed, 1);
    EXPECT_FALSE(grid.colorSelectedRow());

    ds.moveTo(0);
    auto again = findOn("NAZOV", TfrmDBGridKvoFind::TextPage);
    EXPECT_EQ(again->eHladaj->text(), QString()) << "every find window starts empty";
    QTest::keyClicks(again->eHladaj, QStringLiteral("Ev"));
    // Esc rejects without calling OnFoundRecord, yet the record stays on the row that Ev found.
    QTest::keyClick(again->eHladaj, Qt::Key_Escape);
    EXPECT_EQ(again->result(), QDialog::Rejected);
    EXPECT_EQ(currentName(), QStringLiteral("Eva"));
    EXPECT_EQ(confirmed, 1);
}

TEST_F(FindTest, NumbersMatchByValueAndDatesByTheDay)
{
    insert({{7, "a", "2024-05-01", nullptr, nullptr},
            {12, "b", "2024-05-02", nullptr, nullptr},
            {120, "c", "2024-05-02", nullptr, nullptr}});
    open(QStringLiteral("select jedin, nazov, datum from t order by jedin"));

    auto numbers = findOn("JEDIN", TfrmDBGridKvoFind::TextPage);
    // keyClicks types one character at a time: 1 alone matches no key and sounds, then 12 finds
    // row 1.
    QTest::keyClicks(numbers->eHladaj, QStringLiteral("12"));
    EXPECT_EQ(ds.recNo(), 1);
    // The search compares whole values, so 120 moves on to row 2 and is not treated as a longer
    // prefix of 12.
    QTest::keyClicks(numbers->eHladaj, QStringLiteral("0"));
    EXPECT_EQ(ds.recNo(), 2) << "120, not a prefix match on 12";
    // No row has key 1, so the box turns red and a second sound plays.
    typeOver(*numbers, QStringLiteral("1"));
    EXPECT_EQ(numbers->boxColor(), kRed);
    numbers->reject();

    ds.moveTo(0);
    auto dates = findOn("DATUM", TfrmDBGridKvoFind::DatePage);
    dates->eDatum->setDate(QDate(2024, 5, 2));
    EXPECT_EQ(ds.recNo(), 1);
    EXPECT_EQ(dates->boxColor(), kAqua);
    // A day with no row keeps the record on the last row found, turns the box red and plays the
    // third sound.
    dates->eDatum->setDate(QDate(2024, 5, 3));
    EXPECT_EQ(ds.recNo(), 1);
    EXPECT_EQ(dates->boxColor(), kRed);
    EXPECT_EQ(sounds, 3) << "\"1\" before \"12\", \"1\" alone, and the missing day";
    dates->reject();

    // A stamp matches by its day, whatever its time.
    open(QStringLiteral("select jedin, nazov, cast(datum as timestamp) + 0.5 as datum from t order by jedin"));
    ds.moveTo(0);
    auto stamps = findOn("DATUM", TfrmDBGridKvoFind::DatePage);
    stamps->eDatum->setDate(QDate(2024, 5, 2));
    EXPECT_EQ(ds.recNo(), 1);
    EXPECT_EQ(stamps->boxColor(), kAqua);
}

TEST_F(FindTest, PlaceIsRememberedPerUser)
{
    insert({{1, "a", nullptr, nullptr, nullptr}});
    open(QStringLiteral("select jedin, nazov, datum from t"));
    const QString key = TfrmDBGridKvoFind::geometryKey();
    EXPECT_EQ(key, QStringLiteral("Software\\Vermo\\TfrmDBGridKvoFind"));
    // The stored Left and Top place the window when it opens.
    UserStore::setValue(key, QStringLiteral("Left"), 123);
    UserStore::setValue(key, QStringLiteral("Top"), 45);
    auto w = findOn("NAZOV", TfrmDBGridKvoFind::TextPage);
    EXPECT_EQ(w->pos(), QPoint(123, 45));
    w->move(200, 60);
    // Closing, even by reject, writes the current Left, Top and Height back under the same key.
    w->reject();
    EXPECT_EQ(UserStore::value(key, QStringLiteral("Left")).toInt(), 200);
    EXPECT_EQ(UserStore::value(key, QStringLiteral("Top")).toInt(), 60);
    EXPECT_EQ(UserStore::value(key, QStringLiteral("Height")).toInt(), w->height());
}
