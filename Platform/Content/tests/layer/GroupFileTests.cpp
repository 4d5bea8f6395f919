/*
 * Checks reading and writing of content group files: round trips, refusal of damaged or oversized
 * input, and the references a read leaves behind. GroupFileTest works with a simple reference
 * factory that makes each path at once, so its tests are about the file format.
 * GroupFileReferenceTest uses the real ContentRefFactory over a path provider whose named location
 * can be moved, so the order of reading, moving and asking for a path decides what its tests see.
 * Bad input has to end in a BaseException, in several tests with a message naming the fault.
 */
#include "../ContentTestSupport.h"

#include <Content/ContentGroups.h>
#include <Content/ContentServices.h>

#include <Content/AbstractContents.h>
#include <Content/ISimpleContentSource.h>

#include <Core/BaseException.h>
#include <Core/FileSystem/PathProvider.h>
#include <Core/testing/CpuTime.h>

#include <QDir>

#include <gtest/gtest.h>

#include <thread>
#include <vector>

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

// Lists the resolved paths in the group's order, so two lists compare equal only if the order
// matches too. Each reference must be set and have a path, as neither pointer is checked.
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
    // Only builds the path; the file need not exist. The tests use it for files still to be
    // written and for one that stays absent.
    std::shared_ptr<FileSystem::IPath> file(const QString& name) { return test::pathOf(dir.filePath(name)); }

    // Returns the path of the written file, so the call can stand directly as the argument of
    // deserialize.
    std::shared_ptr<FileSystem::IPath> writeGroupFile(const QString& name, const QByteArray& bytes)
    {
        test::writeFile(dir.filePath(name), bytes);
        return file(name);
    }

    // Declared first and so destroyed last: the directory is removed only after the serializer and
    // factories are gone.
    QTemporaryDir dir;
    std::shared_ptr<PathRefFactory> refs = std::make_shared<PathRefFactory>();
    // Takes refs in its initializer, so it has to stay below that member.
    ContentGroupSourceSerializer serializer{refs};
    ContentGroupFactory factory;
};

TEST_F(GroupFileTest, GroupsReadBackEqualToTheWrittenSource)
{
    ContentGroupSource source;
    auto recovery = factory.createGroup(std::string(RECOVERY_GROUP_ID));
    recovery->setName(RECOVERY_GROUP_NAME);
    recovery->setContentRefs({refs->createContentRef("/data/a.png", nullptr), refs->createContentRef("/data/b c.mp3", nullptr)});
    // Without a given id the factory supplies one, 38 characters long, which the file has to bring
    // back unchanged. This group has no references, so an empty list is covered too, along with
    // quotes and non-ASCII letters in the name.
    auto empty = factory.createGroup(std::nullopt);
    empty->setName(QString::fromUtf8("Ünïcode \"quoted\" name"));
    source.addGroups({recovery, empty});
    ASSERT_EQ(empty->id().size(), 38u);

    ASSERT_TRUE(serializer.serialize(source, file("GroupSource.json")));
    const auto read = serializer.deserialize(file("GroupSource.json"));
    ASSERT_EQ(read->groups().size(), 2u);
    // Compares by position: the groups must come back in the order in which they were added, not
    // merely be present.
    for (std::size_t index = 0; index < 2; ++index) {
        const auto& written = *source.groups()[index];
        const auto& back = *read->groups()[index];
        EXPECT_EQ(back.id(), written.id());
        EXPECT_EQ(back.name(), written.name());
        EXPECT_EQ(pathsOf(back), pathsOf(written));
    }
    EXPECT_EQ(read->groupByID(RECOVERY_GROUP_ID)->name(), RECOVERY_GROUP_NAME);
    EXPECT_EQ(read->groupByName(empty->name())->id(), empty->id());
    // An unknown id gives null, not an exception.
    EXPECT_EQ(read->groupByID("{unknown}"), nullptr);
}

TEST_F(GroupFileTest, HostileFilesGiveAClearErrorAndNoSource)
{
    // The sound file is read first as a control: it shows that the frame shared by many rows below
    // is accepted, so their refusal comes from the one defect each has. It is also the text that
    // the "truncated" row cuts.
    const QByteArray valid = R"({"formatVersion": 1, "groups": [{"id": "{a}", "name": "A", "contents": ["/x.png"]}]})";
    ASSERT_NO_THROW(serializer.deserialize(writeGroupFile("valid.json", valid)));
    struct Case
    {
        const char* name;
        QByteArray bytes;
        // A part of the message that the error must contain, so that a file refused for another
        // reason than the intended one fails the test.
        const char* inMessage;
    };
    // The two huge versions take different ways: 1e308 still fits a double and has to be refused
    // as a version, while 1e999 exceeds a double's range and is reported as unusable. Cutting
    // three bytes from the valid text removes the closing marks of the group, the list and the
    // outer object, so the truncated row ends after the contents list.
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
            // Each row overwrites the same file. Only BaseException is caught; any other exception
            // type leaves the loop and fails the test.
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
    // Each id has its own number, since a repeated id would refuse the file, and the comma is left
    // out before the first entry, where JSON does not allow one.
    for (int index = 0; index < ContentGroupSourceSerializer::maxGroups; ++index)
        bytes += (index ? "," : "") + QByteArray(R"({"id": "{g)") + QByteArray::number(index) + R"(}", "name": "", "contents": []})";
    bytes += "]}";
    // Started once the text is complete, so building it does not count towards the limit.
    ThreadCpuTimer cpu;
    const auto read = serializer.fromBytes(bytes, "many.json");
    // Comparing each new group with all before it would take minutes; reading takes about a second
    // under the sanitizers.
    EXPECT_LT(cpu.milliseconds(), 45000.0);
    EXPECT_EQ(read->groups().size(), static_cast<std::size_t>(ContentGroupSourceSerializer::maxGroups));
    // Ids count from {g0}, so the last one is {g99999} only while maxGroups is 100000; changing
    // that limit means changing this id.
    EXPECT_EQ(read->groupByID("{g99999}"), read->groups().back());
    // Goes in before the closing "]}", so the text stays well formed. The id is new as well, which
    // leaves the count of maxGroups + 1 as the reason for the refusal.
    bytes.insert(bytes.size() - 2, R"(,{"id": "{one too many}", "name": "", "contents": []})");
    EXPECT_THROW(serializer.fromBytes(bytes, "too-many.json"), BaseException);
}

TEST_F(GroupFileTest, OversizedFilesAreRefusedUnread)
{
    QFile big(dir.filePath("big.json"));
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    // Sets the length to one byte above the limit without a text having to be built in memory.
    ASSERT_TRUE(big.resize(ContentGroupSourceSerializer::maxFileSize + 1));
    big.close();
    EXPECT_THROW(serializer.deserialize(file("big.json")), BaseException);
    // A file that does not exist must fail with the same exception type, so callers need one
    // handler for both.
    EXPECT_THROW(serializer.deserialize(file("missing.json")), BaseException);
}

TEST_F(GroupFileTest, AFailureLateInTheFileMakesNoReferencesVisible)
{
    // The first group is fine, the second is not: the caller keeps its own source, and nothing
    // of the file reaches it.
    ContentGroupSource held;
    held.addGroups({std::make_shared<ContentGroup>("{kept}", "Kept")});
    // The source lives on the stack, so the pointer gets a deleter that does nothing; the default
    // one would delete an object that was not made with new.
    std::shared_ptr<IContentGroupSource> current(&held, [](IContentGroupSource*) {});
    // Group {a} is complete and {b} lacks its contents, so the failure comes after one group could
    // already have been read.
    const auto bad = writeGroupFile(
        "late.json", R"({"formatVersion": 1, "groups": [{"id": "{a}", "name": "A", "contents": ["/a.png"]},
                                                       {"id": "{b}", "name": "B"}]})");
    try {
        // The assignment takes place only if deserialize returns. When it throws, current still
        // points to held, and this is how a caller keeps its old source.
        current = serializer.deserialize(bad);
    } catch (const BaseException&) {
    }
    EXPECT_EQ(current.get(), &held);
    ASSERT_EQ(held.groups().size(), 1u);
    EXPECT_EQ(held.groups()[0]->id(), "{kept}");
}

// Group files read through the layer's own reference factory over a named user content folder, as
// the host reads them.
class GroupFileReferenceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A failed assertion in SetUp keeps the test body from running, so no test works with an
        // unusable directory.
        ASSERT_TRUE(before.isValid() && after.isValid());
        // Texts starting with $(UserContent) now resolve below the first directory, and their
        // paths carry the USER tag.
        provider->registerPath("UserContent", before.path(), {"USER"});
        ASSERT_TRUE(QDir().mkpath(before.filePath("Data")));
        // Only a.png is written. The reference to b.png names a place without a file, which gives
        // the tests an unavailable reference.
        test::writeFile(before.filePath("Data/a.png"), "png");
    }

    // Takes the texts with their location names unresolved, from the first group only; the source
    // must have at least one group.
    static QStringList textsOf(const IContentGroupSource& source)
    {
        QStringList texts;
        for (const auto& ref : source.groups().front()->contentRefs())
            texts << ref->path()->unresolvedPath();
        return texts;
    }

    QTemporaryDir before;
    QTemporaryDir after;
    // Shared by the path factories of these tests, so registering UserContent again moves the name
    // for all of them at once. It stands above refs and serializer because their initializers
    // build on it in turn.
    std::shared_ptr<FileSystem::PathProvider> provider = std::make_shared<FileSystem::PathProvider>();
    std::shared_ptr<ContentRefFactory> refs =
        std::make_shared<ContentRefFactory>(std::make_shared<FileSystem::PathFactory>(provider), nullptr);
    std::shared_ptr<ContentGroupSourceSerializer> serializer = std::make_shared<ContentGroupSourceSerializer>(refs);
    // The same four texts in the same order as in bytes below. Tests pair them with references by
    // index, so a change to one needs the same change to the other.
    const QStringList texts{"$(UserContent)/Data/a.png", "$(UserContent)/Data/b.png", "/plain/c.png",
                            "https://pictures.example/d.png"};
    QByteArray bytes = R"({"formatVersion": 1, "groups": [{"id": "{a}", "name": "A", "contents": [)"
        R"("$(UserContent)/Data/a.png", "$(UserContent)/Data/b.png", "/plain/c.png", "https://pictures.example/d.png"]}]})";
};

// A reference makes its path when first asked; the path is the one its text named when the file was
// read, as if it had been made then, even when the named location moved in between.
TEST_F(GroupFileReferenceTest, ReferencesNameThePlaceOfTheirReadEvenAfterTheLocationMoves)
{
    // A factory with a source to look contents up in makes every path while it reads.
    auto atOnce = std::make_shared<ContentRefFactory>(std::make_shared<FileSystem::PathFactory>(provider), nullptr);
    // The source is empty, so looking up contents finds nothing and both factories should give
    // references without content.
    atOnce->addContentSource(std::make_shared<SimpleContentSource>("Empty"));
    const auto read = serializer->fromBytes(bytes, "GroupSource.json");
    const auto readAtOnce = ContentGroupSourceSerializer(atOnce).fromBytes(bytes, "GroupSource.json");
    // The move comes after the first two reads and before the third. No path of the first read has
    // been asked for yet, so the checks below are the first to ask, with the name already pointing
    // elsewhere.
    provider->registerPath("UserContent", after.path(), {"USER"});
    const auto readLater = serializer->fromBytes(bytes, "GroupSource.json");

    const auto own = read->groups().front()->contentRefs();
    const auto made = readAtOnce->groups().front()->contentRefs();
    const auto later = readLater->groups().front()->contentRefs();
    ASSERT_EQ(own.size(), 4u);
    ASSERT_EQ(made.size(), 4u);
    for (std::size_t index = 0; index < own.size(); ++index) {
        SCOPED_TRACE(texts[static_cast<int>(index)].toStdString());
        // The references read at once serve as the expected values: their paths were made before
        // the move, so a path made late must equal them.
        EXPECT_EQ(own[index]->path()->toString(), made[index]->path()->toString());
        EXPECT_EQ(own[index]->path()->unresolvedPath(), texts[static_cast<int>(index)]);
        EXPECT_EQ(own[index]->isAvailable(), made[index]->isAvailable());
        EXPECT_EQ(own[index]->content(), nullptr);
        EXPECT_TRUE(own[index]->isEqual(made[index]));
        // Compares pointers: a second call has to return the path made by the first, not an equal
        // new one.
        EXPECT_EQ(own[index]->path(), own[index]->path());
        // Only the first two texts go through the named location registered with the USER tag; the
        // plain path and the web address do not.
        EXPECT_EQ(own[index]->path()->hasTag("USER"), index < 2);
    }
    EXPECT_EQ(own[0]->path()->toString(), QDir::cleanPath(before.filePath("Data/a.png")));
    EXPECT_TRUE(own[0]->isAvailable());
    EXPECT_EQ(later[0]->path()->toString(), QDir::cleanPath(after.filePath("Data/a.png")));
    // Nothing was written below the second directory, so the same text now names a file that is
    // not there.
    EXPECT_FALSE(later[0]->isAvailable());
    // References are equal by the place they name, not by their text. The one to a.png differs
    // between the two reads, while /plain/c.png uses no named location and stays equal.
    EXPECT_FALSE(own[0]->isEqual(later[0]));
    EXPECT_TRUE(own[2]->isEqual(later[2]));
    // What is written back is the text as read, whichever place it names.
    EXPECT_EQ(textsOf(*read), texts);
    EXPECT_EQ(serializer->toBytes(*read), serializer->toBytes(*readLater));
}

TEST_F(GroupFileReferenceTest, AReferenceOutlivesItsSourceSerializerAndFactories)
{
    auto read = serializer->fromBytes(bytes, "GroupSource.json");
    // The path of this reference has not been asked for, so it must still be makeable after the
    // objects that made the reference are released. The provider itself stays alive in the
    // fixture.
    const auto kept = read->groups().front()->contentRefs()[1];
    read.reset();
    serializer.reset();
    refs.reset();
    EXPECT_EQ(kept->path()->toString(), QDir::cleanPath(before.filePath("Data/b.png")));
    EXPECT_FALSE(kept->isAvailable());
}

TEST_F(GroupFileReferenceTest, ThreadsAskingFirstTogetherShareOnePath)
{
    const auto read = serializer->fromBytes(bytes, "GroupSource.json");
    const auto ref = read->groups().front()->contentRefs()[0];
    // Sized before the threads start, so the slots do not move while threads hold references to
    // them, and each thread writes only its own slot. The results are read after all threads are
    // joined, which is why no lock is needed here.
    std::vector<std::shared_ptr<FileSystem::IPath>> seen(8);
    std::vector<std::thread> threads;
    for (auto& slot : seen)
        threads.emplace_back([&slot, &ref] { slot = ref->path(); });
    for (auto& thread : threads)
        thread.join();
    // Pointer equality with the first slot shows that eight competing first calls gave one path
    // object, not several equal ones.
    for (const auto& path : seen)
        EXPECT_EQ(path, seen.front());
    EXPECT_TRUE(seen.front() && seen.front()->exists());
}

// Read together or one by one, each text gives the same reference, or none.
TEST_F(GroupFileReferenceTest, ReferencesMadeTogetherAreThoseMadeOneByOne)
{
    auto atOnce = std::make_shared<ContentRefFactory>(std::make_shared<FileSystem::PathFactory>(provider), nullptr);
    const auto source = std::make_shared<SimpleContentSource>("Held");
    const auto held = std::make_shared<AbstractBasicContent>(IMAGE_CONTENT_TYPE, QStringLiteral("A"));
    // The content is given its place through the preview path alone, and the last check of this
    // test expects it to be found by that path.
    held->setPreviewPath(std::make_shared<FileSystem::PathFactory>(provider)->createPath("$(UserContent)/Data/a.png"));
    source->addContent(held);
    atOnce->addContentSource(source);
    // Index 3 repeats index 0 to show that a text occurring twice gets a reference both times.
    // Others are an empty text, one with a null character inside, an unclosed location name, and a
    // registered name with one letter more.
    const std::vector<QString> paths{"$(UserContent)/Data/a.png", "$(UserContent)/Data/b.png", "$(Nowhere)/x.png",
                                     "$(UserContent)/Data/a.png", QString(), QStringLiteral("a") + QChar(0) + "b",
                                     "/plain/c.png", "$(UserContent", "$(UserContentX)/y.png", "https://x.example/e"};
    // The same checks run for a factory without sources and for one that has the content to a.png,
    // so both ways of making references are compared with their single-call form.
    for (const auto* factory : {refs.get(), atOnce.get()}) {
        const auto together = factory->createContentRefs(paths, nullptr);
        // One result per text, null where there is no reference, so that results and texts keep
        // matching by index.
        ASSERT_EQ(together.size(), paths.size());
        for (std::size_t index = 0; index < paths.size(); ++index) {
            SCOPED_TRACE(paths[index].toStdString());
            const auto single = factory->createContentRef(paths[index], nullptr);
            ASSERT_EQ(together[index] != nullptr, single != nullptr);
            if (!single)
                continue;
            EXPECT_EQ(together[index]->path()->toString(), single->path()->toString());
            EXPECT_EQ(together[index]->path()->unresolvedPath(), paths[index]);
            EXPECT_EQ(together[index]->content(), single->content());
        }
        // Indexes 2 and 8 use names that are not registered. $(UserContentX) has to fail although
        // it begins with a known name, so names must match as a whole.
        EXPECT_EQ(together[2], nullptr);
        EXPECT_EQ(together[8], nullptr);
    }
    EXPECT_EQ(atOnce->createContentRefs(paths, nullptr)[3]->content(), held);
}

// The first entry of a group that fails, in the file's order, names the fault.
TEST_F(GroupFileReferenceTest, TheFirstFaultyEntryNamesTheFault)
{
    // The contents text goes between the brackets of an otherwise sound group. The first two rows
    // hold the same two faults in opposite order, and the expected message changes with the order.
    // An empty text is reported like a wrong type, and with two unknown locations the earlier one
    // is named.
    const struct
    {
        const char* contents;
        const char* inMessage;
    } cases[] = {
        {R"("$(Nowhere)/a.png", 7)", "names no place: '$(Nowhere)/a.png'"},
        {R"("/a.png", 7, "$(Nowhere)/a.png")", "not a path text"},
        {R"("/a.png", "", "$(Nowhere)/a.png")", "not a path text"},
        {R"("/a.png", "$(Elsewhere)/b.png", "$(Nowhere)/a.png")", "names no place: '$(Elsewhere)/b.png'"},
    };
    for (const auto& c : cases) {
        const QByteArray file = QByteArray(R"({"formatVersion": 1, "groups": [{"id": "{a}", "name": "A", "contents": [)")
            + c.contents + "]}]}";
        try {
            serializer->fromBytes(file, "GroupSource.json");
            ADD_FAILURE() << c.contents << ": read without error";
        } catch (const BaseException& error) {
            EXPECT_NE(std::string(error.what()).find(c.inMessage), std::string::npos) << c.contents << ": " << error.what();
        }
    }
}

} // namespace
} // namespace JXV::content
