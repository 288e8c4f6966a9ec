#pragma once

// TfrmEReklamacie "Evidencia reklamácií": the complaints about products, who
// brought them, to whom they went on, and the printed complaint sheet.

#include "framework/forms/list_window.h"

class TIBCheckBox;
class TIBComboBox;

class TfrmEReklamacie : public framework::ListWindow {
    Q_OBJECT

public:
    explicit TfrmEReklamacie(fb::Database& db, QWidget* parent = nullptr);

    // The list name of the complaints in temp_spracuj.
    static constexpr const char* kListName = "42D360E2-A34D-455C";

    TIBComboBox* eStav;
    TIBComboBox* eStavVratenia;
    TIBComboBox* eZakaznik;
    // "Len po termíne:": only the overdue cases.
    TIBCheckBox* eLenPoTermine;
    TIBComboBox* eKomu;

protected:
    std::unique_ptr<framework::EntryForm> CreateEntryForm() override;
    void gr1DrawColumnCell(int row, int column, TCellStyle& style) override;
};
