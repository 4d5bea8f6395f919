/*
 * Keeps a text and a frame, and derives the QR code picture from the text on demand. Changing the
 * text drops the cached picture, and image() builds it again at the next request. Frame changes
 * are forwarded as changes of the item and leave the picture alone.
 */
#include <Tessel/impl/QrCodeItem.h>

#include <Tessel/impl/ChangeForwarding.h>
#include <Tessel/impl/ItemFrame.h>
#include <Tessel/impl/NodeFactoryRegistrator.h>
#include <Tessel/impl/UniStringText.h>

#include <Strata/QrCode.h>

namespace JXV::worksheet::model {

// Defined before the registrator, which reads it while the library loads.
const QString IQrCodeItem::NODE_TYPE_ID = QStringLiteral("QRCODE_ITEM");

using QrCodeItemFactoryRegistrator = NodeFactoryRegistrator<QrCodeItemFactory>;
static const QrCodeItemFactoryRegistrator s_QrCodeItemFactoryRegistrator(IQrCodeItem::NODE_TYPE_ID);

QrCodeItem::QrCodeItem()
    : BaseItem(NoGeneratorMode),
      m_textChangedSignal(std::make_shared<Signals::Signal<>>()),
      m_frame(std::make_shared<ItemFrame>())
{
    m_textConnection = m_textChangedSignal->connect([this] { invalidateImage(); });
    connectFrameSignal();
}

QrCodeItem::~QrCodeItem() = default;

const QString& QrCodeItem::type() const
{
    return IQrCodeItem::NODE_TYPE_ID;
}

const QImage& QrCodeItem::placeholderImage()
{
    static const QImage placeholder(QString::fromLatin1(PLACEHOLDER_RESOURCE));
    return placeholder;
}

const QImage& QrCodeItem::image() const
{
    if (!m_imageInvalid)
        return m_image;
    const QString current = text();
    // An empty text makes no code and shows no placeholder: m_image stays the null image that
    // invalidateImage() or construction left. The flag is still cleared below, so this result is
    // cached too.
    if (!current.isEmpty()) {
        const std::optional<QImage> code = QrCode().generateQrCodeImageFromText(current);
        m_image = code ? *code : placeholderImage();
    }
    m_imageInvalid = false;
    return m_image;
}

QString QrCodeItem::text() const
{
    return toQString(m_text);
}

void QrCodeItem::setText(const QString& text)
{
    if (text == this->text())
        return;
    // The text is stored before either signal, so a listener reading it gets the new value. The
    // text signal goes first because the constructor's connection uses it to drop the old picture;
    // by the time changedSignal() is emitted, image() builds from the new text.
    m_text = toUniString(text);
    m_textChangedSignal->emit();
    changedSignal().emit();
}

void QrCodeItem::storeText(const UniString& text)
{
    m_text = text;
    invalidateImage();
}

Signals::Signal<>& QrCodeItem::textChangedSignal()
{
    return *m_textChangedSignal;
}

std::shared_ptr<IItemFrame> QrCodeItem::frame() const
{
    return m_frame;
}

void QrCodeItem::setFrame(const std::shared_ptr<IItemFrame>& frame)
{
    // Copying into the existing frame keeps the object that m_frameConnection listens to and that
    // callers of frame() may hold.
    if (frame && frame != m_frame)
        *m_frame = *frame;
}

void QrCodeItem::invalidateImage() const
{
    m_image = QImage();
    m_imageInvalid = true;
}

void QrCodeItem::connectFrameSignal()
{
    m_frameConnection = forwardChanges(m_frame->changedSignal(), *this);
}

bool QrCodeItem::equals(const QrCodeItem& other) const
{
    // Frames are compared by content, not by pointer. The cached picture is left out, as it
    // follows from the text.
    return BaseItem::equals(other) && m_text == other.m_text && *m_frame == *other.m_frame;
}

} // namespace JXV::worksheet::model
