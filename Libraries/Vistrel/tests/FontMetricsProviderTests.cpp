#include <Vistrel/ViewFontMetricsProvider.h>

#include <Tessel/QtFont.h>

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QGuiApplication>

#include <functional>

namespace JXV::uibase {
namespace {

using worksheet::model::Font;
using worksheet::model::toQFont;

Font modelFont(int pointSize, int weight = 400)
{
    Font font("DejaVu Sans");
    font.setPointSize(pointSize);
    font.setWeight(weight);
    return font;
}

ViewFontMetricsProvider providerWithFactor(float factor)
{
    ViewFontMetricsProvider provider;
    provider.setPointToLpFontSizeFactorCalculator([factor] { return factor; });
    return provider;
}

TEST(ViewFontMetricsProviderTest, MeasuresTheFontScaledByTheHostsFactor)
{
    const ViewFontMetricsProvider provider = providerWithFactor(1.5F);
    QFont eighteen = toQFont(modelFont(12));
    eighteen.setPointSizeF(18.0);
    EXPECT_EQ(provider.boundingRect(modelFont(12), UniString("fox 3 m")),
              provider.boundingRect(eighteen, UniString("fox 3 m")));
    EXPECT_EQ(provider.height(modelFont(12)), QFontMetrics(eighteen).height());

    // Point size 0: the application's default size times the factor.
    QFont scaledDefault = toQFont(modelFont(0));
    EXPECT_EQ(scaledDefault.pointSize(), QGuiApplication::font().pointSize());
    scaledDefault.setPointSizeF(double(1.5F * float(QGuiApplication::font().pointSize())));
    EXPECT_EQ(provider.height(modelFont(0)), QFontMetrics(scaledDefault).height());
}

TEST(ViewFontMetricsProviderTest, ARepeatedFontFollowsANewFactorAndAChangedFont)
{
    float factor = 1.0F;
    ViewFontMetricsProvider provider;
    provider.setPointToLpFontSizeFactorCalculator([&factor] { return factor; });
    Font font = modelFont(12);
    const int twelve = provider.height(font);
    EXPECT_EQ(provider.height(font), twelve);
    factor = 2.0F;
    QFont doubled = toQFont(font);
    doubled.setPointSizeF(24.0);
    EXPECT_EQ(provider.height(font), QFontMetrics(doubled).height());
    font.setWeight(700);
    QFont bold = toQFont(font);
    bold.setPointSizeF(24.0);
    EXPECT_EQ(provider.boundingRect(font, UniString("Wide words")), provider.boundingRect(bold, UniString("Wide words")));
    EXPECT_NE(provider.boundingRect(font, UniString("Wide words")),
              provider.boundingRect(modelFont(12), UniString("Wide words")));
}

TEST(ViewFontMetricsProviderTest, ALineBreakMakesTwoLines)
{
    const ViewFontMetricsProvider provider = providerWithFactor(1.0F);
    const auto one = provider.boundingRect(modelFont(12), UniString("red deer"));
    const auto two = provider.boundingRect(modelFont(12), UniString("red\ndeer"));
    EXPECT_GT(two.height, one.height + one.height / 2);
}

TEST(ViewFontMetricsProviderTest, WithoutACalculatorOnlyQtFontsCanBeMeasured)
{
    ViewFontMetricsProvider provider;
    EXPECT_THROW(provider.boundingRect(modelFont(12), UniString("x")), std::bad_function_call);
    EXPECT_THROW(provider.height(modelFont(12)), std::bad_function_call);
    EXPECT_GT(provider.boundingRect(QFont("DejaVu Sans", 12), UniString("x")).width, 0);

    // Nothing of the failed calls was kept: once a calculator is set, the same font measures.
    provider.setPointToLpFontSizeFactorCalculator([] { return 1.0F; });
    QFont twelve = toQFont(modelFont(12));
    EXPECT_EQ(provider.height(modelFont(12)), QFontMetrics(twelve).height());
}

TEST(ToQFontTest, WeightsMapOntoQtsScale)
{
    const QFont defaultFont;
    const std::vector<std::pair<int, int>> weights = {{150, 0},   {200, 12},  {399, 25}, {400, QFont::Normal},
                                                      {500, 57},  {650, 63},  {700, QFont::Bold},
                                                      {800, 81},  {900, 87},  {1000, 87}, {0, defaultFont.weight()}};
    for (const auto& [model, qt] : weights)
        EXPECT_EQ(toQFont(modelFont(12, model)).weight(), qt) << model;
    Font font = modelFont(12);
    font.setItalic(true);
    font.setUnderline(true);
    const QFont converted = toQFont(font);
    EXPECT_EQ(converted.style(), QFont::StyleItalic);
    EXPECT_TRUE(converted.underline());
    EXPECT_FALSE(converted.overline());
    EXPECT_EQ(converted.family(), QString("DejaVu Sans"));
}

} // namespace
} // namespace JXV::uibase
