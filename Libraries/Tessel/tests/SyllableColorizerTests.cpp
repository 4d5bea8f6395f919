/*
 * Covers the four settings of SyllableColorizer, a flag, a preset and two custom colours: their
 * defaults, change signals, equality and JSON form. fillOtherValues moves all four off their
 * defaults, so tests that read, assign or compare can notice a setting left behind. The setters
 * are silent on an equal value, and whole-object assignment emits at most once. In JSON the preset
 * travels by name and a colour as an array of components.
 */
#include <Tessel/impl/SyllableColorizer.h>

#include <Serialization/testing/ValueTestSupport.h>

namespace JXV::worksheet::model::test {
namespace {

// Every value here differs from its default. The first colour leaves alpha at QColor's 255 and the
// second sets it, so both kinds pass through.
void fillOtherValues(ISyllableColorizer& colorizer)
{
    colorizer.setEnabled(true);
    colorizer.setColorPreset(ISyllableColorizer::Custom);
    colorizer.setFirstCustomColor(QColor(1, 2, 3));
    colorizer.setSecondCustomColor(QColor(4, 5, 6, 7));
}

TEST(SyllableColorizerTests, MatchesTheGoldenFileAndReadsItBackSilently)
{
    const SyllableColorizer defaults;
    EXPECT_EQ(defaults.firstCustomColor(), QColor(32, 84, 132));
    SyllableColorizer fresh;
    fillOtherValues(fresh);
    expectGoldenFile<ISyllableColorizer>("SyllableColorizer.json", defaults, fresh);
}

TEST(SyllableColorizerTests, SettersEmitOnlyOnAChangeOfAnyComponent)
{
    SyllableColorizer colorizer;
    // The steps build on each other, and the silent ones repeat the value in force, at first the
    // default. Colours compare by component: the first one goes from alpha 255 to 200 with the
    // same red, green and blue, and that counts as a change.
    expectEmissions(colorizer.changedSignal(), {
        {"same flag", [&] { colorizer.setEnabled(false); }, 0},
        {"same preset", [&] { colorizer.setColorPreset(ISyllableColorizer::Colored); }, 0},
        {"new preset", [&] { colorizer.setColorPreset(ISyllableColorizer::Grayscale); }, 1},
        {"equal first colour", [&] { colorizer.setFirstCustomColor(QColor(32, 84, 132)); }, 0},
        {"first colour, alpha only", [&] { colorizer.setFirstCustomColor(QColor(32, 84, 132, 200)); }, 1},
        {"equal second colour", [&] { colorizer.setSecondCustomColor(QColor(226, 58, 58)); }, 0},
        {"second colour, blue only", [&] { colorizer.setSecondCustomColor(QColor(226, 58, 59)); }, 1},
    });
    expectEmissions(colorizer.changedSignal(), holdSteps(colorizer.changedSignal(), [&] { colorizer.setEnabled(true); },
                                                         [&] { colorizer.setEnabled(false); }));

    SyllableColorizer other;
    fillOtherValues(other);
    // Assignment reports the whole set of settings with one signal, not one per setting, and a
    // second assignment finds nothing to change.
    expectEmissions(colorizer.changedSignal(), {
        {"assign all four", [&] { colorizer = other; }, 1},
        {"assign equal", [&] { colorizer = other; }, 0},
    });
}

TEST(SyllableColorizerTests, EqualityCoversEverySetting)
{
    // Each entry alters one setting of a default object, so a comparison that forgot this setting
    // would fail under its name. For the first colour the difference is a single step of alpha,
    // 254 against 255.
    const std::vector<std::pair<const char*, std::function<void(ISyllableColorizer&)>>> changes = {
        {"enabled", [](ISyllableColorizer& c) { c.setEnabled(true); }},
        {"preset", [](ISyllableColorizer& c) { c.setColorPreset(ISyllableColorizer::Custom); }},
        {"first", [](ISyllableColorizer& c) { c.setFirstCustomColor(QColor(32, 84, 132, 254)); }},
        {"second", [](ISyllableColorizer& c) { c.setSecondCustomColor(Qt::black); }},
    };
    for (const auto& [name, change] : changes) {
        SCOPED_TRACE(name);
        SyllableColorizer a;
        SyllableColorizer b;
        // The cast selects the comparison with the interface type.
        EXPECT_TRUE(a == static_cast<const ISyllableColorizer&>(b));
        change(b);
        EXPECT_TRUE(a != static_cast<const ISyllableColorizer&>(b));
    }
}

TEST(SyllableColorizerTests, ReadsThePresetByItsExactName)
{
    // Names match with their exact case. Anything else, numbers included, falls back to Colored
    // without an error.
    const std::vector<std::pair<Json, ISyllableColorizer::ColorPreset>> cases = {
        {"Grayscale", ISyllableColorizer::Grayscale}, {"Custom", ISyllableColorizer::Custom},
        {"grayscale", ISyllableColorizer::Colored},   {1, ISyllableColorizer::Colored},
        {nullptr, ISyllableColorizer::Colored},       {Json::object(), ISyllableColorizer::Colored},
    };
    for (const auto& [value, expected] : cases) {
        SCOPED_TRACE(value.dump());
        SyllableColorizer colorizer;
        // Starting from Custom shows that a Colored result was written by the read and is not the
        // untouched default.
        colorizer.setColorPreset(ISyllableColorizer::Custom);
        readJson(colorizer, Json{{"colorPreset", value}});
        EXPECT_EQ(colorizer.colorPreset(), expected);
    }
    const SyllableColorizer colorizer;
    const auto* preset = colorizer.findProperty("colorPreset");
    // adjustJsonValue turns an integer index, signed or unsigned, into the preset's name, and -1
    // into the first name. A floating-point 1.0 passes through unchanged. readJson above does not
    // take this route: there the number 1 gives Colored, not Grayscale.
    EXPECT_EQ(preset->adjustJsonValue(1), "Grayscale");
    EXPECT_EQ(preset->adjustJsonValue(2u), "Custom");
    EXPECT_EQ(preset->adjustJsonValue(-1), "Colored");
    EXPECT_EQ(preset->adjustJsonValue(1.0), 1.0);
}

TEST(SyllableColorizerTests, KeepsValuesForMissingKeysAndRefusesBadOnes)
{
    SyllableColorizer colorizer;
    fillOtherValues(colorizer);
    expectMissingKeysKeepValues(colorizer);

    // A colour needs four components, so an array of three fails at index 3. A component too large
    // for its integer type is refused, not clipped.
    expectBadValuesRefused<SyllableColorizer>({
        {"enabled", "true", "type must be boolean, but is string"},
        {"firstCustomColor", Json::array({1, 2, 3}), "array index 3 is out of range"},
        {"secondCustomColor", Json::array({1, 2, 3, 1e300}), "out of range"},
        {"secondCustomColor", 5, "cannot use operator[] with a numeric argument with number"},
    });
}

} // namespace
} // namespace JXV::worksheet::model::test
