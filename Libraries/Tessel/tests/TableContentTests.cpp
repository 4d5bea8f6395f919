// Cell contents: the box, the cached sizes and the fit check of text contents.

#include "TableCellTestSupport.h"

#include <Tessel/table/TableXTextContent.h>

#include <Core/Signals/SignalBlocker.h>
#include <Core/Signals/SignalDelayer.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace JXV::worksheet::model::test {
namespace {

using tableX::HAlignment;
using tableX::Rectangle;
using tableX::Shape;
using tableX::TableXTextContent;
using tableX::VAlignment;

// Alignment is fixed to the centre, so calls differ in box and rotation only. Leaving the rotation
// out sets it to 0; it does not keep the one the content has.
void placeContent(tableX::ITableXContent& content, const Rectangle& box, double rotation = 0.0)
{
    content.setShape(Shape{box, rotation}, HAlignment::Center, VAlignment::Center);
}

// The names of the content's fit signals in the order they fire.
class FitLog
{
public:
    // Both signals go into one log, since two separate logs could not show which of them fired
    // first.
    explicit FitLog(tableX::ITableXContent& content)
    {
        m_log.watch(content.minWidthExceededSignal(), "minWidth");
        m_log.watch(content.idealHeightExceededSignal(), "idealHeight");
    }
    // Hands over the names logged since the last call, so each check sees only the signals of its
    // own step.
    std::vector<std::string> take() { return m_log.take(); }

private:
    SignalLog m_log;
};

TEST(TableTextContent, SetShapeChangesOnlyBeyondTheTolerance)
{
    const auto calculator = std::make_shared<FakeTextSizeCalculator>();
    const auto content = measuredText(calculator);
    placeContent(*content, Rectangle({0.0, 0.0}, 4.0, 2.0));
    // Fills the height cache first. Without this the calculator would be asked later in any case,
    // and the test could not tell a kept cache from an emptied one.
    content->idealHeight();
    calculator->calls.clear();

    // A shift of 5e-9 counts as no change, one of 1e-8 does. The last case keeps the origin at
    // 1e-8, so that only its width differs from the box before it.
    expectEmissions(content->shapeChangedSignal(),
                    {
                        {"origin 5e-9 off", [&] { placeContent(*content, Rectangle({5e-9, -5e-9}, 4.0, 2.0)); }, 0},
                        {"same again", [&] { placeContent(*content, Rectangle({0.0, 0.0}, 4.0, 2.0)); }, 0},
                        {"origin 1e-8 off", [&] { placeContent(*content, Rectangle({0.0, 1e-8}, 4.0, 2.0)); }, 1},
                        {"width", [&] { placeContent(*content, Rectangle({0.0, 1e-8}, 4.5, 2.0)); }, 1},
                    });
    EXPECT_EQ(content->shape().rectangle.origin().y, 1e-8);
    // The ignored moves kept the cache; the others emptied it.
    EXPECT_TRUE(calculator->calls.empty());
    // Emptying the cache asks nothing by itself; the calculator is asked on the next read, and
    // then with the new box width of 4.5.
    content->idealHeight();
    EXPECT_EQ(calculator->calls, std::vector<std::string>{"height"});
    EXPECT_EQ(calculator->widths.back(), 4.5);
}

TEST(TableTextContent, ARotationAloneKeepsTheBoxAndEmptiesTheCaches)
{
    const auto calculator = std::make_shared<FakeTextSizeCalculator>();
    const auto content = measuredText(calculator);
    const Rectangle box({1.0, 2.0}, 4.0, 3.0);
    placeContent(*content, box);
    content->idealHeight();
    content->idealWidth();
    calculator->calls.clear();

    SignalCounter counter(content->shapeChangedSignal());
    // The origin moves by less than the tolerance while the rotation changes. The rotation is
    // taken over, but the old box stays, so x is still exactly 1.0 and not 1.0 + 5e-9.
    placeContent(*content, Rectangle({1.0 + 5e-9, 2.0}, 4.0, 3.0), 90.0);
    EXPECT_EQ(counter.count(), 1);
    EXPECT_EQ(content->shape().rotation, 90.0);
    EXPECT_EQ(content->shape().rectangle.origin().x, 1.0);

    content->idealHeight();
    content->idealWidth();
    // The two reads make three calls, because the ideal width also needs the minimum width as its
    // lower bound.
    EXPECT_EQ(calculator->calls, (std::vector<std::string>{"height", "idealWidth", "minWidth"}));
}

TEST(TableTextContent, SizesAreAskedOnceBetweenInvalidations)
{
    const auto calculator = std::make_shared<FakeTextSizeCalculator>();
    calculator->height = 1.5;
    calculator->idealWidth = 3.0;
    calculator->minWidth = 1.0;
    const auto content = measuredText(calculator);
    placeContent(*content, Rectangle({0.0, 0.0}, 4.0, 2.0));

    // The first round does all the asking. Its idealWidth() already fetches the minimum width, so
    // the minWidth() after it is answered from the cache, as are the later rounds.
    for (int round = 0; round < 3; ++round) {
        EXPECT_EQ(content->idealHeight(), 1.5);
        EXPECT_EQ(content->idealWidth(), 3.0);
        EXPECT_EQ(content->minWidth(), 1.0);
    }
    EXPECT_EQ(calculator->calls, (std::vector<std::string>{"height", "idealWidth", "minWidth"}));
    // Only the height depends on a width, and it is asked for the box width.
    EXPECT_EQ(calculator->widths, std::vector<double>{4.0});

    // heightForWidth is never cached.
    calculator->calls.clear();
    content->heightForWidth(2.0);
    content->heightForWidth(2.0);
    EXPECT_EQ(calculator->calls, (std::vector<std::string>{"height", "height"}));

    calculator->calls.clear();
    // A text change empties the caches and runs the fit check at once, which asks for the minimum
    // width and then the height.
    content->formattedText()->setText("changed");
    EXPECT_EQ(calculator->calls, (std::vector<std::string>{"minWidth", "height"}));
    // The fit check has filled two of the caches, so only the ideal width is still missing, and
    // its lower bound is there already.
    content->idealHeight();
    content->minWidth();
    content->idealWidth();
    EXPECT_EQ(calculator->calls, (std::vector<std::string>{"minWidth", "height", "idealWidth"}));
}

TEST(TableTextContent, TheIdealWidthIsNeverBelowTheMinimum)
{
    const auto calculator = std::make_shared<FakeTextSizeCalculator>();
    calculator->idealWidth = 1.0;
    calculator->minWidth = 2.5;
    const auto content = measuredText(calculator);
    // The calculator's 1.0 lies below its minimum of 2.5, so the minimum wins.
    EXPECT_EQ(content->idealWidth(), 2.5);
}

TEST(TableTextContent, TheFitCheckAsksWidthFirstAndComparesStrictly)
{
    const auto calculator = std::make_shared<FakeTextSizeCalculator>();
    const auto content = measuredText(calculator);
    placeContent(*content, Rectangle({0.0, 0.0}, 4.0, 2.0));
    FitLog log(*content);

    struct Case
    {
        const char* name;
        double minWidth;
        double height;
        std::vector<std::string> signals;
    };
    // The box is 4.0 wide and 2.0 high. A size equal to the box still fits; 4.5 against 4.0 or 2.5
    // against 2.0 does not. Being too narrow does not end the check, so the last case gives both
    // signals.
    const std::vector<Case> cases = {
        {"fits exactly", 4.0, 2.0, {}},
        {"too narrow", 4.5, 2.0, {"minWidth"}},
        {"too low", 1.0, 2.5, {"idealHeight"}},
        {"both, width first", 5.0, 3.0, {"minWidth", "idealHeight"}},
    };
    int round = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        calculator->minWidth = c.minWidth;
        calculator->height = c.height;
        // Setting the text is what starts the check, as new numbers in the calculator tell the
        // content nothing. The counter makes the text a different one each round.
        content->formattedText()->setText("text " + std::to_string(round++));
        EXPECT_EQ(log.take(), c.signals);
    }
}

TEST(TableTextContent, WithoutACalculatorTheBoxIsTheMeasure)
{
    const auto content = std::make_shared<TableXTextContent>();
    // The box is narrower than the fixed minimum width of 0.5 used without a calculator. The ideal
    // width is then the plain box width of 0.4, not raised to that minimum, and the height is the
    // box height for whatever width is asked.
    placeContent(*content, Rectangle({0.0, 0.0}, 0.4, 3.0));
    EXPECT_EQ(content->idealHeight(), 3.0);
    EXPECT_EQ(content->idealWidth(), 0.4);
    EXPECT_EQ(content->minWidth(), 0.5);
    EXPECT_EQ(content->heightForWidth(10.0), 3.0);

    FitLog log(*content);
    content->formattedText()->setText("a");
    content->formattedText()->setText("b");
    // Each change finds 0.5 above 0.4 and reports the width. The height is compared with itself,
    // 3.0 against 3.0, and so never reports.
    EXPECT_EQ(log.take(), (std::vector<std::string>{"minWidth", "minWidth"}));

    // An expired calculator counts as none.
    auto calculator = std::make_shared<FakeTextSizeCalculator>();
    content->setTextSizeCalculator(calculator);
    // The content does not keep its calculator alive: whoever sets one has to hold it for as long
    // as it should measure.
    calculator.reset();
    content->formattedText()->setText("c");
    EXPECT_EQ(content->minWidth(), 0.5);
}

TEST(TableTextContent, AClonesSharesItsTextAndBothCheckTheirFit)
{
    const auto calculator = std::make_shared<FakeTextSizeCalculator>();
    const auto source = measuredText(calculator);
    source->formattedText()->setText("shared");
    placeContent(*source, Rectangle({1.0, 1.0}, 4.0, 2.0), 90.0);
    const auto clone = std::dynamic_pointer_cast<TableXTextContent>(source->clone());
    ASSERT_TRUE(clone);
    // Compares pointers: the clone holds the very same text object, not a copy. The box and the
    // rotation are not taken over, so a clone has to be placed before its fit check means much.
    EXPECT_EQ(clone->formattedText(), source->formattedText());
    EXPECT_EQ(clone->shape().rotation, 0.0);
    EXPECT_EQ(clone->shape().rectangle.width(), 0.0);

    calculator->calls.clear();
    source->formattedText()->setText("new");
    EXPECT_EQ(clone->formattedText()->text(), "new");
    // One change makes both contents check, one after the other, each with its minimum width
    // before its height. The clone asks the same calculator as its source.
    EXPECT_EQ(calculator->calls, (std::vector<std::string>{"minWidth", "height", "minWidth", "height"}));
}

// The text's first content hears it directly, the clone through its signal: a block or a delay of
// the signal holds both back, and either hears on when the other is gone or has another text.
TEST(TableTextContent, BothContentsOfASharedTextFollowItsSignal)
{
    const auto calculator = std::make_shared<FakeTextSizeCalculator>();
    auto source = measuredText(calculator);
    const auto clone = std::dynamic_pointer_cast<TableXTextContent>(source->clone());
    ASSERT_TRUE(clone);
    const auto text = source->formattedText();
    // Returns the number of calls since the last time and clears them. A fit check makes two
    // calls, so 2 stands for one content and 4 for two.
    const auto asked = [&] {
        const auto calls = calculator->calls.size();
        calculator->calls.clear();
        return calls;
    };
    calculator->calls.clear();
    {
        // Changes made under a block are lost to the contents: nothing is asked after it ends
        // either.
        const auto blocker = Signals::SignalBlocker::create(text->textChangedSignal());
        text->setText("blocked");
    }
    EXPECT_EQ(asked(), 0u) << "a blocked text tells no content";
    {
        // A delay holds the signal back and sends it once at the end, so two changes lead to one
        // check in each content: 2 x 2 = 4 calls.
        const auto delayer = Signals::SignalDelayer::create(text->textChangedSignal());
        text->setText("a");
        text->setText("b");
        EXPECT_EQ(asked(), 0u);
    }
    EXPECT_EQ(asked(), 4u) << "each content checks its fit once after the delay";

    // The text lives on through the clone and the local pointer, and the clone must not depend on
    // the content it was made from.
    source.reset();
    text->setText("c");
    EXPECT_EQ(asked(), 2u) << "the clone alone";

    // A content given another text hears that one only; the one it left tells nobody.
    const auto other = measuredText(calculator);
    const auto left = other->formattedText();
    // Takes over the clone's text object itself. The local pointer keeps the old text alive, so
    // that it can still be changed below to show that nobody listens.
    other->assignFrom(clone.get());
    EXPECT_EQ(other->formattedText(), text);
    calculator->calls.clear();
    left->setText("left");
    EXPECT_EQ(asked(), 0u);
    text->setText("d");
    // The clone and the other content check, two calls each; the source is gone.
    EXPECT_EQ(asked(), 4u);
}

TEST(TableTextContent, EqualityByClassAndByProperties)
{
    const auto a = std::make_shared<TableXTextContent>();
    const auto b = std::make_shared<TableXTextContent>();
    a->formattedText()->setText("one");
    b->formattedText()->setText("two");
    const tableX::ITableXContent& first = *a;
    const tableX::ITableXContent& second = *b;
    // The type of the right-hand side picks the comparison. As contents the two are equal by class
    // alone, though their texts differ; as serialization objects their properties count.
    EXPECT_TRUE(first == second);
    EXPECT_FALSE(first != second);
    EXPECT_FALSE(first == static_cast<const serialization::ISerializationObject&>(second));
    b->formattedText()->setText("one");
    // The texts are still two objects, so they are compared by value and not by pointer.
    EXPECT_TRUE(first == static_cast<const serialization::ISerializationObject&>(second));
}

TEST(TableTextContent, JsonHoldsOnlyItsFormattedText)
{
    const auto content = std::make_shared<TableXTextContent>();
    content->formattedText()->setText("x");
    const Json json = writeJsonShared(*content);
    std::vector<std::string> keys;
    for (const auto& [key, value] : json.items())
        keys.push_back(key);
    // The box, the rotation and the measured sizes are not stored, so a content that was read has
    // to be placed again.
    EXPECT_EQ(keys, (std::vector<std::string>{"$(type)", "formattedText"}));

    const auto read = std::make_shared<TableXTextContent>();
    // With the key left out, the content keeps the default text it was created with.
    readJsonShared(*read, Json{{"$(type)", "TableXTextContent"}});
    EXPECT_TRUE(sameValues(*read->formattedText(), FormattedText()));
    // A null text reads as a default one: the content always has a text to measure.
    readJsonShared(*read, Json{{"$(type)", "TableXTextContent"}, {"formattedText", nullptr}});
    ASSERT_TRUE(read->formattedText());
    FitLog log(*read);
    read->formattedText()->setText("still listening");
    // The text put in for the null is connected as well. Without a calculator the minimum of 0.5
    // exceeds the width of the unplaced box, while the height is the box's own and fits.
    EXPECT_EQ(log.take(), std::vector<std::string>{"minWidth"});
}

} // namespace
} // namespace JXV::worksheet::model::test
