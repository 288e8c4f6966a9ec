// The main of every test executable: points the embedded engine at the build's
// Firebird root, pins the Slovak locale, and runs GoogleTest under a QApplication
// (offscreen unless the caller chose a platform).
#include "platform/fb/engine.h"

#include <QApplication>
#include <QLocale>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    fb::configureEmbeddedEngine(QStringLiteral(VOVEZADUVA_FIREBIRD_ROOT));
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QLocale::setDefault(QLocale(QLocale::Slovak, QLocale::Slovakia));
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
