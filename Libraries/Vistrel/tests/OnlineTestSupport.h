#pragma once
// The network events made for tests, a shown main window with its indicator, and
// probes of the status pictures.

#include "HistoryOnlyAccess.h"

#include <Wirely/Authentication/RequestAuthenticatorEventDescs.h>
#include <Wirely/NetworkEventDescs.h>

#include <Core/AbstractEventDesc.h>
#include <Core/EventHistory.h>

#include <QColor>
#include <QImage>
#include <QPixmap>

#include <map>
#include <memory>
#include <string>

namespace JXV::uibase::test {

// An event of a class the log does not know.
class StrangeEventDesc : public AbstractEventDesc
{
public:
    explicit StrangeEventDesc(std::string type, Category category = Failure)
        : AbstractEventDesc(category)
        , m_type(std::move(type))
    {
    }
    std::string type() const override { return m_type; }

private:
    std::string m_type;
};

inline std::shared_ptr<const IEventDesc> success(const std::string& url = "https://api.example.invalid/v1/items",
                                                 network::HttpStatus status = network::HttpStatus{200})
{
    return std::make_shared<network::RequestSuccessEventDesc>(url, status);
}

inline std::shared_ptr<const IEventDesc> failure(const std::string& url = "https://api.example.invalid/v1/items",
                                                 network::NetworkError error = network::NetworkError::TimeoutError,
                                                 network::HttpStatus status = network::HttpStatus{0})
{
    return std::make_shared<network::RequestFailureEventDesc>(url, error, status);
}

inline std::shared_ptr<const IEventDesc> enabledState(bool enabled, const std::string& id = "DV_AUTH_SERVICE")
{
    return std::make_shared<network::AuthenticatorEnabledStateChangedEventDesc>(id, enabled);
}

// The most frequent opaque colour of a picture: the status globe's fill.
inline QColor dominantColour(const QPixmap& pixmap)
{
    const QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
    std::map<QRgb, int> counts;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) == 255)
                ++counts[image.pixel(x, y)];
    QRgb best = 0;
    int most = 0;
    for (const auto& [colour, count] : counts)
        if (count > most) {
            best = colour;
            most = count;
        }
    return QColor::fromRgba(best);
}

enum class Globe
{
    Green,
    Yellow,
    Red,
    Other
};

inline Globe globeOf(const QPixmap& pixmap)
{
    const QColor colour = dominantColour(pixmap);
    if (colour.green() > 140 && colour.red() < 90)
        return Globe::Green;
    if (colour.red() > 200 && colour.green() > 160 && colour.blue() < 80)
        return Globe::Yellow;
    if (colour.red() > 180 && colour.green() < 90)
        return Globe::Red;
    return Globe::Other;
}

} // namespace JXV::uibase::test

#include <Vistrel/Network/OnlineEventLog.h>
#include <Vistrel/Network/impl/OnlineStatusIndicator.h>
#include <Vistrel/MainWindow.h>

#include <Core/impl/ObjectRegistry.h>

#include "VistrelTestSupport.h"

#include <QLabel>
#include <QMouseEvent>
#include <QTest>

#include <gtest/gtest.h>

namespace JXV::uibase::test {

// A main window over a registry that serves the history-only access, shown with its status bar.
class ShownMainWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        registry->addRegisteredObject("HTTP_ACCESS_ID", access);
        window.setCentralWidget(new QLabel(QStringLiteral("Velmora")));
        window.initializeStatusBar();
        window.resize(640, 400);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        indicator = window.findChild<OnlineStatusIndicator*>();
        ASSERT_NE(indicator, nullptr);
        log = indicator->eventLog();
    }

    // Adds the events, then runs the turn that hands them to the indicator and its log.
    void addEvents(int count, const std::function<std::shared_ptr<const IEventDesc>(int)>& make)
    {
        for (int i = 0; i < count; ++i)
            access->history->addEvent(make(i));
        runOneTurn();
    }

    std::shared_ptr<HistoryOnlyAccess> access = std::make_shared<HistoryOnlyAccess>();
    std::shared_ptr<ObjectRegistry> registry = std::make_shared<ObjectRegistry>();
    MainWindow window{registry};
    OnlineStatusIndicator* indicator = nullptr;
    OnlineEventLog* log = nullptr;
};

// A top-level window that counts the presses and keys it gets.
class CountingWidget : public QWidget
{
public:
    int presses = 0;
    int keys = 0;

protected:
    void mousePressEvent(QMouseEvent*) override { ++presses; }
    void keyPressEvent(QKeyEvent*) override { ++keys; }
};

} // namespace JXV::uibase::test
