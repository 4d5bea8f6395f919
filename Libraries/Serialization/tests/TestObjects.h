/*
 * Defines small value types, enumerations and object classes whose fields are exposed to the
 * serializer by name. Each class keeps its data in public fields and ties them to private
 * SerializationProperty members, built with the owner's this, a name and a means to read and write
 * the field. Values usually leave as a copy and come back by replacing the whole field. These
 * accessors point into one particular object, so a class held by value needs copy operations that
 * keep its properties bound to itself, as in Margins. Fields of shared_ptr own their objects,
 * while weak_ptr fields refer to objects owned elsewhere.
 */
#pragma once

// Small persistent classes that exercise every property kind.

#include <Serialization/SerializationObject.h>

#include <QByteArray>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace JXV::serialization::test {

// A value type with its own JSON adapter (found by argument-dependent lookup), like UniString or Color.
struct Point
{
    int x = 0;
    int y = 0;
    bool operator==(const Point&) const = default;
};

// The element order is the format: Point{3, 4} becomes [3, 4], and from_json takes index 0 as x
// and index 1 as y, so the two functions must change together.
inline void to_json(Json& json, const Point& point)
{
    json = Json::array({point.x, point.y});
}

inline void from_json(const Json& json, Point& point)
{
    // at() checks the index, so an array of one element throws only on the second read, when x is
    // already overwritten. Elements after the second are ignored.
    point.x = json.at(0).get<int>();
    point.y = json.at(1).get<int>();
}

enum class Kind
{
    Paper,
    Tablet,
    Board
};
// The texts are independent of the enumerator names: renaming Board leaves stored data readable,
// changing "board" does not. A new enumerator needs its own pair here.
JXV_SERIALIZATION_ENUM(Kind, {{Kind::Paper, "paper"}, {Kind::Tablet, "tablet"}, {Kind::Board, "board"}})

// A foreign-style enumeration without a fixed underlying type, stored as its number.
enum PlainNumber
{
    PlainZero,
    PlainSeven = 7
};
// With no fixed underlying type and a largest enumerator of 7, the enumeration can hold 0 to 7
// only; converting 8 to it is undefined behaviour. The bounds given here must follow the
// enumerators. Numbers between them, such as 3, are valid values without a name.
JXV_SERIALIZATION_ENUM_RANGE(PlainNumber, PlainZero, PlainSeven)

// A record held by value, without a type text.
class Margins : public AbstractSerializationPropContainer
{
public:
    Margins() = default;
    // Leaves m_left and m_top out of the initializer list on purpose: their default initializers
    // then run with the new object's this. Copied properties would keep lambdas that read and
    // write the source object.
    Margins(const Margins& other) : AbstractSerializationPropContainer(other), left(other.left), top(other.top) {}
    Margins& operator=(const Margins& other)
    {
        // Only the values are assigned; the properties stay bound to this object. A new field must
        // be added here and in the copy constructor, or copies lose it.
        left = other.left;
        top = other.top;
        return *this;
    }

    int left = 0;
    int top = 0;

private:
    SerializationProperty<int> m_left{this, "left", [this] { return left; }, [this](const int& v) { left = v; }};
    SerializationProperty<int> m_top{this, "top", [this] { return top; }, [this](const int& v) { top = v; }};
};

// The virtual base lets a class that also reaches ISerializationObject virtually by another path
// contain it once, so one set of overrides serves both paths.
class IStyle : public virtual ISerializationObject
{
public:
    virtual int weight() const = 0;
};

// A shared sub-object with a type text.
class Style : public virtual IStyle, public AbstractSerializationPropContainer
{
public:
    static const std::string s_objectTypeID;
    // Returns a reference, so the text needs static storage that outlives the call.
    const std::string& objectTypeID() const override { return s_objectTypeID; }
    int weight() const override { return m_weight; }

    int m_weight = 400;
    Point anchor;
    // Not a property, so it is never stored; it counts the calls of initAfterDeserialization,
    // making a missing or repeated call visible as 0 or 2 instead of 1.
    int initCount = 0;
    void initAfterDeserialization() override { ++initCount; }

private:
    SerializationProperty<int> m_weightProperty{this, "weight", [this] { return m_weight; },
                                                [this](const int& v) { m_weight = v; }};
    SerializationProperty<Point> m_anchorProperty{this, "anchor", [this] { return anchor; },
                                                  [this](const Point& v) { anchor = v; }};
};
// inline allows this definition in a header included by several source files without duplicate
// symbols.
inline const std::string Style::s_objectTypeID = "Style";

// Getter and setter of a plain field.
template <class T>
std::function<T()> getter(T* field)
{
    // Captures the address and not the value, so each call sees the current field. The result is a
    // copy, and the field must outlive the function.
    return [field] { return *field; };
}
template <class T>
std::function<void(const T&)> setter(T* field)
{
    // Assignment replaces the old content: setting {3} on a vector holding {1, 2} leaves {3}, not
    // {1, 2, 3}.
    return [field](const T& value) { *field = value; };
}

// A node of a tree of persistent objects, with a property of every kind.
class Node : public AbstractSerializationPropContainer
{
public:
    static const std::string s_objectTypeID;
    const std::string& objectTypeID() const override { return s_objectTypeID; }

    std::string name;
    bool visible = true;
    int count = 0;
    float ratio = 0.5f;
    double scale = 1.0;
    std::uint8_t level = 0;
    std::uint32_t flags = 0;
    std::uint64_t big = 0;
    Kind kind = Kind::Paper;
    PlainNumber plain = PlainZero;
    QByteArray bytes;
    std::vector<std::string> tags;
    std::vector<Kind> kinds;
    std::map<int, int> table;
    std::map<std::string, std::string> labels;
    std::pair<int, std::string> pair{0, ""};
    std::optional<int> limit;
    std::optional<Margins> margins;
    // Has three distinct states: no value, an empty list, and a filled list.
    std::optional<std::vector<int>> steps;
    Margins frame;
    std::vector<Margins> frames;
    // style and accent may point to the same object, so identity matters here as well as content.
    std::shared_ptr<IStyle> style;
    std::shared_ptr<IStyle> accent;
    std::vector<std::shared_ptr<Node>> children;
    // Weak references let a node link to its parent, a sibling or itself without an ownership
    // cycle. A link expires once the last shared_ptr to its target is gone.
    std::vector<std::weak_ptr<Node>> links;
    int initCount = 0;

    void initAfterDeserialization() override { ++initCount; }

private:
    // Members are built in declaration order, so the properties stand after the fields whose
    // addresses they take, and the fields are already constructed by then.
    SerializationProperty<std::string> m_nameProperty{this, "name", getter(&name), setter(&name)};
    SerializationProperty<bool> m_visibleProperty{this, "visible", getter(&visible), setter(&visible)};
    SerializationProperty<int> m_countProperty{this, "count", getter(&count), setter(&count)};
    SerializationProperty<float> m_ratioProperty{this, "ratio", getter(&ratio), setter(&ratio)};
    SerializationProperty<double> m_scaleProperty{this, "scale", getter(&scale), setter(&scale)};
    SerializationProperty<std::uint8_t> m_levelProperty{this, "level", getter(&level), setter(&level)};
    SerializationProperty<std::uint32_t> m_flagsProperty{this, "flags", getter(&flags), setter(&flags)};
    SerializationProperty<std::uint64_t> m_bigProperty{this, "big", getter(&big), setter(&big)};
    SerializationProperty<Kind> m_kindProperty{this, "kind", getter(&kind), setter(&kind)};
    SerializationProperty<PlainNumber> m_plainProperty{this, "plain", getter(&plain), setter(&plain)};
    SerializationProperty<QByteArray> m_bytesProperty{this, "bytes", getter(&bytes), setter(&bytes)};
    SerializationProperty<std::vector<std::string>> m_tagsProperty{this, "tags", getter(&tags), setter(&tags)};
    SerializationProperty<std::vector<Kind>> m_kindsProperty{this, "kinds", getter(&kinds), setter(&kinds),
                                                             EmptyList::AsArray};
    SerializationProperty<std::map<int, int>> m_tableProperty{this, "table", getter(&table), setter(&table)};
    SerializationProperty<std::map<std::string, std::string>> m_labelsProperty{this, "labels", getter(&labels),
                                                                               setter(&labels)};
    SerializationProperty<std::pair<int, std::string>> m_pairProperty{this, "pair", getter(&pair), setter(&pair)};
    SerializationProperty<std::optional<int>> m_limitProperty{this, "limit", getter(&limit), setter(&limit)};
    SerializationProperty<std::optional<Margins>> m_marginsProperty{this, "margins", getter(&margins),
                                                                    setter(&margins)};
    SerializationProperty<std::optional<std::vector<int>>> m_stepsProperty{this, "steps", getter(&steps),
                                                                           setter(&steps)};
    // The getter returns Margins through its copy constructor and the setter uses its assignment
    // operator, so frame keeps its own property bindings.
    SerializationProperty<Margins> m_frameProperty{this, "frame", getter(&frame), setter(&frame)};
    SerializationProperty<std::vector<Margins>> m_framesProperty{this, "frames", getter(&frames), setter(&frames)};
    SerializationProperty<std::shared_ptr<IStyle>> m_styleProperty{this, "style", getter(&style), setter(&style)};
    SerializationProperty<std::shared_ptr<IStyle>> m_accentProperty{this, "accent", getter(&accent),
                                                                    setter(&accent), 0, 1};
    SerializationProperty<std::vector<std::shared_ptr<Node>>> m_childrenProperty{this, "children", getter(&children),
                                                                                 setter(&children)};
    SerializationProperty<std::vector<std::weak_ptr<Node>>> m_linksProperty{this, "links", getter(&links),
                                                                            setter(&links), 1};
};
inline const std::string Node::s_objectTypeID = "Node";

// Styles under free keys: keys holding "/" and "~" appear escaped in pointers.
class Gallery : public AbstractSerializationPropContainer
{
public:
    // In JSON Pointer notation "~" becomes "~0" and "/" becomes "~1", so the key "a/b~c" appears
    // as "a~1b~0c". One style may also be held by featured and shelf at once.
    std::map<std::string, std::shared_ptr<IStyle>> palette;
    std::shared_ptr<IStyle> featured;
    std::vector<std::shared_ptr<IStyle>> shelf;

private:
    SerializationProperty<std::map<std::string, std::shared_ptr<IStyle>>> m_paletteProperty{
        this, "palette", getter(&palette), setter(&palette)};
    SerializationProperty<std::shared_ptr<IStyle>> m_featuredProperty{this, "featured", getter(&featured),
                                                                      setter(&featured)};
    SerializationProperty<std::vector<std::shared_ptr<IStyle>>> m_shelfProperty{this, "shelf", getter(&shelf),
                                                                                setter(&shelf)};
};

// Nodes held in fields, read in place, with references to nodes before and after them: a node
// that only its field holds is written without a place when the text is streamed.
class Holder : public AbstractSerializationPropContainer
{
public:
    std::vector<std::weak_ptr<Node>> before;
    std::shared_ptr<Node> first;
    std::shared_ptr<Node> second;
    std::vector<std::weak_ptr<Node>> after;

private:
    using Held = FieldAccess<std::shared_ptr<Node>>;
    // The properties are declared in the order before, first, second, after, so that references
    // stand on both sides of the nodes they name. Reordering them would lose the case of a
    // reference that precedes its target.
    SerializationProperty<std::vector<std::weak_ptr<Node>>> m_beforeProperty{this, "before", getter(&before),
                                                                             setter(&before), 1};
    // Held is built from the field itself and replaces the getter and setter pair, so the property
    // works without the copies that getter() makes.
    SerializationProperty<std::shared_ptr<Node>, Held> m_firstProperty{this, "first", Held(first)};
    SerializationProperty<std::shared_ptr<Node>, Held> m_secondProperty{this, "second", Held(second)};
    SerializationProperty<std::vector<std::weak_ptr<Node>>> m_afterProperty{this, "after", getter(&after),
                                                                            setter(&after), 1};
};

} // namespace JXV::serialization::test
