#pragma once

// TfrmEVykonyPridaj: one work entry added, corrected, viewed or copied. The
// total is the quantity times the unit price, worked out in hundredths as
// either changes; an entry opened shows its stored total until then.

#include "framework/forms/entry_form.h"

#include <optional>
#include <utility>

namespace modules::work {
// quantity × unit price in hundredths, rounded half away from zero to the
// cent; none when the total passes what 64-bit hundredths hold.
std::optional<qint64> TotalCents(qint64 quantityCents, qint64 unitPriceCents);
// The largest amount a money column holds (NUMERIC(11,2)), in hundredths.
inline constexpr qint64 kMaxAmountCents = 99'999'999'999;
} // namespace modules::work

class TfrmEVykonyPridaj : public framework::EntryForm {
    Q_OBJECT

public:
    explicit TfrmEVykonyPridaj(fb::Database& db, QWidget* parent = nullptr);

    TIBDate* eDBDatum;
    TIBComboBox* eDBAdresar;
    QToolButton* btnDBAdresar;
    TIBCurrencyEdit* eDBRozsah;
    TIBCurrencyEdit* eDBCenaMJ;
    TIBCurrencyEdit* eDBCena;
    QGroupBox* gbPoznamka;
    TIBMemo* eDBPoznamka;
    framework::LookupField* lookupAdresar;

    void ClearAll() override;
    // eDBRozsahChange: the total from the quantity and the unit price.
    void eDBRozsahChange();

protected:
    void RecordRead(fb::Query& row) override;
    // A total the column cannot hold is refused (ERR1061), the form open.
    bool CheckControls() override;
    // The total from what the two fields show.
    void DeriveValues() override;

private:
    // Quantity and unit price of the total shown, in hundredths.
    std::optional<std::pair<qint64, qint64>> m_factors;
};
