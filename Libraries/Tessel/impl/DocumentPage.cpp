#include <Tessel/impl/DocumentPage.h>

#include <Tessel/impl/ChangeForwarding.h>
#include <Tessel/impl/FieldProperty.h>
#include <Tessel/impl/MarginComponent.h>
#include <Tessel/impl/NodeProperties.h>
#include <Tessel/impl/SetAndNotify.h>

#include <Drillforge/Size.h>

#include <Serialization/SerializationProperty.h>

#include <Lexica/ToUniString.h>
#include <Lexica/UniString.h>

#include <cinttypes>
#include <cstdio>
#include <memory>
#include <random>
#include <utility>

namespace JXV::worksheet::model {

namespace {

// One engine per thread, so pages made on different threads never share one and need no lock. It
// is seeded once; when the random device fails the next call tries again.
std::mt19937_64& pageIdEngine()
{
    thread_local std::unique_ptr<std::mt19937_64> engine;
    if (!engine) {
        std::random_device device;
        engine = std::make_unique<std::mt19937_64>(device());
    }
    return *engine;
}

} // namespace

// The page's own margin component. Most pages' margins are never listened to nor changed, so the
// forwarding slot is connected when the component's change signal is first asked for: before any
// other listener, where the page's constructor would have put it.
class DocumentPage::PageMargin final : public MarginComponent
{
public:
    explicit PageMargin(DocumentPage& page) : m_page(&page) {}

    const Signals::Signal<>& changedSignal() const override { return forwarded(); }
    Signals::Signal<>& changedSignal() override { return forwarded(); }

    // The page is going, or has connected its forward itself.
    void release() { m_page = nullptr; }

private:
    Signals::Signal<>& forwarded() const
    {
        auto& own = const_cast<PageMargin&>(*this);
        if (DocumentPage* const page = std::exchange(own.m_page, nullptr))
            page->connectSignals();
        return own.MarginComponent::changedSignal();
    }

    DocumentPage* m_page;
};

namespace {

// The margins of a page whose component was never made.
const MarginComponent& defaultMargin()
{
    static const MarginComponent margin;
    return margin;
}

} // namespace

// The held margin component's way in for its property: made when first asked for.
class DocumentPage::MarginAccess
{
public:
    explicit MarginAccess(DocumentPage* page) : m_page(page) {}
    const std::shared_ptr<IMarginComponent>& get() const { return m_page->heldMargin(); }
    void set(const std::shared_ptr<IMarginComponent>& margin) const { m_page->setMargin(margin); }
    const DocumentPage& page() const { return *m_page; }

private:
    DocumentPage* m_page;
};

// Read into the held component by the setMargin rule.
class DocumentPage::MarginProperty final
    : public serialization::SerializationProperty<std::shared_ptr<IMarginComponent>, MarginAccess>
{
public:
    explicit MarginProperty(DocumentPage* page) : SerializationProperty(page, "margin", MarginAccess(page)) {}

    void toJson(serialization::Json& target, const serialization::JsonPointer& path,
                const serialization::ObjectManagerPtr& objectManager) const override;
    void writeJson(serialization::JsonWriter& out, const serialization::JsonPath& path,
                   const serialization::ObjectManagerPtr& objectManager) const override;
    bool equals(const ISerializationProperty* other) const override;
};

struct DocumentPage::Values
{
    // QSize() is (-1, -1); kept as the stored record, so the property reads it in place.
    exercise::Size size{-1, -1};
    int lineThickness = 2;
    PageFormat format = PageFormat::Portrait;
    BoardworkAspectRatio boardworkAspectRatio = BoardworkAspectRatio::SixteenToNine;
    // Qt's page size number as stored: one Qt does not know is kept and written back unchanged.
    enum class PaperSizeNumber : int
    {
    };
    PaperSizeNumber paperSize = PaperSizeNumber{QPageSize::A4};
    bool handDrawnRendering = false;
    bool syncSolutionItemSizes = false;
    UniString teacherNote;
};

// The values first, so each property's field exists before it; the properties in their JSON order.
struct DocumentPage::SetUp
{
    explicit SetUp(DocumentPage* page)
        : margin(page),
          size(page, "sizeLP", values.size),
          lineThickness(page, "lineThickness", values.lineThickness),
          format(page, "format", values.format),
          boardworkAspectRatio(page, "boardworkAspectRatio", values.boardworkAspectRatio),
          paperSize(page, "paperSize", values.paperSize),
          handDrawnRendering(page, "isHandDrawnRendering", values.handDrawnRendering),
          syncSolutionItemSizes(page, "syncSolutionItemSizes", values.syncSolutionItemSizes),
          teacherNote(page, "teacherNote", values.teacherNote)
    {
    }

    Values values;
    MarginProperty margin;
    FieldProperty<exercise::Size> size;
    FieldProperty<int> lineThickness;
    FieldProperty<PageFormat> format;
    FieldProperty<BoardworkAspectRatio> boardworkAspectRatio;
    FieldProperty<Values::PaperSizeNumber> paperSize;
    FieldProperty<bool> handDrawnRendering;
    FieldProperty<bool> syncSolutionItemSizes;
    FieldProperty<UniString> teacherNote;
};

// A margin never made is written as a default one at its place; no reference can lead to it, so
// the object manager need not know it.
void DocumentPage::MarginProperty::toJson(serialization::Json& target, const serialization::JsonPointer& path,
                                          const serialization::ObjectManagerPtr& objectManager) const
{
    if (access().page().m_margin)
        return SerializationProperty::toJson(target, path, objectManager);
    serialization::detail::requireObjectManager(objectManager, name());
    serialization::detail::memberSlot(target, name()) =
        defaultMargin().toJson(serialization::childPointer(path, name()), objectManager);
}

void DocumentPage::MarginProperty::writeJson(serialization::JsonWriter& out, const serialization::JsonPath& path,
                                             const serialization::ObjectManagerPtr& objectManager) const
{
    if (access().page().m_margin)
        return SerializationProperty::writeJson(out, path, objectManager);
    serialization::detail::requireObjectManager(objectManager, name());
    out.key(name());
    defaultMargin().writeJson(out, serialization::JsonPath(path, name()), objectManager);
}

bool DocumentPage::MarginProperty::equals(const ISerializationProperty* other) const
{
    const auto* page = dynamic_cast<const MarginProperty*>(other);
    if (!page)
        return SerializationProperty::equals(other);
    return access().page().marginValue() == page->access().page().marginValue();
}

DocumentPage::DocumentPage()
{
    deferSerializationProperties();
}

DocumentPage::~DocumentPage()
{
    if (m_pageMargin)
        m_pageMargin->release();
}

void DocumentPage::makeSerializationProperties()
{
    m_setUp = std::make_unique<SetUp>(this);
}

const DocumentPage::Values& DocumentPage::values() const
{
    if (m_setUp)
        return m_setUp->values;
    // The values of a page whose set-up was never made.
    static const Values defaults;
    return defaults;
}

DocumentPage::Values& DocumentPage::madeValues()
{
    // The first walk of the properties makes the set-up.
    serializationProperties();
    return m_setUp->values;
}

template <class T, class SignalType>
bool DocumentPage::setAndNotify(T Values::*field, const T& value, SignalType& signal)
{
    // A value the page already has makes no set-up.
    return values().*field != value && model::setAndNotify(madeValues().*field, value, signal);
}

const std::shared_ptr<IMarginComponent>& DocumentPage::heldMargin() const
{
    if (!m_margin) {
        auto margin = std::make_shared<PageMargin>(const_cast<DocumentPage&>(*this));
        m_pageMargin = margin.get();
        m_margin = std::move(margin);
    }
    return m_margin;
}

const IMarginComponent& DocumentPage::marginValue() const
{
    if (m_margin)
        return *m_margin;
    return defaultMargin();
}

const QString& DocumentPage::type() const
{
    return IDocumentPage::NODE_TYPE_ID;
}

QSize DocumentPage::sizeLP() const
{
    const exercise::Size& size = values().size;
    return QSize(size.width, size.height);
}

void DocumentPage::setSizeLP(const QSize& size)
{
    setAndNotify(&Values::size, exercise::Size{size.width(), size.height()}, changedSignal());
}

int DocumentPage::lineThickness() const
{
    return values().lineThickness;
}

void DocumentPage::setLineThickness(int thickness)
{
    if (setAndNotify(&Values::lineThickness, thickness, m_lineThicknessChangedSignal))
        changedSignal().emit();
}

Signals::Signal<>& DocumentPage::lineThicknessChangedSignal()
{
    return m_lineThicknessChangedSignal.get();
}

PageFormat DocumentPage::format() const
{
    return values().format;
}

void DocumentPage::setFormat(PageFormat format)
{
    setAndNotify(&Values::format, format, changedSignal());
}

QPageSize::PageSizeId DocumentPage::paperSize() const
{
    // A number outside Qt's table means the default paper, A4.
    const int number = static_cast<int>(values().paperSize);
    if (number < 0 || number > QPageSize::LastPageSize)
        return QPageSize::A4;
    return static_cast<QPageSize::PageSizeId>(number);
}

void DocumentPage::setPaperSize(QPageSize::PageSizeId paperSize)
{
    setAndNotify(&Values::paperSize, Values::PaperSizeNumber{static_cast<int>(paperSize)}, changedSignal());
}

BoardworkAspectRatio DocumentPage::boardworkAspectRatio() const
{
    return values().boardworkAspectRatio;
}

void DocumentPage::setBoardworkAspectRatio(BoardworkAspectRatio ratio)
{
    setAndNotify(&Values::boardworkAspectRatio, ratio, changedSignal());
}

bool DocumentPage::isHandDrawnRendering() const
{
    return values().handDrawnRendering;
}

void DocumentPage::setIsHandDrawnRendering(bool handDrawn)
{
    if (setAndNotify(&Values::handDrawnRendering, handDrawn, m_handDrawnRenderingChangedSignal))
        changedSignal().emit();
}

Signals::Signal<>& DocumentPage::handDrawnRenderingChangedSignal()
{
    return m_handDrawnRenderingChangedSignal.get();
}

bool DocumentPage::syncSolutionItemSizes() const
{
    return values().syncSolutionItemSizes;
}

void DocumentPage::setSyncSolutionItemSizes(bool sync)
{
    setAndNotify(&Values::syncSolutionItemSizes, sync, changedSignal());
}

QString DocumentPage::teacherNote() const
{
    return QString::fromStdString(values().teacherNote.toUtf8StdString());
}

void DocumentPage::setTeacherNote(const QString& note)
{
    if (teacherNote() == note)
        return;
    madeValues().teacherNote = toUniString(note);
    changedSignal().emit();
}

std::shared_ptr<IMarginComponent> DocumentPage::margin() const
{
    return heldMargin();
}

std::string DocumentPage::pageId() const
{
    return m_pageId;
}

void DocumentPage::setPageId(const std::string& id)
{
    m_pageId = id;
}

std::string DocumentPage::ensurePageId()
{
    if (m_pageId.empty())
        m_pageId = generatePageId();
    return m_pageId;
}

void DocumentPage::ensureDistinctPageId()
{
    if (m_pageId.empty())
        return;
    const auto hierarchy = this->hierarchy();
    const auto parent = hierarchy ? hierarchy->parent() : nullptr;
    const auto siblings = parent ? parent->hierarchy() : nullptr;
    if (!siblings)
        return;
    for (std::size_t index = 0; index < siblings->childCount(); ++index) {
        const auto page = std::dynamic_pointer_cast<IDocumentPage>(siblings->child(index));
        if (!page || page.get() == static_cast<const IDocumentPage*>(this))
            continue;
        if (page->pageId() == m_pageId) {
            m_pageId = generatePageId();
            return;
        }
    }
}

void DocumentPage::connectSignals()
{
    // This is the forward PageMargin would otherwise connect when its signal is first asked for.
    heldMargin();
    m_pageMargin->release();
    m_marginConnection = forwardChanges(m_margin->changedSignal(), *this);
}

void DocumentPage::setMargin(const std::shared_ptr<IMarginComponent>& margin)
{
    if (!margin || margin == m_margin)
        return;
    // Default margins read into a page that has none made change nothing.
    if (!m_margin && *margin == static_cast<const IMarginComponent&>(defaultMargin()))
        return;
    *heldMargin() = *margin;
}

std::string DocumentPage::generatePageId() const
{
    std::mt19937_64& engine = pageIdEngine();
    const std::uint64_t first = engine();
    const std::uint64_t second = engine();
    char text[33];
    std::snprintf(text, sizeof text, "%016" PRIx64 "%016" PRIx64, first, second);
    return std::string(text, 32);
}

bool DocumentPage::equals(const DocumentPage& other) const
{
    return nodeProperties::equal(*this, other);
}

} // namespace JXV::worksheet::model
