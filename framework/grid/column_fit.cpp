#include "framework/grid/column_fit.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace framework {
namespace {

// Room left and right of a cell's text (the painter's margins) and of a
// title (its margins and the sort column's mark).
constexpr int kCellPadding = 8;
constexpr int kTitlePadding = 14;
constexpr int kNarrowest = 24;

} // namespace

int FitColumnWidth(const ColumnFitMetrics& metrics, const QString& caption, const QStringList& texts)
{
    int usual = 0;
    if (!texts.isEmpty()) {
        std::vector<int> widths;
        widths.reserve(std::size_t(texts.size()));
        for (const QString& t : texts)
            widths.push_back(metrics.cells.horizontalAdvance(t));
        std::sort(widths.begin(), widths.end());
        const auto at = std::size_t(std::max(0.0, std::ceil(kUsualShare * double(widths.size())) - 1));
        usual = widths[std::min(at, widths.size() - 1)];
    }
    const int cap = metrics.cells.averageCharWidth() * kMaxFitChars;
    const int content = std::min(usual, cap) + kCellPadding;
    const int title = metrics.titles.horizontalAdvance(caption) + kTitlePadding;
    return std::max({content, title, kNarrowest});
}

int WidestTextWidth(const ColumnFitMetrics& metrics, const QString& caption, const QStringList& texts)
{
    int widest = 0;
    for (const QString& t : texts)
        widest = std::max(widest, metrics.cells.horizontalAdvance(t));
    return std::max(widest + kCellPadding, FitColumnWidth(metrics, caption, texts));
}

std::vector<int> GrowToWants(std::vector<int> widths, const std::vector<int>& wants, int extra)
{
    if (widths.empty() || extra <= 0)
        return widths;
    std::vector<int> lack(widths.size(), 0);
    long long lacking = 0;
    for (std::size_t i = 0; i < widths.size(); ++i) {
        lack[i] = i < wants.size() ? std::max(0, wants[i] - widths[i]) : 0;
        lacking += lack[i];
    }
    if (lacking >= extra) {
        int given = 0;
        for (std::size_t i = 0; i < widths.size(); ++i) {
            const int share = int(extra * lack[i] / lacking);
            widths[i] += share;
            given += share;
        }
        // The pixels lost to rounding go to the column that lacks most.
        const auto most = std::size_t(std::max_element(lack.begin(), lack.end()) - lack.begin());
        widths[most] += extra - given;
        return widths;
    }
    for (std::size_t i = 0; i < widths.size(); ++i)
        widths[i] += lack[i];
    const int left = extra - int(lacking);
    const int each = left / int(widths.size());
    for (int& w : widths)
        w += each;
    return widths;
}

std::vector<int> ShrinkByWidth(std::vector<int> widths, int over, int least)
{
    long long total = 0;
    for (int w : widths)
        total += w;
    if (over <= 0 || total <= 0)
        return widths;
    for (int& w : widths)
        w = std::max(least, w - int((over * (long long)w + total - 1) / total));
    return widths;
}

} // namespace framework
