// The main of Vistrel's test binaries: widgets need a QApplication, made with high-DPI scaling and
// pixmaps as the host makes it, offscreen unless a platform is set. Under QT_SCALE_FACTOR=2 the same
// tests run at a device pixel ratio of 2.

#include <Core/OffscreenPlatform.h>

#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    JXV::useOffscreenPlatformUnlessSet();
    QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    QCoreApplication::setAttribute(Qt::AA_UseHighDpiPixmaps);
    ::testing::InitGoogleTest(&argc, argv);
    QApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
