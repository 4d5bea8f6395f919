#pragma once
// Checked reads of the values of a print-shop reply: a wrong type, a fraction or a number outside 32 bits
// is no value, never a cut or wrapped one.

#include <QJsonValue>
#include <QString>
#include <QUrl>

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

namespace JXV::printery::reply {

// A whole JSON number or a decimal text, within 32 bits.
inline std::optional<std::int32_t> int32Value(const QJsonValue& value)
{
    if (value.isDouble()) {
        const double number = value.toDouble();
        if (!std::isfinite(number) || std::trunc(number) != number ||
            number < static_cast<double>(std::numeric_limits<std::int32_t>::min()) ||
            number > static_cast<double>(std::numeric_limits<std::int32_t>::max()))
            return std::nullopt;
        return static_cast<std::int32_t>(number);
    }
    if (value.isString()) {
        bool ok = false;
        const int number = value.toString().toInt(&ok, 10);
        if (ok)
            return number;
    }
    return std::nullopt;
}

// A JSON string as it is; any other value is the empty text.
inline QString textValue(const QJsonValue& value) { return value.isString() ? value.toString() : QString(); }

// https anywhere; plain http only to this machine. Orders carry names and addresses, and the payment page
// is where the teacher pays.
inline bool isHttpsOrLoopbackUrl(const QString& text)
{
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty())
        return false;
    if (url.scheme() == QLatin1String("https"))
        return true;
    const QString host = url.host();
    return url.scheme() == QLatin1String("http") &&
           (host == QLatin1String("127.0.0.1") || host == QLatin1String("localhost") || host == QLatin1String("::1"));
}

} // namespace JXV::printery::reply
