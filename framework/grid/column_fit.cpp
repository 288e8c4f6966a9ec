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

namespace {

// Raises the widths toward the targets, in proportion to what each lacks when
// extra does not cover it all; returns what is left of extra.
int raiseToward(std::vector<int>& widths, const std::vector<int>& targets, int extra)
{
    std::vector<int> lack(widths.size(), 0);
    long long lacking = 0;
    for (std::size_t i = 0; i < widths.size(); ++i) {
        lack[i] = i < targets.size() ? std::max(0, targets[i] - widths[i]) : 0;
        lacking += lack[i];
    }
    if (lacking == 0)
        return extra;
    if (lacking <= extra) {
        for (std::size_t i = 0; i < widths.size(); ++i)
            widths[i] += lack[i];
        return extra - int(lacking);
    }
    int given = 0;
    for (std::size_t i = 0; i < widths.size(); ++i) {
        const int share = int(extra * lack[i] / lacking);
        widths[i] += share;
        given += share;
    }
    // The pixels lost to rounding go to the column that lacks most.
    widths[std::size_t(std::max_element(lack.begin(), lack.end()) - lack.begin())] += extra - given;
    return 0;
}

} // namespace

std::vector<int> GrowToWants(std::vector<int> widths, const std::vector<int>& fits, const std::vector<int>& wants,
                             int extra)
{
    if (widths.empty() || extra <= 0)
        return widths;
    extra = raiseToward(widths, fits, extra);
    extra = raiseToward(widths, wants, extra);
    const int each = extra / int(widths.size());
    for (int& w : widths)
        w += each;
    return widths;
}

std::vector<int> ShrinkWidest(std::vector<int> widths, int over, int least)
{
    if (widths.empty() || over <= 0)
        return widths;
    long long total = 0;
    for (int w : widths)
        total += w;
    const long long target = total - over;
    const auto below = [&widths](int level) {
        long long sum = 0;
        for (int w : widths)
            sum += std::min(w, level);
        return sum;
    };
    int low = least, high = *std::max_element(widths.begin(), widths.end());
    if (below(low) > target) {
        for (int& w : widths)
            w = std::min(w, least);
        return widths;
    }
    // The highest level at which the columns cut to it fit.
    while (low < high) {
        const int mid = low + (high - low + 1) / 2;
        if (below(mid) <= target)
            low = mid;
        else
            high = mid - 1;
    }
    long long left = target - below(low);
    for (int& w : widths) {
        if (w > low) {
            w = low + (left > 0 ? 1 : 0);
            left -= left > 0 ? 1 : 0;
        }
    }
    return widths;
}

} // namespace framework
