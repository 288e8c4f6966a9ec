#pragma once

// TfrmEObjednavky "Evidencia objednávok, poznámok,...": the orders, notes and
// similar short cases of the customers, and their archive (read only).

#include "framework/forms/list_window.h"

class TIBComboBox;
class TIBDate;
class TIBEdit;

class TfrmEObjednavky : public framework::ListWindow {
    Q_OBJECT

public:
    explicit TfrmEObjednavky(fb::Database& db, QWidget* parent = nullptr);

    // The list name of the orders in temp_spracuj.
    static constexpr const char* kListName = "8CD1466E-0DB0-4F7D";

    QAction* btnArchiv;
    TIBDate* eOdDatumu;
    TIBComboBox* eTyp;
    TIBComboBox* eStav;
    TIBComboBox* eZakaznik;
    TIBEdit* ePopis;

    // The archive view: the archive's rows, read only.
    void btnArchivClick();
    bool Archiv() const;

protected:
    std::unique_ptr<framework::EntryForm> CreateEntryForm() override;
    QStringList SelectLines() const override;
    QStringList PrintLines() const override;

private:
    std::optional<framework::FilterLine> stavLine() const;

    // Sorted by the row's own copies of the joined texts; the archive has none.
    TKvoColumn* m_zakaznik = nullptr;
    TKvoColumn* m_stavText = nullptr;
};
