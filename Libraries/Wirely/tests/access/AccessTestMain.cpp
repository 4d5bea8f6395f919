// The access service's tests run on an application object's event loop, with a host application for the
// network managers the clients use.
#include <Strata/tests/NetworkTestSupport.h>

#include <QCoreApplication>
#include <QTimer>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    StrataTesting::TestApplication host;
    IApplication::g_pInstance = &host;
    const int result = RUN_ALL_TESTS();
    // Replies scheduled for deletion and the managers go with one last turn of the loop.
    QTimer::singleShot(0, &application, &QCoreApplication::quit);
    application.exec();
    IApplication::g_pInstance = nullptr;
    return result;
}
