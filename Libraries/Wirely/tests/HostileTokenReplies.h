/*
 * Builds token reply bodies as raw bytes, so that they can hold text no JSON writer would produce.
 * Three small builders cover depth, odd lifetimes and sheer member count, and a table combines
 * them with handwritten bodies into named cases. The builders are also usable alone, for replies
 * that are meant to be accepted.
 */
#pragma once
// Token replies an attacker or a broken server may send, shared by the tests and the benchmark.

#include <QByteArray>

#include <utility>
#include <vector>

namespace JXV::network::test {

// Puts all openers before all closers, so nested(2, "[", "]") gives "[[]]". The size grows with
// the depth: 30000 array levels take 60000 bytes.
inline QByteArray nested(int depth, const char* open, const char* close)
{
    return QByteArray(open).repeated(depth) + QByteArray(close).repeated(depth);
}

// The lifetime is pasted in unquoted, so "true", "null" or "1e400" arrive as bare JSON literals. A
// caller who wants a JSON string must pass the quotes too.
inline QByteArray withLifetime(const char* lifetime)
{
    return QByteArray(R"({"access_token":"a","token_type":"Bearer","refresh_token":"r","expires_in":)") + lifetime + "}";
}

// Every filler member ends in a comma because the four real fields follow it. A count of 2 gives
// "k0":0,"k1":1, and then the token fields, six members in all; 0 leaves just the four. The
// lifetime is true, not a number.
inline QByteArray manyMembers(int count)
{
    QByteArray body = "{";
    for (int index = 0; index < count; ++index)
        body += "\"k" + QByteArray::number(index) + "\":" + QByteArray::number(index) + ",";
    return body + R"("access_token":"a","token_type":"Bearer","refresh_token":"r","expires_in":true})";
}

// Each takes the authenticator's JSON-error path: the event, the authenticator switched off, no token,
// no timer.
inline std::vector<std::pair<const char*, QByteArray>> hostileTokenReplies()
{
    // The list is built anew on each call, including two bodies of over 10 MB (10 << 20 is
    // 10485760 bytes), so call it once per run. The values 2147483648 and -2147483649 lie one step
    // outside the 32-bit range, whose two ends must be accepted.
    return {
        {"10 MB of blanks", QByteArray(10 << 20, ' ') + "{}"},
        {"10 MB token", R"({"access_token":")" + QByteArray(10 << 20, 'a') + R"(","token_type":"Bearer"})"},
        {"arrays 60,000 deep", nested(60000, "[", "]")},
        {"arrays 30,000 deep, within the size limit", nested(30000, "[", "]")},
        {"objects 20,000 deep", nested(20000, R"({"a":)", "}")},
        {"token nested", R"({"access_token":)" + nested(100, "[", "]") + "}"},
        {"number overflowing a double", withLifetime("1e400")},
        {"negative overflow", withLifetime("-1e400")},
        {"beyond 64 bits", withLifetime("99999999999999999999")},
        {"just above 32 bits", withLifetime("2147483648")},
        {"just below 32 bits", withLifetime("-2147483649")},
        {"largest double", withLifetime("1.7976931348623157e308")},
        {"lifetime null", withLifetime("null")},
        {"lifetime object", withLifetime("{}")},
        {"lifetime array", withLifetime("[3600]")},
        {"token a number", R"({"access_token":42,"token_type":"Bearer","refresh_token":"r","expires_in":1})"},
        {"token null", R"({"access_token":null,"token_type":"Bearer","refresh_token":"r","expires_in":1})"},
        {"token type with a blank", R"({"access_token":"a","token_type":"Bearer x","refresh_token":"r","expires_in":1})"},
        {"token with a blank", R"({"access_token":"a b","token_type":"Bearer","refresh_token":"r","expires_in":1})"},
        {"refresh token with DEL", "{\"access_token\":\"a\",\"token_type\":\"Bearer\",\"refresh_token\":\"r\x7f\",\"expires_in\":1}"},
        {"token not ASCII", R"({"access_token":"tökén","token_type":"Bearer","refresh_token":"r","expires_in":1})"},
        {"top level array", "[]"},
        {"top level string", "\"access_token\""},
        {"top level null", "null"},
        {"empty body", ""},
        {"truncated", R"({"access_token":"a","tok)"},
        {"invalid UTF-8", "{\"access_token\":\"\xff\xfe\",\"token_type\":\"Bearer\"}"},
        {"NUL byte", QByteArray("{\"access_token\":\"a\0\",\"token_type\":\"Bearer\"}", 41)},
        {"comment", R"({/* c */"access_token":"a","token_type":"Bearer","refresh_token":"r","expires_in":1})"},
        {"5,000 members and then too large", manyMembers(5000) + QByteArray(70000, ' ')},
        {"4,000 members and then garbage", manyMembers(4000) + "x"},
    };
}

} // namespace JXV::network::test
