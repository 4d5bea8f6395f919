/*
 * Checks how text cells compare, keep their class and are created from a type tag. Cells are
 * mostly filled through JSON, so the same input reaches byte-string and Unicode cells alike.
 * Comparison, cloning and assignment then run through IElement, where the run-time class decides
 * what happens. The factory tests go the other way, from a tag or a run-time type name to a new
 * cell.
 */
#include "ExerciseTestSupport.h"

#include <Exercise/EquationElement.h>
#include <Exercise/TextElement.h>

#include <gtest/gtest.h>

#include <any>

using namespace JXV;
using namespace JXV::exercise;
using namespace JXV::exercise::test;

namespace {

using StringCell = Element<std::string>;
using UniStringCell = Element<UniString>;

// Two spellings of the same visible letter, two bytes against three; they separate byte equality
// from collator equality.
const char* const kPrecomposedE = "\xC3\xA9";  // U+00E9
const char* const kCombiningE = "e\xCC\x81";   // e, U+0301

// Going through fromJson() lets one helper fill cells of either string type, with one default text
// and one incorrect text.
template <class Cell>
std::shared_ptr<Cell> cellWithTexts(const std::string& value, const std::string& incorrect)
{
    auto cell = std::make_shared<Cell>();
    Json json = Json::object();
    json["defaultValue"] = value;
    json["incorrectValues"] = Json::array({incorrect});
    cell->fromJson(JsonPointer(), json, nullptr);
    return cell;
}

} // namespace

// Byte strings compare byte for byte; the Unicode cells through the collator, whatever their class.
TEST(TextElementComparison, ByteEqualityAgainstCollatorEquality)
{
    struct Case
    {
        std::string left;
        std::string right;
        bool bytesEqual;
        bool textsEqual;
    };
    // The collator still tells upper from lower case and counts a trailing space; it differs from
    // byte equality in the last row alone.
    const Case cases[] = {
        {"Tree", "Tree", true, true},
        {"Tree", "tree", false, false},
        {"Tree", "Tree ", false, false},
        {kPrecomposedE, kCombiningE, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.left + " vs " + c.right);
        // The text is stored as default and as incorrect value, so both fields have to follow the
        // same equality.
        const auto leftBytes = cellWithTexts<StringCell>(c.left, c.left);
        const auto rightBytes = cellWithTexts<StringCell>(c.right, c.right);
        EXPECT_EQ(*leftBytes == *rightBytes, c.bytesEqual);
        EXPECT_EQ(leftBytes->equalsValue(*rightBytes), c.bytesEqual);

        const std::shared_ptr<IElement> texts[] = {cellWithTexts<UniStringCell>(c.left, c.left),
                                                   cellWithTexts<TextElement>(c.left, c.left),
                                                   cellWithTexts<EquationElement>(c.left, c.left)};
        const std::shared_ptr<IElement> others[] = {cellWithTexts<UniStringCell>(c.right, c.right),
                                                    cellWithTexts<TextElement>(c.right, c.right),
                                                    cellWithTexts<EquationElement>(c.right, c.right)};
        for (const auto& text : texts) {
            // Runs the nine pairings of the three Unicode classes: a different class alone must
            // not make two cells unequal.
            for (const auto& other : others) {
                EXPECT_EQ(*text == *other, c.textsEqual) << text->objectTypeID() << " vs " << other->objectTypeID();
                EXPECT_EQ(text->equalsValue(*other), c.textsEqual);
                EXPECT_TRUE(text->equalsVisibility(*other));
            }
            // Byte and Unicode cells never match, in either direction, not even for "Tree" against
            // "Tree" or on visibility alone.
            EXPECT_FALSE(*text == *rightBytes);
            EXPECT_FALSE(text->equalsValue(*rightBytes));
            EXPECT_FALSE(text->equalsVisibility(*rightBytes));
            EXPECT_FALSE(*rightBytes == *text);
        }
    }
}

TEST(TextElementComparison, SolutionsAreCheckedAgainstIncorrectTextsWithTheSameEquality)
{
    // As bytes the two spellings differ, so the solution does not clash with the incorrect text.
    // The text cell finds them equal under the collator and throws.
    const auto bytes = cellWithTexts<StringCell>("Bee", kCombiningE);
    EXPECT_EQ(thrownMessage<BaseException>([&] { bytes->setCorrectValue(kPrecomposedE); }), "");
    const auto text = cellWithTexts<TextElement>("Bee", kCombiningE);
    EXPECT_EQ(thrownMessage<BaseException>([&] { text->setCorrectValue(UniString(kPrecomposedE)); }),
              "Cannot define correct value that is already defined as incorrect");

    // The order of the incorrect texts is part of equality.
    const auto ordered = cellFrom<UniStringCell>(R"J({"incorrectValues": ["Bee", "Sea"]})J");
    const auto reordered = cellFrom<UniStringCell>(R"J({"incorrectValues": ["Sea", "Bee"]})J");
    EXPECT_FALSE(ordered == reordered);
}

TEST(TextElementClass, ClonesAndAssignmentsKeepTheClass)
{
    EquationElement equation = cellFrom<EquationElement>(R"J({"defaultValue": "3 + 4 = 7"})J");
    const std::shared_ptr<IElement> clone = equation.cloneElement();
    EXPECT_EQ(typeid(*clone), typeid(EquationElement));
    EXPECT_EQ(writeCell(*clone).dump(), R"J({"$(type)":"Element_equation","defaultValue":"3 + 4 = 7"})J");

    TextElement text;
    // Assigning through the base reference takes over the content but not the class, so the tag
    // stays Element_text after an equation is assigned.
    IElement& target = text;
    target = equation;
    EXPECT_EQ(writeCell(text).dump(), R"J({"$(type)":"Element_text","defaultValue":"3 + 4 = 7"})J");
    target = UniStringCell(UniString("Tree"));
    EXPECT_EQ(writeCell(text).dump(), R"J({"$(type)":"Element_text","defaultValue":"Tree"})J");
    // A byte-string cell is no usable source for a Unicode cell: the assignment changes nothing
    // and "Tree" stays.
    target = StringCell("Sea");
    EXPECT_EQ(writeCell(text).dump(), R"J({"$(type)":"Element_text","defaultValue":"Tree"})J");

    const std::shared_ptr<IElement> plain = UniStringCell(UniString("Tree")).cloneElement();
    EXPECT_EQ(typeid(*plain), typeid(UniStringCell));
    EXPECT_EQ(typeid(*text.cloneElement()), typeid(TextElement));
}

TEST(TextElementClass, AnEmptyTextCellWritesItsTagAloneAndReadsBackEmpty)
{
    TextElement cell;
    EXPECT_EQ(writeCell(cell).dump(), R"J({"$(type)":"Element_text"})J");
    TextElement filled = cellFrom<TextElement>(R"J({"defaultValue": "Tree", "correctValue": "Bee"})J");
    // Reading replaces the whole content: keys missing from the JSON clear the default and the
    // solution instead of keeping them.
    filled.fromJson(JsonPointer(), writeCell(cell), nullptr);
    EXPECT_EQ(writeCell(filled).dump(), R"J({"$(type)":"Element_text"})J");
    EXPECT_EQ(thrownMessage<BaseException>([&] { (void)filled.value(); }),
              "No value or solution assigned to this element");
}

TEST(TextElementFactories, TextAndEquationFactoriesAlsoKnowTheirRunTimeNames)
{
    struct Case
    {
        std::string key;
        const std::type_info& created; // typeid(void) when no factory accepts the key
    };
    // Text and equation cells answer to their tag and to their run-time name, the plain Unicode
    // cell to its tag alone. Tags are case-sensitive.
    const Case cases[] = {
        {"Element_text", typeid(TextElement)},
        {"N3JXV8exercise11TextElementE", typeid(TextElement)},
        {"Element_equation", typeid(EquationElement)},
        {"N3JXV8exercise15EquationElementE", typeid(EquationElement)},
        {"Element_unistring", typeid(UniStringCell)},
        {"Element_string", typeid(StringCell)},
        {typeid(UniStringCell).name(), typeid(void)},
        {"element_text", typeid(void)},
    };
    // Ties the literal keys above to what the compiler really produces; under another naming
    // scheme this fails first and explains the rest.
    EXPECT_EQ(std::string(typeid(TextElement).name()), "N3JXV8exercise11TextElementE");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        Json json = Json::object();
        json["$(type)"] = c.key;
        const std::shared_ptr<IElement> cell = readCell(json);
        if (c.created == typeid(void)) {
            EXPECT_FALSE(cell);
            continue;
        }
        // Stops the test here, as the next line dereferences the pointer.
        ASSERT_TRUE(cell);
        EXPECT_EQ(typeid(*cell), c.created);
    }
}

TEST(TextElementFactories, GenericFactoriesIgnoreTheTagAndCheckWhatTheyHold)
{
    const Json textJson = serialization::parseJson(R"J({"$(type)": "Element_text", "defaultValue": "Tree"})J");
    // The tag matters only for choosing the factory. Once chosen, it builds equation cells even
    // from JSON tagged Element_text.
    const auto equations = factoryManager()->getFactory(typeid(IElement), Json{{"$(type)", "Element_equation"}});
    ASSERT_TRUE(equations);
    const std::any made = equations->createDefaultObject(typeid(IElement), textJson);
    // The pointer form of any_cast gives null on a type mismatch, so both the cast and the shared
    // pointer inside need a check.
    const auto* equation = std::any_cast<std::shared_ptr<EquationElement>>(&made);
    ASSERT_TRUE(equation && *equation);
    // Creation alone reads no content; the text arrives with deserialize(), which fills the object
    // that made and equation share.
    EXPECT_EQ(writeCell(**equation).dump(), R"J({"$(type)":"Element_equation"})J");
    equations->deserialize(typeid(IElement), made, JsonPointer(), textJson, nullptr);
    EXPECT_EQ(writeCell(**equation).dump(), R"J({"$(type)":"Element_equation","defaultValue":"Tree"})J");

    const std::any text = std::make_shared<TextElement>();
    // any_cast needs the exact stored type, so a pointer to the related text class throws. An
    // empty pointer of the right type merely makes deserialize() report failure.
    EXPECT_THROW(equations->extractObject(typeid(IElement), textJson, text), std::bad_any_cast);
    EXPECT_THROW(equations->deserialize(typeid(IElement), text, JsonPointer(), textJson, nullptr), std::bad_any_cast);
    const std::any none = std::shared_ptr<EquationElement>();
    EXPECT_FALSE(equations->deserialize(typeid(IElement), none, JsonPointer(), textJson, nullptr));
}
