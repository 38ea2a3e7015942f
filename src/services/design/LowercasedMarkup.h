#pragma once

// Tests whether a document's lower-cased text holds an ASCII marker such as "<script"
// without lower-casing the whole document (which costs more than every pattern search
// of the validator together on a large design).
//
// Only ASCII letters lower-case into a marker: of the other characters only "İ" (to
// "i" and a combining dot) and the Kelvin sign (to "k") lower-case to anything ASCII,
// and neither can sit inside a marker that holds no "k" and does not end in "i". So
// the document is folded once to ASCII bytes, every other character becoming a byte
// that no marker holds.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

class LowercasedMarkup {
public:
    explicit LowercasedMarkup(const QString& text)
    {
        m_bytes.resize(text.size());
        char* out = m_bytes.data();
        for (const QChar c : text) {
            const char16_t unit = c.unicode();
            *out++ = unit >= 0x80 ? '\x80' : (unit >= u'A' && unit <= u'Z') ? char(unit + 32) : char(unit);
        }
    }

    // `marker` in lower case, ASCII, without "k" and not ending in "i".
    bool contains(const char* marker) const { return QByteArrayView(m_bytes).contains(QByteArrayView(marker)); }

private:
    QByteArray m_bytes;
};
