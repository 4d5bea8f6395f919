// The message widgets -show knows: info-banner, warning-bar, notifications, error-box.
#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>

#include <memory>

namespace JXV::Host {

// The message widgets -show knows: info-banner, warning-bar, notifications, error-box.
QStringList messageShowcaseNames();

// The named message widget filled with sample content; null for other names.
std::unique_ptr<QWidget> makeMessageShowcase(const QString& name);

} // namespace JXV::Host
