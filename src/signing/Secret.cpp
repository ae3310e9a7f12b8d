#include "Secret.h"

#include <QByteArray>

#include <string.h>

Secret::Secret(QString& text)
{
    QByteArray utf8 = text.toUtf8();
    m_bytes.assign(utf8.constData(), utf8.constData() + utf8.size());
    m_bytes.push_back('\0');
    // toUtf8() made a buffer of its own for this conversion.
    explicit_bzero(utf8.data(), size_t(utf8.size()));
    wipeText(text);
}

Secret::~Secret()
{
    wipe();
}

void Secret::wipe()
{
    if (!m_bytes.empty())
        explicit_bzero(m_bytes.data(), m_bytes.size());
    m_bytes.clear();
}

void wipeText(QString& text)
{
    // data() would copy a shared text first and leave the shared characters where they were.
    if (!text.isEmpty() && !text.isDetached())
        text.clear();
    if (!text.isEmpty())
        explicit_bzero(text.data(), size_t(text.size()) * sizeof(QChar));
    text.clear();
}
