#pragma once

// TfrmEPostaVyradenie "Návrh na vyradenie registratúrnych záznamov": the
// entries of the mail book whose shredding date has come by a day, by filing
// mark, as the proposal a registry submits before it destroys anything; then
// exactly those entries flagged shredded.

#include "framework/forms/list_window.h"
#include "platform/fb/transaction.h"

#include <QDate>
#include <QList>

class TIBDate;

class TfrmEPostaVyradenie : public framework::ListWindow {
    Q_OBJECT

public:
    explicit TfrmEPostaVyradenie(fb::Database& db, QWidget* parent = nullptr);

    TIBDate* eKuDnu;
    TKvoBtn* btnTlacNavrh;
    TKvoBtn* btnVyradit;
    // The records of earlier discards (Z).
    TKvoBtn* btnZaznamy;

    // The day of the proposal: the date typed, today while it is empty.
    QDate KuDnu() const;
    // The entries the list shows now, and their count.
    const QList<qint64>& Entries() const { return m_entries; }
    int Total() const { return int(m_entries.size()); }

    framework::ListQuery BuildQuery() const override;
    // A day after today first asks with the count of entries still within
    // their period (ERR1067, No the default); No goes back to today.
    void gr1DisplayGrid() override;
    // The proposal through the report "Vyradenie.frf".
    void btnTlacNavrhClick();
    // Flags the listed entries shredded, all of them or none (POSTA_UPDATE).
    void btnVyraditClick();
    void btnZaznamyClick();

private:
    // Not shredded, the shredding day come by the proposal's day.
    std::vector<framework::FilterLine> conditions() const;
    // The keys of the entries the groups count, in the list's snapshot.
    void readEntries();

    // Entries not shredded whose period has not run out today but has by day.
    int retainedTill(const QDate& day);

    QList<qint64> m_entries;
    // The day after today the user agreed to.
    QDate m_confirmedDay;
    fb::Transaction m_write;
};
