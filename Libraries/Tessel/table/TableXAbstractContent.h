// TableXAbstractContent, the box, rotation, cached sizes and signals every cell content shares.
#pragma once

#include <Tessel/TesselExport.h>
#include <Tessel/table/ITableXContent.h>

#include <Serialization/AbstractSerializationPropContainer.h>

#include <Core/Signals/LazySignal.h>
#include <Core/AbstractChangedSignaler.h>

#include <memory>
#include <optional>

namespace JXV::worksheet::model::tableX {

// The box, rotation, cached sizes and signals every cell content shares.
class JXV_TESSEL_EXPORT TableXAbstractContent : public virtual ITableXContent,
                                                public AbstractChangedSignaler,
                                                public serialization::AbstractSerializationPropContainer
{
public:
    ~TableXAbstractContent() override;

    bool operator!=(const ITableXContent& other) const override;
    using ITableXContent::operator==;
    using ITableXContent::operator!=;

    Shape shape() const override;
    // The rotation of shape(), without a copy of the box.
    double rotation() const { return m_rotation; }
    // An origin within 1e-8 and equal width, height and rotation change nothing; otherwise the box
    // and rotation are taken, the caches emptied and the shape change emitted.
    void setShape(const Shape& shape, HAlignment hAlignment, VAlignment vAlignment) override;
    double idealHeight() override;
    Signals::Signal<>& idealHeightExceededSignal() override;
    double idealWidth() override;
    Signals::Signal<>& idealWidthExceededSignal() override;
    double minWidth() override;
    Signals::Signal<>& minWidthExceededSignal() override;
    Signals::Signal<>& shapeUpdateRequestedSignal() override;
    Signals::Signal<>& shapeChangedSignal() override;

    // The one cell that shows the content, told of each change before the signals' listeners are:
    // the cell would otherwise need four connections of its own. A copy has none.
    class Owner
    {
    public:
        virtual void contentShapeChanged() = 0;
        virtual void contentIdealHeightExceeded() = 0;
        virtual void contentMinWidthExceeded() = 0;
        virtual void contentShapeUpdateRequested() = 0;

    protected:
        ~Owner() = default;
    };
    Owner* owner() const { return m_owner; }
    void setOwner(Owner* owner) { m_owner = owner; }

    virtual void invalidateIdealHeight();
    virtual void setIdealHeight(const double& value);
    // The box height.
    virtual void updateIdealHeight();
    virtual void invalidateIdealWidth();
    virtual void setIdealWidth(const double& value);
    // The box width.
    virtual void updateIdealWidth();
    virtual void invalidateMinWidth();
    virtual void setMinWidth(const double& value);
    // 0.5.
    virtual void updateMinWidth();

protected:
    TableXAbstractContent();
    // A copy starts afresh: new signals, an empty box, rotation 0 and empty caches.
    TableXAbstractContent(const TableXAbstractContent& other);
    TableXAbstractContent& operator=(const TableXAbstractContent&) = delete;

    const Rectangle& box() const { return m_box; }
    // Each tells the owner, then emits the signal of its name.
    void notifyIdealHeightExceeded();
    void notifyMinWidthExceeded();
    void notifyShapeUpdateRequested();

private:
    // What a new layout of the box reads and writes, first and together: a large table's edits touch
    // few cache lines per content.
    Owner* m_owner = nullptr;
    double m_rotation = 0.0;
    std::optional<double> m_idealHeight;
    std::optional<double> m_idealWidth;
    std::optional<double> m_minWidth;
    Signals::LazySignal<> m_shapeChangedSignal;
    Rectangle m_box;
    Signals::LazySignal<> m_idealHeightExceededSignal;
    Signals::LazySignal<> m_idealWidthExceededSignal;
    Signals::LazySignal<> m_minWidthExceededSignal;
    Signals::LazySignal<> m_shapeUpdateRequestedSignal;
};

} // namespace JXV::worksheet::model::tableX
