// The exception report: its dialog, its blocks, its log, and the way errors
// of the main thread and of other threads reach it.
#include "shell/exception_dialog.h"

#include "platform/fb/error.h"
#include "platform/mail_handoff.h"
#include "platform/user_store.h"
#include "tests/support/recording_presenter.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QRegularExpression>
#include <QThread>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <thread>

#include <gtest/gtest.h>

using testsupport::RecordingPresenter;

// Thrown from a function of its own (exported, so the recorded stack can name it).
[[gnu::noinline]] void failInTheDatabaseLayer()
{
    // The thrown text ends without a point; the dialog test expects the same text with a point
    // added at its end.
    throw fb::Error(335544344, -902, QStringLiteral("I/O error during \"open\" operation for file \"/x.fdb\""));
}

namespace {

// Runs thrower and hands back what it threw as an exception pointer, as a catch block would pass
// it on; if nothing is thrown, the pointer is empty.
std::exception_ptr caught(void (*thrower)())
{
    try {
        thrower();
    } catch (...) {
        return std::current_exception();
    }
    return {};
}

// Reads a log back as lines: the file must end with CR LF and hold no bare LF, and the empty piece
// after the last CR LF is dropped; an unreadable file gives an empty list.
QStringList logLines(const QString& file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = f.readAll();
    EXPECT_TRUE(bytes.endsWith("\r\n"));
    EXPECT_EQ(bytes.count("\n"), bytes.count("\r\n")) << "every line ends with CR LF";
    QStringList lines = QString::fromUtf8(bytes).split(QStringLiteral("\r\n"));
    lines.removeLast();
    return lines;
}

// Each dialog goes through a runner that records the dialog's message and report, and whileOpen
// stands in for whatever happens while the dialog is open.
class ExceptionReport : public ::testing::Test {
protected:
    void SetUp() override
    {
        // User settings read or written during a test go to a file in the temporary directory;
        // TearDown clears the name again.
        platform::UserStore::setFileName(dir.filePath(QStringLiteral("user.ini")));
        shell::InitializeHandler();
        // The runner writes to the fixture's log, builds the report, records it and only then
        // calls whileOpen; the runner it replaces is kept so TearDown can put it back.
        previous = shell::setExceptionDialogRunner([this](shell::TExceptionDialog& d) {
            d.logFile = log;
            d.CreateReport();
            messages << d.message();
            reports << d.report();
            if (whileOpen)
                whileOpen(d);
        });
    }
    void TearDown() override
    {
        // Undoes SetUp in reverse order: the runner first, then the handler, then the settings
        // file.
        shell::setExceptionDialogRunner(previous);
        shell::UnInitializeHandler();
        platform::UserStore::setFileName(QString());
    }

    QTemporaryDir dir;
    // Members are initialized in declaration order, so dir already exists when this path is built
    // from it.
    QString log = dir.filePath(QStringLiteral("Vovezaduva_Err.log"));
    shell::ExceptionDialogRunner previous;
    std::function<void(shell::TExceptionDialog&)> whileOpen;
    QStringList messages;
    QList<QStringList> reports;
};

} // namespace

// A point is added unless the text already ends with one, and a bare LF becomes CR LF; an empty
// message becomes just ".".
TEST(ExceptionMessage, PointAtTheEndAndCrLf)
{
    struct Case {
        const char* message;
        const char* shown;
    } cases[] = {
        {"Chyba", "Chyba."},
        {"Chyba.", "Chyba."},
        {"riadok 1\nriadok 2", "riadok 1\r\nriadok 2."},
        {"a\r\nb.", "a\r\nb."},
        {"", "."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(shell::dialogMessage(QString::fromUtf8(c.message)), QString::fromUtf8(c.shown)) << c.message;
}

TEST(ExceptionLog, StampAndLinesAndTheLeadingEmptyLine)
{
    QTemporaryDir dir;
    const QString log = dir.filePath(QStringLiteral("Vovezaduva_Err.log"));
    // A fixed time makes the stamp predictable: day, month and hour have no leading zero, while
    // minutes and seconds have two digits.
    const QDateTime when(QDate(2024, 3, 5), QTime(9, 7, 2));
    // The trailing spaces here are absent from the expected lines, so each logged line loses its
    // trailing blanks.
    ASSERT_TRUE(shell::ReportToLog(log, QStringLiteral("Prvá chyba.\r\nDruhý riadok   "),
                                   {QStringLiteral("Exception class: fb::Error   "), QStringLiteral("koniec")}, when));

    // The stamp is "= " plus text padded to 96 plus " =", 2+96+2 = 100 characters, the width of
    // the rule.
    const QString rule(100, QLatin1Char('='));
    const QString stamp = QStringLiteral("= ") + QStringLiteral("5.3.2024 9:07:02").leftJustified(96) + QStringLiteral(" =");
    const QStringList first{rule, stamp, rule, QStringLiteral("Prvá chyba."), QStringLiteral("Druhý riadok"),
                            QStringLiteral("Exception class: fb::Error"), QStringLiteral("koniec")};
    // The first error of a new log: no empty line before it.
    EXPECT_EQ(logLines(log), first);
    EXPECT_EQ(stamp.size(), 100);

    // A later entry goes after an empty line, which a new log does not start with.
    ASSERT_TRUE(shell::ReportToLog(log, QStringLiteral("Ďalšia."), {}, when));
    QStringList both = first;
    both << QString() << rule << stamp << rule << QStringLiteral("Ďalšia.");
    EXPECT_EQ(logLines(log), both);
}

TEST(ExceptionLog, ALogThatCannotBeOpenedIsSkipped)
{
    QTemporaryDir dir;
    // The directory path cannot be opened as a file, so nothing is written and the call returns
    // false.
    EXPECT_FALSE(shell::ReportToLog(dir.path(), QStringLiteral("x"), {}, QDateTime::currentDateTime()));
}

TEST_F(ExceptionReport, DialogCarriesTheMessageAndTheWholeReport)
{
    // A shown form with a focused, named line edit gives the controls section a known chain, from
    // the focused widget up to its form.
    QWidget form;
    form.setObjectName(QStringLiteral("frmTest"));
    auto* focused = new QLineEdit(&form);
    focused->setObjectName(QStringLiteral("eMeno"));
    form.show();
    QApplication::setActiveWindow(&form);
    focused->setFocus();

    whileOpen = [](shell::TExceptionDialog& d) {
        EXPECT_EQ(d.windowTitle(), QApplication::applicationDisplayName() + QStringLiteral(" - chyba systému"));
        EXPECT_EQ(d.TextLabel->toPlainText(), QStringLiteral("I/O error during \"open\" operation for file \"/x.fdb\"."));
        EXPECT_EQ(d.TextLabel->toolTip(), QStringLiteral("Použite Ctrl+C pre skopírovanie chybovej správy do schránky"));
        EXPECT_EQ(d.Label1->text(), QStringLiteral("POZOR: Pokiaľ sa chyba vyskytuje častejšie, stlačte tlačidlo "
                                                   "\"Odoslať\" pre odoslanie chybovej správy programátorovi."));
        EXPECT_EQ(d.btnSend->text(), QStringLiteral("&Odoslať"));
        EXPECT_EQ(d.DetailsBtn->toolTip(), QStringLiteral("Zobrazí alebo skryje podrobný popis chyby"));
        EXPECT_TRUE(d.OkBtn->isEnabled());
        EXPECT_TRUE(d.DetailsBtn->isEnabled());
        EXPECT_EQ(d.minimumWidth(), 200);
    };
    shell::HandleException(caught(failInTheDatabaseLayer));
    ASSERT_EQ(reports.size(), 1);
    const QStringList& r = reports[0];
    const QString delimiter(100, QLatin1Char('-'));

    // Expected layout: exception class, address, delimiter, stack, delimiter, system block,
    // delimiter, modules, controls, and a delimiter as the last line.
    EXPECT_EQ(r.value(0), QStringLiteral("Exception class: fb::Error"));
    EXPECT_TRUE(r.value(1).startsWith(QStringLiteral("Exception address: "))) << qPrintable(r.value(1));
    EXPECT_NE(r.value(1), QStringLiteral("Exception address: 00000000"));
    EXPECT_EQ(r.value(2), delimiter);
    EXPECT_TRUE(r.value(3).startsWith(QStringLiteral("Stack list, generated ")));
    // The stack is the one of the throw, not of the handler.
    const QString stack = r.mid(4, r.indexOf(delimiter, 4) - 4).join(QLatin1Char('\n'));
    EXPECT_TRUE(stack.contains(QStringLiteral("failInTheDatabaseLayer"))) << qPrintable(stack);

    // The system block is found by its first line; processor, PC name, display and a delimiter
    // follow in that order.
    const qsizetype system = r.indexOf(QRegularExpression(QStringLiteral("^System   : .*, Version: \\d+\\.\\d+, Build: [0-9a-f]+, \".*\"$")));
    ASSERT_GT(system, 0) << qPrintable(r.join(QLatin1Char('\n')));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^Processor: .*, .*, \\d+ MHz")).match(r.value(system + 1)).hasMatch());
    EXPECT_TRUE(r.value(system + 2).startsWith(QStringLiteral("PC name  : ")));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^Display  : \\d+x\\d+ pixels, \\d+ bpp$")).match(r.value(system + 3)).hasMatch());
    EXPECT_EQ(r.value(system + 4), delimiter);

    const qsizetype modules = r.indexOf(QStringLiteral("List of loaded modules:"));
    ASSERT_GT(modules, system);
    // This program itself, with its version resource; a system library without one.
    const qsizetype self = r.indexOf(QRegularExpression(QStringLiteral("^\\[[0-9a-f]{8,}\\] ")
                                                        + QRegularExpression::escape(QCoreApplication::applicationFilePath()) + "$"));
    ASSERT_GT(self, modules) << qPrintable(r.join(QLatin1Char('\n')));
    EXPECT_EQ(r.value(self + 1), QStringLiteral("           " VOVEZADUVA_TEST_VERSION " - Vovezaduva - evidencia objednávok, reklamácií, servisu a pošty"));
    EXPECT_EQ(r.value(self + 2), QStringLiteral("           Vovezaduva"));
    EXPECT_TRUE(r.contains(QStringLiteral("           (no version info)")));

    const qsizetype controls = r.indexOf(QStringLiteral("Active Controls hiearchy:"));
    ASSERT_GT(controls, modules);
    EXPECT_EQ(r.value(controls + 1), QStringLiteral("QLineEdit \"eMeno\""));
    EXPECT_EQ(r.value(controls + 2), QStringLiteral("QWidget \"frmTest\""));
    EXPECT_EQ(r.value(controls + 3), delimiter);
    // The controls block ends the report.
    EXPECT_EQ(r.size(), controls + 4);

    // The log holds the same: stamp, message, report.
    const QStringList lines = logLines(log);
    // The log holds rule, stamp, rule, then the message at index 3; this message is one line, so
    // the report starts at index 4.
    ASSERT_GE(lines.size(), 4 + r.size());
    EXPECT_EQ(lines[3], messages[0]);
    EXPECT_EQ(lines.mid(4), r);
}

TEST_F(ExceptionReport, ASecondErrorWhileTheDialogIsOpenIsAPlainBox)
{
    RecordingPresenter presenter;
    // The nested call runs while the first dialog is still open, so it must take the plain-box
    // path and not open a second dialog.
    whileOpen = [](shell::TExceptionDialog&) {
        shell::HandleException(std::make_exception_ptr(std::runtime_error("druhá chyba")));
    };
    shell::HandleException(std::make_exception_ptr(std::runtime_error("prvá chyba")));
    EXPECT_EQ(messages, QStringList{QStringLiteral("prvá chyba.")});
    ASSERT_EQ(presenter.count(), 1);
    EXPECT_EQ(presenter.last().text, QStringLiteral("druhá chyba."));
    EXPECT_EQ(presenter.last().style, MessageRequest::Style::Plain);

    // Closed again: the next error has its dialog.
    whileOpen = nullptr;
    shell::HandleException(std::make_exception_ptr(std::runtime_error("tretia chyba")));
    EXPECT_EQ(messages.size(), 2);
}

TEST_F(ExceptionReport, AnErrorOfAnotherThreadIsShownOnTheGuiThread)
{
    Qt::HANDLE shownOn = nullptr;
    whileOpen = [&shownOn](shell::TExceptionDialog&) { shownOn = QThread::currentThreadId(); };
    // The worker throws and reports on its own thread, and is joined before the GUI thread handles
    // any events.
    std::thread worker([] {
        try {
            failInTheDatabaseLayer();
        } catch (...) {
            shell::HandleThreadException(std::current_exception(), QStringLiteral("zálohovanie"));
        }
    });
    worker.join();
    // Handing over from another thread does not build the report at once, so nothing is recorded
    // right after the join.
    EXPECT_TRUE(reports.isEmpty());  // not before the GUI thread takes it
    // Polls and processes events for up to 5 seconds until the GUI thread has shown the dialog.
    QTRY_COMPARE_WITH_TIMEOUT(reports.size(), 1, 5000);
    EXPECT_EQ(shownOn, QThread::currentThreadId());
    EXPECT_EQ(reports[0].value(1), QStringLiteral("Thread: zálohovanie"));
    const QString all = reports[0].join(QLatin1Char('\n'));
    EXPECT_TRUE(all.contains(QStringLiteral("failInTheDatabaseLayer")));
}

TEST_F(ExceptionReport, DetailsToggleAndCopy)
{
    whileOpen = [](shell::TExceptionDialog& d) {
        d.show();
        EXPECT_EQ(d.DetailsBtn->text(), QStringLiteral("&Detaily >>"));
        EXPECT_FALSE(d.DetailsMemo->isVisible());
        const int collapsed = d.height();
        QTest::mouseClick(d.DetailsBtn, Qt::LeftButton);
        EXPECT_EQ(d.DetailsBtn->text(), QStringLiteral("<< &Detaily"));
        EXPECT_TRUE(d.DetailsMemo->isVisible());
        // Expanding must add at least 100 pixels, while collapsing must return to the exact
        // earlier height.
        EXPECT_GE(d.height(), collapsed + 100);
        EXPECT_EQ(d.DetailsMemo->lineWrapMode(), QPlainTextEdit::NoWrap);
        QTest::mouseClick(d.DetailsBtn, Qt::LeftButton);
        EXPECT_EQ(d.DetailsBtn->text(), QStringLiteral("&Detaily >>"));
        EXPECT_EQ(d.height(), collapsed);

        QApplication::clipboard()->clear();
        // Ctrl+C copies the message and the report as one text joined by CR LF.
        QTest::keyClick(&d, Qt::Key_C, Qt::ControlModifier);
        EXPECT_EQ(QApplication::clipboard()->text(),
                  d.message() + QStringLiteral("\r\n") + d.report().join(QStringLiteral("\r\n")));
        d.accept();
    };
    shell::HandleException(std::make_exception_ptr(std::runtime_error("chyba")));
    EXPECT_EQ(reports.size(), 1);
}

TEST_F(ExceptionReport, SendingHandsTheReportOverAndRenamesTheLog)
{
    RecordingPresenter presenter;
    platform::MailMessage sent;
    bool accept = true;
    whileOpen = [&](shell::TExceptionDialog& d) {
        // The mail hooks are replaced: findExecutable returns the name unchanged, and runProgram
        // records its arguments instead of starting a program; both hooks report success only
        // while accept is true.
        d.mail->openUrl = [&](const QUrl&) { return accept; };
        d.mail->findExecutable = [](const QString& n) { return n; };
        d.mail->runProgram = [&](const QString&, const QStringList& args) {
            // If a flag is missing, indexOf gives -1, and value(0) then yields the first argument
            // rather than an empty string.
            sent.subject = args.value(args.indexOf(QStringLiteral("--subject")) + 1);
            sent.body = args.value(args.indexOf(QStringLiteral("--body")) + 1);
            sent.attachment = args.value(args.indexOf(QStringLiteral("--attach")) + 1);
            sent.recipientAddress = args.last();
            return accept ? 0 : 1;
        };
        d.btnSendClick();
        // The mail body is the message, an empty line, then the report lines joined by CR LF.
        EXPECT_EQ(sent.body, d.message() + QStringLiteral("\r\n\r\n") + d.report().join(QStringLiteral("\r\n")));
    };
    // The sent log lies in the log's folder under the name from sentErrorLogFile for today, ending
    // in _Err_ plus the date as yyyyMMdd.
    const QString sentLog = QFileInfo(log).absolutePath() + QLatin1Char('/')
                            + QFileInfo(shell::sentErrorLogFile(QDate::currentDate())).fileName();
    EXPECT_TRUE(sentLog.endsWith(QStringLiteral("_Err_") + QDate::currentDate().toString(QStringLiteral("yyyyMMdd"))
                                 + QStringLiteral(".log")));

    shell::HandleException(std::make_exception_ptr(std::runtime_error("chyba")));
    EXPECT_EQ(sent.subject, QStringLiteral("Vovezaduva - Chybové hlásenie"));
    EXPECT_EQ(sent.recipientAddress, QStringLiteral("podpora@vovezaduva.sk"));
    EXPECT_EQ(sent.attachment, log);
    // After a successful send the log is renamed to the sent log, so the log path no longer
    // exists.
    EXPECT_FALSE(QFile::exists(log));
    EXPECT_TRUE(QFile::exists(sentLog));
    ASSERT_EQ(presenter.count(), 1);
    EXPECT_EQ(presenter.last().text,
              QStringLiteral("Správa bola uložená do e-mailového klienta a je pripravená na odoslanie."));

    // A second send the same day: the sent log is there, this one keeps growing.
    shell::HandleException(std::make_exception_ptr(std::runtime_error("znova")));
    EXPECT_TRUE(QFile::exists(log));

    // The client refuses: the log stays, the user is told.
    accept = false;
    shell::HandleException(std::make_exception_ptr(std::runtime_error("ešte raz")));
    EXPECT_TRUE(QFile::exists(log));
    EXPECT_EQ(presenter.last().text, QStringLiteral("Chyba pri odoslaní správy do e-mailového klienta. Kontaktujte "
                                                    "administratora systému."));
    EXPECT_EQ(presenter.last().type, mtError);
}
