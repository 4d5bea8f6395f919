// The archive's byte format: the worked example, the escapes of large numbers against an independent
// writer's files (legacy_archive_writer.py), random object graphs read back, and the read errors.

#include "ArchiveTestObjects.h"

#include <Strata/ObjectFactory.h>

#include <Core/BaseException.h>
#include <Core/LogCapture.h>

#include <QBuffer>
#include <QFile>

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

QByteArray fromHex(const char* hex) { return QByteArray::fromHex(hex); }

QByteArray dataFile(const char* name)
{
    QFile file(QStringLiteral(STRATA_TEST_DATA_DIR "/") + QLatin1String(name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    return file.readAll();
}

// A reading archive over its own copy of the bytes.
struct ReadingArchive
{
    explicit ReadingArchive(const QByteArray& bytes) : bytes(bytes)
    {
        device.setBuffer(&this->bytes);
        device.open(QIODevice::ReadOnly);
    }

    QByteArray bytes;
    QBuffer device;
    CBinaryArchive archive{device, CBinaryArchive::Read, 0, 0, 0};
};

std::string readError(const QByteArray& bytes, const QString& requested)
{
    ReadingArchive reading(bytes);
    try {
        std::unique_ptr<CSerializableObject> object(reading.archive.readObject(requested));
    } catch (const JXV::BaseException& e) {
        return e.what();
    }
    return "no error";
}

// The message of the error one more reference of an archive throws; what it reads without error
// belongs to the archive's earlier reads.
std::string referenceError(CBinaryArchive& archive, const QString& requested)
{
    try {
        archive.readObject(requested);
    } catch (const JXV::BaseException& e) {
        return e.what();
    }
    return "no error";
}

const char* const exampleHex = "FFFF0200050043497465 6D0A000000140000000200000001800700000008000000";

} // namespace

TEST(BinaryArchiveFormat, WritesTheWorkedExampleByteForByteAndReadsItBack)
{
    CItem first(10, 20);
    CItem second(7, 8);
    const QByteArray written = writeArchive({&first, &first, nullptr, &second});
    EXPECT_EQ(written.toHex(' '), fromHex(exampleHex).toHex(' '));
    EXPECT_EQ(written, dataFile("archive-example.bin"));

    ReadingArchive reading(written);
    std::unique_ptr<CSerializableObject> a(reading.archive.readObject("CItem"));
    CSerializableObject* again = reading.archive.readObject("CItem");
    CSerializableObject* none = reading.archive.readObject("CItem");
    std::unique_ptr<CSerializableObject> b(reading.archive.readObject("CItem"));
    EXPECT_TRUE(reading.archive.atEnd());

    auto* itemA = qobject_cast<CItem*>(a.get());
    auto* itemB = qobject_cast<CItem*>(b.get());
    ASSERT_NE(itemA, nullptr);
    ASSERT_NE(itemB, nullptr);
    EXPECT_EQ(again, itemA);
    EXPECT_EQ(none, nullptr);
    EXPECT_NE(itemA, itemB);
    EXPECT_EQ(std::make_pair(itemA->m_nA, itemA->m_nB), std::make_pair(10, 20));
    EXPECT_EQ(std::make_pair(itemB->m_nA, itemB->m_nB), std::make_pair(7, 8));
    // The class's stored schema while the object read itself, -1 again after.
    EXPECT_EQ(itemA->m_nSchemaSeen, 2);
    EXPECT_EQ(itemB->m_nSchemaSeen, 2);
    EXPECT_EQ(reading.archive.objectSchema(), -1);
}

// With 32764 fillers the item class takes number 32766 (the last in one tag) and the first item 32767
// (the first escaped); with 32765 the class takes 32767 (escaped, bit 31 set) and the last filler
// 32766. Each file is compared with this writer's bytes and read back.
TEST(BinaryArchiveFormat, EscapesNumbersFrom32767OnForObjectsAndClassesLikeTheReferenceWriter)
{
    for (const auto& [fileName, fillers] : {std::pair{"archive-escapes-class32766.bin", 32764},
                                            std::pair{"archive-escapes-class32767.bin", 32765}}) {
        SCOPED_TRACE(fileName);
        std::vector<std::unique_ptr<CEmpty>> empties(fillers);
        for (auto& empty : empties)
            empty = std::make_unique<CEmpty>();
        CItem first(1, 2);
        CItem second(3, 4);
        QList<const CSerializableObject*> sequence;
        for (const auto& empty : empties)
            sequence.append(empty.get());
        sequence << &first << &second << empties.back().get() << &first << &second;
        const QByteArray written = writeArchive(sequence);
        const QByteArray reference = dataFile(fileName);
        ASSERT_EQ(written.size(), reference.size());
        EXPECT_TRUE(written == reference);
        const QByteArray tail = reference.right(fillers == 32764 ? 24 : 28);
        EXPECT_EQ(tail.toHex(' ').toStdString(),
                  fillers == 32764
                      ? "fe ff 03 00 00 00 04 00 00 00 fd 7f ff 7f ff 7f 00 00 ff 7f 00 80 00 00"
                      : "ff 7f ff 7f 00 80 03 00 00 00 04 00 00 00 fe 7f ff 7f 00 80 00 00 ff 7f 01 80 00 00");

        ReadingArchive reading(reference);
        std::vector<std::unique_ptr<CSerializableObject>> read;
        for (int i = 0; i < fillers + 2; ++i)
            read.emplace_back(reading.archive.readObject("CSerializableObject"));
        EXPECT_EQ(reading.archive.readObject("CEmpty"), read[fillers - 1].get());
        EXPECT_EQ(reading.archive.readObject("CItem"), read[fillers].get());
        EXPECT_EQ(reading.archive.readObject("CItem"), read[fillers + 1].get());
        EXPECT_TRUE(reading.archive.atEnd());
        EXPECT_EQ(std::count_if(read.begin(), read.end(),
                                [](const auto& object) { return qobject_cast<CEmpty*>(object.get()) != nullptr; }),
                  fillers);
        const auto* item = qobject_cast<CItem*>(read[fillers + 1].get());
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(std::make_pair(item->m_nA, item->m_nB), std::make_pair(3, 4));
    }
    EXPECT_EQ(CCounted::live(), 0);
}

namespace {

// A random graph: a random recursive tree of nodes (depth grows with the logarithm of its size) whose
// leaves are sometimes items, with nulls and references to nodes written before the referring one
// (itself included) spread through the child lists, and top-level references after the root.
struct RandomGraph
{
    std::vector<std::unique_ptr<CSerializableObject>> objects;
    QList<const CSerializableObject*> topLevel;
};

RandomGraph makeRandomGraph(std::mt19937& random, int size)
{
    std::vector<std::vector<int>> treeChildren(size);
    for (int i = 1; i < size; ++i)
        treeChildren[std::uniform_int_distribution<int>(0, i - 1)(random)].push_back(i);

    RandomGraph graph;
    graph.objects.resize(size);
    for (int i = 0; i < size; ++i) {
        if (treeChildren[i].empty() && random() % 3 == 0)
            graph.objects[i] = std::make_unique<CItem>(static_cast<qint32>(random()), static_cast<qint32>(random()));
        else {
            auto node = std::make_unique<CNode>();
            node->m_nValue = static_cast<qint32>(random());
            graph.objects[i] = std::move(node);
        }
    }

    // Preorder: the order in which the writer meets the nodes.
    std::vector<int> preorder;
    std::vector<int> stack{0};
    while (!stack.empty()) {
        const int node = stack.back();
        stack.pop_back();
        preorder.push_back(node);
        for (auto child = treeChildren[node].rbegin(); child != treeChildren[node].rend(); ++child)
            stack.push_back(*child);
    }
    for (std::size_t position = 0; position < preorder.size(); ++position) {
        auto* node = qobject_cast<CNode*>(graph.objects[preorder[position]].get());
        if (!node)
            continue;
        for (const int child : treeChildren[preorder[position]])
            node->m_children.append(graph.objects[child].get());
        for (int extra = static_cast<int>(random() % 3); extra > 0; --extra) {
            const auto at = static_cast<int>(random() % (node->m_children.size() + 1));
            CSerializableObject* earlier =
                random() % 4 == 0 ? nullptr : graph.objects[preorder[random() % (position + 1)]].get();
            node->m_children.insert(at, earlier);
        }
    }
    graph.topLevel.append(graph.objects[0].get());
    for (int extra = static_cast<int>(random() % 4); extra > 0; --extra)
        graph.topLevel.append(random() % 4 == 0 ? nullptr : graph.objects[random() % size].get());
    return graph;
}

// Every object reachable from the roots, each once.
std::set<CSerializableObject*> reachable(const std::vector<CSerializableObject*>& roots)
{
    std::set<CSerializableObject*> seen;
    std::vector<CSerializableObject*> stack(roots.begin(), roots.end());
    while (!stack.empty()) {
        CSerializableObject* object = stack.back();
        stack.pop_back();
        if (!object || !seen.insert(object).second)
            continue;
        if (auto* node = qobject_cast<CNode*>(object))
            stack.insert(stack.end(), node->m_children.begin(), node->m_children.end());
    }
    return seen;
}

} // namespace

// The graph read back is written again to the same bytes: the same classes and values in the same
// order, and every reference to an object met before the same back-reference.
TEST(BinaryArchiveFormat, ReadsSeededRandomGraphsBackToTheSameGraph)
{
    std::mt19937 random(20261217);
    std::vector<int> sizes;
    for (int round = 0; round < 20; ++round)
        sizes.push_back(1 + static_cast<int>(random() % 300));
    sizes.insert(sizes.end(), {2000, 33000, 70000});
    for (const int size : sizes) {
        SCOPED_TRACE(size);
        const RandomGraph graph = makeRandomGraph(random, size);
        const QByteArray written = writeArchive(graph.topLevel);

        ReadingArchive reading(written);
        std::vector<CSerializableObject*> roots;
        for (int i = 0; i < graph.topLevel.size(); ++i)
            roots.push_back(reading.archive.readObject("CSerializableObject"));
        EXPECT_TRUE(reading.archive.atEnd());
        const std::set<CSerializableObject*> readObjects = reachable(roots);
        EXPECT_EQ(readObjects.size(), static_cast<std::size_t>(size));

        QList<const CSerializableObject*> readTopLevel(roots.begin(), roots.end());
        EXPECT_TRUE(writeArchive(readTopLevel) == written);
        for (int i = 0; i < graph.topLevel.size(); ++i)
            EXPECT_EQ(roots[i] == nullptr, graph.topLevel[i] == nullptr);
        for (CSerializableObject* object : readObjects)
            delete object;
    }
    EXPECT_EQ(CCounted::live(), 0);
}

TEST(BinaryArchiveFormat, ReportsEachReadErrorByItsMessage)
{
    CObjectFactory::s_helperConstructorMap["CNoMeta"] = {nullptr, [] { return new CItem(); }};
    const struct
    {
        const char* hex;
        const char* requested;
        std::string message;
    } cases[] = {
        {"FFFF 0000 0400 434E6168", "CItem", "Trying to read class 'CNah' - class type is not registered"},
        {"FFFF 0000 0700 434E6F4D657461", "CItem", "Trying to read class 'CNoMeta' - meta object not found"},
        {"0180", "CItem", "Trying to read class #1 - class-index is out-of-bounds: 1"},
        {"FFFF 0000 0D00 43506C61696E514F626A656374", "CItem",
         "Trying to load class 'CItem' - no serializable object created"},
        {"0500", "CItem", "Trying to load class 'CItem' - object-index is out-of-bounds: 5 > 1"},
        {"FFFF 0000 0500 434974656D 01000000 02000000", "CNode",
         "Trying to load class 'CNode' - object is of the wrong type"},
        {"FFFF 0000 0500 434974656D 01000000 02000000", "CUnknown",
         "Trying to load class 'CUnknown' - object is of the wrong type"},
    };
    JXV::LogCapture log;
    for (const auto& [hex, requested, message] : cases) {
        SCOPED_TRACE(hex);
        EXPECT_EQ(readError(fromHex(hex), QString::fromLatin1(requested)), message);
    }
    // Each error was logged at its throw site first.
    EXPECT_EQ(log.warnings().size(), std::size(cases));
    for (const std::string& warning : log.warnings())
        EXPECT_NE(warning.find("BinaryArchive.cpp("), std::string::npos) << warning;
    EXPECT_EQ(CCounted::live(), 0);
    EXPECT_EQ(CPlainQObject::s_nLive, 0);
    CObjectFactory::s_helperConstructorMap.erase("CNoMeta");
}

// One object referred to again and again, each time checked against the class asked for: more
// names than the reader remembers, the same text as a literal and as a new string, and known and
// unknown names in turn.
TEST(BinaryArchiveFormat, EachReferenceIsCheckedAgainstTheClassAskedForEveryTime)
{
    const struct
    {
        QString requested;
        bool accepted;
    } cases[] = {
        {QStringLiteral("CItem"), true},
        {QStringLiteral("CSerializableObject"), true},
        {QStringLiteral("CNode"), false},
        {QStringLiteral("CEmpty"), false},
        {QStringLiteral("CChain"), false},
        {QString::fromStdString("CItem"), true},
        {QStringLiteral("CUnknown"), false},
        {QStringLiteral("CNode"), false},
        {QString::fromStdString("CSerializableObject"), true},
        {QStringLiteral("CItem"), true},
        {QStringLiteral("CEmpty"), false},
    };
    QByteArray bytes = fromHex("FFFF 0000 0500 434974656D 01000000 02000000");
    for (std::size_t i = 0; i < std::size(cases); ++i)
        bytes += fromHex("0200");
    JXV::LogCapture log;
    ReadingArchive reading(bytes);
    const std::unique_ptr<CSerializableObject> item(reading.archive.readObject("CItem"));
    for (const auto& [requested, accepted] : cases) {
        SCOPED_TRACE(requested.toStdString());
        if (accepted) {
            EXPECT_EQ(reading.archive.readObject(requested), item.get());
        } else {
            EXPECT_EQ(referenceError(reading.archive, requested),
                      "Trying to load class '" + requested.toStdString() + "' - object is of the wrong type");
        }
    }
    EXPECT_TRUE(reading.archive.atEnd());
}

TEST(BinaryArchiveFormat, NullPassesEveryTypeCheckAndTheStreamOperatorsAcceptAnySerializableClass)
{
    EXPECT_EQ(writeArchive({nullptr}), fromHex("0000"));
    {
        ReadingArchive reading(fromHex("0000"));
        EXPECT_EQ(reading.archive.readObject("CNothingKnown"), nullptr);
    }
    CItem item(5, 6);
    CEmpty empty;
    QBuffer device;
    device.open(QIODevice::WriteOnly);
    {
        CBinaryArchive archive(device, CBinaryArchive::Write, 0, 0, 0);
        archive << &item << static_cast<const CSerializableObject*>(&empty);
    }
    ReadingArchive reading(device.data());
    CSerializableObject* first = nullptr;
    CSerializableObject* second = nullptr;
    reading.archive >> first >> second;
    const std::unique_ptr<CSerializableObject> owned[] = {std::unique_ptr<CSerializableObject>(first),
                                                          std::unique_ptr<CSerializableObject>(second)};
    EXPECT_NE(qobject_cast<CItem*>(first), nullptr);
    EXPECT_NE(qobject_cast<CEmpty*>(second), nullptr);
}

// The name field holds at most 511 bytes; both ends of that range are read unchanged.
TEST(BinaryArchiveFormat, ReadsClassNamesOfNoneAndOf511Bytes)
{
    for (const int length : {0, 1, 511}) {
        SCOPED_TRACE(length);
        const std::string name(length, 'N');
        CObjectFactory::s_helperConstructorMap[name] = {&CItem::staticMetaObject, [] { return new CItem(); }};
        QByteArray bytes = fromHex("FFFF 0900");
        bytes.append(static_cast<char>(length & 0xFF)).append(static_cast<char>(length >> 8));
        bytes.append(QByteArray::fromStdString(name)).append(fromHex("0B000000 0C000000"));
        ReadingArchive reading(bytes);
        const std::unique_ptr<CSerializableObject> object(reading.archive.readObject("CItem"));
        const auto* item = qobject_cast<CItem*>(object.get());
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->m_nB, 12);
        EXPECT_EQ(item->m_nSchemaSeen, 9);
        CObjectFactory::s_helperConstructorMap.erase(name);
    }
}

// A class the factory knows under another name: the entry keeps the schema stored with it, so every
// later reference reports that schema.
TEST(BinaryArchiveFormat, AClassReadUnderAnotherNameKeepsItsStoredSchemaForLaterReferences)
{
    CObjectFactory::s_helperConstructorMap["COldItem"] = {&CItem::staticMetaObject, [] { return new CItem(); }};
    ReadingArchive reading(fromHex("FFFF 0500 0800 434F6C644974656D 01000000 02000000 0180 03000000 04000000"));
    const std::unique_ptr<CSerializableObject> first(reading.archive.readObject("CItem"));
    const std::unique_ptr<CSerializableObject> second(reading.archive.readObject("CItem"));
    EXPECT_EQ(qobject_cast<CItem*>(first.get())->m_nSchemaSeen, 5);
    EXPECT_EQ(qobject_cast<CItem*>(second.get())->m_nSchemaSeen, 5);
    CObjectFactory::s_helperConstructorMap.erase("COldItem");
}
