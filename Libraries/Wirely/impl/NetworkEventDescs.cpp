/*
 * Builds the log text of network events: the address in single quotes, followed by further parts
 * set off with " | ". The shared constructor strips user info from the address before storing it,
 * so details() prints the stripped form. The request events then append a status or failure text
 * to the base details().
 */
#include <Wirely/NetworkEventDescs.h>

namespace JXV::network {

std::string withoutUserInfo(const std::string& address)
{
    const std::size_t schemeEnd = address.find("://");
    if (schemeEnd == std::string::npos)
        return address;
    const std::size_t authorityStart = schemeEnd + 3;
    const std::size_t authorityEnd = address.find_first_of("/?#", authorityStart);
    const std::size_t at = address.rfind('@', authorityEnd == std::string::npos ? std::string::npos : authorityEnd - 1);
    if (at == std::string::npos || at < authorityStart)
        return address;
    return address.substr(0, authorityStart) + address.substr(at + 1);
}

AbstractNetworkEventDesc::AbstractNetworkEventDesc(Category category, const std::string& address)
    : AbstractEventDesc(category), address(withoutUserInfo(address))
{
}

QString AbstractNetworkEventDesc::logMsg() const { return AbstractEventDesc::logMsg() + QLatin1Char(' ') + details(); }

QString AbstractNetworkEventDesc::details() const
{
    return QLatin1Char('\'') + QString::fromStdString(address) + QLatin1Char('\'');
}

RequestSuccessEventDesc::RequestSuccessEventDesc(const std::string& address, HttpStatus status)
    : AbstractNetworkEventDesc(Success, address), status(status)
{
}

QString RequestSuccessEventDesc::details() const
{
    return AbstractNetworkEventDesc::details() + QStringLiteral(" | HTTP status: ") + statusString(status);
}

RequestFailureEventDesc::RequestFailureEventDesc(const std::string& address, NetworkError error, HttpStatus status)
    : AbstractNetworkEventDesc(Failure, address), ResponseFailureInfo{error, status}
{
}

QString RequestFailureEventDesc::details() const
{
    return AbstractNetworkEventDesc::details() + QStringLiteral(" | ") + failureString(*this);
}

RequestWrongChecksumEventDesc::RequestWrongChecksumEventDesc(const std::string& address)
    : AbstractNetworkEventDesc(Failure, address)
{
}

} // namespace JXV::network
