// IGeoboardItem, a geoboard on a page, the board itself in the Geoboard the item owns.
#pragma once

#include <Tessel/IFontProperties.h>
#include <Tessel/IItem.h>
#include <Tessel/TesselExport.h>

#include <QSize>
#include <QString>

#include <memory>

namespace JXV::worksheet::model {

class Geoboard;

// A geoboard on a page: the board itself (its size in pegs, the rubber bands and how results are
// shown) lives in a Geoboard the item owns; the item adds two sub-label switches, a board size of its
// own and the font of its labels. Changes inside the geoboard are the geoboard's, not the item's.
class JXV_TESSEL_EXPORT IGeoboardItem : public virtual IItem
{
public:
    static const QString NODE_TYPE_ID;

    ~IGeoboardItem() override = default;

    virtual bool showUnitSubLabel() const = 0;
    virtual void setShowUnitSubLabel(bool value) = 0;
    virtual bool showValueSubLabel() const = 0;
    virtual void setShowValueSubLabel(bool value) = 0;
    // Kept apart from the geoboard's own width and height; nothing here ties the two.
    virtual QSize boardSize() const = 0;
    virtual void setBoardSize(const QSize& size) = 0;
    // The item's own font, never empty: a change made through it is a change of the item.
    virtual std::shared_ptr<IFontProperties> fontProperties() const = 0;
    // Copies the values into the item's own font; empty or the own font changes nothing.
    virtual void setFontProperties(const std::shared_ptr<IFontProperties>& properties) = 0;
    // The item's geoboard itself, never empty; it is edited in place, never replaced.
    virtual std::shared_ptr<Geoboard> geoboard() = 0;
    virtual std::shared_ptr<const Geoboard> geoboard() const = 0;
};

} // namespace JXV::worksheet::model
