#pragma once

// What the complaint and service modules share: the expected-days label of
// the form, the "returned to the customer" tick with its date, the product
// field, and the colours of the list's customer and state cells.

#include <QColor>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>

class QLabel;
class QWidget;
class TDbGridKvo;
class TIBCheckBox;
class TIBComboBox;
class TIBDate;
struct TCellStyle;

namespace fb {
class Database;
}
namespace framework {
class DataSet;
}

namespace modules::cases {

// The label "…: %d" with the whole days from one date to the other, updated
// on leaving either date (and by Update after clearing and loading). With
// hideWhileNoDate the label shows only while the second date is set.
class DayCount : public QObject {
    Q_OBJECT
public:
    DayCount(TIBDate* from, TIBDate* to, QLabel* label, QString format, bool hideWhileNoDate,
             QObject* parent = nullptr);
    void Update();
    // The days from one date to the other; 0 when either is missing.
    static int Days(const QVariant& from, const QVariant& to);

private:
    QPointer<TIBDate> m_from;
    QPointer<TIBDate> m_to;
    QPointer<QLabel> m_label;
    QString m_format;
    bool m_hideWhileNoDate;
};

// The tick "Výrobok bol zákazníkovi vrátený:" with its date: the date (and
// its label) shows only while ticked; the stored date is null while unticked.
class ReturnedBox : public QObject {
    Q_OBJECT
public:
    ReturnedBox(TIBCheckBox* box, QLabel* dateLabel, TIBDate* date, QObject* parent = nullptr);
    // Unticked, the date today and hidden.
    void Reset();
    // After a read: the stored flag, the stored date only when returned.
    void Load(int returned, const QVariant& date);
    // DATUM_VRATENIA to store: the date while ticked and set, else null.
    QVariant StoredDate() const;
    void UpdateVisibility();

private:
    QPointer<TIBCheckBox> m_box;
    QPointer<QLabel> m_label;
    QPointer<TIBDate> m_date;
};

// The product field over the distinct predmet of table; with completion off
// it is a plain text field: no list, no completion.
TIBComboBox* ProductCombo(fb::Database& db, const QString& table, bool withCompletion, QWidget* parent);

// The background of the state cell by the state's code.
struct StateColour {
    int state;
    QColor background;
};

// The list's cell rule: in column ADRESAR the text is struck through when
// VRATENE_ZAKAZNIKOVI is 1; in column STAV the text takes the grid's font
// colour and the background the colour of STAV_HODNOTA, other states keep
// the grid's colours.
void PaintCaseCell(const TDbGridKvo& grid, const framework::DataSet& rows, int row, int column, TCellStyle& style,
                   const QList<StateColour>& colours);

} // namespace modules::cases
