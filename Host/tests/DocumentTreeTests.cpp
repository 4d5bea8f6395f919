/*
 * Takes documents through the host's tree layout and back and checks that nothing is lost, that
 * damaged or oversized input is refused with a clear message, and that a failed save leaves the
 * old file alone. The round trip tests share one pattern: build a sample, write it, read the text
 * back, compare the trees, write again, and then change one value to prove that the comparison
 * notices it. Fixtures derived from ModelLibrariesTest supply the factories for this, and the
 * start screen test does without them. The hostile file tests add a temporary folder and a CPU
 * clock, so that they also bound the cost of reading.
 */
#include "HostTestSupport.h"

#include <Core/BaseException.h>
#include <Core/LogCapture.h>
#include <Core/testing/CpuTime.h>
#include <Core/testing/FileSizeLimit.h>
#include <Host/DocumentTree.h>
#include <Host/HostStartScreen.h>
#include <Host/SampleDocument.h>
#include <Plinth/IGenericNodeFactory.h>
#include <Plinth/INode.h>
#include <Tessel/IArithmeticTableItem.h>
#include <Tessel/IMathGridItem.h>
#include <Tessel/INumberOperationsItem.h>
#include <Tessel/ISingleWrittenMethodItem.h>
#include <Tessel/ITextBoxItem.h>
#include <Tessel/ITimeItem.h>
#include <Serialization/ISerializationFactoryManager.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <string>
#include <vector>

using namespace JXV;
using namespace JXV::worksheet::model;
using serialization::Json;

namespace {

// An empty fixture over ModelLibrariesTest, from which the tests take nodeFactory(),
// factoryManager() and read(). HostileFileTest below extends it.
class DocumentTreeTest : public Host::test::ModelLibrariesTest
{
};

// The node types of the first page's items in a saved tree, in order.
std::vector<std::string> firstPageItemTypes(const Json& saved)
{
    std::vector<std::string> types;
    // Each at() throws when its key or index is missing, so a tree without a first page fails the
    // test and does not pass as an empty list.
    for (const Json& item : saved.at("root").at("children").at(0).at("children"))
        types.push_back(item.at("type").get<std::string>());
    return types;
}

} // namespace

TEST_F(DocumentTreeTest, SampleDocumentRoundTripsThroughTheFileLayout)
{
    // The two numbers are the pages and the items on each page, as the sizes checked below show.
    const auto document = Host::buildSampleDocument(*nodeFactory(), 3, 4);
    const Json saved = Host::DocumentTree::write(document);
    EXPECT_EQ(saved.at("root").at("type"), "DOCUMENT");
    EXPECT_EQ(saved.at("root").at("children").size(), 3u);
    EXPECT_EQ(saved.at("root").at("children").at(0).at("type"), "DOCUMENTPAGE");
    EXPECT_EQ(saved.at("root").at("children").at(0).at("children").size(), 4u);

    // Goes through text and not straight from the JSON value, so whatever does not survive being
    // dumped and parsed shows up as a difference.
    const auto readBack = read(Json::parse(saved.dump()));
    EXPECT_TRUE(Host::DocumentTree::equal(*document, *readBack));
    EXPECT_EQ(Host::DocumentTree::write(readBack), saved);

    // A changed item makes the trees differ.
    const auto item = readBack->hierarchy()->child(1)->hierarchy()->child(0);
    // Only the copy is changed: the first item of its second page goes, while the first page, the
    // page count and the original stay as they were.
    readBack->hierarchy()->child(1)->hierarchy()->removeChild(item);
    EXPECT_FALSE(Host::DocumentTree::equal(*document, *readBack));
}

// The text items of the sample worksheet come back equal; a text box saved in the older component
// layout is read through its factory's migration.
TEST_F(DocumentTreeTest, TextItemsRoundTripAndOlderTextBoxesMigrate)
{
    const auto document = Host::buildSampleDocument(*nodeFactory(), 2, 1);
    Host::addSampleTextItems(*nodeFactory(), *document);
    const Json saved = Host::DocumentTree::write(document);
    // The one item per page asked for above is the hyperlink, and the text items are appended
    // behind it. The list is compared in order, so a new or moved sample item has to be entered
    // here as well.
    EXPECT_EQ(firstPageItemTypes(saved),
              (std::vector<std::string>{"HYPERLINK_ITEM", "TEXTBOX_ITEM", "TEXTBOXEDITOR_ITEM", "NUMBERING_ITEM",
                                        "HANDWRITINGLINE_ITEM", "SPEECHBUBBLE_ITEM", "TEXTGRID_ITEM", "SOLUTION_ITEM",
                                        "IMAGESOLUTION_ITEM"}));
    const auto readBack = read(Json::parse(saved.dump()));
    EXPECT_TRUE(Host::DocumentTree::equal(*document, *readBack));
    EXPECT_EQ(Host::DocumentTree::write(readBack), saved);

    // In this older layout the line numbering sits in a "Components" list, under a key with its
    // own properties. After migration the same values are read from lineNumbers(): active, start
    // value 6, and placement 2 as BothSides.
    const Json old = Json::parse(R"J({"format": "VelmoraDocumentTree", "formatVersion": 1,
        "root": {"type": "DOCUMENT", "node": {}, "children": [{"type": "DOCUMENTPAGE", "node": {}, "children": [
          {"type": "NUMBERING_ITEM", "node": {"$(type)": "NumberingItem", "Components": [
             {"Key": "lineNumbers", "Properties": {"isActive": true, "startValue": 6, "placement": 2}}]}}]}]}})J");
    const auto migrated = read(old);
    // The numbering item is reached through the text box interface, so the type id checked next is
    // what tells it from a plain text box.
    const auto numbering = std::dynamic_pointer_cast<ITextBoxItem>(migrated->hierarchy()->child(0)->hierarchy()->child(0));
    ASSERT_NE(numbering, nullptr);
    EXPECT_EQ(numbering->type(), "NUMBERING_ITEM");
    EXPECT_TRUE(numbering->lineNumbers()->isActive());
    EXPECT_EQ(numbering->lineNumbers()->startValue(), 6);
    EXPECT_EQ(numbering->lineNumbers()->placement(), ITextItemLineNumbering::BothSides);
}

// The calculation items of the sample worksheet keep their settings; a changed one makes the trees
// differ.
TEST_F(DocumentTreeTest, CalculationItemsRoundTrip)
{
    const auto document = Host::buildSampleDocument(*nodeFactory(), 1, 1);
    Host::addSampleCalculationItems(*nodeFactory(), *document);
    const Json saved = Host::DocumentTree::write(document);
    EXPECT_EQ(firstPageItemTypes(saved),
              (std::vector<std::string>{"HYPERLINK_ITEM", "ARITHMETICTABLE_ITEM", "DECOMPOSITIONEXERCISE_ITEM",
                                        "MATHGRID_ITEM", "PARTIALWRITTENMETHODS_ITEM"}));
    // Position 0 is the hyperlink, so the arithmetic table stands at 1 and the math grid at 3,
    // here and in the read tree below.
    const Json& items = saved.at("root").at("children").at(0).at("children");
    EXPECT_EQ(items.at(1).at("node").at("colorTheme").at("baseColor"), Json::parse("[40, 120, 200, 255]"));
    EXPECT_EQ(items.at(3).at("node").at("cellStyle"), "DottedGrid");

    const auto readBack = read(Json::parse(saved.dump()));
    EXPECT_TRUE(Host::DocumentTree::equal(*document, *readBack));
    EXPECT_EQ(Host::DocumentTree::write(readBack), saved);

    const auto page = readBack->hierarchy()->child(0);
    const auto table = std::dynamic_pointer_cast<IArithmeticTableItem>(page->hierarchy()->child(1));
    ASSERT_NE(table, nullptr);
    // The trees were equal before and must differ now, so the sample's own value has to be false.
    table->colorTheme()->setForceWhiteResultBackground(true);
    EXPECT_FALSE(Host::DocumentTree::equal(*document, *readBack));
    // Puts the original value back, so that the last comparison can fail only because of the
    // grid's line colour.
    table->colorTheme()->setForceWhiteResultBackground(false);
    std::dynamic_pointer_cast<IMathGridItem>(page->hierarchy()->child(3))->setLineColor(QColor(160, 160, 164));
    EXPECT_FALSE(Host::DocumentTree::equal(*document, *readBack));
}

// The written-calculation items keep their settings; a changed one makes the trees differ.
TEST_F(DocumentTreeTest, WrittenMethodItemsRoundTrip)
{
    // With no items per page the sample page starts empty, so the first item added below stands at
    // position 0 and not behind a hyperlink.
    const auto document = Host::buildSampleDocument(*nodeFactory(), 1, 0);
    Host::addSampleWrittenMethodItems(*nodeFactory(), *document);
    const Json saved = Host::DocumentTree::write(document);
    EXPECT_EQ(firstPageItemTypes(saved), (std::vector<std::string>{"WRITTENMETHODS_ITEM", "SINGLEWRITTENMETHOD_ITEM",
                                                               "SINGLEPARTIALWRITTENMETHOD_ITEM"}));
    EXPECT_EQ(saved.at("root").at("children").at(0).at("children").at(0).at("node").at("subtractionMethod"),
              "American");
    const auto readBack = read(Json::parse(saved.dump()));
    EXPECT_TRUE(Host::DocumentTree::equal(*document, *readBack));
    EXPECT_EQ(Host::DocumentTree::write(readBack), saved);

    // A changed setting makes the trees differ.
    const auto single = std::dynamic_pointer_cast<ISingleWrittenMethodItem>(
        readBack->hierarchy()->child(0)->hierarchy()->child(1));
    ASSERT_NE(single, nullptr);
    // Counts as a change only while the sample's single calculation uses another method than the
    // Austrian one; the same choice in the sample would leave the trees equal.
    single->setSubtractionMethod(SubtractionMethod::Austrian);
    EXPECT_FALSE(Host::DocumentTree::equal(*document, *readBack));
}

// The number items keep their settings, the number operations item its own font and layout; a
// changed layout value makes the trees differ.
TEST_F(DocumentTreeTest, NumberItemsRoundTrip)
{
    const auto document = Host::buildSampleDocument(*nodeFactory(), 1, 0);
    Host::addSampleNumberItems(*nodeFactory(), *document);
    const Json saved = Host::DocumentTree::write(document);
    EXPECT_EQ(firstPageItemTypes(saved), (std::vector<std::string>{"NUMBERCOMPARISON_ITEM", "NUMBEROPERATIONS_ITEM"}));
    // Position 1 is the number operations item, behind the number comparison. This is a reference
    // into saved, which has to stay alive and unchanged while it is used.
    const Json& operationsJson = saved.at("root").at("children").at(0).at("children").at(1).at("node");
    EXPECT_EQ(operationsJson.at("fontProperties").at("faceName"), "Verdana");
    EXPECT_EQ(operationsJson.at("config").at("numRowsPerBlock"), 4);
    const auto readBack = read(Json::parse(saved.dump()));
    EXPECT_TRUE(Host::DocumentTree::equal(*document, *readBack));
    EXPECT_EQ(Host::DocumentTree::write(readBack), saved);

    const auto operations = std::dynamic_pointer_cast<INumberOperationsItem>(
        readBack->hierarchy()->child(0)->hierarchy()->child(1));
    ASSERT_NE(operations, nullptr);
    // Asks the model object and not the JSON, which shows that the layout was really taken over by
    // the item and not just carried along as text.
    EXPECT_EQ(operations->config()->rowCount(), 24);
    // Needs a sample that shows the remainder fields; otherwise this would change nothing and the
    // comparison would still find equal trees.
    operations->config()->setShowRemainderFields(false);
    EXPECT_FALSE(Host::DocumentTree::equal(*document, *readBack));
}

TEST_F(DocumentTreeTest, NodesOfUnknownTypesKeepTheirTypeAndKeys)
{
    // HOLOGRAM_PAGE is a type the factory does not know. It holds a list, a text and a child of a
    // known type, so the test shows that both the foreign keys and the tree below them survive.
    const Json saved = Json::parse(R"({"format": "VelmoraDocumentTree", "formatVersion": 1,
        "root": {"type": "DOCUMENT", "node": {},
                 "children": [{"type": "HOLOGRAM_PAGE", "node": {"beam": [1, 2], "colour": "teal"},
                               "children": [{"type": "DOCUMENTPAGE", "node": {}}]}]}})");
    const auto document = read(saved);
    const Json written = Host::DocumentTree::write(document);
    // Position 0 has to be the unknown node still: if reading dropped it or moved its child up,
    // the type check that follows would fail.
    const Json& unknown = written.at("root").at("children").at(0);
    EXPECT_EQ(unknown.at("type"), "HOLOGRAM_PAGE");
    EXPECT_EQ(unknown.at("node").at("beam"), Json::parse("[1, 2]"));
    EXPECT_EQ(unknown.at("node").at("colour"), "teal");
    EXPECT_EQ(unknown.at("children").at(0).at("type"), "DOCUMENTPAGE");
}

TEST_F(DocumentTreeTest, MalformedTreesAreRefusedWithAClearError)
{
    std::string deep = R"({"type": "DOCUMENT", "node": {}})";
    // Each turn wraps the tree in one more page, so the result has MAX_DEPTH + 3 levels: the
    // innermost node and MAX_DEPTH + 2 around it. That is past the limit whether or not the limit
    // counts the root.
    for (int i = 0; i < Host::DocumentTree::MAX_DEPTH + 2; ++i)
        deep = R"({"type": "DOCUMENTPAGE", "node": {}, "children": [)" + deep + "]}";

    // Each text is paired with a part of the message it has to cause. The checks have an order:
    // the case with version 9 also has a root without type and node, yet the version has to be
    // reported, since the rest of a newer layout cannot be judged.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"[]", "is not a VelmoraDocumentTree document"},
        {R"({"format": "Other", "formatVersion": 1, "root": {}})", "is not a VelmoraDocumentTree document"},
        {R"({"format": "VelmoraDocumentTree", "formatVersion": 9, "root": {}})", "newer than this application"},
        {R"({"format": "VelmoraDocumentTree", "formatVersion": 1})", "has no \"root\""},
        {R"({"format": "VelmoraDocumentTree", "formatVersion": 1, "root": []})", "'/root' is not an object"},
        {R"({"format": "VelmoraDocumentTree", "formatVersion": 1, "root": {"type": 5, "node": {}}})",
         "'/root' has no \"type\" text"},
        {R"({"format": "VelmoraDocumentTree", "formatVersion": 1, "root": {"type": "DOCUMENT"}})",
         "'/root' has no \"node\" object"},
        {R"({"format": "VelmoraDocumentTree", "formatVersion": 1,
             "root": {"type": "DOCUMENT", "node": {}, "children": {"a": 1}}})",
         "'/root' has \"children\" that are not a list"},
        {R"({"format": "VelmoraDocumentTree", "formatVersion": 1, "root": )" + deep + "}", "nests too deeply"},
    };
    LogCapture capture;
    for (const auto& [text, message] : cases) {
        SCOPED_TRACE(message);
        try {
            // All the texts are well-formed JSON, so the refusal has to come from the tree reader
            // and not from the parser.
            read(Json::parse(text));
            // Reached only when nothing was thrown; it also ends the test, so the remaining cases
            // are not run.
            FAIL() << "no exception";
        } catch (const BaseException& e) {
            EXPECT_NE(std::string(e.what()).find(message), std::string::npos) << e.what();
        }
    }
}

// What is saved streamed is byte for byte the JSON tree the nodes' toJson builds, dumped.
TEST_F(DocumentTreeTest, StreamedTextEqualsTheDumpedTree)
{
    const auto sample = Host::buildSampleDocument(*nodeFactory(), 3, 4);
    // The two ways of writing are separate code, so a node whose streamed form drifts from its
    // toJson is caught here.
    EXPECT_EQ(Host::DocumentTree::writeText(sample), Host::DocumentTree::write(sample).dump());

    // In a raw string the escapes reach the JSON parser untouched. The values cover what two
    // writers are likely to treat differently: a letter outside ASCII, quotes, a control
    // character, a fraction, a negative number and null.
    const auto unknown = read(Json::parse(R"({"format": "VelmoraDocumentTree", "formatVersion": 1,
        "root": {"type": "DOCUMENT", "node": {"niceName": "caf\u00e9 \"q\""},
                 "children": [{"type": "HOLOGRAM_PAGE", "node": {"beam": [1.5, -2], "n": null, "t": "\u0001"}}]}})"));
    EXPECT_EQ(Host::DocumentTree::writeText(unknown), Host::DocumentTree::write(unknown).dump());
}

// Saving writes compact text through a temporary file; a document that could not be read back is
// refused before the old file is touched.
TEST_F(DocumentTreeTest, SavesWhatItReadsBackAndKeepsTheOldFileWhenItCannot)
{
    QTemporaryDir folder;
    const QString fileName = folder.filePath("sheet.json");
    const auto sample = Host::buildSampleDocument(*nodeFactory(), 2, 2);
    Host::DocumentTree::save(sample, fileName);
    QFile file(fileName);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray saved = file.readAll();
    // The same QFile object is opened again further down, and opening a file that is still open
    // fails.
    file.close();
    EXPECT_EQ(saved.toStdString(), Host::DocumentTree::writeText(sample)) << "compact, as streamed";
    EXPECT_TRUE(Host::DocumentTree::equal(*sample, *Host::DocumentTree::load(fileName, factoryManager(), nodeFactory())));

    serialization::JsonLimits small;
    // One byte less than the two-page sheet needs. The sheet saved next has three pages and is
    // longer still, so it is certain to exceed the limit.
    small.maxBytes = std::size_t(saved.size()) - 1;
    const auto larger = Host::buildSampleDocument(*nodeFactory(), 3, 2);
    LogCapture capture;
    try {
        Host::DocumentTree::save(larger, fileName, small);
        FAIL() << "no exception";
    } catch (const BaseException& e) {
        EXPECT_NE(std::string(e.what()).find("was left unchanged"), std::string::npos) << e.what();
    }
    // Reads the file from disk again, so the old content is proved by its bytes and not just by
    // the message.
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), saved);
    file.close();
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{"sheet.json"}) << "no temporary file left";

    // A disk that fills up: the cause is named, and the old file stays whole.
    try {
        // Half the size of the old file, so the longer new text cannot be written in full. The
        // limit ends with the try block, before the file is opened and compared below.
        const ScopedFileSizeLimit limit(std::size_t(saved.size()) / 2);
        // Uses the default limits this time, so the document passes the size check and the failure
        // comes from writing.
        Host::DocumentTree::save(larger, fileName);
        FAIL() << "no exception";
    } catch (const BaseException& e) {
        // "File too large" is the system's own text for a write beyond the file size limit; the
        // message has to pass it on behind the file name.
        EXPECT_NE(std::string(e.what()).find("The document could not be saved to '" + fileName.toStdString() +
                                              "': File too large"),
                  std::string::npos)
            << e.what();
    }
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), saved);
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{"sheet.json"}) << "no temporary file left";
}

// The start screen lists the worksheets of the samples folder: documents of the host's layout (also
// written by hand, keys in another order) and containers, never the other JSON files beside them.
TEST(StartScreenWorksheets, OnlyDocumentsOfTheLayoutAreListed)
{
    QTemporaryDir folder;
    // The name alone does not decide for JSON files. FallbackContentSource.json has a format
    // version but no format, Other.json names another format and Empty.json has no content, so all
    // three are left out. Older.jxvdoc is listed although it holds just two bytes.
    const std::vector<std::pair<QString, QByteArray>> files = {
        {"Sheet.json", R"({"format":"VelmoraDocumentTree","formatVersion":1,"root":{}})"},
        {"ByHand.json", "{\n  \"formatVersion\": 1,\n  \"format\" : \"VelmoraDocumentTree\",\n  \"root\": {}\n}"},
        {"Older.jxvdoc", "PK"},
        {"FallbackContentSource.json", R"({"contents": [], "formatVersion": 1})"},
        {"Other.json", R"({"format":"SomethingElse"})"},
        {"Empty.json", ""},
        {"Sheet.png", "not listed either"},
    };
    for (const auto& [name, bytes] : files) {
        QFile file(folder.filePath(name));
        // Comparing the written count catches a short write. For Empty.json the count is 0, which
        // is a success here, as a failed write returns -1.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
    }
    QStringList listed;
    for (const auto& content : Host::recentWorksheetsIn(folder.path())->results())
        listed.append(content->getName());
    // Sorted because the order of the listing is not what is tested. The names come without their
    // suffix, so a listed Sheet.png would show up as a second "Sheet".
    listed.sort();
    EXPECT_EQ(listed, (QStringList{"ByHand", "Older", "Sheet"}));
}

// Hostile files: what would take minutes or unbounded memory is read quickly or refused with a clear
// error. The bounds are on the test thread's CPU time, generous for the instrumented build.
class HostileFileTest : public DocumentTreeTest
{
protected:
    // Writes the text into the test's own folder and returns the full path. The file is closed on
    // return, and a second call with the same name replaces the content. It uses EXPECT because
    // ASSERT cannot be used in a function that returns a value.
    QString writeFile(const QString& name, const std::string& text)
    {
        QFile file(m_folder.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        // Passing the length keeps a NUL byte inside the text from ending it early, which one of
        // the refused files depends on.
        file.write(text.data(), qint64(text.size()));
        return file.fileName();
    }
    // Takes the default limits, the same ones a document opened without special settings meets.
    std::shared_ptr<INode> load(const QString& fileName) const
    {
        return Host::DocumentTree::load(fileName, factoryManager(), nodeFactory());
    }
    // Call it last, after the work to be measured. The clock belongs to the fixture, and each test
    // gets a fixture of its own, so the cost of one test never counts against another.
    void expectWithin(double cpuMilliseconds) const
    {
        EXPECT_LT(m_cpu.milliseconds(), cpuMilliseconds)
            << "a cost that grows faster than the file takes many minutes here";
    }

    // Removed with the fixture, together with the files the test wrote into it.
    QTemporaryDir m_folder;
    ThreadCpuTimer m_cpu;
};

// Wide: 200,000 pages read, saved, read again and closed.
TEST_F(HostileFileTest, AWideTreeIsReadSavedReopenedAndClosedInSeconds)
{
    {
        // The inner block makes the document end before the time is checked, so taking down
        // 200,000 nodes counts as well.
        const QString wide = writeFile("wide.json", Host::emptyPagesDocumentText(200000));
        auto document = load(wide);
        EXPECT_EQ(document->hierarchy()->childCount(), 200000u);
        Host::DocumentTree::save(document, wide);
        // The new tree is complete before the assignment lets go of the old one, so for a moment
        // both are in memory.
        document = load(wide);
        EXPECT_EQ(document->hierarchy()->childCount(), 200000u);
    }
    expectWithin(500'000.0);
}

TEST_F(HostileFileTest, ManyWideObjectsAreReadInSeconds)
{
    std::string members;
    // Builds 19,999 different keys, "k0":0 to "k19998":19998, with a comma before each but the
    // first. A linear search for duplicates on every insert would need about 200 million
    // comparisons for one such object.
    for (int i = 0; i < 19999; ++i)
        members += (i ? ",\"k" : "\"k") + std::to_string(i) + "\":" + std::to_string(i);
    std::string text = R"({"format":"VelmoraDocumentTree","formatVersion":1,)"
                       R"("root":{"type":"DOCUMENT","node":{},"children":[)";
    // 32 such objects make 639,968 members. The type is unknown to the factory, so the keys have
    // to be kept and not skipped.
    for (int page = 0; page < 32; ++page)
        text += (page ? "," : "") + std::string(R"({"type":"HOLOGRAM_PAGE","node":{)") + members + "}}";
    text += "]}}";
    const auto document = load(writeFile("members.json", text));
    EXPECT_EQ(document->hierarchy()->childCount(), 32u);
    expectWithin(50'000.0);
}

TEST_F(HostileFileTest, WhatCannotBeReadIsRefusedWithAClearError)
{
    // The first case is over the limit by one: MAX_NODES pages and the document node above them.
    // The array case nests 100,000 levels where 512 are allowed, and the two margin cases check
    // that the message names the path of the bad part. The last text is built with its length of
    // 6, since the plain literal would end at the NUL after "123".
    const std::vector<std::pair<std::string, std::string>> refused = {
        {Host::emptyPagesDocumentText(int(Host::DocumentTree::MAX_NODES)),
         "more than 250000 nodes, the limit this application reads (MAX_NODES)"},
        {R"({"format":"VelmoraDocumentTree","formatVersion":1,"root":{"type":"DOCUMENT","node":{"x":)" +
             std::string(100000, '[') + std::string(100000, ']') + "}}}",
         "JSON nesting exceeds the limit of 512 levels"},
        {R"({"format":"VelmoraDocumentTree","formatVersion":1,"root":{"type":"DOCUMENT","node":{},)"
         R"("children":[{"type":"DOCUMENTPAGE","node":{"margin":5}}]}})",
         "at /root/children/0/node: The sub-object at '/root/children/0/node/margin' is number, not an object"},
        {R"({"format":"VelmoraDocumentTree","formatVersion":1,"root":{"type":"DOCUMENT","node":{},)"
         R"("children":[{"type":"DOCUMENTPAGE","node":{"margin":{"left":3}}}]}})",
         "The sub-object at '/root/children/0/node/margin' has no \"$(type)\""},
        {std::string("123\0{}", 6), "NUL byte"},
    };
    LogCapture capture;
    for (const auto& [text, message] : refused) {
        SCOPED_TRACE(message);
        try {
            // All cases share one file name, since writeFile replaces the content each time.
            load(writeFile("refused.json", text));
            FAIL() << "no exception";
        } catch (const BaseException& e) {
            EXPECT_NE(std::string(e.what()).find(message), std::string::npos) << e.what();
        }
    }

    // Over the size limit: refused before it is read.
    QFile huge(m_folder.filePath("huge.json"));
    ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
    // 3 << 30 is 3,221,225,472, too large for a 32-bit int, hence the conversion before the shift.
    // Resizing sets the length without writing that much data.
    ASSERT_TRUE(huge.resize(qint64(3) << 30)) << "a sparse file of 3 GiB";
    huge.close();
    try {
        load(huge.fileName());
        FAIL() << "no exception";
    } catch (const BaseException& e) {
        // Compared as a whole: the message gives the full size of the file and the limit,
        // 67,108,864 bytes or 64 MiB.
        EXPECT_STREQ(e.what(), "JSON text of 3221225472 bytes exceeds the limit of 67108864 bytes");
    }
    expectWithin(50'000.0);
}

// The items with a font of their own keep it apart from their base font; a change of the own font
// makes the trees differ.
TEST_F(DocumentTreeTest, FontItemsRoundTrip)
{
    // Starts from an empty page again, so the operator field, the number table and the clock stand
    // at 0, 1 and 2.
    const auto document = Host::buildSampleDocument(*nodeFactory(), 1, 0);
    Host::addSampleFontItems(*nodeFactory(), *document);
    const Json saved = Host::DocumentTree::write(document);
    EXPECT_EQ(firstPageItemTypes(saved),
              (std::vector<std::string>{"OPERATORFIELD_ITEM", "VERIFIABLENUMBERTABLE_ITEM", "TIME_ITEM"}));
    const Json& items = saved.at("root").at("children").at(0).at("children");
    // The item's own font and its base font are saved under separate keys. The sample gives them
    // different faces, so a mix-up of the two could not pass unnoticed.
    EXPECT_EQ(items.at(0).at("node").at("fontProperties").at("faceName"), "Verdana");
    EXPECT_EQ(items.at(0).at("node").at("baseFontProperties").at("faceName"), "Arial");
    EXPECT_EQ(items.at(1).at("node").at("displayType"), "DombrelSignPostContour");
    EXPECT_EQ(items.at(2).at("node").at("labelVisiblity"), "LvShowTwoLabels");

    const auto readBack = read(Json::parse(saved.dump()));
    EXPECT_TRUE(Host::DocumentTree::equal(*document, *readBack));
    EXPECT_EQ(Host::DocumentTree::write(readBack), saved);

    const auto clock = std::dynamic_pointer_cast<ITimeItem>(readBack->hierarchy()->child(0)->hierarchy()->child(2));
    ASSERT_NE(clock, nullptr);
    // Changes a single attribute of the clock's own font. The sample has to set italic to
    // something other than 0 for the trees to differ.
    clock->fontProperties()->setItalic(0);
    EXPECT_FALSE(Host::DocumentTree::equal(*document, *readBack));
}
