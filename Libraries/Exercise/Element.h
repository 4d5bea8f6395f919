// Element, the exercise value cell template, with its serialization factory and registrators.
#pragma once

// The family of exercise value cells: the cell template, its serialization factory and the
// registrators that add a factory per cell class while a library loads.
//
// A library that owns a value type compiles that type's cell: it declares the tag beside the type
//   template <> const std::string Element<MyValue>::s_objectTypeID;
//   extern template class Element<MyValue>;
// and defines both in one of its sources, so that every library sees one class (its type
// information and its factory's run-time name).

#include <Exercise/ArithmeticOperation.h>
#include <Exercise/ExerciseExport.h>
#include <Exercise/IElement.h>
#include <Exercise/OperandSign.h>
#include <Exercise/OperandValue.h>

#include <Lexica/UniString.h>

#include <Serialization/AbstractSerializationPropContainer.h>
#include <Serialization/ISerializationFactory.h>
#include <Serialization/SerializationFactoryRegistry.h>
#include <Serialization/SerializationProperty.h>

#include <algorithm>
#include <any>
#include <memory>
#include <optional>
#include <string>
#include <typeinfo>
#include <vector>

namespace JXV {
class IObjectRegistry;
}

namespace JXV::exercise {

namespace detail {

// Throw sites of the cells and their factories report this source.
inline constexpr const char* kElementSource = "Libraries/Exercise/Element.h";

// Logs the throw-site warning, then throws BaseException.
[[noreturn]] JXV_EXERCISE_EXPORT void throwElementError(int line, const char* function, const char* message);

inline constexpr const char* kNoValue = "No value or solution assigned to this element";
inline constexpr const char* kValueAndSolution =
    "Assigned and correct value set. This method is only allowed to change value if one or zero are set.";
inline constexpr const char* kSolutionListedIncorrect = "Cannot define correct value that is already defined as incorrect";
inline constexpr const char* kUnsupportedJson = "Unsupported json for object of type element";

} // namespace detail

// A cell of value type T: "defaultValue" (the value), "correctValue" and "incorrectValues", each
// written only when present. Reading stores what it finds without the rules of the setters below.
// Default visibility, so that type information and casts agree across libraries.
template <class T>
class JXV_EXERCISE_EXPORT Element : public virtual IElement, public serialization::AbstractSerializationPropContainer
{
public:
    // The tag written as "$(type)"; each cell class has its own.
    static const std::string s_objectTypeID;

    Element() = default;
    // A given cell.
    explicit Element(const T& value) : m_value(value) {}
    Element(const Element& other)
        : IElement(),
          AbstractSerializationPropContainer(other),
          m_value(other.m_value),
          m_correctValue(other.m_correctValue),
          m_incorrectValues(other.m_incorrectValues)
    {
    }
    Element& operator=(const Element& other)
    {
        takeContentOf(other);
        return *this;
    }
    ~Element() override = default;

    const std::string& objectTypeID() const override { return s_objectTypeID; }

    Element& operator=(const IElement& other) override
    {
        if (const auto* same = dynamic_cast<const Element*>(&other))
            takeContentOf(*same);
        return *this;
    }

    std::shared_ptr<IElement> cloneElement() const override { return std::make_shared<Element>(*this); }

    bool operator==(const IElement& other) const override
    {
        const auto* same = dynamic_cast<const Element*>(&other);
        return same && m_value == same->m_value && m_correctValue == same->m_correctValue &&
               m_incorrectValues == same->m_incorrectValues;
    }

    bool operator!=(const IElement& other) const override { return !(*this == other); }

    bool equalsValue(const IElement& other) const override
    {
        const auto* same = dynamic_cast<const Element*>(&other);
        if (!same)
            return false;
        // This cell's value first: of two empty cells, this one reports the failure.
        const T mine = value();
        return mine == same->value();
    }

    bool equalsVisibility(const IElement& other) const override
    {
        const auto* same = dynamic_cast<const Element*>(&other);
        if (!same)
            return false;
        if (m_value.has_value() != same->m_value.has_value())
            return false;
        return m_value.has_value() || m_correctValue.has_value() == same->m_correctValue.has_value();
    }

    bool reset() override
    {
        const bool hadAny = m_value || m_correctValue || m_incorrectValues;
        m_value.reset();
        m_correctValue.reset();
        m_incorrectValues.reset();
        return hadAny;
    }

    bool isSolution() const override { return !m_value && m_correctValue; }
    void resetCorrectValue() override { m_correctValue.reset(); }
    void resetIncorrectValues() override { m_incorrectValues.reset(); }

    // The value, else the correct value; an empty cell throws.
    T value() const
    {
        if (m_value)
            return *m_value;
        if (m_correctValue)
            return *m_correctValue;
        detail::throwElementError(__LINE__, "value", detail::kNoValue);
    }

    // The stored value, else the stored correct value, in place; an empty cell throws.
    T& elementAccess()
    {
        if (m_value)
            return *m_value;
        if (m_correctValue)
            return *m_correctValue;
        detail::throwElementError(__LINE__, "elementAccess", detail::kNoValue);
    }
    const T& elementAccess() const { return const_cast<Element*>(this)->elementAccess(); }

    // Writes the number the cell shows: the value of an empty or given cell, the correct value of a
    // solution cell. A cell holding both throws and stays as it was.
    void setValue(const T& value)
    {
        if (!m_correctValue) {
            m_value = value;
            return;
        }
        if (!m_value) {
            setCorrectValue(value);
            return;
        }
        detail::throwElementError(__LINE__, "setValue", detail::kValueAndSolution);
    }

    // A correct value listed among the incorrect values throws and changes nothing.
    void setCorrectValue(const T& value)
    {
        if (m_correctValue && *m_correctValue == value)
            return;
        if (m_incorrectValues &&
            std::any_of(m_incorrectValues->begin(), m_incorrectValues->end(),
                        [&value](const T& incorrect) { return incorrect == value; }))
            detail::throwElementError(__LINE__, "setCorrectValue", detail::kSolutionListedIncorrect);
        m_correctValue = value;
    }

    bool isFixedValue() const { return m_value && !m_correctValue; }

    // A given (or mixed) cell becomes a solution cell; it throws and stays given when its value is
    // listed as incorrect.
    void markAsSolution()
    {
        if (!m_correctValue) {
            if (!m_value)
                return;
            setCorrectValue(T(*m_value));
        }
        m_value.reset();
    }

    // A solution (or mixed) cell becomes a given cell, without solution and incorrect values.
    void markAsFixedValue()
    {
        if (!m_value && m_correctValue)
            m_value = *m_correctValue;
        resetCorrectValue();
        resetIncorrectValues();
    }

private:
    template <class V>
    using FieldProperty = serialization::SerializationProperty<V, serialization::FieldAccess<V>>;

    void takeContentOf(const Element& other)
    {
        m_value = other.m_value;
        m_correctValue = other.m_correctValue;
        m_incorrectValues = other.m_incorrectValues;
    }

    std::optional<T> m_value;
    FieldProperty<std::optional<T>> m_valueProperty{this, "defaultValue",
                                                    serialization::FieldAccess<std::optional<T>>(m_value)};
    std::optional<T> m_correctValue;
    FieldProperty<std::optional<T>> m_correctValueProperty{
        this, "correctValue", serialization::FieldAccess<std::optional<T>>(m_correctValue)};
    std::optional<std::vector<T>> m_incorrectValues;
    FieldProperty<std::optional<std::vector<T>>> m_incorrectValuesProperty{
        this, "incorrectValues", serialization::FieldAccess<std::optional<std::vector<T>>>(m_incorrectValues)};
};

// Makes and fills the cells of one class, found only through the cell's tag as "$(type)".
template <class T>
class ElementSerializationFactory : public serialization::ISerializationFactory
{
public:
    using Cell = Element<T>;

    explicit ElementSerializationFactory(std::string typeID) : m_typeID(std::move(typeID)) {}

    bool isTypeSupported(const std::string& typeKey) const override { return typeKey == m_typeID; }

    std::any createDefaultObject(const std::type_info&, const serialization::Json& json) const override
    {
        checkTag(json, "createDefaultObject");
        return std::make_shared<Cell>();
    }

    // A value holding anything but a shared cell of this class throws std::bad_any_cast.
    std::shared_ptr<serialization::ISerializationObject> extractObject(const std::type_info&,
                                                                       const serialization::Json& json,
                                                                       const std::any& value) const override
    {
        checkTag(json, "extractObject");
        return std::any_cast<const std::shared_ptr<Cell>&>(value);
    }

    std::shared_ptr<serialization::ISerializationObject> deserialize(const std::type_info&, const std::any& value,
                                                                     const serialization::JsonPointer& path,
                                                                     const serialization::Json& json,
                                                                     serialization::DeSerializer* deserializer) const override
    {
        checkTag(json, "deserialize");
        const std::shared_ptr<Cell>& cell = std::any_cast<const std::shared_ptr<Cell>&>(value);
        if (cell)
            cell->fromJson(path, json, deserializer);
        return cell;
    }

private:
    void checkTag(const serialization::Json& json, const char* function) const
    {
        const auto tag = json.is_object() ? json.find("$(type)") : json.end();
        if (!json.is_object() || tag == json.end())
            detail::throwElementError(__LINE__, function, detail::kUnsupportedJson);
        if (!tag->is_string() || tag->get_ref<const serialization::Json::string_t&>() != m_typeID)
            detail::throwElementError(__LINE__, function, detail::kUnsupportedJson);
    }

    std::string m_typeID;
};

// A static object of this class adds the factory of Element<T> to the registry while its library
// loads; the factory holds the cell's tag.
template <class T>
class ElementSerializationFactoryRegistrator
{
public:
    ElementSerializationFactoryRegistrator()
    {
        serialization::SerializationFactoryRegistry::instance().addCreator(
            [](std::shared_ptr<IObjectRegistry>) -> std::shared_ptr<serialization::ISerializationFactory> {
                return std::make_shared<ElementSerializationFactory<T>>(Element<T>::s_objectTypeID);
            });
    }
};

using IntElementSerializationFactoryRegistrator = ElementSerializationFactoryRegistrator<int>;
using FloatElementSerializationFactoryRegistrator = ElementSerializationFactoryRegistrator<float>;
using StringElementSerializationFactoryRegistrator = ElementSerializationFactoryRegistrator<std::string>;
using UniStringElementSerializationFactoryRegistrator = ElementSerializationFactoryRegistrator<UniString>;
using ArithmeticOperationElementSerializationFactoryRegistrator =
    ElementSerializationFactoryRegistrator<ArithmeticOperation>;
using OperandSignElementSerializationFactoryRegistrator = ElementSerializationFactoryRegistrator<OperandSign>;

namespace DataStructures {
using OperandValueElementSerializationFactoryRegistrator = ElementSerializationFactoryRegistrator<OperandValue>;
}

// The cells this library compiles.
template <>
JXV_EXERCISE_EXPORT const std::string Element<int>::s_objectTypeID;
template <>
JXV_EXERCISE_EXPORT const std::string Element<float>::s_objectTypeID;
template <>
JXV_EXERCISE_EXPORT const std::string Element<std::string>::s_objectTypeID;
template <>
JXV_EXERCISE_EXPORT const std::string Element<UniString>::s_objectTypeID;
template <>
JXV_EXERCISE_EXPORT const std::string Element<DataStructures::OperandValue>::s_objectTypeID;
template <>
JXV_EXERCISE_EXPORT const std::string Element<ArithmeticOperation>::s_objectTypeID;
template <>
JXV_EXERCISE_EXPORT const std::string Element<OperandSign>::s_objectTypeID;

extern template class Element<int>;
extern template class Element<float>;
extern template class Element<std::string>;
extern template class Element<UniString>;
extern template class Element<DataStructures::OperandValue>;
extern template class Element<ArithmeticOperation>;
extern template class Element<OperandSign>;

} // namespace JXV::exercise
