#include <Serialization/PropertyCopy.h>
#include <Serialization/SerializationProperty.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace JXV::serialization;

namespace {

// A copyable value of three properties and a member that is none.
class CopiedSettings : public PropertyCopy<CopiedSettings, AbstractSerializationPropContainer>
{
public:
    CopiedSettings() = default;
    CopiedSettings(const CopiedSettings& other) : CopiedSettings() { *this = other; }
    CopiedSettings& operator=(const CopiedSettings& other) { return assignProperties(other); }

    int count = 3;
    std::string name = "first";
    std::vector<int> values{7, 8};
    int notAProperty = 0;

private:
    template <class T>
    using Field = SerializationProperty<T, FieldAccess<T>>;
    Field<int> m_count{this, "count", FieldAccess<int>(count)};
    Field<std::string> m_name{this, "name", FieldAccess<std::string>(name)};
    Field<std::vector<int>> m_values{this, "values", FieldAccess<std::vector<int>>(values)};
};

} // namespace

// Copy and assignment take every property's value into the object's own properties and nothing
// else; equality compares the properties only.
TEST(PropertyCopy, CopiesAndComparesThePropertiesOnly)
{
    CopiedSettings original;
    original.count = 9;
    original.name = "second";
    original.notAProperty = 5;

    CopiedSettings copy(original);
    EXPECT_EQ(copy.count, 9);
    EXPECT_EQ(copy.name, "second");
    EXPECT_EQ(copy.values, original.values);
    EXPECT_EQ(copy.notAProperty, 0);
    EXPECT_TRUE(copy == original);
    // The copy's properties are its own.
    copy.count = 10;
    EXPECT_EQ(original.count, 9);
    EXPECT_TRUE(copy != original);
    EXPECT_EQ(copy.toJson(JsonPointer(), nullptr).at("count"), 10);

    CopiedSettings assigned;
    assigned.notAProperty = 4;
    assigned = original;
    EXPECT_EQ(assigned.count, 9);
    EXPECT_EQ(assigned.notAProperty, 4);
    EXPECT_TRUE(assigned == original);

    const CopiedSettings& same = assigned;
    assigned = same;
    EXPECT_EQ(assigned.name, "second");
    EXPECT_TRUE(assigned == original);
}

namespace {

// The same keys as CopiedSettings, reached through a getter and a setter that counts its calls.
class ObservedSettings : public AbstractSerializationPropContainer
{
public:
    int count = 3;
    std::string name = "first";
    std::vector<int> values{7, 8};
    int stores = 0;

private:
    template <class T>
    using Function = SerializationProperty<T, FunctionAccess<T>>;
    Function<int> m_count{this, "count", FunctionAccess<int>([this] { return count; }, [this](const int& value) {
                                              count = value;
                                              ++stores;
                                          })};
    Function<std::string> m_name{this, "name",
                                 FunctionAccess<std::string>([this] { return name; }, [this](const std::string& value) {
                                     name = value;
                                     ++stores;
                                 })};
    Function<std::vector<int>> m_values{
        this, "values", FunctionAccess<std::vector<int>>([this] { return values; }, [this](const std::vector<int>& v) {
            values = v;
            ++stores;
        })};
};

} // namespace

// Properties of the same key and value type but another access still compare and assign by value,
// both ways; the setter of the receiving side stores each value.
TEST(PropertyCopy, PropertiesOfAnotherAccessCompareAndAssignByValue)
{
    CopiedSettings fields;
    ObservedSettings observed;
    EXPECT_TRUE(fields.differingProperties(observed, false).empty());
    EXPECT_TRUE(observed.differingProperties(fields, false).empty());

    fields.count = 9;
    fields.values = {1};
    EXPECT_EQ(observed.differingProperties(fields, false), (std::vector<std::string>{"count", "values"}));
    observed.assignFrom(&fields);
    EXPECT_EQ(observed.count, 9);
    EXPECT_EQ(observed.values, std::vector<int>{1});
    EXPECT_EQ(observed.stores, 3);

    observed.name = "third";
    fields.assignFrom(&observed);
    EXPECT_EQ(fields.name, "third");
    EXPECT_TRUE(fields.differingProperties(observed, false).empty());
}
