#pragma once

// TfrmEVyrobneCisla "Evidencia výrobných čísiel": the serial numbers received
// from suppliers. Opened from the main window, and as a chooser (Tag 1) from
// the complaint form, which sets the filters before the first query.

#include "framework/forms/list_window.h"

class TIBComboBox;
class TIBDate;
class TIBEdit;

class TfrmEVyrobneCisla : public framework::ListWindow {
    Q_OBJECT

public:
    explicit TfrmEVyrobneCisla(fb::Database& db, QWidget* parent = nullptr);

    TIBDate* eOdDatumu;
    TIBComboBox* eTyp;
    TIBEdit* eCislo;
    TIBComboBox* eDodavatel;
    QAction* btnHistoria;

    // "História výrobného čísla" of the current row (the button, H).
    void btnHistoriaClick();

protected:
    std::unique_ptr<framework::EntryForm> CreateEntryForm() override;
};
