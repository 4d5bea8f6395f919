#pragma once

#include <QByteArray>

#include <stdexcept>
#include <string>

namespace JXV::network {

// Why a token reply could not be used, in words that never repeat the reply's own text.
class TokenReplyError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// What a token reply sets, in the order it is read: each value is stored as soon as it is read, so a
// reply that fails at a later member leaves the earlier ones replaced.
struct TokenReplyTarget
{
    std::string& accessToken;
    std::string& tokenType;
    std::string& refreshToken;
};

// Reads "access_token", "token_type", "refresh_token" and "expires_in" of a token reply into target
// and returns the lifetime in seconds. Throws TokenReplyError for a reply that is not a JSON object,
// lacks one of the members, holds one of the wrong type, a lifetime outside the 32-bit range, or a token
// with characters a header line cannot carry. The work is bounded by the reply's size limit.
int readTokenReply(const QByteArray& body, const TokenReplyTarget& target);

} // namespace JXV::network
