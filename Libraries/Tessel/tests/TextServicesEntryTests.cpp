/*
 * Tests the built text library from outside, first by its symbol table and then through a
 * LibraryHandler that loads it. The handler test goes from requests to loaded libraries to the
 * object registry, and then uses what the registry hands out. It needs the shared libraries in
 * VELMORA_TEST_LIBRARY_DIR, and the symbol test also needs the nm tool.
 */
#include "ItemModelTestSupport.h"

#include <Tessel/IItemColorThemeFactory.h>
#include <Tessel/IVisualFrameFactory.h>

#include <Plinth/IGenericNodeFactory.h>

#include <Core/IApplicationConfiguration.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <set>

using namespace JXV;
using namespace JXV::worksheet::model;
using namespace JXV::worksheet::model::test;

namespace {

// Runs the command through the shell and returns its standard output. An empty string can mean
// that nothing was printed or that the pipe could not be opened; the exit status is dropped.
std::string commandOutput(const std::string& command)
{
    std::string output;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        // The buffer is not null-terminated, so the count from fread sets how much is appended; a
        // count of 0 ends the loop.
        while (const std::size_t read = fread(buffer, 1, sizeof buffer, pipe))
            output.append(buffer, read);
        pclose(pipe);
    }
    return output;
}

} // namespace

TEST(TextServicesEntryTests, EntryIsExportedUnmangled)
{
    const std::string symbols =
        commandOutput("nm -D --defined-only '" + std::string(VELMORA_TEST_LIBRARY_DIR) + "/libTessel.so'");
    ASSERT_FALSE(symbols.empty()) << "nm could not read the library";
    // The T marks a global symbol in the code section. The space before the name and the line
    // break after it rule out a mangled C++ name that merely contains it.
    EXPECT_NE(symbols.find(" T registerObject\n"), std::string::npos);
}

TEST(TextServicesEntryTests, HandlerGetsTheSixServicesAndNothingForNearMisses)
{
    LibraryHandler::Configuration configuration;
    configuration.searchPaths << QStringLiteral(VELMORA_TEST_LIBRARY_DIR);
    configuration.applicationMemoryFile = QString();
    const std::set<std::string> served = {"ITEM_COLOR_THEME_FACTORY", "VISUAL_FRAME_FACTORY",
                                          "INTERACTIVE_ASSISTANCE_SETTINGS_FACTORY", "INTERNAL_LINK_MANAGER",
                                          "SERIALIZATION_FACTORY_MANAGER", "TABLE_FORMAT_MANAGER"};
    for (const std::string& id : served)
        configuration.requests.push_back({"Tessel", id});
    // These ids are requested as well, so a null result below cannot come from nobody having asked
    // for them. They differ from served ids by case or a trailing space, or are empty.
    for (const char* id : {"visual_frame_factory", "ITEM_COLOR_THEME_FACTORY ", "", "table_format_manager"})
        configuration.requests.push_back({"Tessel", id});
    configuration.requests.push_back({"Plinth", "GENERIC_MODEL_NODE_FACTORY"});
    configuration.requests.push_back({"Content", "CONTENT_REF_FACTORY"});
    // The configuration is moved away here, so every request has to be in it before this line.
    LibraryHandler handler(std::move(configuration));
    handler.loadConfiguration({"Content", "Plinth", "Tessel"});
    const auto registry = handler.getObjectRegistry();

    for (const std::string& id : served)
        EXPECT_NE(registry->findRegisteredObject(id), nullptr) << id;
    for (const char* id : {"visual_frame_factory", "ITEM_COLOR_THEME_FACTORY ", "", "table_format_manager"})
        EXPECT_EQ(registry->findRegisteredObject(id), nullptr) << id;

    // The handler's configuration binds what the factories make to its pen thickness.
    const auto frame = registry->getObject<IVisualFrameFactory>(IVisualFrameFactory::ID)->create();
    const auto theme = registry->getObject<IItemColorThemeFactory>(IItemColorThemeFactory::ID)->create();
    const auto pen = std::dynamic_pointer_cast<Hostwork::IAppStateParam<int>>(
        registry->getObject<IApplicationConfiguration>(IApplicationConfiguration::ID)->appStateParam("PenThicknessLP"));
    ASSERT_NE(pen, nullptr);
    EXPECT_EQ(pen->value(), 10);
    EXPECT_EQ(registry->getObject<IApplicationConfiguration>(IApplicationConfiguration::ID)->appStateParam("penThicknessLP"),
              nullptr);
    // The frame and the theme were made before this change, so they must follow the parameter
    // rather than keep the 10 they started with. The thick theme line becomes 45, not the bare pen
    // value of 40.
    pen->setValue(40);
    EXPECT_EQ(frame->effectiveLineThicknessLP(), 40);
    EXPECT_EQ(theme->lineWidth(IItemColorTheme::Thick), 45);

    // Every item kind with a node factory is made by type id.
    const auto nodes = registry->getObject<IGenericNodeFactory>("GENERIC_MODEL_NODE_FACTORY");
    for (const char* type : {"TEXTBOX_ITEM", "TEXTBOXEDITOR_ITEM", "NUMBERING_ITEM", "HANDWRITINGLINE_ITEM",
                             "SPEECHBUBBLE_ITEM", "TEXTGRID_ITEM", "SOLUTION_ITEM", "IMAGESOLUTION_ITEM",
                             "TEXTLINE_ITEM", "TEXTTABLE_ITEM"}) {
        const auto node = nodes->createNode(type);
        ASSERT_NE(node, nullptr) << type;
        EXPECT_EQ(node->type(), type);
    }
}
