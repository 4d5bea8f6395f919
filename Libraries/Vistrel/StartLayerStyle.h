// The colours of the base UI's style sheets and the start screen's style.
#pragma once

#include <Vistrel/VistrelExport.h>

#include <QColor>
#include <QString>

// The colours of the base UI's style sheets and the start screen's style, shared by its widgets.
namespace JXV::uibase {

namespace palette {
// Each unit that includes this header has its own copy of the drop-shadow colour.
static const QColor shadowColor = QColor::fromRgba(0x3C4F4F4F);
inline constexpr const char* flatButtonBorder = "#9B9C9F";
inline constexpr const char* flatButtonActiveBorder = "#48617A";
inline constexpr const char* darkTableSelection = "#E5F1FF";
inline constexpr const char* darkHeaderBackground = "#3f3a34";
inline constexpr const char* whiteBoxTopBorder = "#BCBCBC";
} // namespace palette

// Built once, the first time the library is loaded.
namespace StartLayerStyle {
JXV_VISTREL_EXPORT extern const QColor transparentBackgroundColor;
JXV_VISTREL_EXPORT extern const QString borderRadiusCssString;
JXV_VISTREL_EXPORT extern const QColor headingTextColor;
JXV_VISTREL_EXPORT extern const QString subduedTextColorStr;
JXV_VISTREL_EXPORT extern const QColor subduedTextColor;
JXV_VISTREL_EXPORT extern const QString subduedLinkColorStr;
JXV_VISTREL_EXPORT extern const QColor versionLabelColor;
} // namespace StartLayerStyle

} // namespace JXV::uibase
