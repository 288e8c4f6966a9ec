// One running copy per user, and the hand-off of a mail to the user's client.
#include "platform/mail_handoff.h"
#include "platform/single_instance.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QProcess>
#include <QSignalSpy>
#include <QUrlQuery>

#include <gtest/gtest.h>

#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

using platform::MailHandoff;
using platform::MailMessage;
using platform::SingleInstance;

namespace {

QString uniqueName()
{
    // The process id keeps concurrent test runs from sharing one instance name.
    return QStringLiteral("VovezaduvaTest-%1").arg(QCoreApplication::applicationPid());
}

MailMessage sampleMail()
{
    // The body holds "&", "=" and CRLF, so each route's escaping is exercised by the same message.
    return {QStringLiteral("Podpora Vovezaduva"), QStringLiteral("podpora@vovezaduva.sk"),
            QStringLiteral("Vovezaduva - Chybové hlásenie"), QStringLiteral("Chyba & spol.\r\nRiadok 2 = koniec"),
            QStringLiteral("/tmp/Vovezaduva_Err.log")};
}

} // namespace

TEST(SingleInstance, SecondCopyActivatesTheFirstAndBecomesNothing)
{
    SingleInstance first(uniqueName());
    EXPECT_FALSE(first.otherInstanceActivated());
    QSignalSpy activated(&first, &SingleInstance::activationRequested);

    // A real second process: the check blocks, so it cannot run on this thread's loop.
    QProcess second;
    second.setProgram(QCoreApplication::applicationFilePath());
    // The filter runs only the child test below, and the second flag lets its DISABLED_ name run.
    second.setArguments({QStringLiteral("--gtest_filter=SingleInstanceChild.*"), QStringLiteral("--gtest_also_run_disabled_tests")});
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The child gets the parent's name through the environment.
    env.insert(QStringLiteral("VOVEZADUVA_SINGLE_INSTANCE_NAME"), uniqueName());
    second.setProcessEnvironment(env);
    second.start();
    ASSERT_TRUE(second.waitForStarted());
    // The spy waits on this thread's loop for the child's activation request, for up to 20
    // seconds.
    EXPECT_TRUE(activated.wait(20000));
    ASSERT_TRUE(second.waitForFinished(20000));
    // Exit code 0 means the child's expectation held; on a failure, the child's output is printed.
    EXPECT_EQ(second.exitCode(), 0) << second.readAll().toStdString();
}

// Runs only as the child of the test above.
TEST(SingleInstanceChild, DISABLED_FindsTheRunningCopy)
{
    const QString name = qEnvironmentVariable("VOVEZADUVA_SINGLE_INSTANCE_NAME");
    ASSERT_FALSE(name.isEmpty());
    SingleInstance me(name);
    EXPECT_TRUE(me.otherInstanceActivated());
}

TEST(SingleInstance, SocketLeftByACrashedCopyIsTakenOver)
{
    // A crashed copy leaves its socket file with nobody listening on it.
    SingleInstance probe(uniqueName() + QStringLiteral("-stale"));
    // The test takes the socket file to be serverName inside the temp directory.
    const QString path = QDir(QDir::tempPath()).filePath(probe.serverName());
    QFile::remove(path);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    const QByteArray native = QFile::encodeName(path);
    // addr is zeroed and the path must be shorter than sun_path, so a terminating zero remains.
    ASSERT_LT(size_t(native.size()), sizeof addr.sun_path);
    std::memcpy(addr.sun_path, native.constData(), size_t(native.size()));
    // bind creates the socket file, and closing the descriptor leaves the file behind with no
    // listener.
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    ::close(fd);
    ASSERT_TRUE(QFileInfo::exists(path));

    SingleInstance next(uniqueName() + QStringLiteral("-stale"));
    EXPECT_FALSE(next.otherInstanceActivated());  // not fooled: this copy runs
    QLocalSocket client;
    client.connectToServer(next.serverName());
    // A successful connection shows that next listens on the name now.
    EXPECT_TRUE(client.waitForConnected(2000));  // and it listens now
}

TEST(MailHandoff, AttachesTheLogThroughXdgEmail)
{
    MailHandoff mail;
    QString program;
    QStringList args;
    bool openedUrl = false;
    // Fake hooks: every program is "found" in /usr/bin, runs with exit 0 and records its
    // arguments, and opening a link only sets a flag.
    mail.findExecutable = [](const QString& name) { return QStringLiteral("/usr/bin/") + name; };
    mail.runProgram = [&](const QString& p, const QStringList& a) {
        program = p;
        args = a;
        return 0;
    };
    mail.openUrl = [&](const QUrl&) { return openedUrl = true; };

    EXPECT_TRUE(mail.send(sampleMail()));
    EXPECT_EQ(mail.lastRoute(), MailHandoff::Route::XdgEmail);
    EXPECT_EQ(program, QStringLiteral("/usr/bin/xdg-email"));
    // The subject, body and attachment go as separate arguments with the body unescaped, and the
    // address comes last.
    EXPECT_EQ(args, (QStringList{QStringLiteral("--utf8"), QStringLiteral("--subject"),
                                 QStringLiteral("Vovezaduva - Chybové hlásenie"), QStringLiteral("--body"),
                                 QStringLiteral("Chyba & spol.\r\nRiadok 2 = koniec"), QStringLiteral("--attach"),
                                 QStringLiteral("/tmp/Vovezaduva_Err.log"), QStringLiteral("podpora@vovezaduva.sk")}));
    EXPECT_FALSE(openedUrl);
}

TEST(MailHandoff, FallsBackToAMailtoLinkWithTheBody)
{
    MailHandoff mail;
    QUrl opened;
    // No executable is found, so xdg-email cannot be used.
    mail.findExecutable = [](const QString&) { return QString(); };
    mail.runProgram = [](const QString&, const QStringList&) { return 0; };
    mail.openUrl = [&](const QUrl& url) {
        opened = url;
        return true;
    };
    EXPECT_TRUE(mail.send(sampleMail()));
    EXPECT_EQ(mail.lastRoute(), MailHandoff::Route::MailtoLink);
    EXPECT_EQ(opened.scheme(), QStringLiteral("mailto"));
    EXPECT_EQ(opened.path(), QStringLiteral("podpora@vovezaduva.sk"));
    const QUrlQuery query(opened);
    EXPECT_EQ(query.queryItemValue(QStringLiteral("subject"), QUrl::FullyDecoded),
              QStringLiteral("Vovezaduva - Chybové hlásenie"));
    // "&" and "=" in the body stay in the body.
    EXPECT_EQ(query.queryItemValue(QStringLiteral("body"), QUrl::FullyDecoded),
              QStringLiteral("Chyba & spol.\r\nRiadok 2 = koniec"));
    // The subject and the body are the only query items: the attachment is not carried, and the
    // body's "&" and "=" did not split it.
    EXPECT_EQ(query.queryItems().size(), 2);
}

TEST(MailHandoff, NoClientIsAFailureAndOtherXdgEmailFailuresTryTheLink)
{
    struct Case {
        const char* name;
        int xdgEmailExit;  // -2: xdg-email not installed
        bool linkOpens;
        bool sent;
        MailHandoff::Route route;
        bool linkTried;
    } cases[] = {
        {"no tool to open it with", 3, true, false, MailHandoff::Route::XdgEmail, false},
        {"the client failed", 4, true, false, MailHandoff::Route::XdgEmail, false},
        {"did not run", -1, true, true, MailHandoff::Route::MailtoLink, true},
        {"refused the attachment", 2, true, true, MailHandoff::Route::MailtoLink, true},
        {"no xdg-email, link refused", -2, false, false, MailHandoff::Route::MailtoLink, true},
    };
    for (const Case& c : cases) {
        MailHandoff mail;
        bool linkTried = false;
        // -2 hides xdg-email; any other value finds it and makes it exit with that code.
        mail.findExecutable = [&](const QString& name) { return c.xdgEmailExit == -2 ? QString() : name; };
        mail.runProgram = [&](const QString&, const QStringList&) { return c.xdgEmailExit; };
        mail.openUrl = [&](const QUrl&) {
            linkTried = true;
            return c.linkOpens;
        };
        // A fresh handoff per case, so lastRoute reflects only this case's send.
        EXPECT_EQ(mail.send(sampleMail()), c.sent) << c.name;
        EXPECT_EQ(mail.lastRoute(), c.route) << c.name;
        EXPECT_EQ(linkTried, c.linkTried) << c.name;
    }
}
