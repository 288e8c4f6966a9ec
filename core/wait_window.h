#pragma once

#include <QWidget>

class QTimer;

namespace core {

// "Čakajte prosím, pracujem..." with a sheet of paper flying from one folder to
// another while a long operation runs. Not modal; the user cannot close it.
class WaitWindow : public QWidget {
    Q_OBJECT
public:
    explicit WaitWindow(QWidget* parent = nullptr);

    void showCentered();
    int frame() const { return m_frame; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QTimer* m_timer;
    int m_frame = 0;
};

} // namespace core

// The single wait window: created and shown (a second call replaces it),
// removed, and the one shown now or nullptr.
void CreateWaitWindow();
void RemoveWaitWindow();
QWidget* WaitWindow();
