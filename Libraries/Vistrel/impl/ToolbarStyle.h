#pragma once

// The look of the context toolbars. Each unit that includes this header holds its own copy of the
// constants (internal linkage), built when the library loads.

#include <QColor>
#include <QString>

namespace JXV::uibase::ToolbarStyle {

static const QColor shadowColor(QStringLiteral("#3C4F4F4F"));
static const QString backgroundColorStr = QStringLiteral("#E2EBF4");

static const QString floatingToolbarObjectName = QStringLiteral("FloatingToolbar");
static const QString floatingToolbarStyleSheet =
    QStringLiteral("QWidget#%1 { %2 }")
        .arg(floatingToolbarObjectName, QStringLiteral("border-radius: %1px;").arg(10));

static const QString elementContainerObjectName = QStringLiteral("ToolbarElementContainer");
static const QString elementContainerStyleSheet =
    QStringLiteral("QFrame#%1 { %2 %3 }")
        .arg(elementContainerObjectName, QStringLiteral("background-color: %1;").arg(backgroundColorStr),
             QStringLiteral("border-radius: %1px;").arg(10));

static const QString titleColorStr = QStringLiteral("#2C435A");
static const QString highlightedTitleColorStr = QStringLiteral("#FF0000");
static const QString headlineTitleColorStr = QStringLiteral("#336699");
static const QColor pageToolbarBackgroundColor(QStringLiteral("#ABD1D7"));

static const QColor accentColor(QStringLiteral("#FF7600"));
static const QColor lightGreyColor(QStringLiteral("#EEEEEE"));

} // namespace JXV::uibase::ToolbarStyle
