// ISharedPixmap, a pixmap loaded once and shared by everybody who shows its file.
#pragma once

#include <QPixmap>

namespace JXV::uibase {

// A pixmap loaded once and shared by everybody who shows its file.
class ISharedPixmap
{
public:
    virtual ~ISharedPixmap() = default;
    virtual const QPixmap& pixmap() const = 0;
};

} // namespace JXV::uibase
