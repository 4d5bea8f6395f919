#pragma once

#include <Tessel/BaseItem.h>
#include <Tessel/IItemFrame.h>
#include <Tessel/IQrCodeItem.h>
#include <Tessel/TesselExport.h>
#include <Tessel/impl/ItemKindFactory.h>

#include <Plinth/Comparable.h>

#include <Serialization/SerializationProperty.h>

#include <Lexica/UniString.h>

#include <Core/Signals/Signal.h>

#include <nod/nod.hpp>

#include <QImage>

#include <memory>

namespace JXV::worksheet::model {

// The base item's keys, then "text" and "frame"; no "$(type)". The picture is not stored: a new or
// read item makes it from its text when it is first asked for.
class JXV_TESSEL_EXPORT QrCodeItem : public virtual IQrCodeItem,
                                     public BaseItem,
                                     public Comparable<QrCodeItem, INode>
{
public:
    // The picture shown for a text no QR code holds.
    static constexpr const char* PLACEHOLDER_RESOURCE = ":/ItemDecorations/ItemDecorations/qrcode.png";

    QrCodeItem();
    ~QrCodeItem() override;

    const QString& type() const override;

    const QImage& image() const override;
    QString text() const override;
    void setText(const QString& text) override;
    Signals::Signal<>& textChangedSignal() override;
    std::shared_ptr<IItemFrame> frame() const override;
    // Copies the other frame's values into the item's own; null or the own frame does nothing.
    void setFrame(const std::shared_ptr<IItemFrame>& frame);

    // Drops the picture; the next image() makes it again.
    void invalidateImage() const;
    void connectFrameSignal();

    bool equals(const QrCodeItem& other) const;

    using Comparable<QrCodeItem, INode>::operator==;
    using Comparable<QrCodeItem, INode>::operator!=;

    // The placeholder, read from the resources once; null when it cannot be read.
    static const QImage& placeholderImage();

private:
    std::shared_ptr<Signals::Signal<>> m_textChangedSignal;
    mutable bool m_imageInvalid = true;
    mutable QImage m_image;
    nod::scoped_connection m_textConnection;
    nod::scoped_connection m_frameConnection;

    // Reading and assignment store the text without a signal, and drop a picture already made, so an
    // item given another's text never shows the old code.
    void storeText(const UniString& text);

    UniString m_text;
    serialization::MemberProperty<&QrCodeItem::m_text, &QrCodeItem::storeText> m_propYtext{this, "text"};
    std::shared_ptr<IItemFrame> m_frame;
    serialization::MemberProperty<&QrCodeItem::m_frame, &QrCodeItem::setFrame> m_propYframe{this, "frame"};
};

// Makes "QRCODE_ITEM" nodes with an empty text and a default frame.
class JXV_TESSEL_EXPORT QrCodeItemFactory : public ItemKindFactory<QrCodeItem>
{
public:
    using ItemKindFactory::ItemKindFactory;
};

} // namespace JXV::worksheet::model
