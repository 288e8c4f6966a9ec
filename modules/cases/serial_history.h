#pragma once

// One serial number in the customer cases: the complaints and service jobs
// whose number is the same once blanks around it, letter case and diacritics
// are left aside ("sn-1 " is "SN-1", never "SN-10"), compared on the server
// with its own folding, so every workstation finds the same rows.

#include <QObject>
#include <QPointer>
#include <QString>

class QLabel;
class TIBEdit;

namespace framework {
class EntryForm;
}

namespace modules {

// Condition: column holds the same serial number as the parameter param.
QString SameSerialCondition(const QString& column, const QString& param = QStringLiteral("CISLO"));
// What the parameter takes for a number as typed.
QString SerialParam(const QString& typed);

// Beside the serial-number field of a case form: how many earlier cases of
// the table (those entered before the record shown; all of them while
// adding) carry the number, as format with %d ("Reklamované už %d×"),
// recounted when the field is left and when the form shows a record. Hidden
// while there are none.
class RepeatCountLabel : public QObject {
    Q_OBJECT
public:
    RepeatCountLabel(QLabel* label, TIBEdit* edit, framework::EntryForm& form, const QString& table, const QString& format);

    void Update();
    int Count() const { return m_count; }

private:
    QPointer<QLabel> m_label;
    TIBEdit* m_edit;
    framework::EntryForm& m_form;
    QString m_table;
    QString m_format;
    int m_count = 0;
};

} // namespace modules
