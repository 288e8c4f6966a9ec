/*
 * Turns key codes, modifier flags and mnemonic captions into the text of the F1 key list.
 * TfrmKlavesy shows that list as a read-only two-column table of key and action, with a default
 * close button, sized to its content within fixed limits. ShowKeyHelp builds the dialog on the
 * stack, parented to and titled after the window the keys belong to, and runs it modally.
 */
#include "framework/forms/key_help.h"

#include "controls/kvo_button.h"
#include "framework/forms/modal_runner.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

namespace framework {

QString KeyName(int key, Qt::KeyboardModifiers modifiers)
{
    QString prefix;
    // Modifiers are written in a fixed order, Ctrl, Alt, Shift, whatever the order of the flags:
    // Ctrl|Shift with Key_Left gives "Ctrl+Shift+šípka vľavo".
    if (modifiers & Qt::ControlModifier)
        prefix += QStringLiteral("Ctrl+");
    if (modifiers & Qt::AltModifier)
        prefix += QStringLiteral("Alt+");
    if (modifiers & Qt::ShiftModifier)
        prefix += QStringLiteral("Shift+");
    // The keypad flag adds no prefix; it becomes a suffix after the name, so Key_Minus with the
    // keypad flag reads "- (num.)".
    const bool keypad = modifiers & Qt::KeypadModifier;
    QString name;
    switch (key) {
    case Qt::Key_Escape: name = QStringLiteral("Esc"); break;
    case Qt::Key_Return:
    // Return and the keypad's Enter get one name.
    case Qt::Key_Enter: name = QStringLiteral("Enter"); break;
    case Qt::Key_Space: name = QStringLiteral("Medzerník"); break;
    case Qt::Key_Delete: name = QStringLiteral("Delete"); break;
    case Qt::Key_Insert: name = QStringLiteral("Insert"); break;
    case Qt::Key_Tab: name = QStringLiteral("Tab"); break;
    case Qt::Key_Left: name = QStringLiteral("šípka vľavo"); break;
    case Qt::Key_Right: name = QStringLiteral("šípka vpravo"); break;
    // Keys not named above take Qt's portable text, e.g. Key_F2 gives "F2".
    default: name = QKeySequence(key).toString(QKeySequence::PortableText); break;
    }
    if (keypad)
        name += QStringLiteral(" (num.)");
    return prefix + name;
}

QString KeyNames(const QList<int>& keys, Qt::KeyboardModifiers modifiers)
{
    QStringList names;
    for (int key : keys)
        names << KeyName(key, modifiers);
    return names.join(QStringLiteral(", "));
}

QString AltKeyOf(const QString& caption)
{
    // A doubled '&' is a literal ampersand, so the search resumes after the pair: "&&Ano &Nie"
    // skips the pair at 0 and gives "Alt+N" from the mark at 6. A '&' as the last character gives
    // nothing.
    for (qsizetype i = caption.indexOf(QLatin1Char('&')); i >= 0 && i + 1 < caption.size();
         i = caption.indexOf(QLatin1Char('&'), i + 2)) {
        if (caption[i + 1] != QLatin1Char('&'))
            return QStringLiteral("Alt+") + caption[i + 1].toUpper();
    }
    return {};
}

QString PlainCaption(const QString& caption)
{
    QString text = caption;
    // Doubled ampersands are parked as a control character while the single marks are removed,
    // then restored as one '&': "A && &B:" becomes "A & B".
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    text = text.trimmed();
    if (text.endsWith(QLatin1Char(':')))
        text.chop(1);
    return text;
}

TfrmKlavesy::TfrmKlavesy(const QString& windowTitle, const QList<KeyHelpRow>& rows, QWidget* parent)
    : QDialog(parent)
    , m_rows(rows)
{
    setObjectName(QStringLiteral("frmKlavesy"));
    setWindowTitle(QStringLiteral("Klávesy – ") + windowTitle);
    auto* layout = new QVBoxLayout(this);
    grKlavesy = new QTableWidget(int(rows.size()), 2, this);
    grKlavesy->setObjectName(QStringLiteral("grKlavesy"));
    grKlavesy->setHorizontalHeaderLabels({QStringLiteral("Kláves"), QStringLiteral("Činnosť")});
    grKlavesy->verticalHeader()->hide();
    grKlavesy->verticalHeader()->setDefaultSectionSize(grKlavesy->fontMetrics().height() + 6);
    grKlavesy->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grKlavesy->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Tab leaves the table for the close button instead of moving between cells.
    grKlavesy->setTabKeyNavigation(false);
    for (int i = 0; i < rows.size(); ++i) {
        grKlavesy->setItem(i, 0, new QTableWidgetItem(rows[i].keys));
        grKlavesy->setItem(i, 1, new QTableWidgetItem(rows[i].action));
    }
    grKlavesy->resizeColumnsToContents();
    grKlavesy->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(grKlavesy);

    auto* btnZavri = new TKvoBtn(QStringLiteral("&Zavri"), this);
    btnZavri->setObjectName(QStringLiteral("btnZavri"));
    // Default, so Enter closes the dialog.
    btnZavri->setDefault(true);
    connect(btnZavri, &QPushButton::clicked, this, &QDialog::accept);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnZavri);
    layout->addLayout(buttons);

    // Every row readable without scrolling sideways; long lists scroll down.
    const int width = grKlavesy->columnWidth(0) + grKlavesy->columnWidth(1) + 40;
    const int height = grKlavesy->horizontalHeader()->sizeHint().height()
        + grKlavesy->verticalHeader()->defaultSectionSize() * int(rows.size()) + 70;
    // For columns of 150 and 250 pixels the width is 440. Ten rows of 20 under a 25-pixel header
    // give a height of 295. Each is then held between its limits, 360 to 760 and 200 to 720.
    resize(qBound(360, width, 760), qBound(200, height, 720));
}

void ShowKeyHelp(QWidget* window, const QList<KeyHelpRow>& rows)
{
    TfrmKlavesy help(window->windowTitle(), rows, window);
    ExecModal(help);
}

} // namespace framework
