// IBDAfterConnect on real databases: versions, the server library, clean-up,
// the servis_id repair, settings and rights.
#include "platform/fb/error.h"
#include "shell/after_connect.h"
#include "core/messages.h"
#include "shell/upgrade_window.h"
#include "tests/support/recording_presenter.h"
#include "tests/support/test_database.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using shell::AfterConnectResult;
using testsupport::RecordingPresenter;
using testsupport::TestDatabase;

namespace {

// connect builds a fresh context from these members on each call, so a test can change
// showUpgradeWindow or the database first and may connect more than once. rights starts filled
// with true.
class AfterConnect : public ::testing::Test {
protected:
    explicit AfterConnect(TestDatabase::Level level = TestDatabase::Level::Supported)
        : t(level)
        , IBDT(t.db())
    {
        rights.fill(true);
    }

    AfterConnectResult connect()
    {
        // PC-TEST is the workstation name handed to the step; the attachment later reports it
        // through historia_pocitac.
        shell::AfterConnectContext ctx{t.db(), IBDT, settings, rights, VOVEZADUVA_TEST_SUPPORTED, QStringLiteral("PC-TEST"), {}};
        ctx.showUpgradeWindow = showUpgradeWindow;
        return shell::IBDAfterConnect(ctx);
    }

    // Builds the expected text for a message code by filling the format from GetErrorMessageString
    // with two numbers through asprintf.
    QString message(int code, int a, int b)
    {
        QString text;
        GetErrorMessageString(code, text);
        return QString::asprintf(text.toUtf8().constData(), a, b);
    }

    TestDatabase t;
    fb::Transaction IBDT;
    TProgramSettings settings;
    TPristupovePrava rights;
    RecordingPresenter presenter;
    // By default, asking for the upgrade window fails the test; tests that expect the window
    // replace this.
    std::function<void()> showUpgradeWindow = [] { ADD_FAILURE() << "the upgrade window was shown"; };
};

// Starts from the base schema level, below the supported version, so connecting asks for an
// upgrade.
class AfterConnectOnBase : public AfterConnect {
protected:
    AfterConnectOnBase()
        : AfterConnect(TestDatabase::Level::Base)
    {
    }
};

} // namespace

TEST_F(AfterConnect, AtTheSupportedVersionLoadsSettingsAndRightsWithoutAWord)
{
    EXPECT_EQ(connect(), AfterConnectResult::Continue);
    EXPECT_TRUE(presenter.empty());
    EXPECT_TRUE(settings.POSTA_ZAEVIDOVAL_VISIBLE);
    EXPECT_EQ(settings.VYR_CISLA_TYPDNI, 14);
    // The step leaves IBDT inactive once it is done.
    EXPECT_FALSE(IBDT.isActive());
    for (bool right : rights)
        EXPECT_TRUE(right);
}

// The database's history triggers write this name beside every change the
// workstation makes.
TEST_F(AfterConnect, NamesTheAttachmentAfterTheWorkstation)
{
    EXPECT_EQ(connect(), AfterConnectResult::Continue);
    EXPECT_EQ(t.scalar(QStringLiteral("select historia_pocitac() from rdb$database")).toString(), QStringLiteral("PC-TEST"));
}

TEST_F(AfterConnect, NewerDatabaseEndsTheProgramWithErr3009)
{
    // A recorded version six above the supported one makes the database newer than the program.
    t.exec(QStringLiteral("insert into database_updates (version, updated) values (%1, current_timestamp)").arg(VOVEZADUVA_TEST_SUPPORTED + 6));
    EXPECT_EQ(connect(), AfterConnectResult::EndProgram);
    ASSERT_EQ(presenter.count(), 1);
    EXPECT_EQ(presenter.last().text, message(3009, VOVEZADUVA_TEST_SUPPORTED + 6, VOVEZADUVA_TEST_SUPPORTED));
    EXPECT_TRUE(presenter.last().text.contains(QStringLiteral("Verzia databázy: %1\r\nPodpora databázy verzie: %2").arg(VOVEZADUVA_TEST_SUPPORTED + 6).arg(VOVEZADUVA_TEST_SUPPORTED)));
    EXPECT_EQ(presenter.last().style, MessageRequest::Style::Red);
    EXPECT_EQ(presenter.last().type, mtError);
    EXPECT_FALSE(settings.POSTA_ZAEVIDOVAL_VISIBLE);  // nothing after the check ran
}

TEST_F(AfterConnectOnBase, OlderDatabaseNotUpgradedEndsTheProgramWithErr3010)
{
    int shown = 0;
    showUpgradeWindow = [&shown] { ++shown; };  // the user closes the window
    EXPECT_EQ(connect(), AfterConnectResult::EndProgram);
    EXPECT_EQ(shown, 1);
    ASSERT_EQ(presenter.count(), 1);
    // Err3010 is filled with 0 and the supported version.
    EXPECT_EQ(presenter.last().text, message(3010, 0, VOVEZADUVA_TEST_SUPPORTED));
    EXPECT_EQ(presenter.last().style, MessageRequest::Style::Red);
}

// The real window: the user presses "Aktualizuj", the window closes itself at
// the supported version, and the step goes on.
TEST_F(AfterConnectOnBase, OlderDatabaseIsUpgradedInTheWindowAndTheStepGoesOn)
{
    // With a null showUpgradeWindow the step opens the real TfrmUpdate. The timer polls every 10
    // ms until that modal window is active, then clicks its btnGo.
    showUpgradeWindow = nullptr;
    QTimer pressGo;
    QObject::connect(&pressGo, &QTimer::timeout, [&pressGo] {
        if (auto* form = qobject_cast<shell::TfrmUpdate*>(QApplication::activeModalWidget())) {
            // Stopping before the click keeps it from repeating on later ticks.
            pressGo.stop();
            QTest::mouseClick(form->btnGo, Qt::LeftButton);
        }
    });
    pressGo.start(10);
    EXPECT_EQ(connect(), AfterConnectResult::Continue);
    EXPECT_TRUE(presenter.empty());
    // The window upgraded the base database to the supported version before closing.
    EXPECT_EQ(t.scalar(QStringLiteral("select max(version) from database_updates")).toInt(), VOVEZADUVA_TEST_SUPPORTED);
    EXPECT_EQ(settings.VYR_CISLA_TYPDNI, 14);
}

TEST(VermoUdfVersion, AcceptedFromOnePointFour)
{
    const struct {
        const char* text;
        bool accepted;
    } cases[] = {
        {"1.3.9.9", false}, {"1.4.0.0", true}, {"2.0.0.0", true}, {"1.10.0.1", true},
        {"0.9.0.0", false}, {"x.4.0.0", false}, {"", false},       {"1", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(shell::vermoUdfVersionAccepted(QLatin1String(c.text)), c.accepted) << c.text;
}

TEST_F(AfterConnect, TheBuiltServerLibraryIsAccepted)
{
    EXPECT_EQ(shell::Kontrola_Vermo_UDF(t.db(), IBDT), AfterConnectResult::Continue);
    EXPECT_TRUE(presenter.empty());
}

TEST_F(AfterConnect, UndeclaredServerLibraryEndsTheProgramWithErr3020)
{
    // Dropping the declaration leaves the server library's version unreadable.
    t.exec(QStringLiteral("drop external function vermo_udf_version"));
    EXPECT_EQ(connect(), AfterConnectResult::EndProgram);
    ASSERT_EQ(presenter.count(), 1);
    // The message carries 1 and 4, the lowest accepted version.
    EXPECT_EQ(presenter.last().text, message(3020, 1, 4));
    EXPECT_FALSE(presenter.last().text.isEmpty());
    EXPECT_EQ(presenter.last().type, mtError);
    EXPECT_FALSE(settings.POSTA_ZAEVIDOVAL_VISIBLE);
}

// Other workstations' marks survive while they are attached.
TEST_F(AfterConnect, ScratchTableIsEmptiedOnlyWhenThisIsTheOnlyAttachment)
{
    // A row marked by connection 99, with the generator advanced by 5.
    t.exec(QStringLiteral("insert into temp_spracuj (jedin, cislo, zaradenie, connection_id) "
                          "values (gen_id(temp_spracuj_id, 5), 1, 'OBJEDNAVKY', 99)"));
    {
        // While another attachment exists, the row stays. Once that attachment is gone, the next
        // connect empties the table and sets the generator back to 0.
        const auto other = t.attachAgain();
        EXPECT_EQ(connect(), AfterConnectResult::Continue);
        EXPECT_EQ(t.scalar(QStringLiteral("select count(*) from temp_spracuj")).toInt(), 1);
    }
    EXPECT_EQ(connect(), AfterConnectResult::Continue);
    EXPECT_EQ(t.scalar(QStringLiteral("select count(*) from temp_spracuj")).toInt(), 0);
    EXPECT_EQ(t.scalar(QStringLiteral("select gen_id(temp_spracuj_id, 0) from rdb$database")).toInt(), 0);
}

TEST_F(AfterConnect, ServisGeneratorIsRaisedToTheLargestKeyOnly)
{
    const struct {
        int generator;
        int maxKey;  // 0: no service jobs
        int expected;
    } cases[] = {{10, 25, 25}, {30, 25, 30}, {25, 25, 25}, {0, 0, 0}, {-3, 0, 0}};
    // Each case resets servis and the generator. The step raises the generator to the largest
    // jedin but never lowers it, and with no rows a negative value ends at 0.
    for (const auto& c : cases) {
        t.exec(QStringLiteral("delete from servis"));
        if (c.maxKey > 0)
            t.exec(QStringLiteral("insert into servis (jedin) values (%1)").arg(c.maxKey));
        t.exec(QStringLiteral("set generator servis_id to %1").arg(c.generator));
        EXPECT_EQ(connect(), AfterConnectResult::Continue);
        EXPECT_EQ(t.scalar(QStringLiteral("select gen_id(servis_id, 0) from rdb$database")).toInt(), c.expected)
            << c.generator << " / " << c.maxKey;
    }
}

// An error while loading is rolled back and reported; what was read stays.
TEST_F(AfterConnect, ErrorWhileReadingRightsKeepsTheSettingsAlreadyRead)
{
    // With pristupy gone, reading rights fails after the settings have been read.
    t.exec(QStringLiteral("drop table pristupy"));
    EXPECT_THROW(connect(), fb::Error);  // VypisChybu shows it but does not know it
    ASSERT_EQ(presenter.count(), 1);
    // The presenter got the server's error code for the missing table.
    EXPECT_EQ(presenter.last().code, 335544569);
    EXPECT_TRUE(settings.POSTA_ZAEVIDOVAL_VISIBLE);
    EXPECT_EQ(settings.VYR_CISLA_TYPDNI, 14);
    for (bool right : rights)
        EXPECT_TRUE(right);
}
