#pragma once

#include "common/AnsiText.h"

#include <QString>
#include <QStringView>

// Takes comma-separated fields from the front of a line, as the buyer's files and dados.cot are
// split: no quoting, no escapes. With no comma left a field is empty and nothing is consumed.
class FieldReader
{
public:
    explicit FieldReader(QStringView line) : m_rest(line) {}

    QStringView take()
    {
        const qsizetype comma = m_rest.indexOf(QLatin1Char(','));
        if (comma < 0)
            return {};
        const QStringView field = m_rest.left(comma);
        m_rest = m_rest.mid(comma + 1);
        return field;
    }

    // Up to `count` characters taken by position, not as a field.
    QStringView peek(qsizetype count) const { return m_rest.left(count); }
    void skip(qsizetype count) { m_rest = count < m_rest.size() ? m_rest.mid(count) : QStringView(); }
    QStringView rest() const { return m_rest; }

private:
    QStringView m_rest;
};

// The text as a short string of `length` bytes. Only the front that can reach the field is
// converted, so a huge line costs no more than a short one (a character takes at most two units).
inline QString ansiField(QStringView text, int length)
{
    return shortString(text.left(2 * qsizetype(length)).toString(), length);
}
