/*
 * Checks what scene events, input events and scene exceptions tell the code that receives them.
 * Scene events name their kind as text and carry the values they were built with, while input
 * events are told apart by casting to their dynamic type. The exception tests compare exact
 * messages, first on exceptions built directly and then on one thrown through the macro, which
 * also writes a log entry and records where it was thrown.
 */
#include "KinetraTestSupport.h"

#include <Kinetra/scene/IInputEvent.h>
#include <Kinetra/scene/InvalidItemPathException.h>
#include <Kinetra/scene/SceneEvents.h>
#include <Kinetra/scene/UnsetPropertyAccessException.h>

#include <memory>
#include <string>
#include <vector>

using namespace JXV::Kinetra;

TEST(SceneEventTest, EveryEventNamesItsKind)
{
    // The events are held as pointers to the common base, so the loop sees what a receiver sees
    // that does not know the concrete class.
    const std::vector<std::pair<std::shared_ptr<const ISceneEvent>, std::string>> cases = {
        {std::make_shared<RelBoundsItemEvent>(Rectangle(), Rectangle(2, 2)), "itemEvent_relBounds"},
        {std::make_shared<RelTrafoItemEvent>(Mat44(), Mat44({1, 0}, 0)), "itemEvent_relTrafo"},
        {std::make_shared<VisibilityFlagItemEvent>(false, true), "itemEvent_visibilityFlag"},
        {std::make_shared<ZItemEvent>(0, 1), "itemEvent_z"},
        {std::make_shared<StateAudioPlayerEvent>(AudioPlayerState::Stopped, AudioPlayerState::Playing),
         "audioPlayerEvent_state"},
        {std::make_shared<ProgressAudioPlayerEvent>(0, 250), "audioPlayerEvent_progress"},
        {std::make_shared<ActivePageCameraEvent>(0, 2), "cameraEvent_activePage"},
        {std::make_shared<OpenBrowserEvent>(Hyperlink{"https://example.org", ContentType::Website, 3}),
         "browserEvent_open"},
    };
    for (const auto& [event, typeId] : cases)
        EXPECT_EQ(event->eventType(), typeId);
}

TEST(SceneEventTest, ItemEventsCarryBothValues)
{
    const StateAudioPlayerEvent state(AudioPlayerState::Playing, AudioPlayerState::Paused);
    EXPECT_EQ(state.oldValue(), AudioPlayerState::Playing);
    EXPECT_EQ(state.newValue(), AudioPlayerState::Paused);
    // Fixes the number behind the enumerator: inserting or reordering states before Paused fails
    // here, even where code using the names would still compile.
    EXPECT_EQ(static_cast<int>(AudioPlayerState::Paused), 2);

    const OpenBrowserEvent open(Hyperlink{"https://example.org/a", ContentType::Video, 7});
    EXPECT_EQ(open.hyperlink(), (Hyperlink{"https://example.org/a", ContentType::Video, 7}));

    const RelBoundsItemEvent bounds(Rectangle(), Rectangle(4, 2));
    EXPECT_EQ(bounds.oldValue(), Rectangle());
    EXPECT_EQ(bounds.newValue(), Rectangle(4, 2));
}

// The nodes tell input events apart by their dynamic type alone.
TEST(SceneEventTest, InputEventsAreToldApartByTheirKind)
{
    // Each event is kept behind the root interface, so the casts below have to find the kind at
    // run time.
    const std::shared_ptr<const IInputEvent> click = std::make_shared<ClickInputEvent>(Vec2(1, 2));
    const std::shared_ptr<const IInputEvent> drag =
        std::make_shared<DragInputEvent>(Vec2(3, 4), Vec2(5, 6), true, false);
    const std::shared_ptr<const IInputEvent> page = std::make_shared<PageControlEvent>(-1);

    // Has to be an ASSERT, because the next line dereferences the result of the same cast.
    ASSERT_NE(std::dynamic_pointer_cast<const ISensorInputEvent>(click), nullptr);
    EXPECT_EQ(std::dynamic_pointer_cast<const ISensorInputEvent>(click)->position(), Vec2(1, 2));
    EXPECT_EQ(std::dynamic_pointer_cast<const ICameraInputEvent>(click), nullptr);

    const auto dragEvent = std::dynamic_pointer_cast<const DragInputEvent>(drag);
    ASSERT_NE(dragEvent, nullptr);
    EXPECT_EQ(dragEvent->position(), Vec2(3, 4));
    EXPECT_EQ(dragEvent->trans(), Vec2(5, 6));
    EXPECT_TRUE(dragEvent->started());
    EXPECT_FALSE(dragEvent->finished());
    // Drag and click both have a position, yet a drag must not pass for a click.
    EXPECT_EQ(std::dynamic_pointer_cast<const ClickInputEvent>(drag), nullptr);

    EXPECT_EQ(std::dynamic_pointer_cast<const ISensorInputEvent>(page), nullptr);
    ASSERT_NE(std::dynamic_pointer_cast<const ICameraInputEvent>(page), nullptr);
    EXPECT_EQ(std::dynamic_pointer_cast<const PageControlEvent>(page)->pageIndex(), -1);
}

TEST(SceneExceptionTest, MessagesNameThePathOrTheProperty)
{
    // The indices are joined with colons, so {0, 3, 1} reads '0:3:1', and an empty path leaves
    // nothing between the quotes. The last case uses the largest unsigned 64-bit number, which
    // would come out wrong if an index passed through a signed or narrower type.
    const std::vector<std::pair<ItemPath, std::string>> paths = {
        {{}, "Invalid item path ''"},
        {{7}, "Invalid item path '7'"},
        {{0, 3, 1}, "Invalid item path '0:3:1'"},
        {{18446744073709551615ull, 0}, "Invalid item path '18446744073709551615:0'"},
    };
    for (const auto& [path, message] : paths)
    {
        const InvalidItemPathException exception(path);
        EXPECT_EQ(std::string(exception.what()), message);
        // Building the exception does not record a place; the throwing macro in the next test
        // does.
        EXPECT_TRUE(exception.sourceFile().empty());
    }
    EXPECT_EQ(std::string(UnsetPropertyAccessException(JXV::UniString("bounds")).what()),
              "Property 'bounds' has to be set before!");
}

TEST(SceneExceptionTest, ThrowingABuiltExceptionLogsItFirstAndKeepsItsKind)
{
    // Must exist before the throw, since the warning is written on the way out of the macro.
    JXV::LogCapture log;
    try
    {
        KINETRA_THROW_BUILT(InvalidItemPathException({1, 0}));
        FAIL() << "nothing thrown";
    }
    catch (const InvalidItemPathException& exception)
    {
        EXPECT_EQ(std::string(exception.what()), "Invalid item path '1:0'");
        EXPECT_NE(exception.sourceFile().find("SceneEventTests.cpp"), std::string::npos);
        EXPECT_FALSE(exception.sourceLine().empty());
    }
    const auto warnings = log.warnings();
    // Exactly one warning is expected, and the ASSERT also keeps warnings[0] from reading an empty
    // list.
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("Exception thrown! Invalid item path '1:0'"), std::string::npos);
}
