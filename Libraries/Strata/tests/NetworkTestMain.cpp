// The network tests need an application object, and a host application for the managers they make.
#include "NetworkTestSupport.h"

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
    // Quitting as the host does destroys the managers still alive.
    QTimer::singleShot(0, &application, &QCoreApplication::quit);
    application.exec();
    IApplication::g_pInstance = nullptr;
    return result;
}
