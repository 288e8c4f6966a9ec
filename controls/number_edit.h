#pragma once

#include <QLineEdit>

// The numeric edit under the currency edit. Its value is always a valid
// number: the text holds digits, at most one decimal separator (the regional
// one, whichever of point or comma was typed) and at most Decimals digits
// after it; a minus typed anywhere toggles the sign. No thousands separators.
// The bounds are for the checks of the edit built on it; typing may pass them.
class TNumEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TNumEdit(QWidget* parent = nullptr);

    double Value() const;
    void setValue(double value);

    int Decimals() const { return m_decimals; }
    void setDecimals(int decimals);

    // 0 means no bound.
    double MinValue = 0;
    double MaxValue = 0;

    // The value as the edit shows it while not being typed into.
    QString formatted(double value) const;
    // The text as a number (empty, "-" and "," read as 0).
    static double parse(const QString& text);
    // The largest number the field holds: its length, its decimals and
    // MaxValue, whichever is less.
    double Largest() const;

    // Whether a minus may make the value negative; a field that refuses it
    // says so in minusRefused() and keeps its number.
    virtual bool negativeAllowed() const { return true; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

    // A typed character the edit accepts, applied to the text; false when dropped.
    bool typeChar(QChar ch);
    // A number typed or pasted longer than the field: refused whole, never
    // cut to its first digits. The edit built on this one says so.
    virtual void TooLong() {}

    virtual void minusRefused() {}

private:
    void toggleSign();
    // text with the selection (or at the cursor) replaced by typed.
    QString afterTyping(const QString& typed) const;
    bool fits(const QString& text);
    void pasteWhole();

    int m_decimals = 2;
};
