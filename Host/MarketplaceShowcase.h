// The marketplace windows -show knows: the dialog over a sample catalogue and the upload dialog.
#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>

#include <memory>

namespace JXV::Host {

// The marketplace windows -show knows: marketplace (the dialog over a sample catalogue) and upload
// (the upload dialog with a worksheet's items of unknown source and links).
QStringList marketplaceShowcaseNames();

// The named window over a sample catalogue; null for other names. The window keeps what it needs.
std::unique_ptr<QWidget> makeMarketplaceShowcase(const QString& name);

} // namespace JXV::Host
