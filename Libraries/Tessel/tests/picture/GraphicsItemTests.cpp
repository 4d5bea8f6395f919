/*
 * Tests the picture item as a whole: its JSON form, its change signals, equality and copying, the
 * choice of the image it shows, and its handling of alpha and effects. The item owns a frame, an
 * effects pipeline and a content wrapper, and setters and reading copy values into these rather
 * than swapping them; snapping anchors are the exception, as the setter keeps the given objects.
 * The image comes from the wrapper's original or fallback reference, and its alpha answer feeds
 * the show-as-transparent flag. Golden files pin the written form, while signal counters, signal
 * logs and captured log lines pin what happens along the way.
 */
#include "PictureTestSupport.h"

#include "../ItemModelTestSupport.h"
#include <Serialization/testing/ValueTestSupport.h>

#include <Tessel/impl/ContentWrapper.h>
#include <Tessel/CropEffect.h>
#include <Tessel/impl/EquationEditorItem.h>
#include <Tessel/impl/ImageEffectsPipeline.h>
#include <Tessel/HueColorizeEffect.h>
#include <Tessel/impl/ItemFrame.h>
#include <Tessel/impl/SnappingAnchor.h>

#include <Core/LogCapture.h>
#include <Core/testing/CpuTime.h>

#include <gtest/gtest.h>

#include <QPixmap>

#include <memory>
#include <string>
#include <vector>

using namespace JXV;
using namespace JXV::worksheet::model;
using namespace JXV::worksheet::model::test;

namespace {

using AnchorList = IGraphicsItem::AnchorList;

// The item's own keys, in the order they follow the base item's.
const std::vector<std::string> kOwnKeys = {"keepProportions", "frame", "effectsPipeline", "contentWrapper",
                                           "snappingAnchors"};

// The position is in percent, as the key posPercentage in the documents below says: (50, 0) is the
// middle of the top edge, (50, 100) that of the bottom edge.
std::shared_ptr<SnappingAnchor> anchor(double x, double y, const char* tag,
                                       ISnappingAnchor::ConnectionType type = ISnappingAnchor::combined)
{
    return std::make_shared<SnappingAnchor>(QPointF(x, y), tag, type);
}

// Every own key away from its default.
void edit(GraphicsItem& item)
{
    item.setKeepProportions(false);
    item.frame()->setIsVisible(true);
    item.frame()->setColor(QColor(200, 30, 40));
    item.effectsPipeline()->setMirrorHorizontally(true);
    item.effectsPipeline()->setShowAsTransparent(true);
    // Crop effect and anchors are built anew on each call, so two edited items are equal by value
    // without sharing an object. The equality tests rely on this.
    item.effectsPipeline()->setCropEffect(std::make_shared<CropEffect>(QRect(10, 5, 300, 200), QSize(640, 480)));
    item.contentWrapper()->setContentPath("pictures/flower.png");
    item.contentWrapper()->setFallbackFileName("0cc175b9c0f1b6a831c399e269772661.png");
    item.setSnappingAnchors({anchor(50, 0, "top"), anchor(50, 100, "bottom", ISnappingAnchor::dropZoneOnly)});
    // Not one of the item's own keys: it moves a value of the base item off its default, so the
    // base part is compared as well.
    item.setEditable(false);
}

// Returns as many trailing keys as kOwnKeys has entries. Comparing them shows that the own keys
// come last and in order, so a key added behind them fails the test. The JSON must have at least
// that many keys, or the iterator would start before the list.
std::vector<std::string> keysAfterBase(const Json& json)
{
    const std::vector<std::string> keys = keysOf(json);
    return {keys.end() - static_cast<std::ptrdiff_t>(kOwnKeys.size()), keys.end()};
}

class GraphicsItemTest : public ::testing::Test
{
protected:
    // Reading as a document reader does once the item exists: its properties through one context.
    void read(GraphicsItem& item, const Json& json) const { readJsonShared(item, json, registry); }

    // Googletest builds a new fixture object for each test, so the registry, the picture and the
    // serializer's counts start afresh.
    std::shared_ptr<ObjectRegistry> registry = std::make_shared<ObjectRegistry>();
    PictureItem picture;
};

// The pictures of the fixtures: whether the picture uses an alpha channel of its own, and whether a
// new picture shows transparent (the drawing's content asks for it).
struct Fixture
{
    const char* file;
    // Input rather than expectation: contentOf turns it into the content's SHOW_TRANSPARENT entry.
    bool showTransparentMetadata;
    bool nativeAlpha;
    // Expected value, true when the picture has native alpha or its content asks for transparency.
    // drawing.jpg has no alpha but asks, so it is true; opaque.jpg has neither, so it is false.
    bool showsTransparent;
};

const std::vector<Fixture> kFixtures = {
    {"alpha-used.png", false, true, true},
    {"alpha-unused.png", false, false, false},
    {"opaque.jpg", false, false, false},
    {"drawing.jpg", true, false, true},
};

std::shared_ptr<content::ImageContent> contentOf(const Fixture& fixture)
{
    auto content = fixturePicture(fixture.file);
    // The other pictures get no entry at all rather than one set to false, so the missing entry is
    // covered too.
    if (fixture.showTransparentMetadata)
        content->setMetaData(GraphicsItem::SHOW_TRANSPARENT, true);
    return content;
}

} // namespace

TEST_F(GraphicsItemTest, NewAndEditedItemsMatchTheirGoldenFilesAndReadBackEqual)
{
    // One item stays new and the other leaves the defaults, so the golden files cover both the
    // default values and set ones.
    const auto edited = picture.make();
    edit(*edited);
    for (const auto& [file, expected] : {std::pair{"GraphicsItem.json", picture.item}, std::pair{"GraphicsItemEdited.json", edited}}) {
        SCOPED_TRACE(file);
        const Json written = save(*expected);
        EXPECT_EQ(written.at("$(type)"), "GraphicsItem");
        EXPECT_EQ(keysOf(written)[1], "autoGenerateResults");
        EXPECT_EQ(keysAfterBase(written), kOwnKeys);
        expectGolden(written, file);

        const auto read = picture.make();
        // The local variable read hides the fixture's method of the same name, hence this->. The
        // input is the stored golden file and not the JSON just written, so files already on disk
        // have to stay readable.
        this->read(*read, readGolden(file));
        EXPECT_TRUE(static_cast<const INode&>(*read) == *expected);
        // Writing the item again also catches a key that was lost in reading but that the equality
        // operator might not look at.
        EXPECT_EQ(save(*read), readGolden(file));
    }
    const Json fresh = save(*picture.item);
    // An empty anchor list is written as null and not as an empty array. The new pipeline writes
    // its type and four flags, and no key for a crop effect.
    EXPECT_TRUE(fresh.at("snappingAnchors").is_null());
    EXPECT_EQ(keysOf(fresh.at("effectsPipeline")),
              (std::vector<std::string>{"$(type)", "mirrorHorizontally", "mirrorVertically", "showAsTransparent",
                                        "showColorizeEffect"}));
    EXPECT_EQ(picture->type(), "GRAPHICS_ITEM");
    EXPECT_EQ(picture->supportedGeneratorMode(), IItem::NoGeneratorMode);
}

// Reading copies into the item's own frame, pipeline and wrapper, whose listeners stay connected; the
// serializer is asked once per read for the wrapper's stand-in.
TEST_F(GraphicsItemTest, ReadingKeepsTheSubObjectsAndTheirListeners)
{
    // The pointers and the listeners are taken before the read. If reading put new objects in
    // place, the pointers would differ and the listeners would stay silent.
    const auto frame = picture->frame();
    const auto pipeline = picture->effectsPipeline();
    const auto wrapper = picture->contentWrapper();
    SignalCounter frameListener(frame->changedSignal());
    SignalCounter pipelineListener(pipeline->changedSignal());
    SignalCounter wrapperListener(wrapper->changedSignal());
    const auto edited = picture.make();
    edit(*edited);

    read(*picture.item, save(*edited));
    EXPECT_EQ(picture->frame(), frame);
    EXPECT_EQ(picture->effectsPipeline(), pipeline);
    EXPECT_EQ(picture->contentWrapper(), wrapper);
    EXPECT_TRUE(frame->isVisible());
    EXPECT_TRUE(pipeline->mirrorHorizontally());
    EXPECT_EQ(wrapper->contentPath(), "pictures/flower.png");
    EXPECT_EQ(frameListener.count(), 1);
    // edit() changed three pipeline values (a mirror flag, the transparency flag and the crop),
    // but the read hands them over in one go with one signal. The frame does the same with its
    // two.
    EXPECT_EQ(pipelineListener.count(), 1);
    EXPECT_GE(wrapperListener.count(), 1);
    EXPECT_EQ(picture.serializer->decisions, 1);
    EXPECT_EQ(picture.serializer->lastWrapper, wrapper);
    EXPECT_EQ(picture.serializer->lastData, nullptr);

    // A change after the read must still arrive, which takes the count from 1 to 2.
    frame->setIsVisible(false);
    EXPECT_EQ(frameListener.count(), 2);

    // With the serializer gone, reading asks nobody.
    GraphicsItem orphan(std::make_shared<CountingLegacyContentSerializer>());
    read(orphan, save(*edited));
    EXPECT_TRUE(static_cast<const INode&>(orphan) == *edited);
}

// Each step works on the state the previous one left, so the order of the list matters.
TEST_F(GraphicsItemTest, SubObjectSettersCopyValuesAndChangesReachTheItem)
{
    GraphicsItem& item = *picture.item;
    auto otherFrame = std::make_shared<ItemFrame>();
    otherFrame->setIsVisible(true);
    auto otherWrapper = std::make_shared<ContentWrapper>();
    otherWrapper->setFallbackFileName("other.png");
    // Kept from before the setters run. The later "frame change" step goes through this pointer,
    // so its one signal shows that the item still listens to its original frame after being given
    // another one.
    const auto frame = item.frame();
    expectEmissions(item.changedSignal(),
                    {{"null frame", [&] { item.setFrame(nullptr); }, 0},
                     {"own frame", [&] { item.setFrame(frame); }, 0},
                     {"other frame", [&] { item.setFrame(otherFrame); }, 1},
                     {"null pipeline", [&] { item.setEffectsPipeline(nullptr); }, 0},
                     {"other wrapper", [&] { item.setContentWrapper(otherWrapper); }, 1},
                     {"frame change", [&] { frame->setColor(Qt::blue); }, 1},
                     {"pipeline change", [&] { item.effectsPipeline()->setMirrorVertically(true); }, 1},
                     {"wrapper change", [&] { item.contentWrapper()->setFallbackFileName("x.png"); }, 1}});
    EXPECT_EQ(item.frame(), frame);
    EXPECT_TRUE(frame->isVisible());
    EXPECT_NE(item.contentWrapper(), otherWrapper);
    // The setter copied the values, so a later change to the source frame must leave the item's
    // frame visible.
    otherFrame->setIsVisible(false);
    EXPECT_TRUE(frame->isVisible());
}

TEST_F(GraphicsItemTest, KeepProportionsSignalsBeforeTheItem)
{
    SignalLog log;
    // Both signals go into one log because their relative order is what counts: a listener of the
    // specific signal runs before those of the general one.
    log.watch(picture->keepProportionsChangedSignal(), "keepProportions");
    log.watch(picture->changedSignal(), "changed");
    // true is already the default, and setting an equal value must stay silent.
    picture->setKeepProportions(true);
    EXPECT_TRUE(log.take().empty());
    picture->setKeepProportions(false);
    EXPECT_EQ(log.take(), (std::vector<std::string>{"keepProportions", "changed"}));
    // Reading stores the flag without its signal (the anchor list read emits the item's change).
    Json json = save(*picture.item);
    // The flag is false at this point, so the document really changes it. take() has emptied the
    // log, so the count of 0 below covers the read alone.
    json["keepProportions"] = true;
    read(*picture.item, json);
    EXPECT_TRUE(picture->keepProportions());
    EXPECT_EQ(log.count("keepProportions"), 0u);
}

// Each replacement emits once, also with an equal list; a removed anchor no longer reaches the item.
TEST_F(GraphicsItemTest, SnappingAnchorsForwardTheirChangesWhileTheyAreListed)
{
    GraphicsItem& item = *picture.item;
    // The test holds on to both anchors, so that it can change them after the item has let go of
    // them.
    const auto top = anchor(50, 0, "top");
    const auto bottom = anchor(50, 100, "bottom");
    // By the time bottom changes, it has been listed three times in a row. One signal is expected:
    // connections left over from the earlier lists would each add another.
    expectEmissions(item.changedSignal(),
                    {{"two anchors", [&] { item.setSnappingAnchors({top, bottom}); }, 1},
                     {"the same list", [&] { item.setSnappingAnchors(item.snappingAnchors()); }, 1},
                     {"an equal list", [&] { item.setSnappingAnchors({top, bottom}); }, 1},
                     {"one anchor changes", [&] { bottom->setTag("foot"); }, 1},
                     {"empty elements are left out", [&] { item.setSnappingAnchors({nullptr, top, nullptr}); }, 1},
                     {"a removed anchor changes", [&] { bottom->setTag("heel"); }, 0},
                     {"no anchors", [&] { item.setSnappingAnchors({}); }, 1},
                     {"the last removed changes", [&] { top->setTag("head"); }, 0}});
    EXPECT_TRUE(item.snappingAnchors().empty());
    // A removed anchor can be listed again. The comparison is by pointer, so the item keeps the
    // object it was given instead of a copy, unlike its frame.
    item.setSnappingAnchors({top});
    EXPECT_EQ(item.snappingAnchors(), AnchorList{top});
}

TEST_F(GraphicsItemTest, EqualityIgnoringPositionLooksAtEverythingButTheShapesPlace)
{
    const auto a = picture.make();
    const auto b = picture.make();
    edit(*a);
    edit(*b);
    // Only x and y are moved. Width and rotation belong to the same shape but do count, as the
    // first two changes below show.
    b->shape()->setX(500);
    b->shape()->setY(-20);
    EXPECT_TRUE(a->equalsIgnoringPosition(*b));
    EXPECT_FALSE(static_cast<const INode&>(*a) == *b);

    struct Change
    {
        const char* name;
        std::function<void(GraphicsItem&)> apply;
    };
    // Several entries put back a default that edit() had changed, such as hiding the frame. What
    // counts is that the result differs from the edited item in one respect.
    const std::vector<Change> changes = {
        {"width", [](GraphicsItem& item) { item.shape()->setWidth(77); }},
        {"rotation", [](GraphicsItem& item) { item.shape()->setRotationAngle(15); }},
        {"frame", [](GraphicsItem& item) { item.frame()->setIsVisible(false); }},
        {"pipeline", [](GraphicsItem& item) { item.effectsPipeline()->resetCropEffect(); }},
        {"wrapper", [](GraphicsItem& item) { item.contentWrapper()->setFallbackFileName("b.png"); }},
        {"anchors", [](GraphicsItem& item) { item.setSnappingAnchors({}); }},
        {"keepProportions", [](GraphicsItem& item) { item.setKeepProportions(true); }},
        {"a base key", [](GraphicsItem& item) { item.setEditable(true); }},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        // A new edited item for each change keeps the differences from adding up; otherwise an
        // early one would hide that a later one goes unnoticed.
        const auto c = picture.make();
        edit(*c);
        change.apply(*c);
        EXPECT_FALSE(a->equalsIgnoringPosition(*c));
        EXPECT_FALSE(static_cast<const INode&>(*a) == *c);
    }
    // An item of another class is unequal, which has to be settled before any picture properties
    // are compared.
    EquationEditorItem other;
    EXPECT_FALSE(static_cast<const INode&>(*a) == other);
    EXPECT_TRUE(static_cast<const INode&>(*a) != other);
}

// Values are copied into the item's own objects; the anchors are copies, so the two items never share
// one. The serializer is asked once more.
TEST_F(GraphicsItemTest, AdjustingToAnotherItemCopiesIntoTheOwnObjects)
{
    const auto source = picture.make();
    edit(*source);
    const auto frame = picture->frame();
    const auto pipeline = picture->effectsPipeline();
    const auto wrapper = picture->contentWrapper();
    picture->adjustTo(*source);
    EXPECT_TRUE(static_cast<const INode&>(*picture.item) == *source);
    EXPECT_EQ(picture->frame(), frame);
    EXPECT_EQ(picture->effectsPipeline(), pipeline);
    EXPECT_EQ(picture->contentWrapper(), wrapper);
    ASSERT_EQ(picture->snappingAnchors().size(), 2u);
    // The anchors are compared by pointer: equal values but different objects. The crop effect
    // below is held to the same rule.
    EXPECT_NE(picture->snappingAnchors()[0], source->snappingAnchors()[0]);
    EXPECT_NE(picture->effectsPipeline()->cropEffect(), source->effectsPipeline()->cropEffect());
    EXPECT_EQ(picture.serializer->decisions, 1);

    // Attached after adjustTo, so that the signals of the adjustment itself are not counted.
    SignalCounter counter(picture->changedSignal());
    source->snappingAnchors()[0]->setTag("moved");
    EXPECT_EQ(counter.count(), 0);
    EXPECT_EQ(picture->snappingAnchors()[0]->tag(), "top");

    // assignFrom takes a pointer where adjustTo takes a reference, and must likewise give an equal
    // item with anchors of its own.
    const auto assigned = picture.make();
    assigned->assignFrom(source.get());
    EXPECT_TRUE(static_cast<const INode&>(*assigned) == *source);
    EXPECT_NE(assigned->snappingAnchors()[1], source->snappingAnchors()[1]);
}

// Each fixture: the native alpha answer found once through a pixmap, the show-as-transparent rule of
// a new picture and of a reset, and the default test.
TEST_F(GraphicsItemTest, PicturesFollowTheirAlphaChannelAndTheirContentsWish)
{
    for (const Fixture& fixture : kFixtures) {
        SCOPED_TRACE(fixture.file);
        const auto item = picture.make();
        const auto content = contentOf(fixture);
        // A crop belongs to the picture it was made for, so setting a new picture has to drop it.
        // The counter starts after this line, which is why the one change counted is that of
        // setBaseImage.
        item->effectsPipeline()->setCropEffect(std::make_shared<CropEffect>(QRect(1, 1, 4, 4), QSize(16, 12)));
        SignalCounter changes(item->changedSignal());
        item->setBaseImage(content, "");
        EXPECT_EQ(changes.count(), 1);
        EXPECT_EQ(item->effectsPipeline()->cropEffect(), nullptr);
        EXPECT_EQ(item->hasNativeAlphaChannel(), fixture.nativeAlpha);
        EXPECT_EQ(item->hasNativeAlphaChannel(), QPixmap::fromImage(content->data()).hasAlphaChannel());
        EXPECT_EQ(item->effectsPipeline()->showAsTransparent(), fixture.showsTransparent);
        // Compares addresses: the item hands out the content's own image without copying the
        // pixels.
        EXPECT_EQ(&item->untransformedImage(), &content->data());
        EXPECT_EQ(item->baseImageSize(), QSize(16, 12));
        EXPECT_EQ(item->content(), content);

        // Flips the flag against the expected value, so the reset has to work it out again and
        // cannot pass by leaving it alone.
        item->effectsPipeline()->setShowAsTransparent(!fixture.showsTransparent);
        item->setKeepProportions(false);
        item->frame()->setIsVisible(true);
        SignalLog log;
        log.watch(item->keepProportionsChangedSignal(), "keepProportions");
        log.watch(*item->effectsResetSignal, "effectsReset");
        log.watch(item->changedSignal(), "changed");
        item->resetEffectsToDefault();
        // The reset touches proportions, frame and pipeline but reports the item's change once,
        // after the two specific signals.
        EXPECT_EQ(log.take(), (std::vector<std::string>{"keepProportions", "effectsReset", "changed"}));
        EXPECT_EQ(item->effectsPipeline()->showAsTransparent(), fixture.showsTransparent);
        EXPECT_FALSE(item->frame()->isVisible());
        EXPECT_TRUE(item->keepProportions());
        // Switched on by the content's wish, show-as-transparent counts as an effect.
        EXPECT_EQ(item->areEffectsOnDefault(), !(fixture.showTransparentMetadata && !fixture.nativeAlpha));

        // Unlike the reset, this looks at the native alpha alone and ignores the content's wish:
        // for drawing.jpg the flag falls from true back to false.
        item->updateShowAsTransparentProperty();
        EXPECT_EQ(item->effectsPipeline()->showAsTransparent(), fixture.nativeAlpha);
    }
}

// The alpha answer is read off the image, without a pixmap, and is the pixmap's in every image
// format: opaque, with one translucent pixel, and with one pixel a step short of opaque. The effects
// pipeline clears near-white only where the pixmap would drop the channel.
TEST_F(GraphicsItemTest, TheAlphaAnswerIsThePixmapsInEveryFormat)
{
    ImageEffectsPipeline clearing;
    clearing.setShowAsTransparent(true);
    const QSize display(1000000, 1000000);
    for (const QRgb odd : {qRgba(10, 20, 30, 255), qRgba(10, 20, 30, 128), qRgba(10, 20, 30, 254)}) {
        QImage source(4, 3, QImage::Format_ARGB32);
        // 250 * 3 = 750 lies above the near-white limit of 720 used below, so the background
        // qualifies for clearing.
        source.fill(qRgba(250, 250, 250, 255));
        // The odd pixel lies away from the corner that is examined later, so it affects the alpha
        // answer but not the colour read there.
        source.setPixel(1, 2, odd);
        // Format_Mono is the first real format, after Format_Invalid, and NImageFormats is the
        // count behind the last one, so the loop visits them all.
        for (int format = QImage::Format_Mono; format < QImage::NImageFormats; ++format) {
            const QImage image = source.convertToFormat(QImage::Format(format));
            SCOPED_TRACE(testing::Message() << "format " << format << ", alpha " << qAlpha(odd));
            const bool pixmapAlpha = QPixmap::fromImage(image).hasAlphaChannel();
            const auto item = picture.make();
            item->setBaseImage(std::make_shared<content::ImageContent>(image, QStringLiteral("checksum")), "");
            EXPECT_EQ(item->hasNativeAlphaChannel(), pixmapAlpha);
            // Read from the converted image, since a format may not keep colour or alpha as they
            // were. The expectation is worked out from what the format really holds.
            const QRgb corner = image.pixel(0, 0);
            const bool nearWhite = qRed(corner) + qGreen(corner) + qBlue(corner) >= 720 && qAlpha(corner) == 255;
            EXPECT_EQ(qAlpha(clearing.process(image, display).pixel(0, 0)) == 0, nearWhite && !pixmapAlpha);
        }
    }
    // A colour table with a transparent entry no pixel uses, as a PNG's palette may hold.
    QImage palette(2, 2, QImage::Format_Indexed8);
    palette.setColorTable({qRgba(250, 250, 250, 255), qRgba(0, 0, 0, 0)});
    // All pixels use entry 0, the opaque one. The table's transparent entry is still enough for a
    // native alpha channel, so the near-white pixels must keep their alpha of 255.
    palette.fill(0);
    const auto paletteItem = picture.make();
    paletteItem->setBaseImage(std::make_shared<content::ImageContent>(palette, QStringLiteral("checksum")), "");
    EXPECT_TRUE(paletteItem->hasNativeAlphaChannel());
    EXPECT_TRUE(QPixmap::fromImage(palette).hasAlphaChannel());
    EXPECT_EQ(qAlpha(clearing.process(palette, display).pixel(0, 0)), 255);

    QImage nearlyOpaque(2, 2, QImage::Format_RGBA64);
    nearlyOpaque.fill(QColor::fromRgba64(1000, 2000, 3000, 65535));
    // One pixel gets 65534 of 65535. Reduced to 8 bits this rounds to 255, so the answer is right
    // only if the full 16 bits are examined. The cast fits the format, which stores one QRgba64
    // per pixel.
    reinterpret_cast<QRgba64*>(nearlyOpaque.scanLine(1))[1] = QRgba64::fromRgba64(1000, 2000, 3000, 65534);
    const auto item = picture.make();
    item->setBaseImage(std::make_shared<content::ImageContent>(nearlyOpaque, QStringLiteral("checksum")), "");
    EXPECT_TRUE(item->hasNativeAlphaChannel());
    EXPECT_TRUE(QPixmap::fromImage(nearlyOpaque).hasAlphaChannel());
}

TEST_F(GraphicsItemTest, TheDefaultTestNeedsEveryConditionInItsOrder)
{
    const auto content = fixturePicture("alpha-used.png");
    picture->setBaseImage(content, "");
    // Asserted because the cases below start from the same picture: if it were not on its defaults
    // to begin with, a false after each departure would prove nothing.
    ASSERT_TRUE(picture->areEffectsOnDefault());
    struct Departure
    {
        const char* name;
        std::function<void(GraphicsItem&)> apply;
    };
    const std::vector<Departure> departures = {
        {"keepProportions", [](GraphicsItem& item) { item.setKeepProportions(false); }},
        {"frame colour", [](GraphicsItem& item) { item.frame()->setColor(Qt::red); }},
        {"mirror", [](GraphicsItem& item) { item.effectsPipeline()->setMirrorVertically(true); }},
        {"colourise", [](GraphicsItem& item) {
             item.effectsPipeline()->setHueColorizeEffect(std::make_shared<HueColorizeEffect>());
         }},
        {"rotation", [](GraphicsItem& item) { item.shape()->setRotationAngle(90); }},
    };
    for (const Departure& departure : departures) {
        SCOPED_TRACE(departure.name);
        // Each departure gets an item of its own, so a single condition is responsible for the
        // false answer.
        const auto item = picture.make();
        item->setBaseImage(content, "");
        departure.apply(*item);
        EXPECT_FALSE(item->areEffectsOnDefault());
        item->resetEffectsToDefault();
        // The reset undoes each departure except the rotation, which belongs to the shape and not
        // to the effects. A rotated picture thus stays off its defaults even after a reset.
        EXPECT_EQ(item->areEffectsOnDefault(), std::string(departure.name) != "rotation");
    }
    // An opaque picture shown transparent departs from the default; one with alpha does not.
    const auto opaque = picture.make();
    opaque->setBaseImage(fixturePicture("opaque.jpg"), "");
    // With an opaque picture the flag is a choice that shows as an effect. A picture with alpha
    // has it on from the start, so setting it again below changes nothing.
    opaque->effectsPipeline()->setShowAsTransparent(true);
    EXPECT_FALSE(opaque->areEffectsOnDefault());
    picture->effectsPipeline()->setShowAsTransparent(true);
    EXPECT_TRUE(picture->areEffectsOnDefault());

    // Without keepProportions the answer comes before the picture is looked at.
    const auto empty = picture.make();
    // This item has no picture, and looking for one would leave a debug line. The empty log
    // therefore proves that the answer was given before the search.
    empty->setKeepProportions(false);
    LogCapture capture;
    EXPECT_FALSE(empty->areEffectsOnDefault());
    EXPECT_TRUE(capture.entries().empty());
}

// Having no reference at all is a normal state and is logged as debug. A reference that cannot be
// resolved gives warnings, as the next test shows.
TEST_F(GraphicsItemTest, WithoutAReferenceThePictureIsEmptyAndTheAnswerStaysOpen)
{
    LogCapture capture;
    EXPECT_TRUE(picture->untransformedImage().isNull());
    // Compares addresses: the reference returned points to a static image, so it stays valid
    // although there is no content.
    EXPECT_EQ(&picture->baseImage(), &GraphicsItem::s_emptyDummyImage);
    const auto debug = capture.texts(LogStream::Level::Debug);
    // One line each for untransformedImage() and baseImage(), which ends up in the same lookup.
    ASSERT_EQ(debug.size(), 2u);
    EXPECT_NE(debug[0].find("[untransformedImage] No content set - using empty image instead"), std::string::npos)
        << debug[0];
    EXPECT_TRUE(capture.warnings().empty());
    // Without a picture no answer is stored, so both calls search again and raise the number of
    // debug lines from 2 to 4.
    EXPECT_FALSE(picture->hasNativeAlphaChannel());
    EXPECT_FALSE(picture->hasNativeAlphaChannel());
    EXPECT_EQ(capture.texts(LogStream::Level::Debug).size(), 4u) << "every call looks again";
    EXPECT_EQ(picture->baseImageSize(), QSize(0, 0));
    EXPECT_EQ(picture->content(), nullptr);
}

// A reference that leads nowhere is reported in a fixed form: one line for the item and one for
// each of the two references, also when one of them is missing.
TEST_F(GraphicsItemTest, UnresolvedReferencesAreNamedInThreeWarnings)
{
    const auto wrapper = picture->contentWrapper();
    struct Case
    {
        const char* name;
        std::shared_ptr<SwitchedRef> original;
        std::shared_ptr<SwitchedRef> fallback;
        std::string primary;
        std::string secondary;
    };
    // The second argument of SwitchedRef is the content it resolves to, null in each case. A
    // reference without a path and a reference that is missing altogether both appear as
    // "<undefined>".
    const std::vector<Case> cases = {
        {"both", std::make_shared<SwitchedRef>(std::make_shared<TextPath>("pictures/gone.png"), nullptr),
         std::make_shared<SwitchedRef>(std::make_shared<TextPath>("copies/gone.png"), nullptr), "pictures/gone.png",
         "copies/gone.png"},
        {"original without location", std::make_shared<SwitchedRef>(nullptr, nullptr), nullptr, "<undefined>",
         "<undefined>"},
        {"only a fallback", nullptr, std::make_shared<SwitchedRef>(std::make_shared<TextPath>("copies/x.png"), nullptr),
         "<undefined>", "copies/x.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto item = picture.make();
        item->contentWrapper()->setOriginalContentRef(c.original);
        item->contentWrapper()->setFallbackContentRef(c.fallback);
        LogCapture capture;
        EXPECT_TRUE(item->untransformedImage().isNull());
        const auto warnings = capture.warnings();
        ASSERT_EQ(warnings.size(), 3u);
        const std::string prefix = "[untransformedImage] ";
        // The messages identify the item by its address in hexadecimal, so the expected text has
        // to be built from the pointer at run time.
        const QString address = QStringLiteral("0x%1").arg(reinterpret_cast<quintptr>(item.get()), 0, 16);
        EXPECT_NE(warnings[0].find(prefix + "[" + address.toStdString() + "] No content resolved - using empty image instead"),
                  std::string::npos)
            << warnings[0];
        EXPECT_NE(warnings[1].find(prefix + "  - Primary reference: " + c.primary), std::string::npos) << warnings[1];
        EXPECT_NE(warnings[2].find(prefix + "  - Secondary reference: " + c.secondary), std::string::npos) << warnings[2];
        // The debug line about a missing content must not appear as well, or the two situations
        // could no longer be told apart in a log.
        EXPECT_TRUE(capture.texts(LogStream::Level::Debug).empty());
    }
}

// With no original reference the fallback supplies the picture, and its alpha channel counts just
// as that of an original would.
TEST_F(GraphicsItemTest, AResolvedFallbackIsShownWithADebugLine)
{
    const auto content = fixturePicture("alpha-used.png");
    picture->contentWrapper()->setFallbackContentRef(
        std::make_shared<SwitchedRef>(std::make_shared<TextPath>("copies/alpha-used.png"), content));
    LogCapture capture;
    EXPECT_EQ(&picture->untransformedImage(), &content->data());
    const auto debug = capture.texts(LogStream::Level::Debug);
    // Exactly one line: the use of the fallback is noted, but it is no reason for a warning.
    ASSERT_EQ(debug.size(), 1u);
    const QString address = QStringLiteral("0x%1").arg(reinterpret_cast<quintptr>(picture.item.get()), 0, 16);
    EXPECT_NE(debug[0].find("[untransformedImage] [" + address.toStdString() + "] Using fallback content"),
              std::string::npos)
        << debug[0];
    EXPECT_TRUE(capture.warnings().empty());
    EXPECT_TRUE(picture->hasNativeAlphaChannel());
}

// Contents that are no pictures, or whose bytes hold none, show nothing and say nothing; the answer
// found before stays.
TEST_F(GraphicsItemTest, UnreadablePicturesShowNothingAndKeepTheAnswer)
{
    // Set by hand, because neither content below can yield an answer. An item without one reports
    // false, so true has to be in place to show that it survives.
    picture->setHasNativeAlphaChannel(true);
    const auto sound = std::make_shared<content::BasicContent>("sound");
    auto broken = std::make_shared<content::ImageContent>("broken");
    broken->setData(std::make_shared<QByteArray>("not a picture at all"));
    for (const auto& content : std::vector<std::shared_ptr<content::IContent>>{sound, broken}) {
        // Goes through the wrapper and not through setBaseImage, so the crop and transparency
        // handling of the item plays no part.
        picture->contentWrapper()->setContent(content);
        LogCapture capture;
        EXPECT_TRUE(picture->untransformedImage().isNull());
        // Looks at the lines of untransformedImage alone, so a message from elsewhere, such as
        // from decoding the broken bytes, does not fail the test.
        for (const auto& entry : capture.entries())
            EXPECT_EQ(entry.text.find("untransformedImage"), std::string::npos) << entry.text;
        EXPECT_TRUE(picture->hasNativeAlphaChannel());
    }
    // The content itself is still handed out although no image can be made from it.
    EXPECT_EQ(picture->content(), broken);
}

TEST_F(GraphicsItemTest, AVariantIdChoosesTheDrawingStyleBeforeThePictureIsSet)
{
    // The two styles differ in their alpha channel, so the transparency flag reveals which of them
    // the item looked at.
    const auto colored = fixturePicture("opaque.jpg");
    const auto outline = fixturePicture("alpha-used.png");
    auto styles = std::make_shared<content::VariantContent>(GraphicsItem::DRAWING_STYLE_SWITCH);
    styles->addVariant("colored", colored);
    styles->addVariant("outline", outline);

    // The variant must be chosen before the item examines the picture. Examined too early,
    // "colored" would answer without alpha and the flag checked below would stay off.
    picture->setBaseImage(styles, "outline");
    EXPECT_EQ(picture->contentWrapper()->usedVariantID(GraphicsItem::DRAWING_STYLE_SWITCH), "outline");
    EXPECT_EQ(&picture->untransformedImage(), &outline->data());
    EXPECT_TRUE(picture->effectsPipeline()->showAsTransparent());

    const auto other = picture.make();
    // A choice made for another switch has to survive when the drawing style is added to the same
    // set.
    other->contentWrapper()->setUsedVariantIDs({{"OTHER_SWITCH", "kept"}});
    other->setBaseImage(styles, "");
    EXPECT_EQ(other->contentWrapper()->usedVariantID(GraphicsItem::DRAWING_STYLE_SWITCH), "colored");
    EXPECT_EQ(other->contentWrapper()->usedVariantID("OTHER_SWITCH"), "kept");
    EXPECT_FALSE(other->effectsPipeline()->showAsTransparent());
}

// Removal works on the pipeline directly instead of going through a full reset, which is why the
// removed signal is emitted and the reset signal is not.
TEST_F(GraphicsItemTest, RemovingThePictureClearsItsContentCropAndTransparency)
{
    picture->setBaseImage(fixturePicture("alpha-used.png"), "");
    picture->effectsPipeline()->setCropEffect(std::make_shared<CropEffect>(QRect(1, 1, 4, 4), QSize(16, 12)));
    SignalLog log;
    log.watch(*picture->baseImageRemovedSignal, "removed");
    log.watch(*picture->effectsResetSignal, "reset");
    picture->removeBaseImage();
    EXPECT_EQ(log.count("removed"), 1u);
    EXPECT_EQ(log.count("reset"), 0u);
    EXPECT_EQ(picture->effectsPipeline()->cropEffect(), nullptr);
    EXPECT_FALSE(picture->effectsPipeline()->showAsTransparent());
    EXPECT_EQ(picture->contentWrapper()->originalContentRef(), nullptr);
    EXPECT_EQ(picture->content(), nullptr);
    // The answer found for the removed picture stays until something opens it again.
    LogCapture capture;
    // The empty log shows that the stored answer is used. Looking for the picture would leave a
    // debug line, as the wrapper no longer has a reference.
    EXPECT_TRUE(picture->hasNativeAlphaChannel());
    EXPECT_TRUE(capture.entries().empty());
}

TEST_F(GraphicsItemTest, ANullPictureIsRefusedAndChangesNothing)
{
    // Starts from edited values, so that a partial reset, for example of the crop or the flags,
    // would show in the comparison.
    edit(*picture.item);
    const Json before = save(*picture.item);
    SignalCounter counter(picture->changedSignal());
    LogCapture capture;
    // A variant id is passed as well: it must not reach the wrapper before the content has been
    // checked. The JSON compared next includes the wrapper and would show it.
    EXPECT_EQ(thrownMessage<BaseException>([&] { picture->setBaseImage(nullptr, "outline"); }),
              "setBaseImage needs a content");
    EXPECT_EQ(save(*picture.item), before);
    EXPECT_EQ(counter.count(), 0);
    // The refusal is both thrown to the caller and logged, exactly once.
    ASSERT_EQ(capture.warnings().size(), 1u);
    EXPECT_NE(capture.warnings()[0].find("[setBaseImage] Exception thrown! setBaseImage needs a content"),
              std::string::npos);
}

// A missing anchor list reads as none, missing objects stay as they are; wrong kinds are refused
// naming the key; huge and deep documents stay bounded.
TEST_F(GraphicsItemTest, HostileDocumentsAreRefusedByKeyOrReadSafely)
{
    LogCapture capture;
    const auto edited = picture.make();
    edit(*edited);
    const Json document = save(*edited);

    Json older = document;
    for (const char* key : {"snappingAnchors", "frame", "effectsPipeline", "contentWrapper", "keepProportions"})
        older.erase(key);
    // The full document is read first, so the second read meets values other than the defaults.
    // What is absent from the older document must keep those values, except for the anchors, which
    // become an empty list.
    read(*picture.item, document);
    read(*picture.item, older);
    EXPECT_TRUE(picture->snappingAnchors().empty());
    EXPECT_TRUE(picture->frame()->isVisible());
    EXPECT_TRUE(picture->effectsPipeline()->mirrorHorizontally());
    EXPECT_EQ(picture->contentWrapper()->contentPath(), "pictures/flower.png");
    EXPECT_FALSE(picture->keepProportions());

    struct Bad
    {
        std::string key;
        Json value;
    };
    // Covers three kinds of mismatch: a JSON value of the wrong kind, an object naming the wrong
    // type, and a bad value deep inside an object. The last is still reported under the outer key,
    // so "yes" for mirrorVertically names effectsPipeline.
    const std::vector<Bad> bad = {
        {"frame", 3},
        {"frame", "ItemFrame"},
        {"frame", Json::object({{"$(type)", "ContentWrapper"}})},
        {"effectsPipeline", Json::array()},
        {"effectsPipeline", Json::object({{"$(type)", "ImageEffectsPipeline"}, {"mirrorVertically", "yes"}})},
        {"contentWrapper", true},
        {"snappingAnchors", Json::object({{"0", 1}})},
        {"snappingAnchors", "anchors"},
        {"snappingAnchors", Json::array({Json::object({{"$(type)", "SnappingAnchor"}, {"tag", 4}})})},
        {"keepProportions", "no"},
        {"keepProportions", Json::object()},
    };
    for (const Bad& b : bad) {
        SCOPED_TRACE(b.key + " = " + b.value.dump());
        const auto item = picture.make();
        // The item starts out equal to the document, so after the refusal its value for the bad
        // key can be compared with the document's.
        edit(*item);
        Json json = document;
        json[b.key] = b.value;
        const std::string message = thrownMessage<BaseException>([&] { read(*item, json); });
        EXPECT_NE(message.find("Failed to deserialize Framework B property '" + b.key + "'"), std::string::npos)
            << message;
        EXPECT_EQ(save(*item).at(b.key), document.at(b.key));
    }

    // Nesting far beyond any document stops at the parser.
    std::string deep = document.dump();
    // Removes the closing brace, so that another member can be appended to the text; the brace is
    // put back after the 10000 nested arrays.
    deep.pop_back();
    deep += ",\"snappingAnchors\":" + std::string(10000, '[') + std::string(10000, ']') + "}";
    EXPECT_NE(thrownMessage<BaseException>([&] { serialization::parseJson(deep); }).find("nesting exceeds"),
              std::string::npos);

    // 100,000 anchors and an array element that is no anchor: read and written in bounded time.
    Json many = document;
    Json anchors = Json::array();
    for (int i = 0; i < 100000; ++i)
        anchors.push_back(Json::object({{"$(type)", "SnappingAnchor"}, {"isValid", true}, {"posPercentage", {i % 100, 50}},
                                        {"tag", "t"}, {"connectionType", "combined"}}));
    // The null element is dropped in reading, which is why 100000 anchors are expected and not
    // 100001.
    anchors.push_back(nullptr);
    many["snappingAnchors"] = anchors;
    const std::string text = many.dump();
    // Started once the text is complete, so building the test data is not measured. It counts the
    // CPU time of this thread, which leaves out time spent waiting while other processes run.
    const ThreadCpuTimer cpu;
    const auto item = picture.make();
    read(*item, serialization::parseJson(text));
    EXPECT_EQ(item->snappingAnchors().size(), 100000u);
    SignalCounter counter(item->changedSignal());
    item->snappingAnchors()[99999]->setTag("last");
    item->setSnappingAnchors({});
    // One signal for the changed tag of the last anchor and one for emptying the list. Letting go
    // of 100000 anchors must not emit once for each.
    EXPECT_EQ(counter.count(), 2);
    // 120000 milliseconds are two minutes: a wide limit meant for runaway growth with the number
    // of anchors, not a measure of speed.
    EXPECT_LT(cpu.milliseconds(), 120000.0);
}
