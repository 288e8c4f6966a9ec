/*
 * Counts earlier customer cases that carry the serial number typed into a form field, and shows
 * that count in a label. SameSerialCondition builds the SQL comparison and SerialParam prepares
 * the typed value. RepeatCountLabel hooks the edit's exit event so that each time the field is
 * left, Update runs the count again inside the form's transaction.
 */
#include "modules/cases/serial_history.h"

#include "controls/validated_edit.h"
#include "core/unit_of_work.h"
#include "framework/forms/entry_form.h"
#include "platform/fb/query.h"

#include <QLabel>

namespace modules {

QString SameSerialCondition(const QString& column, const QString& param)
{
    // The column is trimmed on the server and the parameter by SerialParam. For example, column
    // a.cislo with the default param gives UpperKvo2(trim(a.cislo))=UpperKvo2(:CISLO).
    return QStringLiteral("UpperKvo2(trim(%1))=UpperKvo2(:%2)").arg(column, param);
}

QString SerialParam(const QString& typed)
{
    return typed.trimmed();
}

RepeatCountLabel::RepeatCountLabel(QLabel* label, TIBEdit* edit, framework::EntryForm& form, const QString& table,
                                   const QString& format)
    : QObject(&form)
    , m_label(label)
    , m_edit(edit)
    , m_form(form)
    , m_table(table)
    , m_format(format)
{
    QPalette pal = m_label->palette();
    pal.setColor(QPalette::WindowText, QColor(200, 0, 0));
    m_label->setPalette(pal);
    QFont f = m_label->font();
    f.setBold(true);
    m_label->setFont(f);
    // The label has its place from the start, so the fixed-size form neither
    // grows nor shifts when a count appears.
    m_label->setMinimumWidth(QFontMetrics(f).horizontalAdvance(QString(format).replace(QLatin1String("%d"), QStringLiteral("999"))));
    QSizePolicy policy = m_label->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    m_label->setSizePolicy(policy);
    m_label->hide();
    // Any exit handler already set on the edit is kept and runs first; the count is refreshed
    // after it.
    TNotifyEvent previous = m_edit->OnExit;
    m_edit->OnExit = [this, previous](QObject* sender) {
        if (previous)
            previous(sender);
        Update();
    };
}

void RepeatCountLabel::Update()
{
    // Reset before anything else, so a blank number leaves 0 and hides the label.
    m_count = 0;
    const QString cislo = SerialParam(m_edit->text());
    if (!cislo.isEmpty()) {
        // A stored record counts only the cases entered before it.
        const bool stored = m_form.Tag != framework::emAdd && m_form.Tag != framework::emCopy && m_form.RecordId > 0;
        core::RunUnitOfWork(m_form.transaction(), [&] {
            fb::Query q(m_form.database(), m_form.transaction());
            q.sql << QStringLiteral("select count(*) from %1 a where %2").arg(m_table, SameSerialCondition(QStringLiteral("a.cislo")));
            // Example: a record with key 57 whose number also appears in records 12 and 80 counts
            // 1 while edited. The same number counts 2 while a new case is added.
            if (stored)
                q.sql << QStringLiteral("and a.jedin<:JEDIN");
            q.setParam(QStringLiteral("CISLO"), cislo);
            if (stored)
                q.setParam(QStringLiteral("JEDIN"), m_form.RecordId);
            q.execute();
            m_count = q.field(0).asInt();
            q.close();
        });
    }
    // The count is kept even when the label no longer exists; only the display is skipped.
    if (!m_label)
        return;
    m_label->setText(QString(m_format).replace(QLatin1String("%d"), QString::number(m_count)));
    m_label->setVisible(m_count > 0);
}

} // namespace modules
