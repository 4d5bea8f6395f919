/*
 * A boolean parameter, off by default, that passes each value it stores on to a visibility search
 * filter as a list of accepted values. The filter is held weakly and may go before the parameter.
 */
#include <Hostwork/impl/Params/GloballyShowLimitedlyVisibleContent.h>

#include <Content/IContentSearchFilterCompare.h>

namespace JXV::Hostwork::Params {

GloballyShowLimitedlyVisibleContent::GloballyShowLimitedlyVisibleContent(
    const std::shared_ptr<content::IContentSearchFilterCompare>& visibilitySearchFilter)
    : AbstractAppStateParam<bool>(false), m_visibilitySearchFilter(visibilitySearchFilter)
{
}

void GloballyShowLimitedlyVisibleContent::executeSetValue(const bool& value)
{
    // The base call is what changes the value; without it the parameter would keep its old one.
    AbstractAppStateParam<bool>::executeSetValue(value);
    // Switched on, the filter accepts visibility "0" only; switched off, "0" and "1".
    if (const auto filter = m_visibilitySearchFilter.lock())
        filter->setAcceptedValues(value ? QStringList{QStringLiteral("0")}
                                        : QStringList{QStringLiteral("0"), QStringLiteral("1")});
}

} // namespace JXV::Hostwork::Params
