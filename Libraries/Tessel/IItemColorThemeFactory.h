// IItemColorThemeFactory ("ITEM_COLOR_THEME_FACTORY"), colour themes bound to the pen thickness.
#pragma once

#include <Tessel/IItemColorTheme.h>

#include <Core/IRegisteredObject.h>

#include <memory>

namespace JXV::worksheet::model {

// Makes colour themes bound to the application's pen thickness ("ITEM_COLOR_THEME_FACTORY").
class IItemColorThemeFactory : public virtual IRegisteredObject
{
public:
    static constexpr const char* ID = "ITEM_COLOR_THEME_FACTORY";

    ~IItemColorThemeFactory() override = default;

    // Throws the registry lookup's BaseException when there is no application configuration.
    virtual std::shared_ptr<IItemColorTheme> create() const = 0;
};

} // namespace JXV::worksheet::model
