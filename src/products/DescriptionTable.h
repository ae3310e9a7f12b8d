#pragma once

#include "products/ProductRecords.h"

#include <QVector>

#include <initializer_list>

// mat_tipop: the description lines. They come from regdes.txt by the same rule as the rows of
// mat_espec, so a load of both keeps one copy of the rows, shared copy-on-write with mat_espec;
// each row reads as a dad_tipop. Rows are read, never changed in place.
class DescriptionTable
{
public:
    class const_iterator
    {
    public:
        using value_type = dad_tipop;
        using difference_type = qsizetype;

        const_iterator() = default;
        explicit const_iterator(const dad_espec* row) : m_row(row) {}
        dad_tipop operator*() const { return {m_row->codigo, m_row->espec}; }
        const_iterator& operator++()
        {
            ++m_row;
            return *this;
        }
        const_iterator operator++(int)
        {
            const const_iterator before = *this;
            ++m_row;
            return before;
        }
        friend bool operator==(const const_iterator&, const const_iterator&) = default;

    private:
        const dad_espec* m_row = nullptr;
    };

    DescriptionTable() = default;
    DescriptionTable(std::initializer_list<dad_tipop> rows) { assign(rows.begin(), rows.end()); }
    DescriptionTable(const QVector<dad_tipop>& rows) { assign(rows.cbegin(), rows.cend()); }
    // The rows of a specification table, shared with it, not copied.
    explicit DescriptionTable(QVector<dad_espec> rows) : m_rows(std::move(rows)) {}

    dad_tipop at(qsizetype i) const
    {
        const dad_espec& row = m_rows.at(i);
        return {row.codigo, row.espec};
    }
    qsizetype size() const { return m_rows.size(); }
    bool isEmpty() const { return m_rows.isEmpty(); }
    const_iterator begin() const { return const_iterator(m_rows.constData()); }
    const_iterator end() const { return const_iterator(m_rows.constData() + m_rows.size()); }

    // Lets go of the rows; clear() on a shared QVector would allocate an empty copy of its size.
    void clear() { m_rows = QVector<dad_espec>(); }
    void squeeze() { m_rows.squeeze(); }

private:
    template <typename It> void assign(It first, It last)
    {
        m_rows.reserve(last - first);
        for (; first != last; ++first)
            m_rows.append(dad_espec{first->codigo, first->descricao});
    }

    QVector<dad_espec> m_rows;
};
