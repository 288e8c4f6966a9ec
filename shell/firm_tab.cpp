/*
 * Builds the firm settings tab: one labelled edit per entry of firmaTextKeys(), kept in m_edits at
 * the same index, plus a logo preview with load and remove buttons. Nacitaj fills the edits and
 * the logo from the query and keeps the record as read in m_loaded. Firma collects what is shown
 * now, and Zapis hands it to ZapisFirmu together with m_loaded. The logo lives as raw file bytes
 * in m_logo, and showLogo redraws the preview and the remove button after each change.
 */
#include "shell/firm_tab.h"

#include "controls/kvo_button.h"
#include "controls/validated_edit.h"
#include "core/messages.h"

#include <QFile>
#include <QFileDialog>
#include <QHash>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPixmap>

using namespace Qt::StringLiterals;

namespace {

// A logo is printed small; a bigger file only slows every print down.
constexpr qint64 kLogoMaxBytes = 1024 * 1024;

const char* captionOf(const char* key)
{
    // A key missing from the table shows the key itself as its caption; the & marks each label's
    // mnemonic, which setBuddy passes to its edit.
    static const QHash<QByteArray, const char*> captions{
        {"FIRMA_NAZOV", "Ná&zov firmy:"}, {"FIRMA_ADRESA", "&Adresa:"},     {"FIRMA_ICO", "&IČO:"},
        {"FIRMA_DIC", "&DIČ:"},           {"FIRMA_IC_DPH", "IČ D&PH:"},     {"FIRMA_TELEFON", "&Telefón:"},
        {"FIRMA_EMAIL", "&E-mail:"},      {"FIRMA_WEB", "&Web:"},
    };
    return captions.value(key, key);
}

QString objectNameOf(const char* key)
{
    // FIRMA_IC_DPH -> eFirmaIcDph
    QString name = u"e"_s;
    // Each underscore-separated part keeps its first letter and lower-cases the rest; an empty
    // part adds nothing.
    for (const QString& part : QString::fromLatin1(key).split(u'_'))
        name += part.left(1) + part.mid(1).toLower();
    return name;
}

} // namespace

TFirmaTab::TFirmaTab(QWidget* parent)
    : QWidget(parent)
    , chooseLogoFile([this] {
        return QFileDialog::getOpenFileName(this, u"Logo firmy"_s, QString(),
                                            u"Obrázky (*.png *.jpg *.jpeg *.bmp *.gif)"_s);
    })
{
    setObjectName(u"tsFirma"_s);
    auto* grid = new QGridLayout(this);
    int row = 0;
    for (const FirmaTextKey& k : firmaTextKeys()) {
        auto* e = new TIBEdit(this);
        e->setObjectName(objectNameOf(k.key));
        e->setMaxLength(kFirmaTextLength);
        auto* label = new QLabel(QString::fromUtf8(captionOf(k.key)), this);
        label->setBuddy(e);
        grid->addWidget(label, row, 0);
        grid->addWidget(e, row, 1, 1, 2);
        m_edits << e;
        ++row;
    }
    lblLogo = new QLabel(this);
    lblLogo->setObjectName(u"lblLogo"_s);
    lblLogo->setFixedSize(160, 64);
    lblLogo->setAlignment(Qt::AlignCenter);
    lblLogo->setFrameShape(QFrame::StyledPanel);
    btnLogo = new TKvoBtn(u"Načítať &logo..."_s, this);
    btnLogo->setObjectName(u"btnLogo"_s);
    btnLogoZrus = new TKvoBtn(u"Odstrániť logo"_s, this);
    btnLogoZrus->setObjectName(u"btnLogoZrus"_s);
    connect(btnLogo, &QPushButton::clicked, this, [this] { btnLogoClick(); });
    connect(btnLogoZrus, &QPushButton::clicked, this, [this] { btnLogoZrusClick(); });
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnLogo);
    buttons->addWidget(btnLogoZrus);
    buttons->addStretch();
    grid->addWidget(new QLabel(u"Logo:"_s, this), row, 0, Qt::AlignTop);
    grid->addWidget(lblLogo, row, 1, Qt::AlignLeft);
    grid->addLayout(buttons, row, 2);
    grid->addWidget(new QLabel(u"(hlavička reklamačných a servisných listov, objednávok a protokolov)"_s, this),
                    row + 1, 0, 1, 3);
    grid->setColumnStretch(2, 1);
    grid->setRowStretch(row + 2, 1);
    showLogo();
}

TIBEdit* TFirmaTab::edit(const QString& key) const
{
    // Index i of m_edits matches firmaTextKeys()[i], and the comparison ignores case, so
    // "firma_ico" finds the same edit as "FIRMA_ICO".
    for (int i = 0; i < m_edits.size(); ++i)
        if (key.compare(QLatin1String(firmaTextKeys()[i].key), Qt::CaseInsensitive) == 0)
            return m_edits[i];
    return nullptr;
}

TFirma TFirmaTab::Firma() const
{
    TFirma firma;
    for (int i = 0; i < m_edits.size(); ++i)
        firma.*firmaTextKeys()[i].field = m_edits[i]->text().trimmed();
    firma.FIRMA_LOGO = m_logo;
    return firma;
}

void TFirmaTab::Nacitaj(fb::Query& query)
{
    // m_loaded keeps the record exactly as read, so Zapis can pass it to ZapisFirmu next to the
    // current values.
    m_loaded = NacitajFirmu(query);
    for (int i = 0; i < m_edits.size(); ++i)
        m_edits[i]->setText(m_loaded.*firmaTextKeys()[i].field);
    m_logo = m_loaded.FIRMA_LOGO;
    showLogo();
}

void TFirmaTab::Zapis(fb::Query& query)
{
    ZapisFirmu(query, Firma(), m_loaded);
}

void TFirmaTab::btnLogoClick()
{
    const QString path = chooseLogoFile();
    if (path.isEmpty())
        return;
    QFile file(path);
    QImage image;
    // Files over 1 MiB are rejected before reading; one that can't be opened, is too big or
    // doesn't decode as an image gives message 2050 and leaves the current logo as it was.
    const bool readable = file.open(QIODevice::ReadOnly) && file.size() <= kLogoMaxBytes;
    const QByteArray bytes = readable ? file.readAll() : QByteArray();
    if (!readable || !image.loadFromData(bytes)) {
        ErrorMessage(2050, mtWarning, path);
        return;
    }
    // The file's own bytes are stored, not the decoded image, so its original format is kept.
    m_logo = bytes;
    showLogo();
}

void TFirmaTab::btnLogoZrusClick()
{
    m_logo.clear();
    showLogo();
}

void TFirmaTab::showLogo()
{
    QImage image;
    // An empty or undecodable logo shows a text placeholder; otherwise the image is scaled to the
    // label less 4 pixels each way, 156x60 here, keeping its aspect ratio.
    if (m_logo.isEmpty() || !image.loadFromData(m_logo)) {
        lblLogo->setPixmap(QPixmap());
        lblLogo->setText(u"(bez loga)"_s);
    } else {
        lblLogo->setPixmap(QPixmap::fromImage(
            image.scaled(lblLogo->size() - QSize(4, 4), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    }
    // Remove is enabled only when a logo exists and the load button is enabled, so a disabled load
    // button disables removal too.
    btnLogoZrus->setEnabled(!m_logo.isEmpty() && btnLogo->isEnabled());
}
