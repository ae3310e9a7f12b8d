#pragma once

#include <QString>

#include <vector>

// A password on its way to NSS: its UTF-8 bytes in a buffer of its own, wiped when it goes. The
// text it was made from is wiped as well when nothing else shares it.
class Secret
{
public:
    Secret() = default;
    explicit Secret(QString& text);
    ~Secret();
    Secret(const Secret&) = delete;
    Secret& operator=(const Secret&) = delete;

    // Zero-terminated.
    const char* c_str() const { return m_bytes.empty() ? "" : m_bytes.data(); }
    bool isEmpty() const { return m_bytes.size() <= 1; }
    void wipe();

private:
    std::vector<char> m_bytes;
};

// Overwrites the characters of `text` when `text` is their only holder, then empties it.
void wipeText(QString& text);
