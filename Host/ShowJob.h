// The -show job: the widgets it knows by name, rendered offscreen into a PNG.
#pragma once

#include <Core/IObjectRegistry.h>

#include <QSize>
#include <QString>
#include <QStringList>

#include <iosfwd>
#include <memory>
#include <optional>
#include <string>

namespace JXV::worksheet::model {
class INode;
}

namespace JXV::Host {

// The widgets -show knows, by name: the host's main window and the base UI's widgets and dialogs,
// each filled with sample content.
QStringList showableWidgets();

// -show WIDGET -screenshot FILE [-page N]: renders the widget (shown offscreen) into FILE as PNG, at
// the screen's device pixel ratio; -page picks the board introduction's page (0 to 8). Every widget
// that a shown window does not show in full is reported on err. Returns the exit code: 0 written,
// 2 unknown widget or page, 1 not written.
// The toolbar gallery's find-replace and hyperlinks work on document when one is given (-open).
int runShowJob(std::shared_ptr<IObjectRegistry> registry, const QString& widget, const QString& file,
               std::ostream& out, std::ostream& err, std::optional<std::string> page = std::nullopt,
               std::shared_ptr<worksheet::model::INode> document = nullptr);

// The value of -scale: 1 to 4, else nothing.
std::optional<double> scaleFactorOf(const std::string& text);

// The value of -screen, "WxH": from 320x240 to 7680x4320, else nothing.
std::optional<QSize> screenSizeOf(const std::string& text);

} // namespace JXV::Host
