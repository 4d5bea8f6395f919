// The cell text measuring and default font the host serves, without a screen.
#pragma once

#include <Tessel/IFontManagerProvider.h>
#include <Tessel/table/ITableXTextSizeCalculator.h>

#include <Core/IRegisteredObject.h>

#include <string>

namespace JXV::Host {

// Measures cell texts without a screen: every character of the default font is half its size wide
// and every line 1.2 times its size high (1 pt = 2.54/72 cm, one table unit is 1 cm). A line wider
// than the width breaks after as many characters as fit, at least one.
class TableTextSizeCalculator : public worksheet::model::tableX::ITableXTextSizeCalculator,
                                public AbstractRegisteredObject
{
public:
    using Content = std::shared_ptr<const worksheet::model::tableX::TableXTextContent>;

    double calculateHeight(const Content& content, double width) const override;
    double calculateIdealWidth(const Content& content, double currentWidth) const override;
    double calculateMinWidth(const Content& content) const override;
};

// The default font of new cell texts: "DejaVu Sans", which Debian installs with Qt.
class FontManagerProvider : public worksheet::model::IFontManagerProvider, public AbstractRegisteredObject
{
public:
    worksheet::model::Font defaultFont() const override;
};

} // namespace JXV::Host
