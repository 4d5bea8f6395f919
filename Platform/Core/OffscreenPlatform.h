// The offscreen platform for programs that paint without showing anything, and the leaks Qt's offscreen keeps.
#pragma once

// For programs that paint without showing anything (the test mains, the host stand-in, benchmarks):
// the offscreen platform unless one is set, and the allocations Qt 5.15's offscreen platform never
// releases, named for the leak checker.

#include <QByteArray>
#include <QtGlobal>

namespace JXV {

inline void useOffscreenPlatformUnlessSet()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

// The screen objects are allocated inside Qt and everything reachable from them counts as suppressed
// too. No pattern names a general allocation site (such as QObject's constructor): that would hide
// every leaked object.
inline const char* offscreenLeakSuppressions()
{
    return "leak:libqoffscreen.so\n"
           "leak:QScreen::QScreen\n"
           "leak:QPlatformScreen::QPlatformScreen\n"
           "leak:QWindowSystemInterface::handleScreenAdded\n"
           "leak:QtSharedPointer::ExternalRefCountData::getAndRef\n";
}

} // namespace JXV
