/*
 * Defines the colours and the corner radius shared by the start layer's widgets.
 */
#include <Vistrel/StartLayerStyle.h>

namespace JXV::uibase::StartLayerStyle {

const QColor transparentBackgroundColor(1, 11, 19, 153);
const QString borderRadiusCssString = QStringLiteral("%1px").arg(7);
const QColor headingTextColor(QStringLiteral("#34679A"));
const QString subduedTextColorStr = QStringLiteral("#5D5B59");
// Reads the string defined above it, so the two must keep this order.
const QColor subduedTextColor(subduedTextColorStr);
const QString subduedLinkColorStr = QStringLiteral("#35559E");
const QColor versionLabelColor(QStringLiteral("#58A5B0"));

} // namespace JXV::uibase::StartLayerStyle
