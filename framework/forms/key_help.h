#pragma once

// The window F1 opens: the keys of the window it was pressed in, one row per
// action, written from the tables that window dispatches its keys by.

#include <QDialog>
#include <QList>
#include <QString>

class QTableWidget;

namespace framework {

// One action and the keys that do it, as the user reads them.
struct KeyHelpRow {
    QString keys;    // "P, F2"
    QString action;  // "Pridanie záznamu"
};

// The name of a key as it is printed on the keyboard ("F2", "Delete",
// "Medzerník", "* (num.)"), modifiers included ("Ctrl+Enter").
QString KeyName(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
// Several keys of one action: "P, F2".
QString KeyNames(const QList<int>& keys, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
// The Alt letter of a caption ("&Zákazník:" -> "Alt+Z"); empty without one.
QString AltKeyOf(const QString& caption);
// The caption without its mnemonic mark and trailing colon ("&Zákazník:" -> "Zákazník").
QString PlainCaption(const QString& caption);

class TfrmKlavesy : public QDialog {
    Q_OBJECT
public:
    TfrmKlavesy(const QString& windowTitle, const QList<KeyHelpRow>& rows, QWidget* parent = nullptr);

    QList<KeyHelpRow> Rows() const { return m_rows; }
    QTableWidget* grKlavesy;

private:
    QList<KeyHelpRow> m_rows;
};

// Opens the key list of a window (titled after it) modally.
void ShowKeyHelp(QWidget* window, const QList<KeyHelpRow>& rows);

} // namespace framework
