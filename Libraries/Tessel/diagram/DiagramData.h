// DiagramData, the rows of one chart, written without a type as {"data": [rows]}.
#pragma once

#include <Tessel/TesselExport.h>
#include <Tessel/impl/FieldProperty.h>

#include <Serialization/AbstractSerializationPropContainer.h>
#include <Serialization/PropertyCopy.h>
#include <Serialization/SerializationProperty.h>

#include <Lexica/UniString.h>

#include <Core/Signals/Signal.h>

#include <array>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace JXV::worksheet::model::diagram {

// One row of a chart: the value text as typed ("4,5 m"), a label and a colour name, and the number
// read from the value text. Written without a type, as {"value", "label", "colorName"}.
// Compared by value text, label and colour name (the number follows from the text).
class JXV_TESSEL_EXPORT DiagramDataElement
    : public serialization::PropertyCopy<DiagramDataElement, serialization::AbstractSerializationPropContainer>
{
public:
    DiagramDataElement();
    DiagramDataElement(const DiagramDataElement& other) : DiagramDataElement() { *this = other; }
    // The properties and the number read from the text.
    DiagramDataElement& operator=(const DiagramDataElement& other);
    ~DiagramDataElement() override;

    const UniString& value() const { return m_value; }
    void setValue(const UniString& value) { m_value = value; }
    const UniString& label() const { return m_label; }
    void setLabel(const UniString& label) { m_label = label; }
    const std::string& colorName() const { return m_colorName; }
    void setColorName(const std::string& colorName) { m_colorName = colorName; }
    double numericValue() const { return m_numericValue; }

    // Reads the number from the value text again.
    void updateNumericValue();
    void initAfterDeserialization() override;

private:
    UniString m_value;
    FieldProperty<UniString> m_valueProperty{this, "value", m_value};
    UniString m_label;
    FieldProperty<UniString> m_labelProperty{this, "label", m_label};
    std::string m_colorName;
    FieldProperty<std::string> m_colorNameProperty{this, "colorName", m_colorName};
    double m_numericValue = 0.0;
};

// The rows of one chart, written without a type as {"data": [rows]}. Every change of the rows is
// reported through the change signal; reading and the property's setter replace them silently.
class JXV_TESSEL_EXPORT DiagramData : public serialization::AbstractSerializationPropContainer
{
public:
    using Rows = std::vector<DiagramDataElement>;

    // A chart holds at most this many rows: appending stops there and longer stored lists are
    // refused.
    static constexpr std::size_t kMaxRows = 1000;
    // The colours new rows get, in this order; "#000000" once all are taken.
    static const std::array<std::string, 12> s_defaultPalette;

    // One row, coloured with the first palette colour.
    DiagramData();
    // The source's rows with a change signal of its own.
    DiagramData(const DiagramData& other);
    // Copies the rows and emits once, unless they already equal the source's.
    DiagramData& operator=(const DiagramData& other);
    ~DiagramData() override;

    // Index arguments at or beyond the row count throw std::out_of_range("vector").
    UniString getValue(std::size_t index) const;
    double getNumericValue(std::size_t index) const;
    UniString getLabel(std::size_t index) const;
    std::string getColorName(std::size_t index) const;
    void setValue(std::size_t index, const UniString& value);
    void setLabel(std::size_t index, const UniString& label);
    // Compared byte for byte.
    void setColorName(std::size_t index, const std::string& colorName);

    const Rows& data() const { return m_rows; }
    std::size_t numDataPoints() const { return m_rows.size(); }

    // A default row with the first free palette colour, one emission; nothing at kMaxRows rows.
    void appendDataElement();
    // An index beyond the rows changes nothing and emits nothing.
    void removeDataElement(std::size_t index);
    // One default row coloured "#ed0000", one emission.
    void reset();
    void setFreeDefaultColorName(std::size_t index);

    Signals::Signal<>& changedSignal() const { return *m_changedSignal; }

private:
    class RowsProperty;

    DiagramDataElement& row(std::size_t index);
    const DiagramDataElement& row(std::size_t index) const;
    void setRows(const Rows& rows) { m_rows = rows; }

    std::shared_ptr<Signals::Signal<>> m_changedSignal;
    Rows m_rows;
    std::unique_ptr<RowsProperty> m_rowsProperty;
};

// Adds the chart data's serialization factory ("DiagramData" and the class's run-time name) while
// the library loads.
class JXV_TESSEL_EXPORT DiagramDataSerializationFactoryRegistrator
{
public:
    DiagramDataSerializationFactoryRegistrator();
};

} // namespace JXV::worksheet::model::diagram
