/*
 * Shows a bold red line of links with the overdue complaint and service counts for the main
 * window, and hides it while both counts are zero. The constructor watches the given window, and
 * each Show event of that window calls Count. Count reads the counts through CountOverdue, within
 * this workstation's rights, and rebuilds the links and the tooltip. A click on a link, or a key
 * routed through KeyPressed, goes through Open, which only emits openOverdue with the main-window
 * button name; whoever receives it opens that list.
 */
#include "shell/overdue_line.h"

#include "core/access_rights.h"
#include "core/settings_store.h"
#include "modules/cases/case_deadlines.h"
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
    // Reset first, so a missing connection, missing rights or a failed read all end with both
    // counts zero and the line hidden.
    m_complaints = 0;
    m_service = 0;
    const bool complaints = PristupovePrava[std::size_t(REKLAMACIE_SELECT)];
    const bool service = PristupovePrava[std::size_t(SERVIS_SELECT)];
    if (m_database.isConnected() && (complaints || service)) {
        // A hint only: a count that cannot be read leaves the window as it was.
        try {
            const modules::OverdueCounts counts =
                modules::CountOverdue(m_database, ProgramSettings.REKLAMACIE_LEHOTA_DNI);
            m_complaints = complaints ? counts.complaints : 0;
            m_service = service ? counts.service : 0;
        } catch (const std::exception&) {
            m_complaints = 0;
            m_service = 0;
        }
    }
    const QString link = QStringLiteral("<a href=\"%1\" style=\"color: #b40000;\">%2 %3</a>");
    QStringList links, hints;
    for (const OverdueLink& l : Links()) {
        // Each href is the button name, so linkActivated hands it straight to Open; with 3 overdue
        // complaints the first link reads "reklamácie 3".
        links << link.arg(l.button, l.caption).arg(countOf(l.button));
        hints << QStringLiteral("%1: %2 po termíne").arg(QChar(l.key), l.caption);
    }
    setText(QStringLiteral("Po termíne: ") + links.join(QStringLiteral(", ")));
    setToolTip(hints.join(QLatin1Char('\n')));
    setVisible(m_complaints > 0 || m_service > 0);
}

const QList<OverdueLink>& TOverdueLine::Links()
{
    // The letters are free among the main window's buttons (1-7, A, D, C, U, P, N, Z).
    static const QList<OverdueLink> links = {
        {QStringLiteral("btnReklamacie"), Qt::Key_R, QStringLiteral("reklamácie")},
        {QStringLiteral("btnServis"), Qt::Key_S, QStringLiteral("servis")},
    };
    return links;
}

int TOverdueLine::countOf(const QString& button) const
{
    return button == QLatin1String("btnReklamacie") ? m_complaints : m_service;
}

bool TOverdueLine::KeyPressed(int key)
{
    for (const OverdueLink& l : Links()) {
        if (l.key != key)
            continue;
        // A key whose count is zero returns false, so the caller can treat the key as unused.
        if (countOf(l.button) <= 0)
            return false;
        Open(l.button);
        return true;
    }
    return false;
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
    // The event is passed on and never consumed, so the watched window still shows as usual.
    return QLabel::eventFilter(watched, event);
}

} // namespace shell
