#pragma once

// The two lists of marked keys of a grid. Marks belong to key values, not to row
// positions, so they survive re-queries. Both keep the order in which keys were
// marked (the "in (...)" condition lists them that way) and look keys up through
// a hash, because marking all rows of a large result must not be quadratic.

#include <QHash>
#include <QString>

#include <vector>

class TCheckedList {
public:
    bool GetChecked(qint64 value) const { return m_index.contains(value); }
    // Adds when flag and absent, removes when not flag and present.
    void SetChecked(qint64 value, bool flag);
    // Toggles; returns the new state.
    bool Check(qint64 value);

    int Count() const { return int(m_index.size()); }
    // The i-th key in marking order.
    qint64 Item(int i) const;
    void Clear();

private:
    void compact() const;

    // Removed keys leave holes (m_alive false) until the next compaction, so that
    // unmarking many keys stays linear.
    mutable std::vector<qint64> m_order;
    mutable std::vector<bool> m_alive;
    mutable QHash<qint64, qsizetype> m_index;
    mutable qsizetype m_holes = 0;
};

// The same over text keys, compared ignoring case.
class TCheckedStringList {
public:
    bool GetChecked(const QString& value) const { return m_index.contains(fold(value)); }
    void SetChecked(const QString& value, bool flag);
    bool Check(const QString& value);

    int Count() const { return int(m_index.size()); }
    QString Item(int i) const;
    void Clear();

private:
    static QString fold(const QString& value) { return value.toCaseFolded(); }
    void compact() const;

    mutable std::vector<QString> m_order;
    mutable std::vector<bool> m_alive;
    mutable QHash<QString, qsizetype> m_index;
    mutable qsizetype m_holes = 0;
};
