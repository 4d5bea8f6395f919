// The main of the test binaries that paint: pixmaps and painting need a QGuiApplication, which
// must exist before the first test runs. Without a platform set, the tests run offscreen. The
// offscreen platform's leaks are suppressed in OffscreenLeakSuppressions.cpp.

#include <Core/OffscreenPlatform.h>

#include <QGuiApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    JXV::useOffscreenPlatformUnlessSet();
    ::testing::InitGoogleTest(&argc, argv);
    QGuiApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
