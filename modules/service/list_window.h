#pragma once

// TfrmEServis "Evidencia servisu": the repair jobs customers brought in, by
// state and whether the product went back to them.

#include "framework/forms/list_window.h"
#include "modules/cases/case_cells.h"

class TIBCheckBox;
class TIBComboBox;

class TfrmEServis : public framework::ListWindow {
    Q_OBJECT

public:
    explicit TfrmEServis(fb::Database& db, QWidget* parent = nullptr);

    // The list name of service jobs in temp_spracuj.
    static constexpr const char* kListName = "A527BB9D-C43A-475C";

    TIBComboBox* eStav;
    TIBComboBox* eStavVratenia;
    TIBComboBox* eZakaznik;
    // "Len po termíne:": only the overdue cases.
    TIBCheckBox* eLenPoTermine;
    TIBMemo* ePopis;
    TIBMemo* ePoznamka;

protected:
    std::unique_ptr<framework::EntryForm> CreateEntryForm() override;
    void gr1DrawColumnCell(int row, int column, TCellStyle& style) override;

private:
    modules::CaseCellRule m_cells;
};
