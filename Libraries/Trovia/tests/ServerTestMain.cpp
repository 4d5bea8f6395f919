// The main of the tests against the loopback content server: the rich-text documents that read the
// server's HTML texts need a QGuiApplication, and the network clients a host application.

#include <Strata/tests/NetworkTestSupport.h>

#include <Core/OffscreenPlatform.h>

#include <QGuiApplication>
#include <QTimer>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    JXV::useOffscreenPlatformUnlessSet();
    ::testing::InitGoogleTest(&argc, argv);
    QGuiApplication application(argc, argv);
    StrataTesting::TestApplication host;
    IApplication::g_pInstance = &host;
    const int result = RUN_ALL_TESTS();
    // Quitting as the host does destroys the network managers still alive.
    QTimer::singleShot(0, &application, &QCoreApplication::quit);
    application.exec();
    IApplication::g_pInstance = nullptr;
    return result;
}
