/*
 * Checks the marketplace constants and the lookups built on them as plain value tables: target
 * names to output targets, output targets to category paths, and the fixed environment names. The
 * path tests cast integers to the enum, so they also cover values such as 4 or -7 that stand for
 * no listed target and must give an empty path. The tests share no state and can run in any order.
 */
#include <Bazaro/MarketplaceConstants.h>

#include <gtest/gtest.h>

namespace JXV::marketplace::test {
namespace {

using worksheet::model::OutputTarget;

TEST(MarketplaceConstants, TargetNamesMapToOutputTargetsAndEverythingElseToUndefined)
{
    // The lookup is exact: "paper" and " Paper" fail on case and on the leading space. "Dodidure"
    // is an enumerator too, yet its name is not accepted and gives Undefined, like the null
    // string.
    const std::pair<QString, OutputTarget> cases[] = {
        {QStringLiteral("Paper"), OutputTarget::Paper},
        {QStringLiteral("Tablet"), OutputTarget::Tablet},
        {QStringLiteral("Boardwork"), OutputTarget::Boardwork},
        {QStringLiteral("Dodidure"), OutputTarget::Undefined},
        {QStringLiteral("paper"), OutputTarget::Undefined},
        {QStringLiteral(" Paper"), OutputTarget::Undefined},
        {QString(), OutputTarget::Undefined},
    };
    for (const auto& [name, target] : cases)
        EXPECT_EQ(outputTargetByName(name), target) << name.toStdString();
    // Pins Undefined to -1, the number the path tables below use for it.
    EXPECT_EQ(static_cast<int>(outputTargetByName(QStringLiteral("x"))), -1);
}

TEST(MarketplaceConstants, SamplesPathPerOutputTarget)
{
    const std::vector<QString> paper{QStringLiteral("Beispiele vom Velmora"), QStringLiteral("Arbeitshefte")};
    const std::vector<QString> tablet{QStringLiteral("Beispiele vom Velmora"), QStringLiteral("Messematerial")};
    const std::vector<QString> board{QStringLiteral("Beispiele vom Velmora")};
    // Targets 0 and 2 share the paper path, and board (3) stops at the parent category with no
    // second level.
    const std::pair<int, std::vector<QString>> cases[] = {
        {-1, {}}, {0, paper}, {1, tablet}, {2, paper}, {3, board}, {4, {}}, {-7, {}},
    };
    for (const auto& [target, path] : cases)
        EXPECT_EQ(ui::samplesGroupPath(static_cast<OutputTarget>(target)), path) << target;
    EXPECT_EQ(SAMPLES_PAPER_GROUP_PATH.front(), SAMPLES_TABLET_GROUP_PATH.front());
    EXPECT_NE(SAMPLES_PAPER_GROUP_PATH.back(), SAMPLES_TABLET_GROUP_PATH.back());
    EXPECT_EQ(TEMPLATES_FIRST_GROUP_PATH, TEMPLATES_SECOND_GROUP_PATH);
    // The two template paths hold equal values but must stay two separate objects, so neither may
    // become a reference to the other.
    EXPECT_NE(&TEMPLATES_FIRST_GROUP_PATH, &TEMPLATES_SECOND_GROUP_PATH);
}

TEST(MarketplaceConstants, TemplatesPathPerOutputTarget)
{
    const std::vector<QString> templates{QStringLiteral("Vorlagen vom Velmora")};
    // Tablet (1) has a samples path but no templates path, so its row is empty.
    const std::pair<int, std::vector<QString>> cases[] = {
        {-1, {}}, {0, templates}, {1, {}}, {2, templates}, {3, templates}, {4, {}}, {-7, {}},
    };
    for (const auto& [target, path] : cases)
        EXPECT_EQ(ui::templatesGroupPath(static_cast<OutputTarget>(target)), path) << target;
}

TEST(MarketplaceConstants, EnvironmentsAndFeature)
{
    EXPECT_EQ((std::vector<QString>{ENVIRONMENT_DEVELOP, ENVIRONMENT_STAGING, ENVIRONMENT_TEST, ENVIRONMENT_PRODUCTION}),
              (std::vector<QString>{QStringLiteral("develop"), QStringLiteral("staging"), QStringLiteral("test"),
                                    QStringLiteral("production")}));
    // Checks only the length of the feature name, not its text.
    EXPECT_EQ(std::string(MARKETPLACE_HANDLES_INTERACTIVE_ZADOZUDEVS_FEATURE).size(), 50u);
}

} // namespace
} // namespace JXV::marketplace::test
