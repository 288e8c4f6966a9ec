#include "shell/qt_translation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace shell {
namespace {

// Qt 6 asks for the standard buttons' texts ("Cancel", "&Yes") under
// QPlatformTheme; Debian's Slovak file still holds them under
// QDialogButtonBox, so the file dialog's "Cancel" would stay English.
// The same holds for the type of a folder in the file dialog.
class QtSlovak : public QTranslator {
public:
    using QTranslator::QTranslator;

    QString translate(const char* context, const char* sourceText, const char* disambiguation,
                      int n) const override
    {
        QString text = QTranslator::translate(context, sourceText, disambiguation, n);
        if (text.isEmpty() && qstrcmp(context, "QPlatformTheme") == 0)
            text = QTranslator::translate("QDialogButtonBox", sourceText, disambiguation, n);
        // The file dialog's type column ("Folder") moved to the icon provider
        // in Qt 6; the file still has it under the file dialog.
        if (text.isEmpty() && qstrcmp(context, "QAbstractFileIconProvider") == 0)
            text = QTranslator::translate("QFileDialog", sourceText, nullptr, n);
        return text;
    }
};

} // namespace

bool InstallQtTranslation(QCoreApplication& app)
{
    auto* translator = new QtSlovak(&app);
    if (!translator->load(QStringLiteral("qtbase_sk"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

} // namespace shell
