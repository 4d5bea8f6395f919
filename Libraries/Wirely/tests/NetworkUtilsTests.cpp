/*
 * Pins down the texts and code mappings of the network helpers by sweeping whole ranges of numbers
 * against two tables of names. A code found in a table must give its name, and one outside it must
 * give a fixed fallback. Where a fallback should also warn, the sweep collects the expected
 * warnings in call order and compares them with the captured log. The remaining tests check how
 * status and error names are joined into messages, and how the request records store their
 * arguments.
 */
#include <Content/NetworkUtils.h>

#include <Core/LogCapture.h>

#include <gtest/gtest.h>

#include <map>
#include <regex>

using namespace JXV;
using namespace JXV::network;

namespace {

// The sweep treats any code missing here, apart from 0, as "InvalidStatus", so a status added to
// the helper must be added here as well. For example, 404 expects "404 - NotFound" and 306 expects
// "306 - InvalidStatus".
const std::map<int, const char*> kStatusNames = {
    {100, "Continue"}, {101, "SwitchingProtocols"}, {102, "Processing"}, {103, "EarlyHints"}, {200, "OK"},
    {201, "Created"}, {202, "Accepted"}, {203, "NonAuthoritativeInformation"}, {204, "NoContent"},
    {205, "ResetContent"}, {206, "PartialContent"}, {207, "MultiStatus"}, {208, "AlreadyReported"},
    {226, "IMUsed"}, {300, "MultipleChoices"}, {301, "MovedPermanently"}, {302, "Found_MovedTemporarily"},
    {303, "SeeOther"}, {304, "NotModified"}, {305, "UseProxy"}, {307, "TemporaryRedirect"},
    {308, "PermanentRedirect"}, {400, "BadRequest"}, {401, "Unauthorized"}, {402, "PaymentRequired"},
    {403, "Forbidden"}, {404, "NotFound"}, {405, "MethodNotAllowed"}, {406, "NotAcceptable"},
    {407, "ProxyAuthenticationRequired"}, {408, "RequestTimeout"}, {409, "Conflict"}, {410, "Gone"},
    {411, "LengthRequired"}, {412, "PreconditionFailed"}, {413, "PayloadTooLarge"}, {414, "URITooLong"},
    {415, "UnsupportedMediaType"}, {416, "RangeNotSatisfiable"}, {417, "ExpectationFailed"},
    {418, "IAmATeapot"}, {420, "PolicyNotFulfilled"}, {421, "MisdirectedRequest"},
    {422, "UnprocessableEntity"}, {423, "Locked"}, {424, "FailedDependency"}, {425, "TooEarly"},
    {426, "UpgradeRequired"}, {428, "PreconditionRequired"}, {429, "TooManyRequests"},
    {431, "RequestHeaderFieldsTooLarge"}, {444, "NoResponse"},
    {449, "TheRequestShouldBeRetriedAfterDoingTheAppropriateAction"}, {451, "UnavailableForLegalReasons"},
    {499, "ClientClosedRequest"}, {500, "InternalServerError"}, {501, "NotImplemented"}, {502, "BadGateway"},
    {503, "ServiceUnavailable"}, {504, "GatewayTimeout"}, {505, "HTTPVersionNotSupported"},
    {506, "VariantAlsoNegotiates"}, {507, "InsufficientStorage"}, {508, "LoopDetected"},
    {509, "BandwidthLimitExceeded"}, {510, "NotExtended"}, {511, "NetworkAuthenticationRequired"},
};

// Keyed by Qt's numeric error codes and shared by two sweeps: one checks that these codes keep
// their number, the other that they have these names. The checksum failure, -1, is left out
// because it is not a Qt code.
const std::map<int, const char*> kQtErrorNames = {
    {0, "NoError"}, {1, "ConnectionRefusedError"}, {2, "RemoteHostClosedError"}, {3, "HostNotFoundError"},
    {4, "TimeoutError"}, {5, "OperationCanceledError"}, {6, "SslHandshakeFailedError"},
    {7, "TemporaryNetworkFailureError"}, {8, "NetworkSessionFailedError"},
    {9, "BackgroundRequestNotAllowedError"}, {10, "TooManyRedirectsError"}, {11, "InsecureRedirectError"},
    {99, "UnknownNetworkError"}, {101, "ProxyConnectionRefusedError"}, {102, "ProxyConnectionClosedError"},
    {103, "ProxyNotFoundError"}, {104, "ProxyTimeoutError"}, {105, "ProxyAuthenticationRequiredError"},
    {199, "UnknownProxyError"}, {201, "ContentAccessDenied"}, {202, "ContentOperationNotPermittedError"},
    {203, "ContentNotFoundError"}, {204, "AuthenticationRequiredError"}, {205, "ContentReSendError"},
    {206, "ContentConflictError"}, {207, "ContentGoneError"}, {299, "UnknownContentError"},
    {301, "ProtocolUnknownError"}, {302, "ProtocolInvalidOperationError"}, {399, "ProtocolFailure"},
    {401, "InternalServerError"}, {402, "OperationNotImplementedError"}, {403, "ServiceUnavailableError"},
    {499, "UnknownServerError"},
};

// Log lines without their line numbers, which move with the code.
std::vector<std::string> withoutLineNumbers(const std::vector<std::string>& lines)
{
    // Anchored at the start, so only the position after the file name is replaced: "A.cpp(212):
    // [f] x" becomes "A.cpp(L): [f] x". A line without such a prefix passes unchanged. Being
    // static, the expression is compiled once.
    static const std::regex lineNumber(R"(^([^(]*)\(\d+\): )");
    std::vector<std::string> result;
    for (const std::string& line : lines)
        result.push_back(std::regex_replace(line, lineNumber, "$1(L): "));
    return result;
}

} // namespace

TEST(NetworkNames, StatusTextNamesEveryCodeFromZeroToSevenHundred)
{
    // The capture must exist before the sweep, since the check after the loop relies on it having
    // seen every call.
    LogCapture log;
    for (int code = 0; code <= 700; ++code) {
        const auto status = static_cast<HttpStatus>(code);
        const auto named = kStatusNames.find(code);
        QString expected;
        if (code == 0)
            expected = "NoStatus";
        else
            expected = QString::number(code) + " - " + (named != kStatusNames.end() ? named->second : "InvalidStatus");
        EXPECT_EQ(statusString(status).toStdString(), expected.toStdString()) << code;
        // Both functions must agree on each code, including 0 and the codes without a name.
        EXPECT_EQ(httpStatusString(status), statusString(status));
    }
    // Unknown statuses are named silently, unlike unknown errors, which log a warning.
    EXPECT_TRUE(log.entries().empty());
}

TEST(NetworkNames, QtErrorsMapToThemselvesAndUnknownOnesWarn)
{
    LogCapture log;
    // Filled in the order of the calls, so the comparison at the end also checks order and catches
    // missing or extra warnings. Of the 512 codes 34 are in the table, which leaves 478 warnings.
    std::vector<std::string> expectedWarnings;
    // Every value the enumeration can hold (its codes run from 0 to 499); others cannot be cast to it.
    for (int code = 0; code <= 511; ++code) {
        // The highest enumerator is 499, which needs nine bits, so 511 is the largest value the
        // cast may produce. Going further would be undefined behaviour for an enumeration without
        // a fixed underlying type.
        const NetworkError mapped = qtNetworkErrorToNetworkError(static_cast<QNetworkReply::NetworkError>(code));
        if (kQtErrorNames.count(code)) {
            EXPECT_EQ(static_cast<int>(mapped), code);
        } else {
            EXPECT_EQ(mapped, NetworkError::InvalidErrorCode) << code;
            expectedWarnings.push_back("Libraries/Wirely/impl/HttpAccess.cpp(L): [qtNetworkErrorToNetworkError] "
                                       "Unhandled qt network error code: " +
                                       std::to_string(code));
        }
    }
    EXPECT_EQ(withoutLineNumbers(log.warnings()), expectedWarnings);
}

TEST(NetworkNames, ErrorNamesCoverQtsCodesAndTheChecksumFailure)
{
    LogCapture log;
    std::vector<std::string> expectedWarnings;
    // The range reaches below zero to take in -1, the one named code outside Qt's table, and one
    // past 499, Qt's highest. Of its 601 codes 35 have names, so 566 warnings are expected.
    for (int code = -100; code <= 500; ++code) {
        const auto named = kQtErrorNames.find(code);
        std::string expected = "InvalidErrorCode";
        if (named != kQtErrorNames.end())
            expected = named->second;
        else if (code == -1)
            expected = "ChecksumCheckFailed";
        else
            expectedWarnings.push_back("Platform/Content/NetworkUtils.h(L): [errorString] Invalid error code:" +
                                       std::to_string(code));
        EXPECT_EQ(errorString(static_cast<NetworkError>(code)).toStdString(), expected) << code;
    }
    EXPECT_EQ(withoutLineNumbers(log.warnings()), expectedWarnings);
    // Equal counts mean that nothing was logged at any other level either.
    EXPECT_EQ(log.entries().size(), expectedWarnings.size());
}

TEST(NetworkNames, FailureTextJoinsStatusAndError)
{
    // This form prints the status even when there is none: 0 becomes "NoStatus". The error comes
    // last, and NoError is written out like the others.
    const std::vector<std::tuple<NetworkError, int, std::string>> cases = {
        {NetworkError::ContentNotFoundError, 404, "HTTP status: 404 - NotFound | ContentNotFoundError"},
        {NetworkError::OperationCanceledError, 0, "HTTP status: NoStatus | OperationCanceledError"},
        {NetworkError::NoError, 306, "HTTP status: 306 - InvalidStatus | NoError"},
    };
    for (const auto& [error, status, expected] : cases)
        EXPECT_EQ(failureString({error, static_cast<HttpStatus>(status)}).toStdString(), expected);
}

TEST(NetworkNames, RequestErrorTextNamesTheErrorThenTheStatus)
{
    // Here the error comes first and a status of 0 drops the whole second half, so
    // ContentNotFoundError with 0 stands alone. A status that is merely unknown, such as 306, is
    // still printed.
    const std::vector<std::tuple<NetworkError, int, std::string>> cases = {
        // A time-out is said alone, whatever status came with it.
        {NetworkError::TimeoutError, 504, "The network request has timed out."},
        {NetworkError::TimeoutError, 0, "The network request has timed out."},
        {NetworkError::ContentNotFoundError, 404, "ContentNotFoundError; HTTP Status: 404 - NotFound"},
        {NetworkError::ContentNotFoundError, 0, "ContentNotFoundError"},
        {NetworkError::ConnectionRefusedError, 0, "ConnectionRefusedError"},
        {NetworkError::ServiceUnavailableError, 503, "ServiceUnavailableError; HTTP Status: 503 - ServiceUnavailable"},
        {NetworkError::NoError, 306, "NoError; HTTP Status: 306 - InvalidStatus"},
    };
    for (const auto& [error, status, expected] : cases)
        EXPECT_EQ(requestErrorMessage(error, static_cast<HttpStatus>(status)).toStdString(), expected);

    LogCapture log;
    // An error outside the enumeration falls back to "InvalidErrorCode", while the status half
    // keeps its usual rule: shown for 500, dropped for 0. Each of the two calls logs one warning.
    EXPECT_EQ(requestErrorMessage(static_cast<NetworkError>(12345), HttpStatus{500}).toStdString(),
              "InvalidErrorCode; HTTP Status: 500 - InternalServerError");
    EXPECT_EQ(requestErrorMessage(static_cast<NetworkError>(12345), HttpStatus{0}).toStdString(), "InvalidErrorCode");
    const auto warnings = log.warnings();
    // An assertion rather than an expectation, because the next line indexes the list.
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_NE(warnings[0].find("Invalid error code:12345"), std::string::npos);
}

TEST(NetworkRecords, RequestDataIsRecordedWhateverItsArguments)
{
    // With only a URL the time-out and the authenticator id stay empty, which is distinct from
    // holding zero or an empty text.
    const RequestData plain(QStringLiteral("https://example.invalid/a"));
    EXPECT_TRUE(plain.recordInEventHistory);
    EXPECT_FALSE(plain.timeoutInSeconds);
    EXPECT_FALSE(plain.authenticatorId);

    // The bare true is the redirect flag, not the recording flag, which keeps its default of true.
    // The time-out of 2.5 has an exact float representation, so comparing it with == is sound.
    const RequestData full(QStringLiteral("https://example.invalid/b"), 2.5f, std::string("DV_AUTH_SERVICE"),
                           QStringLiteral("ABCDEF"), true, {{QStringLiteral("Accept"), QStringLiteral("*/*")}});
    EXPECT_TRUE(full.recordInEventHistory);
    EXPECT_EQ(full.timeoutInSeconds, 2.5f);
    EXPECT_EQ(full.authenticatorId, "DV_AUTH_SERVICE");
    EXPECT_EQ(full.expectedMd5, QStringLiteral("ABCDEF"));
    EXPECT_TRUE(full.followRedirects);
    EXPECT_EQ(full.headers.at(QStringLiteral("Accept")), QStringLiteral("*/*"));
}

TEST(NetworkRecords, HttpPartsTellTextsFromPaths)
{
    // Both parts are made from a plain literal, so the index has to say which alternative is
    // meant. The numbers 0 and 1 are checked as well, so reordering the alternatives fails here.
    const HttpPart text{QStringLiteral("name"), HttpPart::Content(std::in_place_index<HttpPart::TextIndex>, "value")};
    const HttpPart file{QStringLiteral("upload"), HttpPart::Content(std::in_place_index<HttpPart::FileIndex>, "/tmp/x")};
    EXPECT_EQ(text.content.index(), 0u);
    EXPECT_EQ(file.content.index(), 1u);
    EXPECT_EQ(std::get<HttpPart::FileIndex>(file.content), QStringLiteral("/tmp/x"));
}
