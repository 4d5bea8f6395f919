#pragma once
// The print-shop client over the real HTTP access, against the loopback print shop, with a print manager
// over a fixed table and the Core configuration pointing the client at the fake.

#include "FakePrintShop.h"
#include <Dodidure/TablePrintManager.h>

#include <Dodidure/IPrintManager.h>
#include <Dodidure/impl/CPrinteryServer.h>

#include <Wirely/impl/HttpAccess.h>

#include <Strata/NetworkClientFactory.h>

#include <Core/FileSystem/IAsyncRequest.h>
#include <Core/LogCapture.h>
#include <Core/ApplicationConfiguration.h>
#include <Core/AsyncRequestFactory.h>

#include <nlohmann/json.hpp>

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace JXV::printery::test {

// One binding as the service lists it.
inline nlohmann::json bindingJson(int id, const std::string& name, nlohmann::json formats = {"A4 Portrait", "A4 Landscape"},
                                  int maxPages = 100, int step = 4, nlohmann::json delivery = "5")
{
    return {{"id", id}, {"name", name}, {"maxSupportedPages", maxPages}, {"pageCountStep", step},
            {"supportedPaperFormats", std::move(formats)}, {"deliveryTimeInDays", std::move(delivery)}};
}

// The object with key set to value.
inline nlohmann::json with(nlohmann::json object, const char* key, nlohmann::json value)
{
    object[key] = std::move(value);
    return object;
}

// A features reply the client accepts: all three bindings.
inline nlohmann::json featuresJson()
{
    return {{"status", "success"},
            {"isAvailable", true},
            {"supportedCountries", {1, 2, 40}},
            {"supportedBindingTypes",
             {bindingJson(1, "Stapling"), bindingJson(2, "Spiral (Wire-O)", {"A4 Portrait", "A5 Landscape"}, 30, 10, "7"),
              bindingJson(3, "Spiral (Coil)")}},
            {"tutorialVideoLink", "https://video.velmora.example/printery"}};
}

// Turns the event loop until done() holds; gives up after a minute so a broken test fails, not hangs.
inline bool waitUntil(const std::function<bool()>& done)
{
    QTimer guard;
    guard.setSingleShot(true);
    guard.start(60000);
    while (!done() && guard.isActive())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    return done();
}

// The host's handler: waits for the request, then answers as the test says (by default 1 once it
// finished, -1 once it failed).
struct WaitingHandler
{
    std::function<int(const FileSystem::IAsyncRequest&)> result = [](const FileSystem::IAsyncRequest& request) {
        return request.state() == FileSystem::IAsyncRequest::Finished ? 1 : -1;
    };
    std::vector<QString> texts;
    std::vector<FileSystem::IAsyncRequest::RequestState> statesOnEntry;

    AsyncRequestHandler handler()
    {
        return [this](std::shared_ptr<FileSystem::IAsyncRequest> request, const QString& text) {
            texts.push_back(text);
            statesOnEntry.push_back(request->state());
            if (!waitUntil([&] { return FileSystem::IAsyncRequest::hasEnded(request->state()); }))
                return -1;
            return result(*request);
        };
    }
};

class PrintShopTest : public ::testing::Test
{
protected:
    PrintShopTest()
    {
        configuration->setValue(CPrinteryServer::PRODUCTION_URL_KEY, shop.productionUrl());
        configuration->setValue(CPrinteryServer::SANDBOX_URL_KEY, shop.sandboxUrl());
    }

    std::shared_ptr<CPrinteryServer> makeClient(int timeoutSeconds = 5)
    {
        return std::make_shared<CPrinteryServer>(printManager, access, configuration, timeoutSeconds);
    }
    // A client that connected to the standard features.
    std::shared_ptr<CPrinteryServer> connectedClient()
    {
        shop.setReply("fetchSupportedFeatures", featuresJson().dump());
        auto connected = makeClient();
        QString errors;
        EXPECT_EQ(connected->connect(errors), IPrinteryServer::Connected) << errors.toStdString();
        return connected;
    }

    LogCapture log;
    FakePrintShop shop;
    std::shared_ptr<TablePrintManager> printManager = std::make_shared<TablePrintManager>();
    std::shared_ptr<ApplicationConfiguration> configuration = std::make_shared<ApplicationConfiguration>();
    // The access holds its factories weakly.
    std::shared_ptr<network::NetworkClientFactory> clients = std::make_shared<network::NetworkClientFactory>();
    std::shared_ptr<AsyncRequestFactory> requests = std::make_shared<AsyncRequestFactory>();
    std::shared_ptr<network::HttpAccess> access =
        std::make_shared<network::HttpAccess>(clients, requests, nullptr, std::vector<network::AuthenticatorConfig>{});
    std::shared_ptr<CPrinteryServer> client = makeClient();
};

} // namespace JXV::printery::test
