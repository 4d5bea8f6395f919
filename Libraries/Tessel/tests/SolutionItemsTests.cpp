/*
 * Tests of the two solution items, one for text and one for images, and of the provider that
 * collects solutions from a tree of items. The items own parts such as a colorizer, a frame or
 * content wrappers, and a change in a part surfaces as the item's own changed signal. The tests
 * check whether a part handed to an item is adopted, copied into the existing one or ignored, and
 * that loading a document keeps the part objects others may hold. The provider walks the children
 * of an item and returns the texts of its solution lines in tree order.
 */
#include "ContentFixtures.h"
#include "ItemModelTestSupport.h"

#include <Tessel/DefaultSolutionProvider.h>
#include <Tessel/impl/ContentWrapper.h>
#include <Tessel/impl/ImageSolutionItem.h>
#include <Tessel/impl/ItemFrame.h>
#include <Tessel/impl/SolutionItem.h>
#include <Tessel/impl/SyllableColorizer.h>
#include <Tessel/impl/TextLineEditorTextState.h>
#include <Tessel/impl/TextLineItem.h>
#include <Tessel/impl/VisualFrame.h>

#include <Plinth/IContentRefCollector.h>
#include <Plinth/DefaultComponents.h>

#include <gtest/gtest.h>

using namespace JXV;
using namespace JXV::worksheet::model;
using namespace JXV::worksheet::model::test;

namespace {

// GoogleTest builds a new fixture for each test, so the registry, memory and pen thickness behind
// services are not shared between tests.
class SolutionItemsTest : public ::testing::Test
{
protected:
    // An item made through the services comes with a visual frame, whereas a directly constructed
    // SolutionItem has none. Tests choose between the two for that reason.
    std::shared_ptr<SolutionItem> newSolution() const { return services.create<SolutionItem>("SOLUTION_ITEM"); }
    std::shared_ptr<ImageSolutionItem> newImageSolution() const
    {
        return services.create<ImageSolutionItem>("IMAGESOLUTION_ITEM");
    }
    // A text line with the text as its solution (or not).
    std::shared_ptr<TextLineItem> line(const QString& text, bool solution = true) const
    {
        auto item = std::make_shared<TextLineItem>();
        installDefaultComponents(item);
        auto state = std::make_shared<TextLineEditorTextState>();
        state->setText(text);
        item->setState(state);
        // The visibility alone makes the line a solution for the provider; text and state are set
        // up the same way in both cases.
        item->setVisibility(solution ? ItemVisibility::ResultOnly : ItemVisibility::Always);
        return item;
    }
    std::shared_ptr<IItem> group() const { return AbstractItemFactory::s_createItem(); }

    ModelServices services;
};

std::vector<QString> texts(std::initializer_list<const char*> list)
{
    std::vector<QString> result;
    for (const char* text : list)
        result.push_back(QString::fromUtf8(text));
    return result;
}

} // namespace

TEST_F(SolutionItemsTest, SolutionItemWritesItsPartsAndGetsAFrameFromTheFactory)
{
    // Without a frame the key is left out of the document altogether rather than written as null.
    SolutionItem plain;
    Json json = save(plain);
    EXPECT_EQ(json["$(type)"], "SolutionItem");
    EXPECT_EQ(json["incorrectSolutionsAsString"], "");
    EXPECT_EQ(json["syllableColorizer"], writeJson(SyllableColorizer()));
    EXPECT_FALSE(json.contains("visualFrame"));
    EXPECT_EQ(services.nodeFactory->createNode("SOLUTION_ITEM")->type(), "SOLUTION_ITEM");
    // A factory answers a type that is not its own with null, not with an exception.
    EXPECT_EQ(SolutionItemFactory(services.registry).createNode("IMAGESOLUTION_ITEM"), nullptr);

    const auto item = newSolution();
    ASSERT_NE(item->visualFrame(), nullptr);
    // The frame's key comes last, after the item's other properties, so key order is part of the
    // stored format.
    EXPECT_EQ(keysOf(save(*item)).back(), "visualFrame");
    item->setIncorrectSolutionsAsString(QStringLiteral("Hund;Kätzchen"));
    item->syllableColorizer()->setEnabled(true);
    item->visualFrame()->setStyle(IVisualFrame::Line);
    expectGolden(save(*item), "SolutionItem.json");

    const auto read = newSolution();
    const auto colorizer = read->syllableColorizer();
    const auto frame = read->visualFrame();
    // Loading fills the existing colorizer and frame in place. Replacing them would break the two
    // pointer comparisons below, and with them anyone who kept a pointer to a part.
    load(*read, readGolden("SolutionItem.json"), services);
    // The cast makes the comparison run through the INode interface instead of the concrete type.
    EXPECT_TRUE(*read == static_cast<const INode&>(*item));
    EXPECT_EQ(read->syllableColorizer(), colorizer);
    EXPECT_EQ(read->visualFrame(), frame);

    // No frame factory in the registry: the lookup's error reaches the caller.
    LogCapture capture;
    const auto bare = std::make_shared<ObjectRegistry>();
    // The memory is registered so that the missing frame factory is the first thing the lookup
    // fails on.
    bare->addRegisteredObject(IApplicationMemory::ID, services.memory);
    EXPECT_EQ(thrownMessage<BaseException>([&] { SolutionItemFactory(bare).createNode("SOLUTION_ITEM"); }),
              "Object 'VISUAL_FRAME_FACTORY' is registered but empty");
}

TEST_F(SolutionItemsTest, SolutionItemForwardsItsPartsAndCopiesIntoThem)
{
    SolutionItem item;
    const auto colorizer = item.syllableColorizer();
    auto same = std::make_shared<SyllableColorizer>();
    auto different = std::make_shared<SyllableColorizer>();
    different->setEnabled(true);
    different->setColorPreset(ISyllableColorizer::Custom);
    different->setFirstCustomColor(Qt::red);
    different->setSecondCustomColor(Qt::blue);
    auto frame = std::make_shared<VisualFrame>(services.penThickness());
    auto otherFrame = std::make_shared<VisualFrame>();
    otherFrame->setStyle(IVisualFrame::Rectangle);
    // The steps build on each other. The colorizer differs in four properties but is copied in
    // with one signal, and leaves the item's colorizer enabled, so switching it off directly is a
    // change. The item starts without a frame, so it adopts the first one as its own object; a
    // later frame is copied into that one. This is why a change to frame reaches the item and a
    // later change to otherFrame does not.
    expectEmissions(item.changedSignal(),
                    {{"same text", [&] { item.setIncorrectSolutionsAsString(""); }, 0},
                     {"new text", [&] { item.setIncorrectSolutionsAsString("x"); }, 1},
                     {"own colorizer", [&] { item.setSyllableColorizer(colorizer); }, 0},
                     {"no colorizer", [&] { item.setSyllableColorizer(nullptr); }, 0},
                     {"equal colorizer", [&] { item.setSyllableColorizer(same); }, 0},
                     {"colorizer differing everywhere", [&] { item.setSyllableColorizer(different); }, 1},
                     {"colorizer changed directly", [&] { colorizer->setEnabled(false); }, 1},
                     {"first frame adopted", [&] { item.setVisualFrame(frame); }, 1},
                     {"own frame", [&] { item.setVisualFrame(frame); }, 0},
                     {"no frame", [&] { item.setVisualFrame(nullptr); }, 0},
                     {"frame copied in", [&] { item.setVisualFrame(otherFrame); }, 1},
                     {"frame changed directly", [&] { frame->setLineThicknessLM(4); }, 1},
                     {"the copied frame later", [&] { otherFrame->setStyle(IVisualFrame::Line); }, 0}});
    EXPECT_EQ(item.syllableColorizer(), colorizer);
    EXPECT_EQ(item.visualFrame(), frame);

    // An item assigned from one with a frame gets a frame of its own.
    SolutionItem copy;
    // The source's frame is not shared: the copy creates another object with equal content, so the
    // two items can then be changed independently.
    copy.assignFrom(&item);
    ASSERT_NE(copy.visualFrame(), nullptr);
    EXPECT_NE(copy.visualFrame(), frame);
    EXPECT_TRUE(copy == static_cast<const INode&>(item));
    services.penThickness()->setValue(90);
    EXPECT_EQ(copy.visualFrame()->effectiveLineThicknessLP(), 90) << "bound to the same parameter";
}

TEST_F(SolutionItemsTest, ImageSolutionItemWritesItsPartsAndReadsBackEqual)
{
    ImageSolutionItem plain;
    const Json json = save(plain);
    const std::vector<std::string> keys = keysOf(json);
    // Only the tail is compared, so keys written ahead of these five can change without touching
    // this test.
    EXPECT_EQ(std::vector<std::string>(keys.end() - 5, keys.end()),
              (std::vector<std::string>{"previewColor", "previewRadius", "frame", "solutionImageWrapper",
                                        "incorrectSolutionImageWrappers"}));
    // The colour is stored as red, green, blue and alpha, in that order.
    EXPECT_EQ(json["previewColor"], Json::array({249, 234, 182, 255}));
    EXPECT_EQ(IImageSolutionItem::DEFAULT_PREVIEW_COLOR, QColor(249, 234, 182, 255));
    EXPECT_EQ(json["previewRadius"], 1000);
    EXPECT_EQ(json["incorrectSolutionImageWrappers"], Json::array());
    EXPECT_FALSE(plain.hasSolutions());

    const auto item = newImageSolution();
    item->setPreviewRadius(500);
    item->frame()->setIsVisible(true);
    item->solutionImageWrapper()->setFallbackFileName("right.png");
    item->addNewIncorrectSolutionWrapper()->setFallbackFileName("wrong1.png");
    item->addNewIncorrectSolutionWrapper()->setFallbackFileName("wrong2.png");
    expectGolden(save(*item), "ImageSolutionItem.json");

    const auto read = newImageSolution();
    const auto wrapper = read->solutionImageWrapper();
    load(*read, readGolden("ImageSolutionItem.json"), services);
    EXPECT_TRUE(*read == static_cast<const INode&>(*item));
    // The wrapper of the correct image is kept and filled in place, while the list of incorrect
    // ones grows from empty to the two entries of the document.
    EXPECT_EQ(read->solutionImageWrapper(), wrapper);
    ASSERT_EQ(read->incorrectSolutionImageWrappers().size(), 2u);
    EXPECT_EQ(read->incorrectSolutionImageWrappers()[1]->fallbackFileName(), "wrong2.png");
}

TEST_F(SolutionItemsTest, ImageSolutionWrappersAreRegisteredGivenTheFactoryAndForwarded)
{
    const auto item = newImageSolution();
    const auto collector = item->contentRefCollector();
    ASSERT_NE(collector, nullptr);
    const auto pictures = std::make_shared<LibraryRefFactory>();
    const auto cat = picture("lib/cat.png", "c4t");
    // The path has to be known to the factory before a wrapper is given it, as the wrapper
    // resolves its path through this factory.
    pictures->place("lib/cat.png", cat);
    item->setContentRefFactory(pictures);

    // The correct image counts once it resolves, and its reference is the collector's.
    item->solutionImageWrapper()->setContentPath("lib/cat.png");
    EXPECT_TRUE(item->hasSolutions());
    EXPECT_EQ(collector->contentRefs(), item->solutionImageWrapper()->contentRefs());

    // A wrapper added twice is listed twice and forwards twice.
    auto wrong = std::make_shared<ContentWrapper>();
    // Adding a null is ignored without a signal, so three calls count two. This differs from
    // setting a whole list, where a null gets a default wrapper in its place.
    SignalCounter changes(item->changedSignal());
    item->addIncorrectSolutionWrapper(wrong);
    item->addIncorrectSolutionWrapper(wrong);
    item->addIncorrectSolutionWrapper(nullptr);
    EXPECT_EQ(changes.count(), 2);
    EXPECT_EQ(item->incorrectSolutionImageWrappers(), (IImageSolutionItem::WrapperList{wrong, wrong}));
    wrong->setContentPath("lib/cat.png");
    EXPECT_NE(wrong->originalContentRef(), nullptr) << "the item handed it the factory";
    // The count is reset because setting the path may already have signalled. One change of wrong
    // then counts twice, once for each of its two entries in the list.
    changes.reset();
    wrong->setFallbackFileName("w.png");
    EXPECT_EQ(changes.count(), 2);

    // Replacing the list: an old wrapper no longer reaches the item, a new one does; the same list
    // still signals once.
    const auto added = item->addNewIncorrectSolutionWrapper();
    EXPECT_EQ(item->incorrectSolutionImageWrappers().back(), added);
    auto fresh = std::make_shared<ContentWrapper>();
    changes.reset();
    // The whole replacement gives a single signal, however many wrappers leave or join. Both
    // entries of wrong must be disconnected, or the check below would count its later change.
    item->setIncorrectSolutionImageWrappers({fresh, nullptr});
    EXPECT_EQ(changes.count(), 1);
    ASSERT_EQ(item->incorrectSolutionImageWrappers().size(), 2u);
    EXPECT_NE(item->incorrectSolutionImageWrappers()[1], nullptr) << "a null becomes a default wrapper";
    const auto list = item->incorrectSolutionImageWrappers();
    changes.reset();
    wrong->setFallbackFileName("old.png");
    EXPECT_EQ(changes.count(), 0);
    fresh->setFallbackFileName("new.png");
    EXPECT_EQ(changes.count(), 1);
    changes.reset();
    // The list is not compared with the current one, so setting it unchanged still signals, unlike
    // the property setters that skip equal values.
    item->setIncorrectSolutionImageWrappers(list);
    EXPECT_EQ(changes.count(), 1);
    EXPECT_EQ(collector->contentRefs(), item->solutionImageWrapper()->contentRefs());

    // Nulls in a document become default wrappers in their places.
    Json json = save(*item);
    // The nulls stand before and after a real entry, so dropping them would change both the size
    // and the positions.
    json["incorrectSolutionImageWrappers"] = Json::array({nullptr, Json{{"$(type)", "ContentWrapper"}}, nullptr});
    load(*item, json, services);
    ASSERT_EQ(item->incorrectSolutionImageWrappers().size(), 3u);
    for (const auto& wrapper : item->incorrectSolutionImageWrappers())
        EXPECT_NE(wrapper, nullptr);

    // The first step changes only the alpha, from 255 to 1, so the comparison must include it. The
    // radius has not been touched in this test and still has its default of 1000.
    expectEmissions(item->changedSignal(), {{"alpha only", [&] { item->setPreviewColor(QColor(249, 234, 182, 1)); }, 1},
                                            {"same radius", [&] { item->setPreviewRadius(1000); }, 0},
                                            {"frame", [&] { item->frame()->setIsVisible(true); }, 1},
                                            {"own frame", [&] { item->setFrame(item->frame()); }, 0}});
    EXPECT_EQ(ImageSolutionItemFactory(services.registry).createNode("SOLUTION_ITEM"), nullptr);
}

TEST_F(SolutionItemsTest, DefaultProviderCollectsTextLineSolutionsDepthFirst)
{
    const auto outer = group();
    const auto nested = group();
    nested->hierarchy()->appendChild(line("12"));
    outer->hierarchy()->appendChild(line("7"));
    outer->hierarchy()->appendChild(line("99", false));
    // The walk gives "7", skips "99" because that line is always visible, and then enters nested
    // for "12".
    outer->hierarchy()->appendChild(nested);
    EXPECT_EQ(DefaultSolutionProvider(*outer).solutions(), texts({"7", "12"}));

    const auto reversed = group();
    const auto inner = group();
    inner->hierarchy()->appendChild(line("12"));
    // With the nested group first the order turns round to "12", "7". The result follows the
    // position in the tree, not the depth or the value.
    reversed->hierarchy()->appendChild(inner);
    reversed->hierarchy()->appendChild(line("7"));
    const DefaultSolutionProvider provider(*reversed);
    EXPECT_EQ(provider.solutions(), texts({"12", "7"}));
    // This provider offers no incorrect solutions, even when asked for three.
    EXPECT_TRUE(provider.createIncorrectSolutions(3, provider.solutions()).empty());
    // The provider refers to the item it was given and makes no copy, so the item must outlive it.
    EXPECT_EQ(&provider.item(), reversed.get());

    // The item itself is never asked, only what lies below it.
    const auto single = line("5");
    EXPECT_TRUE(DefaultSolutionProvider(*single).solutions().empty());
}
