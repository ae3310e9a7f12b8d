#pragma once

#include <QString>

// A count with its words in the number they agree with: "1 preço novo", "2 preços novos". Both
// texts carry %1, so each is still written whole where it is used.
inline QString countText(qint64 count, const QString& one, const QString& many)
{
    return (count == 1 ? one : many).arg(count);
}
