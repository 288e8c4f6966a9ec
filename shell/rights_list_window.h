#pragma once

// TfrmNPristupy "Nastavenie prístupových práv": one row per workstation that
// has rights. What is saved here applies when the workstation next starts.

#include "framework/forms/list_window.h"

class TfrmNPristupy : public framework::ListWindow {
    Q_OBJECT

public:
    explicit TfrmNPristupy(fb::Database& db, QWidget* parent = nullptr);

    // Closing after a change says when it takes effect.
    void done(int result) override;

protected:
    std::unique_ptr<framework::EntryForm> CreateEntryForm() override;
};
