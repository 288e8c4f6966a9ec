// Writes the program's window icon into an icon theme folder for the desktop
// entry: <folder>/<size>x<size>/apps/vovezaduva.png. The icon is drawn by the
// program itself, so the files are made from the same drawing at build time.
#include "shell/button_icons.h"

#include <QDir>
#include <QGuiApplication>
#include <QPixmap>

#include <cstdio>

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    const QIcon icon = shell::applicationIcon();
    for (const QSize& size : icon.availableSizes()) {
        const QString folder = QDir(QString::fromLocal8Bit(argv[1]))
                                   .filePath(QStringLiteral("%1x%2/apps").arg(size.width()).arg(size.height()));
        if (!QDir().mkpath(folder) || !icon.pixmap(size).save(folder + QStringLiteral("/vovezaduva.png"))) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(folder));
            return 1;
        }
    }
    return 0;
}
