// The events of requests: success, failure and a wrong checksum, each with its address.
#pragma once

#include <Wirely/WirelyExport.h>

#include <Content/NetworkUtils.h>

#include <Core/AbstractEventDesc.h>

#include <QString>

#include <string>

namespace JXV::network {

// The base of the request and server events: an address and its text.
class JXV_WIRELY_EXPORT AbstractNetworkEventDesc : public AbstractEventDesc
{
public:
    // A URL's user information ("user:password@") never reaches the event.
    AbstractNetworkEventDesc(Category category, const std::string& address);

    // The base log message, one blank, then details().
    QString logMsg() const override;
    // The address in single quotes.
    virtual QString details() const;

    // UTF-8.
    const std::string address;
};

// address without the user information of its authority, byte for byte otherwise.
JXV_WIRELY_EXPORT std::string withoutUserInfo(const std::string& address);

class JXV_WIRELY_EXPORT RequestSuccessEventDesc : public AbstractNetworkEventDesc
{
public:
    inline static const std::string s_type = "RequestSuccessEventDesc";

    RequestSuccessEventDesc(const std::string& address, HttpStatus status);

    std::string type() const override { return s_type; }
    QString details() const override;

    const HttpStatus status;
};

class JXV_WIRELY_EXPORT RequestFailureEventDesc : public AbstractNetworkEventDesc, public ResponseFailureInfo
{
public:
    inline static const std::string s_type = "RequestFailureEventDesc";

    RequestFailureEventDesc(const std::string& address, NetworkError error, HttpStatus status);

    std::string type() const override { return s_type; }
    QString details() const override;
};

class JXV_WIRELY_EXPORT RequestWrongChecksumEventDesc : public AbstractNetworkEventDesc
{
public:
    inline static const std::string s_type = "RequestWrongChecksumEventDesc";

    explicit RequestWrongChecksumEventDesc(const std::string& address);

    std::string type() const override { return s_type; }
};

} // namespace JXV::network
