// Version, a dotted version text with integer parts, compared part by part.
#pragma once

#include <QString>
#include <QStringList>

#include <vector>

namespace JXV {

// A dotted version text with integer parts. An empty text is lower than any version;
// otherwise parts compare from the left and a longer list beats its own prefix.
class Version
{
public:
    Version() = default;
    explicit Version(const QString& text) : m_text(text)
    {
        if (text.isEmpty())
            return;
        for (const QString& piece : text.split(QLatin1Char('.'))) {
            bool ok = false;
            const int value = piece.toInt(&ok, 10);
            m_parts.push_back(ok ? value : 0);
        }
    }

    const QString& text() const { return m_text; }
    const std::vector<int>& parts() const { return m_parts; }
    bool isEmpty() const { return m_text.isEmpty(); }

    friend bool operator<(const Version& a, const Version& b)
    {
        if (a.m_text.isEmpty() || b.m_text.isEmpty())
            return a.m_text.isEmpty() && !b.m_text.isEmpty();
        return a.m_parts < b.m_parts;
    }
    friend bool operator>(const Version& a, const Version& b) { return b < a; }
    friend bool operator<=(const Version& a, const Version& b) { return !(b < a); }
    friend bool operator>=(const Version& a, const Version& b) { return !(a < b); }
    // Same order position; the texts may differ ("1.0" and "1.00").
    friend bool operator==(const Version& a, const Version& b) { return !(a < b) && !(b < a); }
    friend bool operator!=(const Version& a, const Version& b) { return !(a == b); }

private:
    QString m_text;
    std::vector<int> m_parts;
};

// The larger of two versions; of two equal ones the first.
inline Version maxVersion(const Version& a, const Version& b) { return b > a ? b : a; }

} // namespace JXV
