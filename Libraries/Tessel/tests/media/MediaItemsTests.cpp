/*
 * Checks six item kinds for their JSON form, factories, signals, equality and handling of bad
 * input, and then the QR code item's picture in detail. The table from kinds() drives the general
 * tests: each row carries a type, its factory, its own keys and the ways to edit it, and shared
 * helpers run the checks over the rows. The picture tests compare QImage cache keys to tell a kept
 * picture from a new one. One test saves the picture to a file and has the external program
 * zbarimg read it back.
 */
#include "../ItemKindTestSupport.h"
#include "../ItemModelTestSupport.h"

#include <Tessel/IGroupItem.h>
#include <Tessel/IQrCodeItem.h>
#include <Tessel/IReferenceLineItem.h>
#include <Tessel/RowCol.h>
#include <Tessel/impl/GroupItem.h>
#include <Tessel/impl/ItemFrame.h>
#include <Tessel/impl/PageFrameItem.h>
#include <Tessel/impl/QrCodeItem.h>
#include <Tessel/impl/ReferenceLineItem.h>
#include <Tessel/impl/ReplacementImageItem.h>
#include <Tessel/impl/ScriptableItem.h>

#include <Plinth/NodeFactoryRegistry.h>

#include <Core/LogCapture.h>
#include <Core/testing/CpuTime.h>

#include <gtest/gtest.h>

#include <QByteArray>
#include <QImage>
#include <QTemporaryDir>

#include <algorithm>
#include <array>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

using namespace JXV;
using namespace JXV::worksheet::model;
using namespace JXV::worksheet::model::test;

namespace {

std::vector<SettingRow> groupRows()
{
    using I = IGroupItem;
    return {settingRow<I>("scalingMode", &I::scalingMode, &I::setScalingMode,
                          std::array{I::Undefined, I::FullScaling, I::UniformScaling, I::NoScaling})};
}

// The key "frame" has two rows because it can change in two ways: the visibility is edited on the
// frame the item already holds, the colour by handing the item another frame. Neighbouring values
// in each array differ, so each step through them is a real change.
std::vector<SettingRow> qrCodeRows()
{
    using I = IQrCodeItem;
    return {
        settingRow<I>("text", &I::text, &I::setText,
                      std::array<QString, 4>{QString(), "https://example.org/a", QString::fromUtf8("Straße 🙂"), "x"}),
        settingRow<I, bool>(
            "frame", "frame()->setIsVisible", [](const I& item) { return item.frame()->isVisible(); },
            [](I& item, const bool& visible) { item.frame()->setIsVisible(visible); }, std::array{false, true, false, true}),
        settingRow<I, QColor>(
            "frame", "setFrame", [](const I& item) { return item.frame()->color(); },
            [](I& item, const QColor& color) {
                // The new frame starts as a copy of the present one, so only the colour differs,
                // and the item's own frame stays untouched until setFrame is called.
                auto other = std::make_shared<ItemFrame>();
                *other = *item.frame();
                other->setColor(color);
                dynamic_cast<QrCodeItem&>(item).setFrame(other);
            },
            std::array{QColor(128, 128, 128), QColor(200, 0, 0), QColor(0, 0, 255), QColor(128, 128, 128)}),
    };
}

std::vector<SettingRow> referenceLineRows()
{
    using I = IReferenceLineItem;
    return {
        settingRow<I>("horizontal", &I::horizontal, &I::setHorizontal, std::array{true, false, true, false}),
        settingRow<I>("printable", &I::printable, &I::setPrintable, std::array{false, true, false, true}),
    };
}

// The kinds without keys of their own are edited through the base item.
void editBase(INode& node)
{
    // A cast to a reference throws std::bad_cast for a node that is no BaseItem, so a wrong row in
    // the table fails at once.
    auto& item = dynamic_cast<BaseItem&>(node);
    item.setEditable(false);
    item.shape()->apply(QRect(100, 200, 3000, 1500), 0.0f);
    item.setReplacementImageData(std::make_shared<QByteArray>("replacement picture"));
}

// Kinds with keys of their own list them with matching setting rows and pass no edit function. The
// others leave both lists empty and pass editBase, since they have nothing else to change. A key
// added to a kind needs its name and its row here.
const std::vector<ItemKindCase>& kinds()
{
    static const std::vector<ItemKindCase> table = {
        {"GROUP_ITEM", "GroupItem", factoryOf<GroupItemFactory>(), IItem::NoGeneratorMode, {"scalingMode"}, groupRows(),
         nullptr},
        {"QRCODE_ITEM", "QrCodeItem", factoryOf<QrCodeItemFactory>(), IItem::NoGeneratorMode, {"text", "frame"},
         qrCodeRows(), nullptr},
        {"REFERENCELINE_ITEM", "ReferenceLineItem", factoryOf<ReferenceLineItemFactory>(), IItem::NoGeneratorMode,
         {"horizontal", "printable"}, referenceLineRows(), nullptr},
        {"PAGEFRAME_ITEM", "PageFrameItem", factoryOf<PageFrameItemFactory>(), IItem::NoGeneratorMode, {}, {}, editBase},
        {"SCRIPTABLE_ITEM", "ScriptableItem", factoryOf<ScriptableItemFactory>(), IItem::NoGeneratorMode, {}, {},
         editBase},
        {"REPLACEMENTIMAGE_ITEM", "ReplacementImageItem", factoryOf<ReplacementImageItemFactory>(),
         IItem::NoGeneratorMode, {}, {}, editBase},
    };
    return table;
}

class MediaItemsTest : public ItemKindTest
{
protected:
    std::shared_ptr<IGroupItem> group() const { return services.create<IGroupItem>("GROUP_ITEM"); }
    std::shared_ptr<IQrCodeItem> qrCode() const { return services.create<IQrCodeItem>("QRCODE_ITEM"); }
};

} // namespace

TEST_F(MediaItemsTest, NewAndEditedItemsMatchTheirGoldenFilesAndReadBackThroughTheLoadedModel)
{
    expectGoldenItemsOfTheLoadedModel(kinds());
}

TEST_F(MediaItemsTest, FactoriesMakeOnlyTheirOwnKindFromOneRegistryEntryEach)
{
    const auto& entries = NodeFactoryRegistry::instance().entries();
    for (const ItemKindCase& kind : kinds()) {
        // Exactly one entry may carry the type: zero means the kind was never registered, two that
        // it was registered twice.
        EXPECT_EQ(std::count_if(entries.begin(), entries.end(), [&](const auto& entry) { return entry.first == kind.type; }),
                  1)
            << kind.golden;
        // The two extra types belong to kinds outside this table, so a factory is also tried with
        // types that none of the rows name.
        expectFactoryMakesItsKind(kind, *kind.factory.make(services.registry),
                                  otherKindTypes(kinds(), kind, {"GRAPHICS_ITEM", "TABLEXITEM"}), *services.nodeFactory);
        expectLaterRegistryEntryServes(kind, services.registry);
    }
}

// The kinds' factories ask the registry for nothing but the memory the default components read.
TEST_F(MediaItemsTest, FactoriesFetchOnlyTheApplicationMemory)
{
    const auto registry = std::make_shared<CountingRegistry>();
    registry->addRegisteredObject(IApplicationMemory::ID, services.memory);
    for (const ItemKindCase& kind : kinds()) {
        ASSERT_NE(kind.factory.make(registry)->createNode(kind.type), nullptr) << kind.golden;
        // The registry is shared by the whole loop, so a stray id stays listed and is reported
        // again for later kinds; the first kind named is the one that asked for it. How often an
        // id was asked for does not matter here.
        for (const auto& [id, count] : registry->lookups)
            EXPECT_EQ(id, IApplicationMemory::ID) << kind.golden;
    }
}

TEST_F(MediaItemsTest, EverySetterEmitsOnceForANewValueAndHoldsItsSignalRules)
{
    expectEverySetterEmissions(kinds());
}

// Equality by class: each row's change counts, the kinds without keys of their own differ only by
// class, and a group's children take no part.
TEST_F(MediaItemsTest, ItemsCompareByClassAndTheirOwnKeys)
{
    expectEqualityOfEveryKind(kinds());
    const auto a = group();
    const auto b = group();
    b->hierarchy()->appendChild(services.create<INode>("PAGEFRAME_ITEM"));
    EXPECT_TRUE(*a == *b);
}

TEST_F(MediaItemsTest, ReadingStoresValuesWithoutSignals)
{
    // The frame is left out because it is stored as an object with a "$(type)" of its own, not as
    // a plain value.
    for (const ItemKindCase& kind : kinds())
        expectReadingPlainKeysEmitsNothing(kind, {"frame"});
}

// The scaling mode is stored by name; numbers normalise to their names, anything else reads and
// writes as "Undefined".
TEST_F(MediaItemsTest, TheScalingModeReadsByNameAndNormalisesNumbers)
{
    // Numbers stand for the enumerators' values: 1 becomes "FullScaling" and 3 "NoScaling", while
    // 9 and -1 match no mode and end as "Undefined", just as 0 does. The lambda puts 7, a mode
    // without a name, into the item. The last list holds numbers far beyond an int and an object
    // in place of a name.
    expectNameTable({"GROUP_ITEM",
                     "scalingMode",
                     {"FullScaling", "UniformScaling", "NoScaling"},
                     "Undefined",
                     {{3, "NoScaling"}, {9, "Undefined"}, {1, "FullScaling"}, {-1, "Undefined"}, {0, "Undefined"}},
                     [](INode& node) { dynamic_cast<IGroupItem&>(node).setScalingMode(IGroupItem::ScalingMode(7)); },
                     {1e300, -1e300, Json::object({{"name", "NoScaling"}})}},
                    services);
}

// A group offers automatic results exactly while one of its direct children has its generator on; a
// nested group counts through its own flag and children.
TEST_F(MediaItemsTest, AGroupsGeneratorModeFollowsItsChildren)
{
    struct Case
    {
        const char* name;
        // The children: "on"/"off" a generating item with its flag, "plain" an item without a generator
        // (flag on), "group on|off:<children>" a nested group with its flag.
        std::vector<std::string> children;
        IItem::SupportedDrillforgeMode mode;
    };
    const std::vector<Case> cases = {
        {"no children", {}, IItem::NoGeneratorMode},
        {"a generating child with its flag off", {"off"}, IItem::NoGeneratorMode},
        {"a generating child with its flag on", {"on"}, IItem::ResultGeneratorOnly},
        {"a child without a generator", {"plain"}, IItem::NoGeneratorMode},
        {"the active child last", {"plain", "off", "on"}, IItem::ResultGeneratorOnly},
        {"a nested group on with an active child", {"group on:on"}, IItem::ResultGeneratorOnly},
        {"a nested group off with an active child", {"group off:on"}, IItem::NoGeneratorMode},
        {"a nested group on without an active child", {"group on:off"}, IItem::NoGeneratorMode},
        {"a nested group on and empty", {"group on:"}, IItem::NoGeneratorMode},
    };
    // Builds one child from its form. "group on:off" gives a nested group with its flag on,
    // holding one arithmetic table with its flag off; "group on:" leaves the nested group empty. A
    // nested group takes a single child, and that child is an arithmetic table whatever its word,
    // so "plain" has its meaning at the top level only.
    const auto make = [this](const std::string& form) -> std::shared_ptr<IItem> {
        // rfind with position 0 can match at the start only, which makes it a test for the prefix.
        if (form.rfind("group ", 0) == 0) {
            const auto inner = group();
            inner->setAutoGenerateResults(form.rfind("group on", 0) == 0);
            const std::string child = form.substr(form.find(':') + 1);
            if (!child.empty()) {
                const auto table = services.create<IItem>("ARITHMETICTABLE_ITEM");
                table->setAutoGenerateResults(child == "on");
                inner->hierarchy()->appendChild(table);
            }
            return inner;
        }
        const auto item = services.create<IItem>(form == "plain" ? "PAGEFRAME_ITEM" : "ARITHMETICTABLE_ITEM");
        // "plain" gets its flag on too, so that only the lack of a generator can explain why the
        // group does not count it.
        item->setAutoGenerateResults(form != "off");
        return item;
    };
    for (const auto& [name, children, mode] : cases) {
        SCOPED_TRACE(name);
        const auto outer = group();
        for (const std::string& child : children)
            outer->hierarchy()->appendChild(make(child));
        EXPECT_EQ(outer->supportedGeneratorMode(), mode);
        EXPECT_EQ(outer->isResultGeneratorSupported(), mode == IItem::ResultGeneratorOnly);
        EXPECT_FALSE(outer->isManualModeSupported());
    }

    // Asked anew on every call.
    const auto outer = group();
    const auto table = services.create<IItem>("ARITHMETICTABLE_ITEM");
    outer->hierarchy()->appendChild(table);
    EXPECT_EQ(outer->supportedGeneratorMode(), IItem::NoGeneratorMode);
    // The group itself is not touched between the two questions, so its new answer can only come
    // from looking at the child again.
    table->setAutoGenerateResults(true);
    EXPECT_EQ(outer->supportedGeneratorMode(), IItem::ResultGeneratorOnly);
}

TEST_F(MediaItemsTest, ARowColWritesRowAndColumnAndNullIsMinus99)
{
    EXPECT_EQ(writeJson(RowCol(3, 7)).dump(), R"({"row":3,"col":7})");
    EXPECT_EQ(RowCol::Null.row(), -99);
    EXPECT_EQ(RowCol::Null.col(), -99);
    EXPECT_EQ(writeJson(RowCol::Null).dump(), R"({"row":-99,"col":-99})");
    // Null is a value apart from the default one. The read below therefore starts from something
    // unequal to Null, and equality afterwards proves that both numbers were really read.
    EXPECT_FALSE(RowCol::Null == RowCol());
    RowCol read;
    readJson(read, writeJson(RowCol::Null));
    EXPECT_EQ(read, RowCol::Null);
}

// Hostile values are refused naming their key, or read safely; documents without the keys keep the
// values.
TEST_F(MediaItemsTest, HostileDocumentsAreRefusedByKeyOrReadSafely)
{
    // Each row gives the type, the key, the bad value and a text expected in the refusal. The
    // frame is tried as a number, as an object without a type, with a wrong value one level down,
    // where the inner key is named, and with the type of another class. The numeric row for
    // "printable" shows that 1 does not pass as true.
    const std::vector<HostileValue> cases = {
        {"QRCODE_ITEM", {"text", 5, "type must be string, but is number"}},
        {"QRCODE_ITEM", {"text", Json::array({"a"}), "type must be string, but is array"}},
        {"QRCODE_ITEM", {"text", nullptr, "type must be string, but is null"}},
        {"QRCODE_ITEM", {"frame", 5, "frame"}},
        {"QRCODE_ITEM", {"frame", Json{{"isVisible", true}}, "has no \"$(type)\""}},
        {"QRCODE_ITEM", {"frame", Json{{"$(type)", "ItemFrame"}, {"isVisible", "yes"}}, "isVisible"}},
        {"QRCODE_ITEM", {"frame", Json{{"$(type)", "FontProperties"}}, "frame"}},
        {"REFERENCELINE_ITEM", {"horizontal", "yes", "type must be boolean, but is string"}},
        {"REFERENCELINE_ITEM", {"printable", 1, "type must be boolean, but is number"}},
        {"REFERENCELINE_ITEM", {"printable", nullptr, "type must be boolean, but is null"}},
    };
    expectHostileDocumentsHandled(kinds(), cases);
}

// A text of 10 MB reads in bounded time and makes no QR code: the placeholder stands in.
TEST_F(MediaItemsTest, AHugeTextReadsAndShowsThePlaceholder)
{
    const auto item = qrCode();
    Json json = save(*item);
    json["text"] = std::string(10 * 1024 * 1024, 'a');
    // The timer starts once the JSON is built, so it covers reading the text and asking for the
    // picture. It counts the thread's CPU time, which a busy machine distorts less than wall time.
    const ThreadCpuTimer cpu;
    load(*item, json, services);
    // The letter is plain ASCII, so bytes in the JSON and QChars in the text agree: 10485760 of
    // each.
    EXPECT_EQ(item->text().size(), 10 * 1024 * 1024);
    // Equal cache keys mean the same image data, not just equal pixels, so the item hands out the
    // shared placeholder and no copy drawn for itself.
    EXPECT_EQ(item->image().cacheKey(), QrCodeItem::placeholderImage().cacheKey());
    EXPECT_LT(cpu.milliseconds(), 20000.0);
}

namespace {

// What zbarimg reads from the picture with a quiet zone of four modules, scaled x8; empty when it
// reads nothing.
std::string decodedByZbar(const QImage& code)
{
    // The folder and the picture in it are deleted on return, so zbarimg has to be finished by
    // then.
    QTemporaryDir folder;
    // Four modules on each side add 8 to both sizes. A code of 21 modules becomes 29 wide and,
    // scaled by 8, 232 pixels.
    QImage framed(code.width() + 8, code.height() + 8, QImage::Format_RGB32);
    framed.fill(Qt::white);
    for (int y = 0; y < code.height(); ++y)
        for (int x = 0; x < code.width(); ++x)
            framed.setPixel(x + 4, y + 4, code.pixel(x, y));
    const QString file = folder.filePath("code.png");
    // scaled uses the fast transformation by default, which repeats pixels without blending them
    // and keeps the module edges sharp.
    EXPECT_TRUE(framed.scaled(framed.size() * 8).save(file));
    const std::string command = "zbarimg --quiet --raw '" + file.toStdString() + "' 2>/dev/null";
    std::string out;
    // If the pipe does not open, the result stays empty and the caller's comparison fails.
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        // The buffer has no terminating zero, so the number of bytes read is passed along.
        for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;)
            out.append(buffer, n);
        // pclose waits for the program to end, so the picture is still there while it is being
        // read.
        pclose(pipe);
    }
    // zbarimg ends its output with a newline that is not part of the text. A test text must not
    // end in a newline itself, as that would be cut off too.
    while (!out.empty() && out.back() == '\n')
        out.pop_back();
    return out;
}

bool zbarAvailable()
{
    return std::system("command -v zbarimg >/dev/null 2>&1") == 0;
}

} // namespace

// A new item shows nothing; a text gives its code once, kept through equal texts and frame changes,
// and made anew for another text.
TEST_F(MediaItemsTest, TheQrPictureIsMadeOncePerText)
{
    const auto item = qrCode();
    EXPECT_TRUE(item->image().isNull());
    EXPECT_TRUE(item->image().isNull());

    item->setText(QStringLiteral("https://example.org/a"));
    const QImage& first = item->image();
    ASSERT_FALSE(first.isNull());
    // The key is copied because first refers to the image the item hands out, which a later text
    // replaces.
    const qint64 key = first.cacheKey();
    EXPECT_EQ(&item->image(), &first);
    EXPECT_EQ(first.width(), first.height());

    struct Step
    {
        const char* name;
        std::function<void()> change;
        // Whether the picture from before the change must still be there afterwards.
        bool kept;
    };
    const std::vector<Step> steps = {
        {"the same text", [&] { item->setText(QStringLiteral("https://example.org/a")); }, true},
        {"a frame colour", [&] { item->frame()->setColor(QColor(10, 20, 30)); }, true},
        {"a frame copied in",
         [&] {
             auto other = std::make_shared<ItemFrame>();
             other->setIsVisible(true);
             dynamic_cast<QrCodeItem&>(*item).setFrame(other);
         },
         true},
        {"the shape", [&] { dynamic_cast<BaseItem&>(*item).shape()->setWidth(5000); }, true},
        {"another text", [&] { item->setText(QStringLiteral("https://example.org/b")); }, false},
    };
    qint64 current = key;
    for (const auto& [name, change, kept] : steps) {
        SCOPED_TRACE(name);
        change();
        EXPECT_EQ(item->image().cacheKey() == current, kept);
        // Moving on to the latest key compares each step with the one before it. The second
        // question then shows that asking alone does not make the picture again.
        current = item->image().cacheKey();
        EXPECT_EQ(item->image().cacheKey(), current);
    }

    // The text is unchanged here, so only the explicit call can account for the new key.
    dynamic_cast<QrCodeItem&>(*item).invalidateImage();
    EXPECT_NE(item->image().cacheKey(), current);
    item->setText(QString());
    EXPECT_TRUE(item->image().isNull());
}

// Reading or assigning another text drops a picture already made, so the item never shows the
// code of its old text.
TEST_F(MediaItemsTest, ATextStoredByReadingOrAssignmentDropsThePicture)
{
    const auto item = qrCode();
    item->setText(QStringLiteral("first"));
    // Asking for the picture makes it, so there is an old one to drop when the other item's text
    // arrives.
    const qint64 before = item->image().cacheKey();
    const auto other = qrCode();
    other->setText(QStringLiteral("second"));

    // Counting starts after both setText calls; what is counted can only come from the assignment
    // and the load below, and both must stay silent.
    SignalCounter changes(item->changedSignal());
    SignalCounter texts(item->textChangedSignal());
    dynamic_cast<serialization::ISerializationObject&>(*item).assignFrom(
        &dynamic_cast<const serialization::ISerializationObject&>(*other));
    EXPECT_EQ(item->text(), "second");
    EXPECT_NE(item->image().cacheKey(), before);
    // The items made their pictures separately, so their cache keys say nothing here; QImage's ==
    // compares the contents.
    EXPECT_EQ(item->image(), other->image());

    const qint64 assigned = item->image().cacheKey();
    Json json = save(*item);
    json["text"] = "third";
    load(*item, json, services);
    EXPECT_NE(item->image().cacheKey(), assigned);
    other->setText(QStringLiteral("third"));
    EXPECT_EQ(item->image(), other->image());
    EXPECT_EQ(texts.count(), 0);
    EXPECT_EQ(changes.count(), 0);
}

// setText reports the text first, then the item; an equal text reports nothing.
TEST_F(MediaItemsTest, SetTextSignalsTheTextBeforeTheItem)
{
    const auto item = qrCode();
    SignalLog log;
    log.watch(item->textChangedSignal(), "text");
    log.watch(item->changedSignal(), "changed");
    item->setText(QStringLiteral("abc"));
    EXPECT_EQ(log.take(), (std::vector<std::string>{"text", "changed"}));
    item->setText(QStringLiteral("abc"));
    EXPECT_TRUE(log.take().empty());

    const auto frame = item->frame();
    // Setting the frame the item already holds, or null, is ignored: no signal is sent and the
    // item keeps its frame.
    dynamic_cast<QrCodeItem&>(*item).setFrame(frame);
    dynamic_cast<QrCodeItem&>(*item).setFrame(nullptr);
    EXPECT_TRUE(log.take().empty());
    EXPECT_EQ(item->frame(), frame);
}

// A text no QR code holds shows the placeholder, read once for every item.
TEST_F(MediaItemsTest, ATooLongTextShowsThePlaceholder)
{
    const QImage& placeholder = QrCodeItem::placeholderImage();
    ASSERT_FALSE(placeholder.isNull());
    EXPECT_EQ(placeholder, QImage(QString::fromLatin1(QrCodeItem::PLACEHOLDER_RESOURCE)));
    const auto a = qrCode();
    const auto b = qrCode();
    // The largest QR code holds 2953 bytes, so 3000 letters cannot fit. The second text has fewer
    // than twice as many characters, but each takes three bytes in UTF-8, 15000 in all.
    a->setText(QString(3000, QLatin1Char('x')));
    b->setText(QString(5000, QChar(0x65e5)));
    EXPECT_EQ(a->image().cacheKey(), placeholder.cacheKey());
    EXPECT_EQ(b->image().cacheKey(), placeholder.cacheKey());
    // Just below the limit of the largest code a text still makes one.
    a->setText(QString(2000, QLatin1Char('x')));
    // The same item is used again, which also shows that it leaves the placeholder once its text
    // fits.
    EXPECT_NE(a->image().cacheKey(), placeholder.cacheKey());
    EXPECT_FALSE(a->image().isNull());
}

// The picture is a code a reader decodes back to the text: Latin-1 texts as written, others as UTF-8.
TEST_F(MediaItemsTest, TheQrPictureDecodesBackToItsText)
{
    // A missing program fails the test here with a clear message; otherwise each text would fail
    // below with an empty result.
    ASSERT_TRUE(zbarAvailable()) << "zbarimg (Debian zbar-tools) is needed";
    const auto item = qrCode();
    // The texts cover plain ASCII, letters within Latin-1, characters beyond it and digits alone.
    for (const char* text : {"https://example.org/worksheets/42", "Grüße aus Köln", "Straße 🙂 日本語", "12345"}) {
        SCOPED_TRACE(text);
        item->setText(QString::fromUtf8(text));
        EXPECT_EQ(decodedByZbar(item->image()), text);
    }
}

// Equal texts and frames make equal items, whether or not a picture was made.
TEST_F(MediaItemsTest, QrItemsCompareByTextAndFrameNotByPicture)
{
    const auto a = qrCode();
    const auto b = qrCode();
    a->setText(QStringLiteral("same"));
    b->setText(QStringLiteral("same"));
    // Only the first item has made its picture when the two are compared, so a comparison that
    // looked at pictures would find them unequal.
    EXPECT_FALSE(a->image().isNull());
    EXPECT_TRUE(*a == *b);
    b->frame()->setIsVisible(true);
    EXPECT_FALSE(*a == *b);
}
