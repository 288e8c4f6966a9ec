#pragma once

// What the customer-case forms (service, complaints) share: the day count
// from the case's date to its expected date, the "returned to the customer"
// box with its return date, and the product field that may offer the
// products typed before.

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>

#include <optional>

class QLabel;
class QWidget;
class TIBCheckBox;
class TIBComboBox;
class TIBDate;

namespace modules {

// A label "...: %d" holding the whole days from one date to another,
// recounted when either date is left; Update() after clearing and loading.
class DayCountLabel : public QObject {
    Q_OBJECT
public:
    // hideWithoutTarget: the label shows only while the second date is set.
    DayCountLabel(QLabel* label, TIBDate* from, TIBDate* to, const QString& format, bool hideWithoutTarget,
                  QObject* parent);

    void Update();
    // The days from the first date to the second; none while either is empty.
    std::optional<qint64> Days() const;

private:
    QPointer<QLabel> m_label;
    TIBDate* m_from;
    TIBDate* m_to;
    QString m_format;
    bool m_hideWithoutTarget;
};

// The box "Výrobok bol zákazníkovi vrátený:" and its return date: the date
// (with its label) shows only while the box is ticked, and only then is it
// stored.
class ReturnedToCustomer : public QObject {
    Q_OBJECT
public:
    ReturnedToCustomer(TIBCheckBox* box, QLabel* dateLabel, TIBDate* date, QObject* parent);

    // Shows or hides the date as the box says.
    void Sync();
    // Cleared: unticked, the date today (hidden).
    void Reset();
    // After a read (the box already holds its column): the stored date is
    // taken, empty or not, only when returned is 1.
    void Load(const QVariant& returned, const QVariant& date);
    // What the return-date column takes: the date while ticked and set, else null.
    QVariant StoredDate() const;

private:
    TIBCheckBox* m_box;
    QPointer<QLabel> m_label;
    TIBDate* m_date;
};

// The dates of a case must agree before it is saved: the expected date and
// the return date (returnDate, null while not returned) are not before the
// case's date, else refused with both dates named (messages 1070, 1071); an
// expected date past the legal limit of legalDays (0: none) asks first, No
// the default. True stops the save, the focus on the date to mend.
bool CaseDatesRefused(TIBDate* date, TIBDate* expected, TIBDate* returned, const QVariant& returnDate,
                      int legalDays);

// The product field offers the products typed before (drop-down list and
// completion) or, switched off by the module's setting, is a plain text field.
void OfferEarlierValues(TIBComboBox* combo, bool offer);

} // namespace modules
