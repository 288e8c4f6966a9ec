/*
 * Helpers the case entry forms share. DayCountLabel rewrites its label from two date editors
 * whenever either one is left. ReturnedToCustomer ties the return date's visibility to its tick
 * box and decides what date gets stored. CaseDatesRefused checks the dates before a save, shows a
 * message and moves the focus. OfferEarlierValues switches the product combo between a list with
 * completion and a plain text field.
 */
#include "modules/cases/case_fields.h"

#include "controls/check_box.h"
#include "controls/date_edit.h"
#include "controls/lookup_combo_box.h"
#include "core/messages.h"

#include <QDate>
#include <QLabel>

namespace modules {

DayCountLabel::DayCountLabel(QLabel* label, TIBDate* from, TIBDate* to, const QString& format,
                             bool hideWithoutTarget, QObject* parent)
    : QObject(parent)
    , m_label(label)
    , m_from(from)
    , m_to(to)
    , m_format(format)
    , m_hideWithoutTarget(hideWithoutTarget)
{
    // Assigning OnExit replaces any handler the editor held before.
    from->OnExit = [this](QObject*) { Update(); };
    to->OnExit = [this](QObject*) { Update(); };
}

std::optional<qint64> DayCountLabel::Days() const
{
    const QDate from = m_from->Date().toDate();
    const QDate to = m_to->Date().toDate();
    if (!from.isValid() || !to.isValid())
        return std::nullopt;
    // daysTo goes negative when the second date is earlier: from the 10th to the 7th gives -3.
    return from.daysTo(to);
}

void DayCountLabel::Update()
{
    if (!m_label)
        return;
    const std::optional<qint64> days = Days();
    // An empty date counts nothing rather than days since 1899.
    QString text = m_format;
    // Every %d is replaced: "Dní: %d" with 5 days gives "Dní: 5", and with an empty date it gives
    // "Dní: ".
    text.replace(QLatin1String("%d"), days ? QString::number(*days) : QString());
    m_label->setText(text);
    if (m_hideWithoutTarget)
        m_label->setVisible(m_to->Date().toDate().isValid());
}

ReturnedToCustomer::ReturnedToCustomer(TIBCheckBox* box, QLabel* dateLabel, TIBDate* date, QObject* parent)
    : QObject(parent)
    , m_box(box)
    , m_label(dateLabel)
    , m_date(date)
{
    // Every toggle re-syncs, whether the user clicks or Reset calls setChecked.
    connect(box, &QCheckBox::toggled, this, [this] { Sync(); });
}

void ReturnedToCustomer::Sync()
{
    const bool shown = m_box->isChecked();
    if (m_label)
        m_label->setVisible(shown);
    m_date->setVisible(shown);
}

void ReturnedToCustomer::Reset()
{
    m_box->setChecked(false);
    m_date->setDate(QDate::currentDate());
    Sync();
}

void ReturnedToCustomer::Load(const QVariant& returned, const QVariant& date)
{
    // When the flag is not 1, the editor keeps what it held, such as today's date after Reset.
    if (returned.toInt() == 1)
        m_date->setDataValue(date);
    Sync();
}

QVariant ReturnedToCustomer::StoredDate() const
{
    const QDate date = m_date->Date().toDate();
    // A null variant typed as QDate, so the column receives a date-typed null.
    if (!m_box->isChecked() || !date.isValid())
        return QVariant(QMetaType(QMetaType::QDate));
    return date;
}

namespace {

QString shown(const QDate& date)
{
    return date.toString(QStringLiteral("dd.MM.yyyy"));
}

bool refuse(int code, TIBDate* field, const QDate& wrong, const QDate& caseDate)
{
    ErrorMessage(code, mtError, QStringList{shown(wrong), shown(caseDate)});
    if (field->isVisible() && field->isEnabled())
        field->setFocus(Qt::OtherFocusReason);
    // Returns true every time, so callers can return it directly as "save refused".
    return true;
}

} // namespace

bool CaseDatesRefused(TIBDate* date, TIBDate* expected, TIBDate* returned, const QVariant& returnDate,
                      int legalDays)
{
    const QDate from = date->Date().toDate();
    if (!from.isValid())
        return false;
    const QDate until = expected->Date().toDate();
    // The checks run in order: expected date, then return date, then the legal limit. The first
    // refusal stops the rest.
    if (until.isValid() && until < from)
        return refuse(1070, expected, until, from);
    const QDate back = returnDate.toDate();
    if (back.isValid() && back < from)
        return refuse(1071, returned, back, from);
    // With legalDays 30, an expected date 31 days after the case date asks the question. Exactly
    // 30 days passes.
    if (legalDays > 0 && until.isValid() && until > from.addDays(legalDays)) {
        const QString question = QStringLiteral("Predpokladaný dátum opravy %1 presahuje zákonnú lehotu %2 dní "
                                                "(do %3). Pokračovať?")
                                     .arg(shown(until))
                                     .arg(legalDays)
                                     .arg(shown(from.addDays(legalDays)));
        // Anything but Yes keeps the save stopped.
        if (GrayMessagedlg(question, mtConfirmation, mbYes | mbNo, 0, mrNo) != mrYes) {
            expected->setFocus(Qt::OtherFocusReason);
            return true;
        }
    }
    return false;
}

void OfferEarlierValues(TIBComboBox* combo, bool offer)
{
    // The list and the completion are switched together.
    combo->DropDownList = offer;
    combo->setSAutoAppend(offer);
}

} // namespace modules
