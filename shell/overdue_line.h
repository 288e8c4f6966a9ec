#pragma once

// The line under the main window's title, "Po termíne: reklamácie %d,
// servis %d", while any complaint or service job is overdue; each count is a
// link to its list showing only the overdue cases. Counted whenever the main
// window shows: after connecting and each time a module window closes.

#include <QLabel>

namespace fb {
class Database;
}

namespace shell {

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

signals:
    // The list of that main-window button, showing only what is overdue.
    void openOverdue(const QString& button);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    fb::Database& m_database;
    int m_complaints = 0;
    int m_service = 0;
};

} // namespace shell
