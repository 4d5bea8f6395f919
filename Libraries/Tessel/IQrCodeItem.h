// IQrCodeItem, a QR code of a text the teacher enters, with a frame.
#pragma once

#include <Tessel/IItem.h>
#include <Tessel/IItemFrame.h>
#include <Tessel/TesselExport.h>

#include <Core/Signals/Signal.h>

#include <QImage>
#include <QString>

#include <memory>

namespace JXV::worksheet::model {

// A QR code of a text the teacher enters, with a frame. The picture is made when it is first asked
// for and kept until the text changes.
class JXV_TESSEL_EXPORT IQrCodeItem : public virtual IItem
{
public:
    static const QString NODE_TYPE_ID;

    ~IQrCodeItem() override = default;

    // One pixel per module, black on white; the placeholder picture for a text no QR code holds, a
    // null picture for an empty text. The same object until the text changes.
    virtual const QImage& image() const = 0;
    virtual QString text() const = 0;
    // Emits the text-changed signal, then the item's change signal, on a real change.
    virtual void setText(const QString& text) = 0;
    virtual Signals::Signal<>& textChangedSignal() = 0;
    // The item's own frame for its whole life.
    virtual std::shared_ptr<IItemFrame> frame() const = 0;
};

} // namespace JXV::worksheet::model
