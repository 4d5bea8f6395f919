/*
 * Turns stored Unicode strings into a QStringList by way of UTF-8, keeping their order and number.
 */
#include <Tessel/ToQStringList.h>

namespace JXV::worksheet::model {

QStringList toQStringList(const std::vector<UniString>& strings)
{
    QStringList list;
    list.reserve(int(strings.size()));
    for (const UniString& string : strings)
        list.append(QString::fromStdString(string.toUtf8StdString()));
    return list;
}

} // namespace JXV::worksheet::model
