#pragma once

// TfrmNPristupy "Nastavenie prístupových práv": one row per workstation that
// has rights. What is saved here applies when the workstation next starts.

#include "framework/forms/list_window.h"

#include <functional>

class TfrmNPristupy : public framework::ListWindow {
    Q_OBJECT

public:
    explicit TfrmNPristupy(fb::Database& db, QWidget* parent = nullptr);

    // Closing after a change says when it takes effect.
    void done(int result) override;

    // This computer's name; tests give another.
    std::function<QString()> ThisComputer;

protected:
    std::unique_ptr<framework::EntryForm> CreateEntryForm() override;
    // Deleting the rows that let this computer change rights asks first.
    void btnVymazClick() override;
};
