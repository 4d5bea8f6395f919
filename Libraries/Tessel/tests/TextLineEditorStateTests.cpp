/*
 * Checks the two editor states a text line can hold, one keeping a text with a position, the other
 * an equation. Covered are the stored JSON form, the moments changedSignal fires, equality through
 * the shared interface, assignment, and refused input. Setters and equality use different ideas of
 * sameness: a setter compares code units, while equality goes by the collator. The two spellings
 * of one accented word at the top exist to tell these apart.
 */
#include <Tessel/impl/TextLineEditorEquationState.h>
#include <Tessel/impl/TextLineEditorTextState.h>

#include <Serialization/testing/ValueTestSupport.h>

namespace JXV::worksheet::model::test {
namespace {

// "é" composed and as e + combining acute: equal under the collator, different code units.
const QString kComposed = QString::fromUtf8("caf\xc3\xa9");
// The e stays plain and U+0301 follows as a unit of its own, so this string has five UTF-16 units
// where the composed one has four.
const QString kDecomposed = QString::fromUtf8("cafe\xcc\x81");

TEST(TextLineEditorStateTests, MatchTheGoldenFilesAndReadBackSilently)
{
    const TextLineEditorTextState text;
    EXPECT_EQ(text.contentText(), QString());
    // The fresh state starts with values unlike the defaults, so a read that skipped a key would
    // leave a visible difference.
    TextLineEditorTextState freshText;
    freshText.setText(QStringLiteral("x = 4"));
    freshText.setPosInLine(3);
    expectGoldenFile<ITextLineEditorState>("TextLineEditorTextState.json", text, freshText);

    const TextLineEditorEquationState equation;
    EXPECT_EQ(equation.contentText(), QString());
    TextLineEditorEquationState freshEquation;
    freshEquation.setEquation(QStringLiteral("\\frac{1}{2}"));
    expectGoldenFile<ITextLineEditorState>("TextLineEditorEquationState.json", equation, freshEquation);
}

TEST(TextLineEditorStateTests, SettersCompareExactCodeUnits)
{
    // The steps run in order on one state, so each count depends on what the step before left.
    // Going from composed to decomposed must count as a change; a setter that asked the collator
    // would drop the new spelling. The position starts at 0, and -1 is taken as a new value like
    // any other.
    TextLineEditorTextState text;
    expectEmissions(text.changedSignal(), {
        {"same empty text", [&] { text.setText(QString()); }, 0},
        {"composed", [&] { text.setText(kComposed); }, 1},
        {"composed again", [&] { text.setText(kComposed); }, 0},
        {"decomposed", [&] { text.setText(kDecomposed); }, 1},
        {"same position", [&] { text.setPosInLine(0); }, 0},
        {"new position", [&] { text.setPosInLine(-1); }, 1},
    });
    EXPECT_EQ(text.text(), kDecomposed);
    expectEmissions(text.changedSignal(),
                    holdSteps(text.changedSignal(), [&] { text.setPosInLine(5); }, [&] { text.setPosInLine(6); }));

    TextLineEditorEquationState equation;
    expectEmissions(equation.changedSignal(), {
        {"same empty equation", [&] { equation.setEquation(QString()); }, 0},
        {"composed", [&] { equation.setEquation(kComposed); }, 1},
        {"decomposed", [&] { equation.setEquation(kDecomposed); }, 1},
        {"decomposed again", [&] { equation.setEquation(kDecomposed); }, 0},
    });
    expectEmissions(equation.changedSignal(), holdSteps(equation.changedSignal(), [&] { equation.setEquation(QStringLiteral("a")); },
                                                        [&] { equation.setEquation(QStringLiteral("b")); }));
}

TEST(TextLineEditorStateTests, EqualityFollowsTheCollatorAndTheKind)
{
    TextLineEditorTextState composed;
    composed.setText(kComposed);
    TextLineEditorTextState decomposed;
    decomposed.setText(kDecomposed);
    EXPECT_TRUE(composed == static_cast<const ITextLineEditorState&>(decomposed));

    // The position takes part in equality: 0 against 2 is enough to make the states differ while
    // their texts still match.
    decomposed.setPosInLine(2);
    EXPECT_TRUE(composed != static_cast<const ITextLineEditorState&>(decomposed));
    EXPECT_EQ(composed.contentText(), kComposed);

    // Neither kind finds the other's properties, even with the same content.
    TextLineEditorEquationState equation;
    equation.setEquation(kComposed);
    // Through interface references the concrete types are gone at compile time, so equality must
    // tell the kinds apart at run time. Both orders are tried, so the answer cannot depend on
    // which side is asked.
    const ITextLineEditorState& asText = composed;
    const ITextLineEditorState& asEquation = equation;
    EXPECT_EQ(asText.contentText(), asEquation.contentText());
    EXPECT_FALSE(asText == asEquation);
    EXPECT_FALSE(asEquation == asText);
    EXPECT_TRUE(asText != asEquation);
    EXPECT_FALSE(TextLineEditorTextState() == static_cast<const ITextLineEditorState&>(TextLineEditorEquationState()));
}

TEST(TextLineEditorStateTests, AssignmentEmitsAtMostOnce)
{
    TextLineEditorTextState text;
    TextLineEditorTextState other;
    other.setText(QStringLiteral("Antwort"));
    // Text and position both differ, so an assignment that simply called the two setters would
    // emit twice instead of once.
    other.setPosInLine(7);
    expectEmissions(text.changedSignal(), {
        {"both differ", [&] { text = other; }, 1},
        {"equal", [&] { text = other; }, 0},
    });
    EXPECT_EQ(text.text(), QStringLiteral("Antwort"));
    EXPECT_EQ(text.posInLine(), 7);

    TextLineEditorEquationState equation;
    TextLineEditorEquationState otherEquation;
    otherEquation.setEquation(QStringLiteral("1+1"));
    expectEmissions(equation.changedSignal(), {
        {"differs", [&] { equation = otherEquation; }, 1},
        {"equal", [&] { equation = otherEquation; }, 0},
    });
}

TEST(TextLineEditorStateTests, KeepValuesForMissingKeysAndRefuseBadOnes)
{
    TextLineEditorTextState text;
    text.setText(QStringLiteral("x"));
    text.setPosInLine(4);
    expectMissingKeysKeepValues(text);
    TextLineEditorEquationState equation;
    equation.setEquation(QStringLiteral("y"));
    expectMissingKeysKeepValues(equation);

    // Each row holds a key, a bad value and a part of the expected message. 1e300 is a number and
    // passes the type check, so it must be caught by the range check.
    expectBadValuesRefused<TextLineEditorTextState>({
        {"text", 12, "type must be string, but is number"},
        {"text", nullptr, "type must be string, but is null"},
        {"posInLine", "3", "type must be number, but is string"},
        {"posInLine", 1e300, "out of range"},
    });
    expectBadValuesRefused<TextLineEditorEquationState>({
        {"equation", Json::array({"x"}), "type must be string, but is array"},
    });
}

} // namespace
} // namespace JXV::worksheet::model::test
