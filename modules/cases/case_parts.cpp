/*
 * More shared case helpers. DayCount and ReturnedBox hold QPointers to their widgets, and Update
 * and UpdateVisibility do nothing for a widget that is gone. ProductCombo builds the product field
 * over the distinct predmet values. PaintCaseCell, given the column's field name, strikes through
 * returned customers and colours the state cell by state code after the grid's own rules.
 */
#include "modules/cases/case_parts.h"

#include "controls/check_box.h"
#include "controls/date_edit.h"
#include "controls/lookup_combo_box.h"
#include "framework/forms/value_combos.h"
#include "framework/grid/data_set.h"
#include "framework/grid/db_grid_kvo.h"

#include <QDate>
#include <QLabel>

using namespace Qt::StringLiterals;

namespace modules::cases {

DayCount::DayCount(TIBDate* from, TIBDate* to, QLabel* label, QString format, bool hideWhileNoDate,
                   QObject* parent)
    : QObject(parent)
    , m_from(from)
    , m_to(to)
    , m_label(label)
    , m_format(std::move(format))
    , m_hideWhileNoDate(hideWhileNoDate)
{
    from->OnExit = [this](QObject*) { Update(); };
    to->OnExit = [this](QObject*) { Update(); };
}

int DayCount::Days(const QVariant& from, const QVariant& to)
{
    const QDate a = from.toDate();
    const QDate b = to.toDate();
    // Returns 0 for a missing date, the same as for two equal dates.
    if (from.isNull() || to.isNull() || !a.isValid() || !b.isValid())
        return 0;
    return int(a.daysTo(b));
}

void DayCount::Update()
{
    if (!m_from || !m_to || !m_label)
        return;
    const QVariant to = m_to->Date();
    // arg fills the format's lowest-numbered %n marker with the day count.
    m_label->setText(m_format.arg(Days(m_from->Date(), to)));
    if (m_hideWhileNoDate)
        m_label->setVisible(!to.isNull() && to.toDate().isValid());
}

ReturnedBox::ReturnedBox(TIBCheckBox* box, QLabel* dateLabel, TIBDate* date, QObject* parent)
    : QObject(parent)
    , m_box(box)
    , m_label(dateLabel)
    , m_date(date)
{
    connect(box, &QCheckBox::toggled, this, [this] { UpdateVisibility(); });
}

void ReturnedBox::UpdateVisibility()
{
    // A missing box counts as unticked.
    const bool shown = m_box && m_box->isChecked();
    if (m_label)
        m_label->setVisible(shown);
    if (m_date)
        m_date->setVisible(shown);
}

void ReturnedBox::Reset()
{
    m_box->setChecked(false);
    m_date->setDate(QDate::currentDate());
    UpdateVisibility();
}

void ReturnedBox::Load(int returned, const QVariant& date)
{
    // The flag is set first, so Load itself shows or hides the date.
    m_box->setCheckedValue(returned);
    if (returned == 1)
        m_date->setDataValue(date);
    UpdateVisibility();
}

QVariant ReturnedBox::StoredDate() const
{
    // Returns null when unticked, and below when the date is empty or invalid.
    if (!m_box->isChecked())
        return QVariant(QMetaType(QMetaType::QDate));
    const QVariant date = m_date->Date();
    if (date.isNull() || !date.toDate().isValid())
        return QVariant(QMetaType(QMetaType::QDate));
    return date;
}

TIBComboBox* ProductCombo(fb::Database& db, const QString& table, bool withCompletion, QWidget* parent)
{
    TIBComboBox* c = framework::DistinctValuesCombo(db, table, u"predmet"_s, 75, {}, parent);
    // With completion on, the combo stays as DistinctValuesCombo made it.
    if (!withCompletion)
        c->setSAutoAppend(false);
    return c;
}

void PaintCaseCell(const TDbGridKvo& grid, const framework::DataSet& rows, int row, int column, TCellStyle& style,
                   const QList<StateColour>& colours)
{
    const TColumn* col = grid.Column(column);
    // A negative row or unknown column leaves the style untouched.
    if (!col || row < 0)
        return;
    if (col->FieldName.compare(u"ADRESAR"_s, Qt::CaseInsensitive) == 0) {
        const int returned = rows.fieldIndex(u"VRATENE_ZAKAZNIKOVI"_s);
        // A null or missing flag is not struck through.
        if (returned >= 0 && !rows.isNull(row, returned) && rows.intValue(row, returned) == 1)
            style.font.setStrikeOut(true);
        // The customer column never takes a state colour.
        return;
    }
    if (col->FieldName.compare(u"STAV"_s, Qt::CaseInsensitive) != 0)
        return;
    const int stav = rows.fieldIndex(u"STAV_HODNOTA"_s);
    if (stav < 0 || rows.isNull(row, stav))
        return;
    const qint64 value = rows.intValue(row, stav);
    // The first entry matching the code wins. States not listed keep the grid's colours.
    for (const StateColour& c : colours) {
        if (c.state == value) {
            // The text goes back to the palette's text colour, whatever the grid set, so it stays
            // readable on the new background.
            style.text = grid.palette().color(QPalette::Text);
            style.background = c.background;
            return;
        }
    }
}

} // namespace modules::cases
