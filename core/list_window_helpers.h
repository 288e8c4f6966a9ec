#pragma once

// The two small procedures a list window calls after opening its query.

class QStatusBar;
class QString;

namespace fb {
class Query;
}

// No size grip; every panel as wide as its text.
void StatusBarAutoSize(QStatusBar* bar);
// Kept for the list windows' calls; it has no effect.
void SaveSQL(fb::Query& query, const QString& name);
