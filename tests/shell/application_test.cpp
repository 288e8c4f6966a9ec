// An error escaping any event handler ends in the exception report and the
// program goes on. Needs the program's own application object, so this test
// has a main of its own.
#include "platform/user_store.h"
#include "shell/exception_dialog.h"

#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

QStringList g_reports;

class ThrowingButton : public QPushButton {
protected:
    void mousePressEvent(QMouseEvent*) override { throw std::runtime_error("chyba v obsluhe udalosti"); }
};

} // namespace

TEST(Application, AnErrorInAnEventHandlerEndsInTheReport)
{
    ThrowingButton button;
    button.show();
    QTest::mouseClick(&button, Qt::LeftButton);
    ASSERT_EQ(g_reports.size(), 1);
    EXPECT_EQ(g_reports[0], QStringLiteral("chyba v obsluhe udalosti."));

    // Also from inside the running loop, which goes on afterwards.
    QTimer::singleShot(0, [] { throw std::logic_error("chyba v časovači"); });
    bool after = false;
    QTimer::singleShot(20, [&after] {
        after = true;
        QCoreApplication::quit();
    });
    QCoreApplication::exec();
    EXPECT_TRUE(after);
    ASSERT_EQ(g_reports.size(), 2);
    EXPECT_EQ(g_reports[1], QStringLiteral("chyba v časovači."));
}

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    shell::TApplication app(argc, argv);
    QTemporaryDir dir;
    platform::UserStore::setFileName(dir.filePath(QStringLiteral("user.ini")));
    shell::InitializeHandler();
    shell::setExceptionDialogRunner([&dir](shell::TExceptionDialog& d) {
        d.logFile = dir.filePath(QStringLiteral("test_Err.log"));
        g_reports << d.message();
    });
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    shell::UnInitializeHandler();
    return result;
}
