#pragma once

// How wide a grid column should start: wide enough for its title and for the
// text that most of its rows show, but never so wide that one long value
// (a customer's full address) pushes the other columns out of sight.

#include <QFontMetrics>
#include <QString>
#include <QStringList>

#include <vector>

namespace framework {

struct ColumnFitMetrics {
    QFontMetrics cells;
    QFontMetrics titles;
};

// The share of rows whose text the column shows whole.
inline constexpr double kUsualShare = 0.9;
// A column grows at most to this many average characters of its cell font.
inline constexpr int kMaxFitChars = 40;

// texts: the cell texts of the rows at hand (the first fetched ones).
int FitColumnWidth(const ColumnFitMetrics& metrics, const QString& caption, const QStringList& texts);
// The width that shows every one of the texts whole (at least the fitted one).
int WidestTextWidth(const ColumnFitMetrics& metrics, const QString& caption, const QStringList& texts);

// Spare width for fitted columns goes where text is cut: first back to each
// column's fitted width (a narrow window cut them), then up to the width its
// widest text wants, in proportion to what they lack when there is not
// enough; only what is left then goes to all alike. A column of four digits
// so stays narrow while the names get the room.
std::vector<int> GrowToWants(std::vector<int> widths, const std::vector<int>& fits, const std::vector<int>& wants,
                             int extra);
// Missing width is taken from the widest columns first, down to a common
// level, so the narrow ones (a number, a date, a state) keep what they show;
// none goes below least.
std::vector<int> ShrinkWidest(std::vector<int> widths, int over, int least);

} // namespace framework
