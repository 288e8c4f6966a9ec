// The demo data tool's command line: anything but --scale N and one database
// shows the usage and ends with 2, creating no file.
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Each case runs the tool in a new empty working directory, so a database file it wrongly created
// would show in the directory listing checked at the end.
TEST(DemoDataArguments, HelpAndUnknownOptionsShowTheUsageAndCreateNothing)
{
    // The cases are help flags, a misspelled option, --scale without its value, --scale with no
    // database, a value that is not a number, --help after a file, and two databases.
    const QList<QStringList> cases = {
        {u"--help"_s},
        {u"-h"_s},
        {u"--scal"_s, u"1000"_s},
        {u"--scale"_s},
        {u"--scale"_s, u"5"_s},
        {u"--scale"_s, u"tisíc"_s, u"x.fdb"_s},
        {u"x.fdb"_s, u"--help"_s},
        {u"x.fdb"_s, u"y.fdb"_s},
    };
    for (const QStringList& args : cases) {
        QTemporaryDir cwd;
        QProcess p;
        p.setWorkingDirectory(cwd.path());
        // Output channels are merged so that the usage check sees the text whichever channel the
        // tool writes it to.
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(QStringLiteral(VOVEZADUVA_DEMO_DATA), args);
        // A run still going after 60 seconds fails the test, and the arguments name the failing
        // case.
        ASSERT_TRUE(p.waitForFinished(60000)) << args.join(u' ').toStdString();
        const QString out = QString::fromUtf8(p.readAll());
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(p.exitCode(), 2) << args.join(u' ').toStdString() << "\n" << out.toStdString();
        EXPECT_TRUE(out.startsWith(u"usage: demo-data"_s)) << out.toStdString();
        EXPECT_EQ(QDir(cwd.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList())
            << args.join(u' ').toStdString();
    }
}

} // namespace
