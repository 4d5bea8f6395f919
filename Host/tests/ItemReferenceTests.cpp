// References between the items of one document (a self-control field and the items whose solutions
// it presents) through the host's file layout: they come back as the pages' own items, on earlier
// and later pages alike.

#include "HostTestSupport.h"

#include <Core/BaseException.h>
#include <Core/LogCapture.h>
#include <Host/DocumentTree.h>
#include <Plinth/INodeFactory.h>
#include <Serialization/Json.h>
#include <Tessel/IDocumentNode.h>
#include <Tessel/IDocumentPage.h>
#include <Tessel/ILetterCloudItem.h>
#include <Tessel/INumberRayItem.h>
#include <Tessel/ISelfControlItem.h>
#include <Tessel/ITextBoxItem.h>

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace JXV;
using namespace JXV::worksheet::model;
using serialization::Json;

namespace {

using ItemList = std::vector<std::weak_ptr<IItem>>;

class ItemReferenceTest : public Host::test::ModelLibrariesTest
{
protected:
    template <class T = IItem>
    static std::shared_ptr<T> add(INode& parent, const char* type)
    {
        auto node = INodeFactory::create<T>(nodeFactory(), QString::fromLatin1(type));
        parent.hierarchy()->appendChild(node);
        return node;
    }

    static std::shared_ptr<IItem> itemAt(const INode& document, int page, int index)
    {
        return std::dynamic_pointer_cast<IItem>(document.hierarchy()->child(page)->hierarchy()->child(index));
    }

    static std::vector<std::shared_ptr<IItem>> locked(const ItemList& items)
    {
        std::vector<std::shared_ptr<IItem>> result;
        for (const auto& item : items)
            result.push_back(item.lock());
        return result;
    }

    static std::string message(const Json& document)
    {
        try {
            read(document);
        } catch (const BaseException& error) {
            return error.what();
        }
        return {};
    }
};

Json reference(const std::string& place)
{
    return Json{{"$(ref)", place}};
}

} // namespace

// Page 1: a ray, an item removed later, a field; page 2: a field, a letter cloud, a field whose
// items are all gone. The first field refers to items of both pages, the second to an earlier page,
// to itself and to a later item of its page.
TEST_F(ItemReferenceTest, FieldsReferToThePagesOwnItemsOnEveryPage)
{
    const auto document = INodeFactory::create<IDocumentNode>(nodeFactory(), "DOCUMENT");
    const auto first = add<INode>(*document, "DOCUMENTPAGE");
    const auto second = add<INode>(*document, "DOCUMENTPAGE");
    const auto ray = add<INumberRayItem>(*first, "NUMBERRAY_ITEM");
    auto removed = add(*first, "NUMBERCHAIN_ITEM");
    const auto field = add<ISelfControlItem>(*first, "SELFCONTROL_ITEM");
    const auto laterField = add<ISelfControlItem>(*second, "SELFCONTROL_ITEM");
    const auto cloud = add<ILetterCloudItem>(*second, "LETTERCLOUD_ITEM");
    const auto emptyField = add<ISelfControlItem>(*second, "SELFCONTROL_ITEM");
    ray->setNumSteps(12);
    cloud->setTextInput(QStringLiteral("Wolke"));
    field->setSolutionItems({ray, removed, cloud, laterField});
    field->setSolutionValues({"12", "W"});
    laterField->setSolutionItems({ray, laterField, cloud});
    emptyField->setSolutionItems({removed, std::weak_ptr<IItem>()});
    first->hierarchy()->removeChildAt(1);
    removed.reset();
    ASSERT_TRUE(field->solutionItems()[1].expired());

    const QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("references.json"));
    Host::DocumentTree::save(document, file);
    const Json saved = Host::DocumentTree::write(document);
    EXPECT_EQ(saved.dump(), Host::DocumentTree::writeText(document));
    const Json& firstPage = saved.at("root").at("children").at(0).at("children");
    const Json& secondPage = saved.at("root").at("children").at(1).at("children");
    EXPECT_EQ(firstPage.at(1).at("node").at("solutionItems"),
              Json::array({reference("/root/children/0/children/0/node"),
                           reference("/root/children/1/children/1/node"),
                           reference("/root/children/1/children/0/node")}))
        << "the expired middle entry is dropped";
    EXPECT_EQ(secondPage.at(0).at("node").at("solutionItems"),
              Json::array({reference("/root/children/0/children/0/node"),
                           reference("/root/children/1/children/0/node"),
                           reference("/root/children/1/children/1/node")}));
    EXPECT_FALSE(secondPage.at(2).at("node").contains("solutionItems"));

    const auto loaded = Host::DocumentTree::load(file, factoryManager(), nodeFactory());
    ASSERT_EQ(loaded->hierarchy()->childCount(), 2);
    const auto readRay = itemAt(*loaded, 0, 0);
    const auto readField = std::dynamic_pointer_cast<ISelfControlItem>(itemAt(*loaded, 0, 1));
    const auto readLaterField = std::dynamic_pointer_cast<ISelfControlItem>(itemAt(*loaded, 1, 0));
    auto readCloud = itemAt(*loaded, 1, 1);
    const auto readEmptyField = std::dynamic_pointer_cast<ISelfControlItem>(itemAt(*loaded, 1, 2));
    ASSERT_TRUE(readField && readLaterField && readEmptyField);
    EXPECT_EQ(locked(readField->solutionItems()),
              (std::vector<std::shared_ptr<IItem>>{readRay, readCloud, readLaterField}));
    EXPECT_EQ(locked(readLaterField->solutionItems()),
              (std::vector<std::shared_ptr<IItem>>{readRay, readLaterField, readCloud}));
    EXPECT_TRUE(readEmptyField->solutionItems().empty());
    EXPECT_EQ(std::dynamic_pointer_cast<INumberRayItem>(readRay)->numSteps(), 12);
    EXPECT_EQ(std::dynamic_pointer_cast<ILetterCloudItem>(readCloud)->textInput(), "Wolke");
    EXPECT_EQ(readField->solutionValues(), (QStringList{"12", "W"}));

    // Saved again, the read document is the same file; its fields refer to its own items, so they
    // differ from the first document's.
    EXPECT_EQ(Host::DocumentTree::write(loaded), saved);
    EXPECT_FALSE(*readField == *field);

    // The items referred to live with their pages: a removed one expires in place.
    readCloud.reset();
    loaded->hierarchy()->child(1)->hierarchy()->removeChildAt(1);
    EXPECT_EQ(readField->solutionItems().size(), 3u);
    EXPECT_TRUE(readField->solutionItems()[1].expired());
}

// New and edited letter clouds and fields without references come back equal through the file.
TEST_F(ItemReferenceTest, LetterCloudsAndFieldsComeBackEqualThroughTheFile)
{
    const auto document = INodeFactory::create<IDocumentNode>(nodeFactory(), "DOCUMENT");
    const auto page = add<INode>(*document, "DOCUMENTPAGE");
    add(*page, "LETTERCLOUD_ITEM");
    add(*page, "SELFCONTROL_ITEM");
    const auto cloud = add<ILetterCloudItem>(*page, "LETTERCLOUD_ITEM");
    const auto field = add<ISelfControlItem>(*page, "SELFCONTROL_ITEM");
    cloud->setColorVariant(content::ColorVariant::Undefined);
    cloud->setDisplayStyle(ILetterCloudItem::DisplayStyle::Fish);
    cloud->setResultList({QString::fromUtf8("Bär"), "Igel"});
    cloud->setAllExerciseValues({"7"});
    cloud->setTextInput(QString::fromUtf8("Bär und Igel 🙂"));
    cloud->setPointDistributionSeed(-99);
    cloud->fontProperties()->setFaceName(QStringLiteral("Tahoma"));
    field->setDisplayStyle(ISelfControlItem::DisplayStyle::SnakeBlackwhite);
    field->setNumIncorrectSolutions(-2);
    field->setSolutionValues({"1", "", "3"});
    {
        const auto gone = add(*page, "NUMBERRAY_ITEM");
        field->setSolutionItems({gone});
        page->hierarchy()->removeChild(gone);
    }

    const QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("items.json"));
    Host::DocumentTree::save(document, file);
    const auto loaded = Host::DocumentTree::load(file, factoryManager(), nodeFactory());
    EXPECT_FALSE(Host::DocumentTree::write(document).at("root").at("children").at(0).at("children").at(3).at("node")
                     .contains("solutionItems"));
    EXPECT_FALSE(Host::DocumentTree::equal(*loaded, *document)) << "the expired entry is not saved";
    const auto readField = std::dynamic_pointer_cast<ISelfControlItem>(itemAt(*loaded, 0, 3));
    ASSERT_NE(readField, nullptr);
    EXPECT_TRUE(readField->solutionItems().empty());
    field->setSolutionItems({});
    EXPECT_TRUE(Host::DocumentTree::equal(*loaded, *document));
}

// A node made for a reference before its page is read is read when its entry is reached, through its
// kind's own reader (here the one that migrates older text layouts).
TEST_F(ItemReferenceTest, ALaterItemIsReadThroughItsKindsReaderOnce)
{
    const Json document = Json::parse(R"J({"format": "VelmoraDocumentTree", "formatVersion": 1,
        "root": {"type": "DOCUMENT", "node": {}, "children": [
          {"type": "DOCUMENTPAGE", "node": {}, "children": [
            {"type": "SELFCONTROL_ITEM", "node": {"solutionItems": [
               {"$(ref)": "/root/children/1/children/0/node"}, {"$(ref)": "/root/children/1/children/1/node"},
               {"$(ref)": "/root/children/1/children/0/node"}]}}]},
          {"type": "DOCUMENTPAGE", "node": {}, "children": [
            {"type": "NUMBERING_ITEM", "node": {"$(type)": "NumberingItem", "Components": [
               {"Key": "lineNumbers", "Properties": {"isActive": true, "startValue": 6, "placement": 2}}]}},
            {"type": "NUMBERRAY_ITEM", "node": {"numSteps": 9}}]}]}})J");
    const auto read = ItemReferenceTest::read(document);
    const auto field = std::dynamic_pointer_cast<ISelfControlItem>(itemAt(*read, 0, 0));
    ASSERT_NE(field, nullptr);
    const auto numbering = std::dynamic_pointer_cast<ITextBoxItem>(itemAt(*read, 1, 0));
    const auto ray = std::dynamic_pointer_cast<INumberRayItem>(itemAt(*read, 1, 1));
    ASSERT_TRUE(numbering && ray);
    EXPECT_EQ(numbering->lineNumbers()->startValue(), 6);
    EXPECT_EQ(ray->numSteps(), 9);
    EXPECT_EQ(locked(field->solutionItems()), (std::vector<std::shared_ptr<IItem>>{numbering, ray, numbering}));
}

// A reference to no place is the field's error naming the key; one to a place that holds no item
// gives no entry.
TEST_F(ItemReferenceTest, AReferenceToNoPlaceIsAnErrorNamingTheKey)
{
    LogCapture capture;
    const auto document = INodeFactory::create<IDocumentNode>(nodeFactory(), "DOCUMENT");
    const auto page = add<INode>(*document, "DOCUMENTPAGE");
    const auto ray = add<INumberRayItem>(*page, "NUMBERRAY_ITEM");
    const auto field = add<ISelfControlItem>(*page, "SELFCONTROL_ITEM");
    field->setSolutionItems({ray});
    const Json saved = Host::DocumentTree::write(document);
    const auto withReferences = [&saved](const Json& references) {
        Json changed = saved;
        changed["root"]["children"][0]["children"][1]["node"]["solutionItems"] = references;
        return changed;
    };

    for (const char* place : {"/root/children/3/node", "/root/children/0/children/2/node", "/nowhere"}) {
        SCOPED_TRACE(place);
        const std::string error = message(withReferences(Json::array({reference(place)})));
        EXPECT_NE(error.find("Failed to deserialize Framework B property 'solutionItems'"), std::string::npos)
            << error;
    }

    // The document, a page and a sub-object of an item are no items; the ray still is one.
    const auto read = ItemReferenceTest::read(withReferences(
        Json::array({reference("/root/node"), reference("/root/children/0/node"),
                     reference("/root/children/0/children/0/node/shape"),
                     reference("/root/children/0/children/0/node")})));
    const auto readField = std::dynamic_pointer_cast<ISelfControlItem>(itemAt(*read, 0, 1));
    ASSERT_NE(readField, nullptr);
    EXPECT_EQ(locked(readField->solutionItems()), (std::vector<std::shared_ptr<IItem>>{itemAt(*read, 0, 0)}));
}

// Two documents never share an item, so their fields are compared by the places they refer to.
TEST_F(ItemReferenceTest, DocumentsAreEqualWhenTheirFieldsReferToTheSamePlaces)
{
    const auto build = [](int referredIndex) {
        auto document = INodeFactory::create<IDocumentNode>(nodeFactory(), "DOCUMENT");
        const auto page = add<INode>(*document, "DOCUMENTPAGE");
        const auto rays = std::vector{add(*page, "NUMBERRAY_ITEM"), add(*page, "NUMBERRAY_ITEM")};
        add<ISelfControlItem>(*page, "SELFCONTROL_ITEM")->setSolutionItems({rays[referredIndex]});
        return document;
    };
    const auto document = build(0);

    EXPECT_TRUE(Host::DocumentTree::equal(*document, *build(0)));
    EXPECT_TRUE(Host::DocumentTree::equal(*document, *read(Host::DocumentTree::write(document))));
    EXPECT_FALSE(Host::DocumentTree::equal(*document, *build(1)));
}
