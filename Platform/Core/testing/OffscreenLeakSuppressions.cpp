// Qt 5.15's offscreen platform never releases its screen: the screen objects are allocated inside Qt
// and everything reachable from them counts as suppressed too. No pattern names a general
// allocation site (such as QObject's constructor): that would hide every leaked object. Linked into
// every program that makes a QGuiApplication (the painting tests' main, the host).
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libqoffscreen.so\n"
           "leak:QScreen::QScreen\n"
           "leak:QPlatformScreen::QPlatformScreen\n"
           "leak:QWindowSystemInterface::handleScreenAdded\n"
           "leak:QtSharedPointer::ExternalRefCountData::getAndRef\n";
}
