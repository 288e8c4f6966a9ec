#pragma once

// The settings tab of the firm: the texts and the logo every printed sheet
// carries in its header. It loads and saves inside the settings window's
// transaction; only what was changed is written.

#include "core/firm.h"

#include <QWidget>

#include <functional>

class QLabel;
class TIBEdit;
class TKvoBtn;

namespace fb {
class Query;
}

class TFirmaTab : public QWidget {
    Q_OBJECT

public:
    explicit TFirmaTab(QWidget* parent = nullptr);

    // The edit of a text key (FIRMA_NAZOV, ...); null for another key.
    TIBEdit* edit(const QString& key) const;
    QLabel* lblLogo;
    TKvoBtn* btnLogo;
    TKvoBtn* btnLogoZrus;

    void Nacitaj(fb::Query& query);
    void Zapis(fb::Query& query);
    // What the tab shows now.
    TFirma Firma() const;

    // Asks for the logo file; replaced in tests. Empty: the user cancelled.
    std::function<QString()> chooseLogoFile;

    void btnLogoClick();
    void btnLogoZrusClick();

private:
    void showLogo();

    QList<TIBEdit*> m_edits;  // in the order of firmaTextKeys()
    QByteArray m_logo;
    TFirma m_loaded;
};
