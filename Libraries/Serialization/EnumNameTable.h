// EnumNameTable, the names under which an enumeration is stored.
#pragma once

#include <Serialization/Json.h>

#include <concepts>
#include <cstdint>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace JXV::serialization {

// The names under which an enumeration is stored. The first row is the fallback both ways: a value
// without a row is written with the first row's name, and a name without a row (another letter
// case, a number, any other JSON value) reads as the first row's value. Reading never fails.
template <class E>
class EnumNameTable
{
public:
    using Row = std::pair<E, std::string>;

    EnumNameTable(std::initializer_list<Row> rows) : m_rows(rows) {}

    const std::string& name(E value) const
    {
        for (const Row& row : m_rows)
            if (row.first == value)
                return row.second;
        return m_rows.front().second;
    }

    template <class BasicJsonType>
    E value(const BasicJsonType& json) const
    {
        if (json.is_string()) {
            const auto& text = json.template get_ref<const typename BasicJsonType::string_t&>();
            for (const Row& row : m_rows)
                if (row.second == text)
                    return row.first;
        }
        return m_rows.front().first;
    }

    // The name of the row whose numeric value is number; the first row's name when none is.
    const std::string& nameOfNumber(std::int64_t number) const
    {
        for (const Row& row : m_rows)
            if (static_cast<std::int64_t>(static_cast<std::underlying_type_t<E>>(row.first)) == number)
                return row.second;
        return m_rows.front().second;
    }

    const std::vector<Row>& rows() const { return m_rows; }

private:
    std::vector<Row> m_rows;
};

// An enumeration has a name table when JXV_SERIALIZATION_ENUM was used for it in its namespace.
template <class E>
concept NamedEnum = std::is_enum_v<E> && requires(const E* tag) {
    { jxvEnumNameTable(tag) } -> std::same_as<const EnumNameTable<E>&>;
};

// Every value of the underlying type is a valid value of such an enumeration.
template <class E>
concept FixedUnderlyingEnum = std::is_enum_v<E> && requires(std::underlying_type_t<E> number) { E{number}; };

// The numeric range declared with JXV_SERIALIZATION_ENUM_RANGE for an enumeration stored as a number.
template <class E>
concept RangedEnum = std::is_enum_v<E> && requires(const E* tag) {
    { jxvEnumValueRange(tag) } -> std::same_as<std::pair<std::int64_t, std::int64_t>>;
};

template <NamedEnum E>
const EnumNameTable<E>& enumNameTable()
{
    return jxvEnumNameTable(static_cast<const E*>(nullptr));
}

} // namespace JXV::serialization

// Declares the values an enumeration without a fixed underlying type may take when it is stored as a
// number (such as QPageSize::PageSizeId: JXV_SERIALIZATION_ENUM_RANGE(QPageSize::PageSizeId, 0,
// QPageSize::LastPageSize)); a stored number outside it is a read error, never an invalid value.
#define JXV_SERIALIZATION_ENUM_RANGE(EnumType, lowest, highest)                                                     \
    constexpr std::pair<std::int64_t, std::int64_t> jxvEnumValueRange(const EnumType*)                              \
    {                                                                                                               \
        return {static_cast<std::int64_t>(lowest), static_cast<std::int64_t>(highest)};                             \
    }

// Declares the name table of an enumeration; use it in the namespace that declares the enumeration
// (for an enumeration nested in a class, the class's namespace), with one {value, "name"} row each:
//   JXV_SERIALIZATION_ENUM(OutputTarget, {{OutputTarget::Paper, "paper"}, {OutputTarget::Tablet, "tablet"}})
// The table is built once, under the thread-safe guard of a function-local static. It also gives the
// enumeration to_json and from_json, so lists and maps of it use the same names.
#define JXV_SERIALIZATION_ENUM(EnumType, ...)                                                                       \
    inline const ::JXV::serialization::EnumNameTable<EnumType>& jxvEnumNameTable(const EnumType*)                   \
    {                                                                                                               \
        static const ::JXV::serialization::EnumNameTable<EnumType> table __VA_ARGS__;                               \
        return table;                                                                                               \
    }                                                                                                               \
    template <class BasicJsonType>                                                                                  \
    inline void to_json(BasicJsonType& json, const EnumType& value)                                                 \
    {                                                                                                               \
        json = jxvEnumNameTable(static_cast<const EnumType*>(nullptr)).name(value);                                 \
    }                                                                                                               \
    template <class BasicJsonType>                                                                                  \
    inline void from_json(const BasicJsonType& json, EnumType& value)                                               \
    {                                                                                                               \
        value = jxvEnumNameTable(static_cast<const EnumType*>(nullptr)).value(json);                                \
    }
