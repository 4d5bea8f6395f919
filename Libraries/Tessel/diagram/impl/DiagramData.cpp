/*
 * Holds a chart's rows (value text, label, colour name) and tells listeners when they change.
 * Reads and edits of a single row go through row(), which checks the index; the setters compare
 * first and emit the changed signal only for a real difference. The number behind a value is
 * derived from its text and has to be refreshed after the text changes. Stored rows come in
 * through a property that checks their count, and the class registers itself with the
 * serialization factory during static initialization.
 */
#include <Tessel/diagram/DiagramAxisLayout.h>
#include <Tessel/diagram/DiagramData.h>

#include <Serialization/DefaultSerializationFactory.h>

#include <Core/BaseException.h>
#include <Core/Signals/SignalBlocker.h>

#include <stdexcept>
#include <utility>

namespace JXV::worksheet::model::diagram {

DiagramDataElement::DiagramDataElement() = default;

DiagramDataElement& DiagramDataElement::operator=(const DiagramDataElement& other)
{
    // The numeric value is copied apart from the properties, so the text need not be parsed again.
    assignProperties(other);
    m_numericValue = other.m_numericValue;
    return *this;
}

DiagramDataElement::~DiagramDataElement() = default;

void DiagramDataElement::updateNumericValue()
{
    // m_numericValue is a cache of m_value: whoever changes the text must call this afterwards, as
    // DiagramData::setValue does.
    m_numericValue = numericValueOfText(m_value.toUtf8StdString());
}

void DiagramDataElement::initAfterDeserialization()
{
    // Loading restores the text, so the cached number has to be worked out from it again.
    updateNumericValue();
}

// The order matters: setFreeDefaultColorName takes the first entry no row uses.
const std::array<std::string, 12> DiagramData::s_defaultPalette = {
    "#ed0000", "#ffbb00", "#8073da", "#29af15", "#ff8a2b", "#c219d1",
    "#ffaad6", "#04959d", "#00d8e8", "#073db9", "#ab7932", "#640947",
};

// The rows as one list; a stored list longer than a chart may hold is refused before any row is
// read.
class DiagramData::RowsProperty final
    : public serialization::SerializationProperty<DiagramData::Rows, serialization::FunctionAccess<DiagramData::Rows>>
{
    using Base = serialization::SerializationProperty<Rows, serialization::FunctionAccess<Rows>>;

public:
    // Both lambdas keep the raw owner pointer, so a property serves just the DiagramData that made
    // it and is never handed on to a copy.
    explicit RowsProperty(DiagramData* owner)
        : Base(
              owner, "data", [owner] { return owner->m_rows; }, [owner](const Rows& rows) { owner->setRows(rows); })
    {
    }

    void fromJson(const serialization::JsonPointer& path, const serialization::Json& json,
                  serialization::DeSerializer* deserializer) override
    {
        const serialization::Json* member = serialization::detail::findMember(json, name(), deserializer);
        // Exactly kMaxRows rows still pass. A missing or non-structured member skips this check
        // and is left to the base class.
        if (member && member->is_structured() && member->size() > kMaxRows)
            JXV_THROW(BaseException, "A chart holds at most " + std::to_string(kMaxRows) + " rows; 'data' lists " +
                                         std::to_string(member->size()));
        Base::fromJson(path, json, deserializer);
    }
};

DiagramData::DiagramData()
    : m_changedSignal(std::make_shared<Signals::Signal<>>()),
      m_rows(1),
      m_rowsProperty(std::make_unique<RowsProperty>(this))
{
    m_changedSignal->setOwnerType(typeid(DiagramData));
    // Needs the row made by m_rows(1), since row 0 must exist to receive a colour.
    setFreeDefaultColorName(0);
}

// The copy gets its own signal and its own rows property bound to itself, so listeners of the
// source do not hear it. It starts with one row, which the assignment then replaces unless the
// source's rows are equal anyway.
DiagramData::DiagramData(const DiagramData& other)
    : serialization::ISerializationObject(),
      serialization::AbstractSerializationPropContainer(other),
      m_changedSignal(std::make_shared<Signals::Signal<>>()),
      m_rows(1),
      m_rowsProperty(std::make_unique<RowsProperty>(this))
{
    m_changedSignal->setOwnerType(typeid(DiagramData));
    *this = other;
}

DiagramData& DiagramData::operator=(const DiagramData& other)
{
    // Equal rows count as no change, so listeners are not woken.
    if (this == &other || m_rows == other.m_rows)
        return *this;
    m_rows = other.m_rows;
    m_changedSignal->emit();
    return *this;
}

DiagramData::~DiagramData() = default;

DiagramDataElement& DiagramData::row(std::size_t index)
{
    if (index >= m_rows.size())
        throw std::out_of_range("vector");
    return m_rows[index];
}

const DiagramDataElement& DiagramData::row(std::size_t index) const
{
    if (index >= m_rows.size())
        throw std::out_of_range("vector");
    return m_rows[index];
}

UniString DiagramData::getValue(std::size_t index) const
{
    return row(index).value();
}

double DiagramData::getNumericValue(std::size_t index) const
{
    return row(index).numericValue();
}

UniString DiagramData::getLabel(std::size_t index) const
{
    return row(index).label();
}

std::string DiagramData::getColorName(std::size_t index) const
{
    return row(index).colorName();
}

void DiagramData::setValue(std::size_t index, const UniString& value)
{
    DiagramDataElement& target = row(index);
    if (target.value() == value)
        return;
    target.setValue(value);
    // Has to come before the emit, so that listeners find text and number in step.
    target.updateNumericValue();
    m_changedSignal->emit();
}

void DiagramData::setLabel(std::size_t index, const UniString& label)
{
    DiagramDataElement& target = row(index);
    if (target.label() == label)
        return;
    target.setLabel(label);
    m_changedSignal->emit();
}

void DiagramData::setColorName(std::size_t index, const std::string& colorName)
{
    DiagramDataElement& target = row(index);
    if (target.colorName() == colorName)
        return;
    target.setColorName(colorName);
    m_changedSignal->emit();
}

void DiagramData::appendDataElement()
{
    // A full chart ignores the request without a signal.
    if (m_rows.size() >= kMaxRows)
        return;
    m_rows.emplace_back();
    {
        // The colour of the new row is part of this one change.
        const auto blocker = Signals::SignalBlocker::create(*m_changedSignal);
        setFreeDefaultColorName(m_rows.size() - 1);
    }
    // Sent once the blocker is gone, so listeners hear one change for the row and its colour
    // together.
    m_changedSignal->emit();
}

void DiagramData::removeDataElement(std::size_t index)
{
    // An index past the end is ignored here, whereas row() throws. Removing the last remaining row
    // is allowed and leaves the list empty.
    if (index >= m_rows.size())
        return;
    m_rows.erase(m_rows.begin() + static_cast<std::ptrdiff_t>(index));
    m_changedSignal->emit();
}

void DiagramData::reset()
{
    // Clearing emits nothing itself; the append below reports the whole reset as one change.
    m_rows.clear();
    appendDataElement();
}

// Picks the first palette colour not used by any row, the target row included. If rows hold
// "#ed0000" and "#8073da", the result is "#ffbb00"; once all twelve are taken it is black, which
// may then repeat. Names are compared as exact text, so "#ED0000" does not count as "#ed0000".
void DiagramData::setFreeDefaultColorName(std::size_t index)
{
    std::string chosen = "#000000";
    for (const std::string& candidate : s_defaultPalette) {
        bool used = false;
        for (const DiagramDataElement& each : m_rows)
            if (each.colorName() == candidate) {
                used = true;
                break;
            }
        if (!used) {
            chosen = candidate;
            break;
        }
    }
    setColorName(index, chosen);
}

DiagramDataSerializationFactoryRegistrator::DiagramDataSerializationFactoryRegistrator()
{
    // Being a local static, the registration happens once, however many registrator objects are
    // constructed.
    static const serialization::SerializationFactoryRegistrator<DiagramData> registrator("DiagramData");
}

static const DiagramDataSerializationFactoryRegistrator diagramDataSerializationFactoryRegistrator;

} // namespace JXV::worksheet::model::diagram
