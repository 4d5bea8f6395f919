// The colours of the base UI's style sheets and the start screen's style.
#pragma once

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
extern const QColor transparentBackgroundColor;
extern const QString borderRadiusCssString;
extern const QColor headingTextColor;
extern const QString subduedTextColorStr;
extern const QColor subduedTextColor;
extern const QString subduedLinkColorStr;
extern const QColor versionLabelColor;
} // namespace StartLayerStyle

} // namespace JXV::uibase
