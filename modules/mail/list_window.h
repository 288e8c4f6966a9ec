#pragma once

// TfrmEPosta "Evidencia prijatej a odoslanej pošty": the mail book, the
// received, sent and internal post numbered within each year; shredded
// entries struck through.

#include "framework/forms/list_window.h"

class TIBCheckBox;
class TIBComboBox;
class TIBDate;
class TIBEdit;

class TfrmEPosta : public framework::ListWindow {
    Q_OBJECT

public:
    explicit TfrmEPosta(fb::Database& db, QWidget* parent = nullptr);

    // The list name of the mail book in temp_spracuj.
    static constexpr const char* kListName = "DCF4B541-5F5F-49D4";

    TIBDate* eDBDatum;
    TIBDate* eDBDatum2;
    TIBComboBox* eDBDruhPosty;
    TIBComboBox* eDBAdresar;
    TIBCheckBox* eDatumSkartacieExpirovany;
    TIBCheckBox* eZobrazAjSkartovane;
    TIBEdit* eDBPopis;
    QAction* btnVyradenie;

    // "Návrh na vyradenie registratúrnych záznamov" (the button, N).
    void btnVyradenieClick();

protected:
    std::unique_ptr<framework::EntryForm> CreateEntryForm() override;
    void gr1DrawColumnCell(int row, int column, TCellStyle& style) override;
};
