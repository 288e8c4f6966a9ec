#pragma once

// TfrmEVyrobneCislaHistoria "História výrobného čísla": every complaint and
// service job of one serial number, so a defect that keeps coming back is seen
// at once. Enter shows the chosen case read-only.

#include "framework/forms/list_window.h"

class TfrmEVyrobneCislaHistoria : public framework::ListWindow {
    Q_OBJECT

public:
    TfrmEVyrobneCislaHistoria(fb::Database& db, const QString& cislo, QWidget* parent = nullptr);

    // The number as the history compares it.
    QString Cislo() const { return m_cislo; }

    framework::ListQuery BuildQuery() const override;
    // The current case in its own form, read-only, under its module's right.
    void btnOpravClick() override;
    void gr1ClickEnter() override;

private:
    QString m_cislo;
};
