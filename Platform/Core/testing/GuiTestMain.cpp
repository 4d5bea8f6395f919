// The main of the test binaries that paint: pixmaps and painting need a QGuiApplication, which
// must exist before the first test runs. Without a platform set, the tests run offscreen.

#include <Core/OffscreenPlatform.h>

#include <QGuiApplication>

#include <gtest/gtest.h>

extern "C" const char* __lsan_default_suppressions()
{
    return JXV::offscreenLeakSuppressions();
}

int main(int argc, char** argv)
{
    JXV::useOffscreenPlatformUnlessSet();
    ::testing::InitGoogleTest(&argc, argv);
    QGuiApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
