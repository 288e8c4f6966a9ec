#pragma once

#include <QDialog>

class QLineEdit;

// "Kalkulačka...": a pocket calculator the number edits open with K. Keys:
// digits, point or comma, + - * /, Enter or = for the result (Enter with no
// operation pending closes with OK), Backspace, Delete clears, Escape cancels.
class TCalculatorDialog : public QDialog {
    Q_OBJECT
public:
    explicit TCalculatorDialog(QWidget* parent = nullptr);

    // The number on the display (an operation still pending is worked out).
    double value();
    void setValue(double value);
    QString displayText() const;

    // Calculator input, as the keys and buttons give it.
    void digit(int d);
    void separator();
    void operation(QChar op);  // + - * /
    void equals();
    void clearAll();
    void backspace();
    void toggleSign();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    double entryValue() const;
    void show(double value);
    void showEntry();

    QLineEdit* m_display;
    QString m_entry = QStringLiteral("0");
    double m_accumulator = 0;
    QChar m_pending;
    bool m_startNew = true;
    bool m_failed = false;
};
