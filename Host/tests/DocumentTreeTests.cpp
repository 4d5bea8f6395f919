#include <Core/BaseException.h>
#include <Core/LogCapture.h>
#include <Host/DocumentTree.h>
#include <Host/ModelServices.h>
#include <Host/SampleDocument.h>
#include <Plinth/IGenericNodeFactory.h>
#include <Plinth/INode.h>
#include <Serialization/ISerializationFactoryManager.h>

#include <gtest/gtest.h>

using namespace JXV;
using namespace JXV::worksheet::model;
using serialization::Json;

namespace {

class DocumentTreeTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { s_handler = Host::loadModelLibraries(VELMORA_TEST_LIBRARY_DIR).release(); }
    static void TearDownTestSuite()
    {
        s_handler->getObjectRegistry()->releaseRegisteredObjects();
        delete s_handler;
    }

    std::shared_ptr<IGenericNodeFactory> nodeFactory() const
    {
        return s_handler->getObjectRegistry()->getObject<IGenericNodeFactory>("GENERIC_MODEL_NODE_FACTORY");
    }
    std::shared_ptr<serialization::ISerializationFactoryManager> factoryManager() const
    {
        return s_handler->getObjectRegistry()->getObject<serialization::ISerializationFactoryManager>(
            "SERIALIZATION_FACTORY_MANAGER");
    }
    std::shared_ptr<INode> read(const Json& json) const
    {
        return Host::DocumentTree::read(json, factoryManager(), nodeFactory());
    }

    static LibraryHandler* s_handler;
};

LibraryHandler* DocumentTreeTest::s_handler = nullptr;

} // namespace

TEST_F(DocumentTreeTest, SampleDocumentRoundTripsThroughTheFileLayout)
{
    const auto document = Host::buildSampleDocument(*nodeFactory(), 3, 4);
    const Json saved = Host::DocumentTree::write(document);
    EXPECT_EQ(saved.at("root").at("type"), "DOCUMENT");
    EXPECT_EQ(saved.at("root").at("children").size(), 3u);
    EXPECT_EQ(saved.at("root").at("children").at(0).at("type"), "DOCUMENTPAGE");
    EXPECT_EQ(saved.at("root").at("children").at(0).at("children").size(), 4u);

    const auto readBack = read(Json::parse(saved.dump()));
    EXPECT_TRUE(Host::DocumentTree::equal(*document, *readBack));
    EXPECT_EQ(Host::DocumentTree::write(readBack), saved);

    // A changed item makes the trees differ.
    const auto item = readBack->hierarchy()->child(1)->hierarchy()->child(0);
    readBack->hierarchy()->child(1)->hierarchy()->removeChild(item);
    EXPECT_FALSE(Host::DocumentTree::equal(*document, *readBack));
}

TEST_F(DocumentTreeTest, NodesOfUnknownTypesKeepTheirTypeAndKeys)
{
    const Json saved = Json::parse(R"({"format": "VelmoraDocumentTree", "formatVersion": 1,
        "root": {"type": "DOCUMENT", "node": {},
                 "children": [{"type": "HOLOGRAM_PAGE", "node": {"beam": [1, 2], "colour": "teal"},
                               "children": [{"type": "DOCUMENTPAGE", "node": {}}]}]}})");
    const auto document = read(saved);
    const Json written = Host::DocumentTree::write(document);
    const Json& unknown = written.at("root").at("children").at(0);
    EXPECT_EQ(unknown.at("type"), "HOLOGRAM_PAGE");
    EXPECT_EQ(unknown.at("node").at("beam"), Json::parse("[1, 2]"));
    EXPECT_EQ(unknown.at("node").at("colour"), "teal");
    EXPECT_EQ(unknown.at("children").at(0).at("type"), "DOCUMENTPAGE");
}

TEST_F(DocumentTreeTest, MalformedTreesAreRefusedWithAClearError)
{
    std::string deep = R"({"type": "DOCUMENT", "node": {}})";
    for (int i = 0; i < Host::DocumentTree::MAX_DEPTH + 2; ++i)
        deep = R"({"type": "DOCUMENTPAGE", "node": {}, "children": [)" + deep + "]}";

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
            read(Json::parse(text));
            FAIL() << "no exception";
        } catch (const BaseException& e) {
            EXPECT_NE(std::string(e.what()).find(message), std::string::npos) << e.what();
        }
    }
}
