/*
 * Translates output target names into the enum and picks the category paths where a target's
 * samples and templates live. A name or target with no match gives Undefined or an empty path
 * instead of an error, so callers have to check for both.
 */
#include <Bazaro/MarketplaceConstants.h>

namespace JXV::marketplace {

using worksheet::model::OutputTarget;

OutputTarget outputTargetByName(const QString& name)
{
    // The comparison is exact and case-sensitive.
    if (name == OUTPUT_TARGET_PAPER)
        return OutputTarget::Paper;
    if (name == OUTPUT_TARGET_TABLET)
        return OutputTarget::Tablet;
    if (name == OUTPUT_TARGET_BOARDWORK)
        return OutputTarget::Boardwork;
    return OutputTarget::Undefined;
}

std::vector<QString> ui::samplesGroupPath(OutputTarget target)
{
    switch (target) {
    case OutputTarget::Tablet:
        return SAMPLES_TABLET_GROUP_PATH;
    case OutputTarget::Boardwork:
        return SAMPLES_BOARDWORK_GROUP_PATH;
    case OutputTarget::Paper:
    case OutputTarget::Dodidure:
        return SAMPLES_PAPER_GROUP_PATH;
    default:
        return {};
    }
}

std::vector<QString> ui::templatesGroupPath(OutputTarget target)
{
    switch (target) {
    case OutputTarget::Paper:
    case OutputTarget::Dodidure:
        return TEMPLATES_FIRST_GROUP_PATH;
    case OutputTarget::Boardwork:
        return TEMPLATES_SECOND_GROUP_PATH;
    // Tablet ends up here too: it has a samples path but no templates path.
    default:
        return {};
    }
}

} // namespace JXV::marketplace
