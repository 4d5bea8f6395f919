/*
 * Holds a cell's text, measures it through a size calculator and reports when it outgrows its box.
 * A change arrives by one of two routes, the text's listener slot or its change signal, and both
 * end in textChanged, which drops the cached sizes and compares fresh ones with the box. The
 * calculator is held weakly, so each measuring method has a fallback without it.
 */
#include <Tessel/table/TableXTextContent.h>

#include <Serialization/JsonSerializer.h>

namespace JXV::worksheet::model::tableX {

const std::string TableXTextContent::s_objectTypeID = "TableXTextContent";

TableXTextContent::TableXTextContent()
{
    connectSignals();
}

// Leaves the text null and connects nothing; initAfterDeserialization must run before the text is
// used.
TableXTextContent::TableXTextContent(AwaitingText) : m_formattedText(nullptr) {}

// Nothing of the source's box, rotation or caches: the cell lays the clone out again.
TableXTextContent::TableXTextContent(const TableXTextContent& other)
    : serialization::ISerializationObject(),
      IChangedSignaler(),
      ITableXContent(),
      TableXAbstractContent(other),
      std::enable_shared_from_this<TableXTextContent>()
{
    assignFrom(&other);
    m_textSizeCalculator = other.m_textSizeCalculator;
    connectSignals();
}

TableXTextContent::~TableXTextContent()
{
    releaseText();
}

void TableXTextContent::releaseText()
{
    // Another object may hold the listener slot, so it is cleared only when it points here; left
    // set, it would dangle after destruction.
    if (m_formattedText && m_formattedText->textListener() == this)
        m_formattedText->setTextListener(nullptr);
}

const std::string& TableXTextContent::objectTypeID() const
{
    return s_objectTypeID;
}

bool TableXTextContent::operator==(const serialization::ISerializationObject& other) const
{
    return AbstractSerializationPropContainer::operator==(other);
}

bool TableXTextContent::operator!=(const serialization::ISerializationObject& other) const
{
    return !(*this == other);
}

std::shared_ptr<ITableXContent> TableXTextContent::clone() const
{
    return std::shared_ptr<TableXTextContent>(new TableXTextContent(*this));
}

std::string TableXTextContent::contentType() const
{
    return "TEXT";
}

bool TableXTextContent::operator==(const ITableXContent& other) const
{
    // Compares the kind only: two text contents with different texts are equal through this
    // overload.
    return dynamic_cast<const TableXTextContent*>(&other) != nullptr;
}

void TableXTextContent::setTextSizeCalculator(const std::shared_ptr<const ITableXTextSizeCalculator>& calculator)
{
    m_textSizeCalculator = calculator;
}

std::shared_ptr<const ITableXTextSizeCalculator> TableXTextContent::calculator() const
{
    return m_textSizeCalculator.lock();
}

void TableXTextContent::updateIdealHeight()
{
    // shared_from_this requires that a shared_ptr already owns this object, so a constructor
    // cannot measure. Without a calculator the ideal height equals the box height and no overflow
    // is reported.
    if (const auto measure = calculator())
        setIdealHeight(measure->calculateHeight(shared_from_this(), box().width()));
    else
        setIdealHeight(box().height());
}

void TableXTextContent::updateIdealWidth()
{
    const auto measure = calculator();
    if (!measure) {
        setIdealWidth(box().width());
        return;
    }
    const double wanted = measure->calculateIdealWidth(shared_from_this(), box().width());
    const double least = minWidth();
    // The ideal width never falls below the minimum: wanted 1.2 with least 1.5 gives 1.5.
    setIdealWidth(least > wanted ? least : wanted);
}

void TableXTextContent::updateMinWidth()
{
    if (const auto measure = calculator())
        setMinWidth(measure->calculateMinWidth(shared_from_this()));
    else
        setMinWidth(0.5);
}

double TableXTextContent::heightForWidth(double width)
{
    if (const auto measure = calculator())
        return measure->calculateHeight(shared_from_this(), width);
    return box().height();
}

void TableXTextContent::connectSignals()
{
    // Dropping the old connection first keeps repeated calls from adding a second handler. The
    // listener slot is taken when free; when another listener has it, the signal is used instead.
    m_textConnection.disconnect();
    if (m_formattedText->textListener() == this)
        return;
    if (!m_formattedText->textListener()) {
        m_formattedText->setTextListener(this);
        return;
    }
    m_textConnection = m_formattedText->textChangedSignal().connect([this] { textChanged(); });
}

void TableXTextContent::formattedTextChanged()
{
    textChanged();
}

void TableXTextContent::initAfterDeserialization()
{
    // connectSignals dereferences the text, so a missing one has to be replaced first.
    if (!m_formattedText)
        m_formattedText = std::make_shared<FormattedText>();
    connectSignals();
}

void TableXTextContent::setFormattedText(const std::shared_ptr<FormattedText>& text)
{
    // The text is never missing: a null read from a document gives a default text.
    releaseText();
    m_formattedText = text ? text : std::make_shared<FormattedText>();
}

// The sizes are stale; the fit check asks for the minimum width first, then the height.
void TableXTextContent::textChanged()
{
    invalidateIdealHeight();
    invalidateIdealWidth();
    invalidateMinWidth();
    if (contentType() != "TEXT")
        return;
    // Height is measured at the box's current width, so a handler that widens the box here affects
    // the next check. A size equal to the box is not reported.
    if (minWidth() > box().width())
        notifyMinWidthExceeded();
    if (idealHeight() > box().height())
        notifyIdealHeightExceeded();
}

} // namespace JXV::worksheet::model::tableX
