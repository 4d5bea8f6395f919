// IPageFrameItem, a frame around the page's printable area, drawn by the views.
#pragma once

#include <Tessel/IItem.h>
#include <Tessel/TesselExport.h>

#include <QString>

namespace JXV::worksheet::model {

// A frame around the page's printable area, drawn by the views. It keeps only what every item keeps.
class JXV_TESSEL_EXPORT IPageFrameItem : public virtual IItem
{
public:
    static const QString NODE_TYPE_ID;

    ~IPageFrameItem() override = default;
};

} // namespace JXV::worksheet::model
