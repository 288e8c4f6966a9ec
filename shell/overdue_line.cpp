#include "shell/overdue_line.h"

#include "core/access_rights.h"
#include "core/settings_store.h"
#include "framework/forms/case_deadlines.h"
#include "platform/fb/database.h"

#include <QEvent>

namespace shell {

TOverdueLine::TOverdueLine(fb::Database& database, QWidget* window, QWidget* parent)
    : QLabel(parent)
    , m_database(database)
{
    setObjectName(QStringLiteral("lblPoTermine"));
    setTextFormat(Qt::RichText);
    setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    setFocusPolicy(Qt::NoFocus);
    QFont f = font();
    f.setBold(true);
    setFont(f);
    setStyleSheet(QStringLiteral("color: #b40000;"));
    hide();
    connect(this, &QLabel::linkActivated, this, &TOverdueLine::Open);
    window->installEventFilter(this);
}

void TOverdueLine::Count()
{
    m_complaints = 0;
    m_service = 0;
    const bool complaints = PristupovePrava[std::size_t(REKLAMACIE_SELECT)];
    const bool service = PristupovePrava[std::size_t(SERVIS_SELECT)];
    if (m_database.isConnected() && (complaints || service)) {
        // A hint only: a count that cannot be read leaves the window as it was.
        try {
            const framework::OverdueCounts counts =
                framework::CountOverdue(m_database, ProgramSettings.REKLAMACIE_LEHOTA_DNI);
            m_complaints = complaints ? counts.complaints : 0;
            m_service = service ? counts.service : 0;
        } catch (const std::exception&) {
            m_complaints = 0;
            m_service = 0;
        }
    }
    const QString link = QStringLiteral("<a href=\"%1\" style=\"color: #b40000;\">%2</a>");
    setText(QStringLiteral("Po termíne: ") + link.arg(QStringLiteral("btnReklamacie"), QStringLiteral("reklamácie %1").arg(m_complaints))
            + QStringLiteral(", ") + link.arg(QStringLiteral("btnServis"), QStringLiteral("servis %1").arg(m_service)));
    setVisible(m_complaints > 0 || m_service > 0);
}

QString TOverdueLine::PlainText() const
{
    return QStringLiteral("Po termíne: reklamácie %1, servis %2").arg(m_complaints).arg(m_service);
}

void TOverdueLine::Open(const QString& button)
{
    emit openOverdue(button);
}

bool TOverdueLine::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Show)
        Count();
    return QLabel::eventFilter(watched, event);
}

} // namespace shell
