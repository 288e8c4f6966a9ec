/*
 * Backs both marked-key lists with one pair of templates; the number list uses keys as they are,
 * the text list looks them up case-folded but keeps the caller's spelling in order. Marking
 * appends a slot and records its position in the hash; unmarking only flags the slot dead and
 * counts a hole. Item compacts lazily before indexing, so positions always count live keys only,
 * matching Count, which reads the hash size. The const accessors mutate through mutable members
 * during that compaction.
 */
#include "framework/grid/checked_list.h"

namespace {

// Shared bookkeeping of both lists: ordered slots with holes, and a hash from
// the (folded) key to its slot.
template <typename Key, typename Stored>
void setChecked(std::vector<Stored>& order, std::vector<bool>& alive, QHash<Key, qsizetype>& index,
                qsizetype& holes, const Key& key, const Stored& stored, bool flag)
{
    // Looks up the folded key, so two spellings differing only in case hit the same entry in the
    // text list.
    const auto it = index.constFind(key);
    if (flag) {
        // Marking an already marked key is a no-op and keeps its original position.
        if (it != index.cend())
            return;
        // The slot recorded is the position the value is about to take in order.
        index.insert(key, qsizetype(order.size()));
        order.push_back(stored);
        alive.push_back(true);
    } else if (it != index.cend()) {
        // The slot stays in order until compaction; only its live flag drops.
        alive[std::size_t(it.value())] = false;
        index.erase(it);
        ++holes;
        // Removing the last live key resets everything, so holes never pile up in an empty list:
        // mark 5, 7, unmark 5 gives one hole; unmarking 7 then clears all.
        if (index.isEmpty()) {
            order.clear();
            alive.clear();
            holes = 0;
        }
    }
}

template <typename Key, typename Stored, typename Fold>
void compactList(std::vector<Stored>& order, std::vector<bool>& alive, QHash<Key, qsizetype>& index,
                 qsizetype& holes, Fold fold)
{
    // Without holes every recorded position is already dense and correct.
    if (holes == 0)
        return;
    std::size_t out = 0;
    for (std::size_t i = 0; i < order.size(); ++i) {
        if (!alive[i])
            continue;
        if (out != i)
            order[out] = std::move(order[i]);
        // Each kept value gets its new position; fold rebuilds the hash key from the stored value.
        // Example: order [5,7,9], alive [T,F,T] becomes [5,9] with 9 now at 1.
        index[fold(order[out])] = qsizetype(out);
        ++out;
    }
    order.resize(out);
    // After compaction every slot is live again.
    alive.assign(out, true);
    holes = 0;
}

} // namespace

void TCheckedList::SetChecked(qint64 value, bool flag)
{
    setChecked(m_order, m_alive, m_index, m_holes, value, value, flag);
}

bool TCheckedList::Check(qint64 value)
{
    // Toggles through GetChecked and SetChecked, so the list keeps its single rule for adding and
    // removing.
    const bool now = !GetChecked(value);
    SetChecked(value, now);
    return now;
}

void TCheckedList::compact() const
{
    compactList(m_order, m_alive, m_index, m_holes, [](qint64 v) { return v; });
}

qint64 TCheckedList::Item(int i) const
{
    // Compaction first, so i counts only marked keys; an out-of-range i throws from at().
    compact();
    return m_order.at(std::size_t(i));
}

void TCheckedList::Clear()
{
    // Drops everything at once, including holes, without compacting.
    m_order.clear();
    m_alive.clear();
    m_index.clear();
    m_holes = 0;
}

void TCheckedStringList::SetChecked(const QString& value, bool flag)
{
    // Stores the folded key in the hash and the original text in order: marking "ABC" then "abc"
    // is a duplicate, and Item shows "ABC".
    setChecked(m_order, m_alive, m_index, m_holes, fold(value), value, flag);
}

bool TCheckedStringList::Check(const QString& value)
{
    const bool now = !GetChecked(value);
    SetChecked(value, now);
    return now;
}

void TCheckedStringList::compact() const
{
    // The fold rebuilds hash keys, since order holds original spellings.
    compactList(m_order, m_alive, m_index, m_holes, [](const QString& v) { return fold(v); });
}

QString TCheckedStringList::Item(int i) const
{
    // Same rule as the number list: positions only after compaction.
    compact();
    return m_order.at(std::size_t(i));
}

void TCheckedStringList::Clear()
{
    m_order.clear();
    m_alive.clear();
    m_index.clear();
    m_holes = 0;
}
