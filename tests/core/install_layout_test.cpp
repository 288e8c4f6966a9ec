// Where a copy of the program finds its files: the build's layout keeps
// everything beside the program, an installed tree sends the user's files to
// the user's data folder and the engine to the installed Firebird root.
#include "core/install_layout.h"
#include "platform/fb/engine.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

struct Layout {
    const char* name;
    std::vector<const char*> files;  // made empty, folders on the way
    const char* program;
    const char* installedData;  // "" when not an installed tree
    bool userFolder;            // the user's data folder, else the program's own
    const char* firebirdRoot;   // nullptr: the root of the build the program came from
};

class InstallLayout : public ::testing::TestWithParam<Layout> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tree.isValid() && home.isValid());
        previousDataHome = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", QFile::encodeName(home.path()));
        for (const char* file : GetParam().files) {
            const QString path = tree.filePath(QString::fromUtf8(file));
            ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        }
    }
    void TearDown() override { qputenv("XDG_DATA_HOME", previousDataHome); }

    QString inTree(const char* relative) const { return QDir::cleanPath(tree.filePath(QString::fromUtf8(relative))); }

    QTemporaryDir tree;
    QTemporaryDir home;
    QByteArray previousDataHome;
};

} // namespace

TEST_P(InstallLayout, FindsFilesWhereThisLayoutKeepsThem)
{
    const Layout& layout = GetParam();
    const QString program = inTree(layout.program);
    const QString programFolder = QFileInfo(program).absolutePath() + QLatin1Char('/');
    const QString userFolder = home.filePath(QStringLiteral("Vovezaduva")) + QLatin1Char('/');

    EXPECT_EQ(core::installedDataFolder(program),
              *layout.installedData ? inTree(layout.installedData) + QLatin1Char('/') : QString());
    const QString expectedData = layout.userFolder ? userFolder : programFolder;
    EXPECT_EQ(core::dataFolderOf(program), expectedData);
    EXPECT_EQ(core::configurationFileOf(program), expectedData + QStringLiteral("Vovezaduva.ini"));
    // The user's folder exists once chosen, and only for an installed copy.
    EXPECT_EQ(QFileInfo::exists(userFolder), layout.userFolder);

    EXPECT_EQ(fb::defaultFirebirdRoot(QFileInfo(program).absolutePath()),
              layout.firebirdRoot ? inTree(layout.firebirdRoot) : QStringLiteral(VOVEZADUVA_FIREBIRD_ROOT));
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, InstallLayout,
    ::testing::Values(
        Layout{"Build", {"build/bin/Vovezaduva", "build/firebird/firebird.conf"}, "build/bin/Vovezaduva", "", false,
               "build/firebird"},
        Layout{"InstalledUnderAPrefix",
               {"usr/bin/Vovezaduva", "usr/share/vovezaduva/Sounds/Oops.wav",
                "usr/lib/vovezaduva/firebird/firebird.conf"},
               "usr/bin/Vovezaduva", "usr/share/vovezaduva", true, "usr/lib/vovezaduva/firebird"},
        // A root folder without its firebird.conf is no root.
        Layout{"ProgramAlone", {"copy/Vovezaduva", "copy/firebird/intl/fbintl.conf"}, "copy/Vovezaduva", "", false,
               nullptr}),
    [](const ::testing::TestParamInfo<Layout>& info) { return std::string(info.param.name); });

TEST(InstallLayoutUserFolder, IsReadableByTheUserAloneSinceTheIniHoldsThePassword)
{
    QTemporaryDir tree;
    QTemporaryDir home;
    const QByteArray previous = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", QFile::encodeName(home.filePath(QStringLiteral("not/yet"))));
    ASSERT_TRUE(QDir(tree.path()).mkpath(QStringLiteral("usr/share/vovezaduva")));
    ASSERT_TRUE(QDir(tree.path()).mkpath(QStringLiteral("usr/bin")));

    const QString folder = core::dataFolderOf(tree.filePath(QStringLiteral("usr/bin/Vovezaduva")));
    qputenv("XDG_DATA_HOME", previous);

    EXPECT_EQ(folder, home.filePath(QStringLiteral("not/yet/Vovezaduva/")));
    // Owner, group and other bits (the "user" bits repeat the owner's).
    EXPECT_EQ(QFile::permissions(folder) & QFileDevice::Permissions(0x7077),
              QFileDevice::Permissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
}
