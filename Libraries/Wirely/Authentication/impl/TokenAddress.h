#pragma once

#include <QString>
#include <QUrl>

namespace JXV::network {

// Tokens travel only over https, or over plain http to this machine (a test server).
bool mayCarryToken(const QUrl& url);

// The scheme and host of url, for log lines that must not show user information, paths or queries.
QString addressForLog(const QUrl& url);

} // namespace JXV::network
