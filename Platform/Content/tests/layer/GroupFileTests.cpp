#include "../ContentTestSupport.h"

#include <Content/ContentGroups.h>
#include <Content/impl/ContentServices.h>

#include <Core/BaseException.h>
#include <Core/testing/CpuTime.h>

#include <gtest/gtest.h>

namespace JXV::content {
namespace {

// References to plain path texts, counting how many it made.
class PathRefFactory : public IContentRefFactory, public AbstractRegisteredObject
{
public:
    std::shared_ptr<IContentRef> createContentRef(const std::shared_ptr<IContent>& content) const override
    {
        return std::make_shared<HeldContentRef>(content);
    }
    std::shared_ptr<IContentRef> createContentRef(const QString& path, const void*) const override
    {
        ++made;
        return std::make_shared<FileContentRef>(test::pathOf(path), nullptr);
    }
    std::shared_ptr<IContentRef> createBasicContentRef(const std::shared_ptr<IBasicContent>& content) const override
    {
        return std::make_shared<HeldContentRef>(content);
    }
    mutable int made = 0;
};

QStringList pathsOf(const IContentGroup& group)
{
    QStringList paths;
    for (const auto& ref : group.contentRefs())
        paths << ref->path()->toString();
    return paths;
}

class GroupFileTest : public ::testing::Test
{
protected:
    std::shared_ptr<FileSystem::IPath> file(const QString& name) { return test::pathOf(dir.filePath(name)); }

    std::shared_ptr<FileSystem::IPath> writeGroupFile(const QString& name, const QByteArray& bytes)
    {
        test::writeFile(dir.filePath(name), bytes);
        return file(name);
    }

    QTemporaryDir dir;
    std::shared_ptr<PathRefFactory> refs = std::make_shared<PathRefFactory>();
    ContentGroupSourceSerializer serializer{refs};
    ContentGroupFactory factory;
};

TEST_F(GroupFileTest, GroupsReadBackEqualToTheWrittenSource)
{
    ContentGroupSource source;
    auto recovery = factory.createGroup(std::string(RECOVERY_GROUP_ID));
    recovery->setName(RECOVERY_GROUP_NAME);
    recovery->setContentRefs({refs->createContentRef("/data/a.png", nullptr), refs->createContentRef("/data/b c.mp3", nullptr)});
    auto empty = factory.createGroup(std::nullopt);
    empty->setName(QString::fromUtf8("Ünïcode \"quoted\" name"));
    source.addGroups({recovery, empty});
    ASSERT_EQ(empty->id().size(), 38u);

    ASSERT_TRUE(serializer.serialize(source, file("GroupSource.json")));
    const auto read = serializer.deserialize(file("GroupSource.json"));
    ASSERT_EQ(read->groups().size(), 2u);
    for (std::size_t index = 0; index < 2; ++index) {
        const auto& written = *source.groups()[index];
        const auto& back = *read->groups()[index];
        EXPECT_EQ(back.id(), written.id());
        EXPECT_EQ(back.name(), written.name());
        EXPECT_EQ(pathsOf(back), pathsOf(written));
    }
    EXPECT_EQ(read->groupByID(RECOVERY_GROUP_ID)->name(), RECOVERY_GROUP_NAME);
    EXPECT_EQ(read->groupByName(empty->name())->id(), empty->id());
    EXPECT_EQ(read->groupByID("{unknown}"), nullptr);
}

TEST_F(GroupFileTest, HostileFilesGiveAClearErrorAndNoSource)
{
    const QByteArray valid = R"({"formatVersion": 1, "groups": [{"id": "{a}", "name": "A", "contents": ["/x.png"]}]})";
    ASSERT_NO_THROW(serializer.deserialize(writeGroupFile("valid.json", valid)));
    struct Case
    {
        const char* name;
        QByteArray bytes;
        const char* inMessage;
    };
    const Case cases[] = {
        {"missing id", R"({"formatVersion": 1, "groups": [{"name": "A", "contents": []}]})", "lacks \"id\""},
        {"missing groups", R"({"formatVersion": 1})", "\"groups\""},
        {"missing version", R"({"groups": []})", "formatVersion"},
        {"wrong type of name", R"({"formatVersion": 1, "groups": [{"id": "{a}", "name": 5, "contents": []}]})", "\"name\""},
        {"contents not an array", R"({"formatVersion": 1, "groups": [{"id": "{a}", "name": "A", "contents": "x"}]})", "contents"},
        {"content not a text", R"({"formatVersion": 1, "groups": [{"id": "{a}", "name": "A", "contents": ["/a", 7]}]})", "path text"},
        {"group not an object", R"({"formatVersion": 1, "groups": [[]]})", "not an object"},
        {"repeated id", R"({"formatVersion": 1, "groups": [{"id": "{a}", "name": "A", "contents": []},
                                                          {"id": "{a}", "name": "B", "contents": []}]})", "repeated"},
        {"huge version", R"({"formatVersion": 1e308, "groups": []})", "formatVersion"},
        {"huge number as id", R"({"formatVersion": 1, "groups": [{"id": 123456789012345678901234567890, "name": "A", "contents": []}]})", "\"id\""},
        {"out of range number", R"({"formatVersion": 1e999, "groups": []})", "unusable"},
        {"deep nesting", QByteArray(100000, '[') + QByteArray(100000, ']'), "unusable"},
        {"truncated", valid.left(valid.size() - 3), "not JSON"},
        {"empty", "", "not JSON"},
        {"not an object", "[1,2,3]", "not a JSON object"},
    };
    for (const Case& c : cases) {
        try {
            serializer.deserialize(writeGroupFile("hostile.json", c.bytes));
            ADD_FAILURE() << c.name << ": read without error";
        } catch (const BaseException& error) {
            EXPECT_NE(std::string(error.what()).find(c.inMessage), std::string::npos) << c.name << ": " << error.what();
        }
    }
}

TEST_F(GroupFileTest, TheLargestAllowedGroupCountReadsInLinearTime)
{
    QByteArray bytes = R"({"formatVersion": 1, "groups": [)";
    for (int index = 0; index < ContentGroupSourceSerializer::maxGroups; ++index)
        bytes += (index ? "," : "") + QByteArray(R"({"id": "{g)") + QByteArray::number(index) + R"(}", "name": "", "contents": []})";
    bytes += "]}";
    ThreadCpuTimer cpu;
    const auto read = serializer.fromBytes(bytes, "many.json");
    // Comparing each new group with all before it would take minutes; reading takes about a second
    // under the sanitizers.
    EXPECT_LT(cpu.milliseconds(), 45000.0);
    EXPECT_EQ(read->groups().size(), static_cast<std::size_t>(ContentGroupSourceSerializer::maxGroups));
    EXPECT_EQ(read->groupByID("{g99999}"), read->groups().back());
    bytes.insert(bytes.size() - 2, R"(,{"id": "{one too many}", "name": "", "contents": []})");
    EXPECT_THROW(serializer.fromBytes(bytes, "too-many.json"), BaseException);
}

TEST_F(GroupFileTest, OversizedFilesAreRefusedUnread)
{
    QFile big(dir.filePath("big.json"));
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    ASSERT_TRUE(big.resize(ContentGroupSourceSerializer::maxFileSize + 1));
    big.close();
    EXPECT_THROW(serializer.deserialize(file("big.json")), BaseException);
    EXPECT_THROW(serializer.deserialize(file("missing.json")), BaseException);
}

TEST_F(GroupFileTest, AFailureLateInTheFileMakesNoReferencesVisible)
{
    // The first group is fine, the second is not: the caller keeps its own source, and nothing
    // of the file reaches it.
    ContentGroupSource held;
    held.addGroups({std::make_shared<ContentGroup>("{kept}", "Kept")});
    std::shared_ptr<IContentGroupSource> current(&held, [](IContentGroupSource*) {});
    const auto bad = writeGroupFile(
        "late.json", R"({"formatVersion": 1, "groups": [{"id": "{a}", "name": "A", "contents": ["/a.png"]},
                                                       {"id": "{b}", "name": "B"}]})");
    try {
        current = serializer.deserialize(bad);
    } catch (const BaseException&) {
    }
    EXPECT_EQ(current.get(), &held);
    ASSERT_EQ(held.groups().size(), 1u);
    EXPECT_EQ(held.groups()[0]->id(), "{kept}");
}

} // namespace
} // namespace JXV::content
