#pragma once

#include <Dodidure/DodidureExport.h>
#include <Dodidure/IPrintManager.h>
#include <Dodidure/IPrinteryServer.h>

#include <Content/IHttpAccess.h>

#include <Core/IApplicationConfiguration.h>
#include <Core/IRegisteredObject.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <vector>

namespace JXV::printery {

// The client of the print shop's web API: every action is one multipart POST to "<base URL>/api.php",
// answered with a JSON object whose "status" must be "success".
class JXV_DODIDURE_EXPORT CPrinteryServer : public AbstractRegisteredObject, public virtual IPrinteryServer
{
public:
    static constexpr const char* ENVIRONMENT_KEY = "PRINTERY_SERVER_ENVIRONMENT";
    static constexpr const char* PRODUCTION_URL_KEY = "PRINTERY_SERVER_URL_PRODUCTION";
    static constexpr const char* SANDBOX_URL_KEY = "PRINTERY_SERVER_URL_SANDBOX";
    static constexpr const char* DEFAULT_PRODUCTION_URL = "https://printery.velmora.example";
    static constexpr const char* DEFAULT_SANDBOX_URL = "https://dev.velmora.example/devPrinteryServer";
    static constexpr int DEFAULT_TIMEOUT_SECONDS = 10;
    // The status a freshly created order has, and the one this client gives when asking failed.
    static constexpr std::int32_t NEW_ORDER_STATUS = 10;
    static constexpr std::int32_t FAILED_ORDER_STATUS = 99;

    // A time-out of 0 or less gives 10 seconds.
    CPrinteryServer(const std::shared_ptr<IPrintManager>& printManager,
                    const std::shared_ptr<network::IHttpAccess>& httpAccess,
                    const std::shared_ptr<IApplicationConfiguration>& configuration, int defaultTimeoutSeconds);

    ConnectResult connect(QString& errorText) override;
    bool isProductionMode() const override { return !m_sandbox; }
    QString serverBaseUrl() const override;
    ServerFeatures supportedFeatures() const override { return m_features; }
    const BindingFeatures& bindingFeatures(BindingType binding) const override;
    bool isDocumentSetupOkForBinding(std::int32_t numPages, QPageSize::PageSizeId paperSize,
                                     worksheet::model::PageFormat orientation, BindingType binding,
                                     QStringList* problems) const override;
    std::int32_t calculateRetailPriceInCentWithVAT(BindingType binding, QPageSize::PageSizeId paperSize,
                                                   std::int32_t numPages, std::int32_t numCopies,
                                                   bool colored) const override;
    CreateOrderResult createOrder(const OrderDescription& description, const QByteArray& pdf,
                                  int uploadTimeoutSeconds) override;
    bool cancelOrder(OrderId orderId) override;
    QString paymentUrlForOrder(OrderId orderId, PaymentMethod method) override;
    std::int32_t orderStatus(OrderId orderId) override;
    QString lastErrorMessage() const override { return m_lastError; }
    void setAsyncRequestHandler(AsyncRequestHandler handler) override { m_asyncRequestHandler = std::move(handler); }

    int defaultTimeoutSeconds() const { return m_defaultTimeoutSeconds; }
    QString apiUrl() const { return serverBaseUrl() + QStringLiteral("/api.php"); }

    // One exchange: 1 success with the reply in reply, 0 aborted by the host's handler, -1 failed (the
    // reason in the last error text). A progress text sends it through the handler, when one is set.
    int queryServer(std::vector<network::HttpPart> parts, QJsonDocument& reply, int timeoutSeconds,
                    const QString& progressText) const;

    // The newest message first, the earlier ones of the same action after it as inner errors.
    void setLastErrorMessage(const QString& text) const;
    static void appendError(QString& text, const QString& error);

    // Reads the bindings of a features reply; messages for the user go to errorText.
    void readBindingSpecificFeatures(ServerFeatures& features, const QJsonArray& bindings, QString& errorText) const;
    bool hasBindingFeature(const ServerFeatures& features, BindingType binding) const;
    // "a, b or c": separator and a space between entries, the last word between the last two.
    static QString joinWithConjunction(const QStringList& entries, const QString& separator, const QString& lastWord);
    // The acceptable page counts step, 2·step, … up to maximum as the sentence lists them: all of them
    // below 16, else the first ten, "..." and the last five.
    static QStringList acceptablePageCounts(std::int32_t maximum, std::int32_t step);

private:
    int runInBackground(const std::vector<network::HttpPart>& parts, const network::RequestData& request,
                        QJsonDocument& reply, const QString& progressText) const;
    int runBlocking(const std::vector<network::HttpPart>& parts, const network::RequestData& request,
                    QJsonDocument& reply) const;
    int checkStatus(const QJsonDocument& document, QJsonDocument& reply) const;
    QString configuredBaseUrl(const char* key, const char* fallback) const;
    QString applicationVersion() const;

    bool m_sandbox = false;
    int m_defaultTimeoutSeconds = DEFAULT_TIMEOUT_SECONDS;
    ServerFeatures m_features;
    mutable QString m_lastError;
    AsyncRequestHandler m_asyncRequestHandler;
    std::weak_ptr<IApplicationConfiguration> m_configuration;
    std::weak_ptr<network::IHttpAccess> m_httpAccess;
    std::weak_ptr<IPrintManager> m_printManager;
};

} // namespace JXV::printery
