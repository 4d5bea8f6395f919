// The ordering actions: price, creation with the PDF, payment page, status and cancelling.
#include <Dodidure/impl/CPrinteryServer.h>
#include <Dodidure/impl/ReplyValues.h>

#include <Core/Logger.h>

#include <QCoreApplication>
#include <QJsonObject>

namespace JXV::printery {

namespace {

// The index names the text alternative of the content explicitly, as the PDF part of createOrder
// does for the blob one.
network::HttpPart textPart(const char* name, const QString& value)
{
    return {QString::fromLatin1(name), network::HttpPart::Content(std::in_place_index<network::HttpPart::TextIndex>, value)};
}

// Numbers travel as decimal text; the 64-bit parameter takes order ids and enum values alike.
network::HttpPart numberPart(const char* name, std::int64_t value) { return textPart(name, QString::number(value)); }

} // namespace

// Returns 0 for each failure it detects, with the reason in the last error text, so a caller must
// treat 0 as "no price" and not as a free order.
std::int32_t CPrinteryServer::calculateRetailPriceInCentWithVAT(BindingType binding, QPageSize::PageSizeId paperSize,
                                                                std::int32_t numPages, std::int32_t numCopies,
                                                                bool colored) const
{
    m_lastError.clear();
    if (binding == BindingType::None) {
        setLastErrorMessage(QStringLiteral("CPrinteryServer::calculateRetailPriceInCent:: Abort since no binding is selected."));
        return 0;
    }
    // Without the print manager the request still goes out, with an empty paper size.
    const auto printManager = m_printManager.lock();
    QJsonDocument reply;
    if (queryServer({textPart("action", QStringLiteral("calculatePrice")),
                     numberPart("bindingType", static_cast<std::int32_t>(binding)),
                     textPart("paperSize", printManager ? printManager->serverNameOfPaperSize(paperSize) : QString()),
                     numberPart("numPages", numPages), numberPart("numCopies", numCopies),
                     textPart("colored", colored ? QStringLiteral("1") : QStringLiteral("0"))},
                    reply, m_defaultTimeoutSeconds, QString()) != 1) {
        // Goes in front of the reason left by queryServer, so the text reads from the failed
        // action down to its cause.
        setLastErrorMessage(QStringLiteral("CPrinteryServer::calculateRetailPriceInCent:: API call failed."));
        return 0;
    }
    // A missing, fractional or oversized price becomes 0 here and is refused by the next check.
    const std::int32_t price = reply::int32Value(reply.object().value(QStringLiteral("retailPriceInCentWithVAT"))).value_or(0);
    if (price == 0) {
        setLastErrorMessage(QStringLiteral("CPrinteryServer::calculateRetailPriceInCent:: API call failed since a price "
                                           "of zero has been returned. RetailPriceInCent = %1")
                                .arg(price));
        return 0;
    }
    return price;
}

// Uploads the description and PDF in one request, then asks for the status of the new order before
// reporting success. The first value of the result is 1 for success with the order id, 0 for an
// abort and -1 for a failure, the last two with kNoOrder.
IPrinteryServer::CreateOrderResult CPrinteryServer::createOrder(const OrderDescription& description, const QByteArray& pdf,
                                                                int uploadTimeoutSeconds)
{
    m_lastError.clear();
    const nlohmann::ordered_json json = description.toJson();
    if (!json.is_object() || json.empty()) {
        setLastErrorMessage(QStringLiteral("CPrinteryServer::createOrder: Failed to create JSON object from order description"));
        return {-1, kNoOrder};
    }

    // The dump is one compact line. The replace handler substitutes invalid UTF-8, where the
    // default one would throw and lose the order.
    std::vector<network::HttpPart> parts = {
        textPart("action", QStringLiteral("createOrder")),
        textPart("orderDescription",
                 QString::fromStdString(json.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace))),
        // QByteArray shares its bytes: the PDF is not copied.
        {QStringLiteral("printContent"),
         network::HttpPart::Content(std::in_place_index<network::HttpPart::BlobIndex>,
                                    network::HttpPart::Blob{std::make_shared<QByteArray>(pdf), QStringLiteral("content.pdf")})}};
    QJsonDocument reply;
    // The progress text lets this request run through the host's handler, so unlike the short
    // queries it can be aborted. It also uses the caller's upload time-out instead of the default
    // one.
    const int sent = queryServer(std::move(parts), reply, uploadTimeoutSeconds,
                                 QCoreApplication::translate("CPrinteryServer",
                                                             "Your workbook is currently being uploaded to our server. "
                                                             "This may take a few seconds..."));
    // An abort is the user's choice and no failure, so no message is added here.
    if (sent == 0)
        return {0, kNoOrder};
    if (sent != 1) {
        setLastErrorMessage(QStringLiteral("CPrinteryServer::createOrder: API call failed."));
        return {-1, kNoOrder};
    }

    // A number or a decimal text; anything else, and 0 or less, is no order.
    const QJsonValue idValue = reply.object().value(QStringLiteral("orderId"));
    const OrderId orderId = reply::int32Value(idValue).value_or(0);
    if (orderId <= 0) {
        setLastErrorMessage(QStringLiteral("CPrinteryServer::createOrder: API call failed since it returned an invalid order ID: %1")
                                .arg(orderId));
        return {-1, kNoOrder};
    }

    // This call clears the last error text first, so messages from here on concern only the status
    // query. If that query fails it gives 99, which differs from the expected 10, and the creation
    // is reported as failed.
    const std::int32_t status = orderStatus(orderId);
    if (status != NEW_ORDER_STATUS) {
        setLastErrorMessage(QStringLiteral("CPrinteryServer::createOrder: The new order has an invalid order status of %1").arg(status));
        return {-1, kNoOrder};
    }
    Logger::info() << "CPrinteryServer: Successfully created and uploaded order with ID " << orderId;
    return {1, orderId};
}

// Success rests on the result of queryServer alone; no field of the reply is read.
bool CPrinteryServer::cancelOrder(OrderId orderId)
{
    m_lastError.clear();
    QJsonDocument reply;
    if (queryServer({textPart("action", QStringLiteral("cancelOrder")), numberPart("orderId", orderId)}, reply,
                    m_defaultTimeoutSeconds, QString()) != 1) {
        setLastErrorMessage(QStringLiteral("CPrinteryServer::cancelOrder: API call failed for order %1.").arg(orderId));
        return false;
    }
    Logger::info() << "CPrinteryServer: Successfully canceled order with ID " << orderId;
    return true;
}

// An empty result means failure, with the reason in the last error text; test for it before
// opening the page.
QString CPrinteryServer::paymentUrlForOrder(OrderId orderId, PaymentMethod method)
{
    m_lastError.clear();
    QJsonDocument reply;
    if (queryServer({textPart("action", QStringLiteral("paymentUrlForOrder")),
                     numberPart("paymentMethod", static_cast<std::int32_t>(method)), numberPart("orderId", orderId)},
                    reply, m_defaultTimeoutSeconds, QString()) != 1) {
        setLastErrorMessage(QStringLiteral("CPrinteryServer::paymentUrlForOrder: API call failed for order %1.").arg(orderId));
        return {};
    }
    const QString url = reply::textValue(reply.object().value(QStringLiteral("paymentUrl")));
    // The address comes from the reply and leads to a payment, so it is checked before it is
    // handed out: plain http passes only for the local machine, and a relative address is refused
    // because it has no host.
    if (url.isEmpty() || !reply::isHttpsOrLoopbackUrl(url)) {
        setLastErrorMessage(
            QStringLiteral("CPrinteryServer::paymentUrlForOrder:: API call failed since it returned an invalid paymentUrl: %1").arg(url));
        return {};
    }
    return url;
}

// Clears the last error text even when called from createOrder. The result is the server's status,
// or 99 when none could be read.
std::int32_t CPrinteryServer::orderStatus(OrderId orderId)
{
    m_lastError.clear();
    QJsonDocument reply;
    if (queryServer({textPart("action", QStringLiteral("orderStatus")), numberPart("orderId", orderId)}, reply,
                    m_defaultTimeoutSeconds, QString()) != 1) {
        setLastErrorMessage(QStringLiteral("CPrinteryServer::orderStatus: API call failed for order %1.").arg(orderId));
        return FAILED_ORDER_STATUS;
    }
    // A missing or non-numeric status is no status, as a negative one is.
    const auto status = reply::int32Value(reply.object().value(QStringLiteral("orderStatus")));
    // The value is read only if there is one, thanks to the order of the two tests. A status of 0
    // is accepted; the message shows 0 for an unreadable one.
    if (!status || *status < 0) {
        setLastErrorMessage(QStringLiteral("CPrinteryServer::orderStatus:: API call failed since it returned an invalid order status: %1")
                                .arg(status.value_or(0)));
        return FAILED_ORDER_STATUS;
    }
    return *status;
}

} // namespace JXV::printery
