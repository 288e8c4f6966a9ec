#pragma once

// How other modules reach the serial numbers: the list as a chooser, opened
// on what the caller already knows.
//
//   const std::optional<QVariant> key = modules::PickSerialNumber(db, this, {cislo, datum, komu});

#include <QString>
#include <QVariant>

#include <optional>

class QWidget;

namespace fb {
class Database;
}

namespace modules {

// What the list is opened with; an empty or null value sets no filter.
struct SerialSearch {
    QString cislo;      // the number's filter text
    QVariant odDatumu;  // the earliest date
    QVariant dodavatel; // the supplier's jedin
};

// TfrmEVyrobneCisla as a chooser (Tag 1), modal over parent: the JEDIN of
// the row taken with OK; nothing when the list was left otherwise.
std::optional<QVariant> PickSerialNumber(fb::Database& db, QWidget* parent, const SerialSearch& search);

} // namespace modules
