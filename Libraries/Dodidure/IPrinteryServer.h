// IPrinteryServer, a client of the print shop's web API, driven from the host's ordering dialogs.
#pragma once

#include <Dodidure/BindingFeatures.h>
#include <Dodidure/OrderDescription.h>
#include <Dodidure/PrinteryTypes.h>

#include <Tessel/IDocumentPage.h>

#include <QByteArray>
#include <QPageSize>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace JXV::FileSystem {
class IAsyncRequest;
}

namespace JXV::printery {

// Runs a long request in the background: waits for the request (showing the progress text) and returns
// -1 when it failed, 0 when it was aborted, any other value when it ended.
using AsyncRequestHandler = std::function<int(std::shared_ptr<FileSystem::IAsyncRequest>, const QString&)>;

// A client of the print shop's web API, driven from the host's ordering dialogs on the GUI thread.
class IPrinteryServer
{
public:
    enum ConnectResult : int
    {
        Connected = 0,
        NotAvailable = 1,
        Failed = 2
    };

    // What the service reported when the client connected.
    struct ServerFeatures
    {
        bool available = false;
        std::vector<std::int32_t> supportedCountries;
        // In the order the service listed them.
        std::vector<BindingFeatures> bindings;
        QString tutorialVideoLink;
    };

    // The outcome of an order creation: 1 created, 0 aborted by the host's handler, -1 failed.
    using CreateOrderResult = std::pair<int, OrderId>;

    virtual ~IPrinteryServer() = default;

    // Messages for the user are appended to errorText, one per line; it is cleared on success.
    virtual ConnectResult connect(QString& errorText) = 0;
    virtual bool isProductionMode() const = 0;
    virtual QString serverBaseUrl() const = 0;
    virtual ServerFeatures supportedFeatures() const = 0;
    // Throws BaseException for a binding the service did not report. The reference lasts until the next
    // successful connect.
    virtual const BindingFeatures& bindingFeatures(BindingType binding) const = 0;
    // When problems is given it is cleared and receives one sentence per problem, page count first.
    virtual bool isDocumentSetupOkForBinding(std::int32_t numPages, QPageSize::PageSizeId paperSize,
                                             worksheet::model::PageFormat orientation, BindingType binding,
                                             QStringList* problems) const = 0;
    // 0 when it failed.
    virtual std::int32_t calculateRetailPriceInCentWithVAT(BindingType binding, QPageSize::PageSizeId paperSize,
                                                           std::int32_t numPages, std::int32_t numCopies,
                                                           bool colored) const = 0;
    virtual CreateOrderResult createOrder(const OrderDescription& description, const QByteArray& pdf,
                                          int uploadTimeoutSeconds) = 0;
    virtual bool cancelOrder(OrderId orderId) = 0;
    // Empty when it failed.
    virtual QString paymentUrlForOrder(OrderId orderId, PaymentMethod method) = 0;
    // 99 when it failed.
    virtual std::int32_t orderStatus(OrderId orderId) = 0;
    virtual QString lastErrorMessage() const = 0;
    // An empty handler sends every request the synchronous way.
    virtual void setAsyncRequestHandler(AsyncRequestHandler handler) = 0;
};

} // namespace JXV::printery
