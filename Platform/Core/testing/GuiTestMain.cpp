// The main of the test binaries that paint: pixmaps and painting need a QGuiApplication, which
// must exist before the first test runs. Without a platform set, the tests run offscreen.

#include <QGuiApplication>

#include <gtest/gtest.h>

// Qt 5.15's offscreen platform never releases its screen: the screen objects are allocated inside Qt
// and everything reachable from them counts as suppressed too. No pattern names a general
// allocation site (such as QObject's constructor): that would hide every leaked object.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libqoffscreen.so\n"
           "leak:QScreen::QScreen\n"
           "leak:QPlatformScreen::QPlatformScreen\n"
           "leak:QWindowSystemInterface::handleScreenAdded\n"
           "leak:QtSharedPointer::ExternalRefCountData::getAndRef\n";
}

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    QGuiApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
