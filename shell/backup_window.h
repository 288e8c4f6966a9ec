#pragma once

// "Zálohovanie a obnovenie databázy programu": backs the whole database up
// into a file of the backups folder and restores it from one, through the
// server's services. The program's own connection is closed meanwhile and
// opened again afterwards, login and after-connect included.

#include <QDialog>

#include <functional>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class TIBEdit;

namespace fb {
class Database;
}

namespace shell {

// The program's own connection as the window needs it.
struct MainConnection {
    fb::Database* database = nullptr;
    std::function<void()> close;   // ends the program's work on it and detaches
    std::function<void()> reopen;  // login, open and the after-connect step
};

} // namespace shell

class TfrmZalohovanie : public QDialog {
    Q_OBJECT
public:
    explicit TfrmZalohovanie(shell::MainConnection connection, QWidget* parent = nullptr);

    QLineEdit* eAdresar;
    TIBEdit* eSubor;
    QPlainTextEdit* mPriebeh;
    QPushButton* btnZalohuj;
    QPushButton* btnObnov;

    // The full backup path: folder, separator, file name.
    QString backupFile() const;

public slots:
    void btnZalohujClick();
    void btnObnovClick();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void done(int result) override;

private:
    void FormCreate();
    void FormClose();
    // Runs one operation with the connection closed, reporting its errors,
    // and always gives the window and the connection back.
    void runWithoutConnection(const std::function<void()>& operation);
    void addLine(const QString& line);

    shell::MainConnection m_connection;
};
