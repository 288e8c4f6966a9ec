// Qt's own texts (the export's save dialog, a text field's context menu) in Slovak.
#include "shell/qt_translation.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileIconProvider>

#include <gtest/gtest.h>

TEST(QtTranslation, QtsOwnDialogsAndMenusSpeakSlovak)
{
    ASSERT_TRUE(shell::InstallQtTranslation(*QCoreApplication::instance()));
    const struct {
        const char* context;
        const char* english;
    } texts[] = {{"QFileDialog", "Look in:"},  {"QFileDialog", "File &name:"}, {"QLineEdit", "Select All"},
                 // The standard buttons of the file dialog and the message boxes.
                 {"QPlatformTheme", "Cancel"}, {"QPlatformTheme", "&Yes"},  {"QPlatformTheme", "Save"}};
    for (const auto& t : texts) {
        const QString shown = QCoreApplication::translate(t.context, t.english);
        EXPECT_NE(shown, QString::fromLatin1(t.english)) << t.context << ": " << t.english;
    }
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Zrušiť"));
    // The type column of the file dialog names a folder.
    EXPECT_EQ(QFileIconProvider().type(QFileInfo(QDir::tempPath())), QStringLiteral("Priečinok"));
}
