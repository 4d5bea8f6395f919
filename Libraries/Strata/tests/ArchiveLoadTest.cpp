// A class registered by a library that the library handler loads is known to the archive of this
// library: the factory's registries are one per process.

#include <Strata/BinaryArchive.h>
#include <Strata/ObjectFactory.h>
#include <Strata/SerializableObject.h>

#include <Core/LibraryHandler.h>

#include <QBuffer>

#include <gtest/gtest.h>

TEST(ArchiveAcrossLibraries, ReadsAndWritesAClassThatALoadedLibraryRegistered)
{
    // Shows that the class does not come from this binary; otherwise the check after loading would
    // prove nothing.
    EXPECT_FALSE(CObjectFactory::isRegistered("CPluginItem"));
    JXV::LibraryHandler::Configuration configuration;
    configuration.searchPaths << QStringLiteral(STRATA_TEST_PLUGIN_DIR);
    configuration.applicationMemoryFile = QString();
    // Declared before the item, so the item, whose class comes from the loaded library, is
    // destroyed first.
    JXV::LibraryHandler handler(configuration);
    handler.loadConfiguration({"StrataArchivePlugin"});
    ASSERT_TRUE(CObjectFactory::isRegistered("CPluginItem"));
    EXPECT_EQ(CObjectFactory::schemaForClass("CPluginItem"), 3);

    // These bytes serve as input and as the expected output, which ties reading and writing to the
    // same format.
    QByteArray bytes = QByteArray::fromHex("FFFF 0300 0B00 43506C7567696E4974656D 2A000000 0200");
    QBuffer device(&bytes);
    device.open(QIODevice::ReadOnly);
    CBinaryArchive reading(device, CBinaryArchive::Read, 0, 0, 0);
    const std::unique_ptr<CSerializableObject> item(reading.readObject("CPluginItem"));
    ASSERT_NE(item, nullptr);
    EXPECT_STREQ(item->metaObject()->className(), "CPluginItem");
    EXPECT_EQ(item->property("value").toInt(), 42);
    // The second read returns the object already read, not a new one, so it must not be given a
    // second owner.
    EXPECT_EQ(reading.readObject("CSerializableObject"), item.get());

    QBuffer written;
    written.open(QIODevice::WriteOnly);
    CBinaryArchive writing(written, CBinaryArchive::Write, 0, 0, 0);
    // Written twice to match the repeated reference in the input.
    writing << item.get() << item.get();
    EXPECT_EQ(written.data().toHex(' '), bytes.toHex(' '));
}
