// Loads libHostwork.so the way the host does, through the library handler; this binary
// does not link the library.

#include "TestSupport.h"

#include <Hostwork/IApplicationUtils.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <dlfcn.h>

using namespace JXV;

namespace {

bool hostworkIsLoaded()
{
    void* handle = dlopen(HOSTWORK_LIBRARY_DIR "/libHostwork.so", RTLD_NOW | RTLD_NOLOAD);
    if (handle)
        dlclose(handle);
    return handle != nullptr;
}

} // namespace

TEST(HostworkLoad, RegistersApplicationUtilsThroughItsEntry)
{
    ASSERT_FALSE(hostworkIsLoaded()) << "the test binary must not link Hostwork";

    QTemporaryDir dataHome;
    ASSERT_TRUE(dataHome.isValid());
    Hostwork::Testing::ScopedEnvironment environment("XDG_DATA_HOME", QFile::encodeName(dataHome.path()));

    LibraryHandler handler(Hostwork::Testing::inMemoryConfiguration(
        {HOSTWORK_LIBRARY_DIR}, {{"Hostwork", "APPLICATION"}, {"Hostwork", Hostwork::IApplicationUtils::ID}}));
    handler.loadConfiguration({"Hostwork"});

    EXPECT_TRUE(hostworkIsLoaded());
    ASSERT_EQ(handler.loadedLibraries().size(), 1);
    EXPECT_EQ(QFileInfo(handler.loadedLibraries().front()).canonicalFilePath(),
              QFileInfo(HOSTWORK_LIBRARY_DIR "/libHostwork.so").canonicalFilePath());

    const auto registry = handler.getObjectRegistry();
    // "APPLICATION" belongs to the application object, not to the library's entry.
    EXPECT_FALSE(registry->findRegisteredObject("APPLICATION"));
    const auto registered = registry->getRegisteredObject(Hostwork::IApplicationUtils::ID);
    ASSERT_TRUE(registered);
    EXPECT_EQ(registered->objectID(), Hostwork::IApplicationUtils::ID);

    // The object works through its interface across the library boundary.
    const auto utils = registry->getObject<Hostwork::IApplicationUtils>(Hostwork::IApplicationUtils::ID);
    const auto folder = utils->userAppDataDir("LoadTest", std::nullopt);
    ASSERT_TRUE(folder);
    EXPECT_TRUE(QDir::cleanPath(folder->toString()).startsWith(dataHome.path()));
    EXPECT_TRUE(QFileInfo(folder->toString()).isDir());
}
