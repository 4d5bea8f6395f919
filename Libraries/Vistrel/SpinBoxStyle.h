// SpinBoxStyle, the application's style, with a spin box's arrows disabled at its limits.
#pragma once

#include <Vistrel/VistrelExport.h>

#include <QProxyStyle>

namespace JXV::uibase {

// The application's style, with a spin box's arrows disabled at its minimum and maximum.
class JXV_VISTREL_EXPORT SpinBoxStyle : public QProxyStyle
{
    Q_OBJECT

public:
    SpinBoxStyle() = default;

    int styleHint(StyleHint hint, const QStyleOption* option = nullptr, const QWidget* widget = nullptr,
                  QStyleHintReturn* returnData = nullptr) const override
    {
        if (hint == QStyle::SH_SpinControls_DisableOnBounds)
            return 1;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

} // namespace JXV::uibase
