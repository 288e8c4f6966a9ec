#pragma once

// The line under the main window's title, "Po termíne: reklamácie %d,
// servis %d", while any complaint or service job is overdue; each count is a
// link to its list showing only the overdue cases. Counted whenever the main
// window shows: after connecting and each time a module window closes.

#include <QLabel>
#include <QList>

namespace fb {
class Database;
}

namespace shell {

// A count of the line: the main-window button whose list it opens, the key
// that opens it from the main window, and its word in the line.
struct OverdueLink {
    QString button;
    int key;
    QString caption;
};

class TOverdueLine : public QLabel {
    Q_OBJECT
public:
    // window: the window whose showing recounts.
    TOverdueLine(fb::Database& database, QWidget* window, QWidget* parent = nullptr);

    // Counts what this workstation may open; hidden when nothing is overdue,
    // without a connection, or when the count cannot be read.
    void Count();
    int Complaints() const { return m_complaints; }
    int Service() const { return m_service; }
    // The line as the user reads it.
    QString PlainText() const;
    // As a click on the count of that list ("btnReklamacie", "btnServis").
    void Open(const QString& button);
    // The two counts in the line's order.
    static const QList<OverdueLink>& Links();
    // Opens the list of the count whose key this is, while that count shows
    // something; false when the key is no count's or nothing is overdue there.
    bool KeyPressed(int key);

signals:
    // The list of that main-window button, showing only what is overdue.
    void openOverdue(const QString& button);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int countOf(const QString& button) const;

    fb::Database& m_database;
    int m_complaints = 0;
    int m_service = 0;
};

} // namespace shell
