/*
 * Decides whether XML bytes may be parsed from their size and a search of the raw bytes for
 * declaration keywords, before a parser sees them.
 */
#include <Trovia/impl/PackageXml.h>

#include <array>

namespace JXV::trovia {

namespace {

QByteArray utf16(const QByteArray& text, bool littleEndian)
{
    QByteArray wide;
    for (const char c : text) {
        if (littleEndian)
            wide.append(c).append('\0');
        else
            wide.append('\0').append(c);
    }
    return wide;
}

bool containsDeclaration(const QByteArray& bytes)
{
    // XML keywords are upper case; another spelling is refused too rather than trusted.
    const QByteArray lowered = bytes.toLower();
    for (const char* keyword : {"<!doctype", "<!entity"}) {
        const QByteArray plain(keyword);
        // UTF-16 puts a zero byte beside each ASCII character, '<' being 3C 00 in little endian
        // and 00 3C in big endian, so the plain form alone would not match.
        const std::array<QByteArray, 3> forms{plain, utf16(plain, true), utf16(plain, false)};
        for (const QByteArray& form : forms)
            if (lowered.contains(form))
                return true;
    }
    return false;
}

} // namespace

bool isParsableXml(const QByteArray& bytes)
{
    return bytes.size() <= MAX_XML_FILE_BYTES && !containsDeclaration(bytes);
}

} // namespace JXV::trovia
