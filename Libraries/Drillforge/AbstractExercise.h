// AbstractExercise, the base of the kinds a generator fills from outside: interface, cells and configuration.
#pragma once

#include <Drillforge/ExerciseComparisons.h>
#include <Drillforge/IExercise.h>

#include <Exercise/IElement.h>

#include <Serialization/AbstractSerializationPropContainer.h>
#include <Serialization/JsonSerializer.h>
#include <Serialization/SerializationProperty.h>

#include <Core/Signals/Signal.h>

#include <cstddef>
#include <memory>
#include <stdexcept>
#include <typeinfo>
#include <utility>
#include <vector>

namespace JXV::exercise {

// The key under which an exercise writes its configuration; each kind keeps the one its stored
// documents use.
enum class ConfigKey
{
    Conf,  // "conf"
    Config // "config"
};

constexpr const char* configKeyName(ConfigKey key)
{
    return key == ConfigKey::Conf ? "conf" : "config";
}

// The base of the exercise kinds that a generator fills from outside: the kind's interface, the
// list of cells ("elements") and the configuration (under Key), shared with whoever handed it in.
// The exercise writes no "$(type)"; two exercises are equal when their properties are.
template <class IKindExercise, class Config, ConfigKey Key>
class AbstractExercise : public virtual IKindExercise, public serialization::AbstractSerializationPropContainer
{
public:
    using Elements = std::vector<std::shared_ptr<IElement>>;

    // For the serialization factories: no configuration until one is read.
    AbstractExercise() : AbstractExercise(nullptr) {}
    // Keeps the configuration itself, not a copy.
    explicit AbstractExercise(std::shared_ptr<Config> config) : m_config(std::move(config)) {}
    ~AbstractExercise() override = default;

    // Takes the other's cells and configuration into this exercise's own objects: cells beyond the
    // other's count are dropped, differing cells take the other's content (a cell of another class is
    // replaced by a clone of the other's), missing ones are cloned, and the configuration is
    // assigned last when both have one.
    AbstractExercise& operator=(const AbstractExercise& other)
    {
        if (this == &other)
            return *this;
        const AssignmentDepth depth(m_assignmentDepth);
        if (m_elements.size() > other.m_elements.size())
            m_elements.resize(other.m_elements.size());
        for (std::size_t i = 0; i < other.m_elements.size(); ++i) {
            if (i < m_elements.size())
                takeCell(m_elements[i], other.m_elements[i]);
            else
                m_elements.push_back(cloneOf(other.m_elements[i]));
        }
        if (m_config && other.m_config)
            *m_config = *other.m_config;
        return *this;
    }

    std::shared_ptr<const IExerciseConfig> config() const override { return m_config; }
    std::shared_ptr<IExerciseConfig> config() override { return m_config; }
    // The configuration object the exercise holds (null when none), not a copy.
    std::shared_ptr<const Config> actualConfig() const { return m_config; }
    std::shared_ptr<Config> actualConfig() { return m_config; }

    void reservedHook() override {}
    int reservedValue() const override { return 2; }
    void createAnew() override {}

    std::shared_ptr<const IElement> element(std::size_t index) const override { return cellAt(index); }
    std::shared_ptr<IElement> element(std::size_t index) override { return cellAt(index); }
    std::size_t getElementCount() const override { return m_elements.size(); }

    void shrinkToElementSize(std::size_t count) override
    {
        if (count < m_elements.size())
            m_elements.resize(count);
    }

    void clearAndReserveElements(std::size_t count) override
    {
        m_elements.clear();
        m_elements.reserve(count);
    }

    void setElements(const Elements& elements) override { m_elements = elements; }

    void resetElements() override
    {
        bool changed = false;
        for (const std::shared_ptr<IElement>& cell : m_elements)
            if (cell && cell->reset())
                changed = true;
        if (changed)
            m_changedSignal->emit();
    }

    Signals::Signal<>& exerciseChangedSignal() const override { return *m_changedSignal; }

    bool isEqual(const IExercise& other) const override { return comparisons::isEqual(*this, other); }
    bool hasEqualValues(const IExercise& other) const override { return comparisons::hasEqualValues(*this, other); }
    bool hasEqualVisibility(const IExercise& other) const override
    {
        return comparisons::hasEqualVisibility(*this, other);
    }
    bool hasSolutions() const override { return comparisons::hasSolutions(*this); }

    using AbstractSerializationPropContainer::operator==;
    using AbstractSerializationPropContainer::operator!=;

protected:
    // How many assignments are running on this exercise (a kind's assignment may nest in this one).
    int assignmentDepth() const { return m_assignmentDepth; }
    // setElements for a list the kind has just made: the cells move in, no copy of the list.
    void takeElements(Elements&& elements) { m_elements = std::move(elements); }

private:
    // Raised while an assignment runs, lowered on every way out, never below 0.
    class AssignmentDepth
    {
    public:
        explicit AssignmentDepth(int& depth) : m_depth(depth) { ++m_depth; }
        AssignmentDepth(const AssignmentDepth&) = delete;
        AssignmentDepth& operator=(const AssignmentDepth&) = delete;
        ~AssignmentDepth()
        {
            if (m_depth > 0)
                --m_depth;
        }

    private:
        int& m_depth;
    };

    static std::shared_ptr<IElement> cloneOf(const std::shared_ptr<IElement>& cell)
    {
        return cell ? cell->cloneElement() : nullptr;
    }

    static void takeCell(std::shared_ptr<IElement>& mine, const std::shared_ptr<IElement>& theirs)
    {
        if (!mine || !theirs) {
            mine = cloneOf(theirs);
            return;
        }
        if (*mine == *theirs)
            return;
        // A cell ignores content of another class, so that cell is cloned instead.
        if (typeid(*mine) == typeid(*theirs))
            *mine = *theirs;
        else
            mine = theirs->cloneElement();
    }

    const std::shared_ptr<IElement>& cellAt(std::size_t index) const
    {
        if (index >= m_elements.size())
            throw std::out_of_range("vector");
        return m_elements[index];
    }

    std::shared_ptr<Signals::Signal<>> m_changedSignal = std::make_shared<Signals::Signal<>>();
    Elements m_elements;
    serialization::SerializationProperty<Elements> m_elementsProperty{
        this, "elements", [this] { return m_elements; }, [this](const Elements& elements) { m_elements = elements; }};
    std::shared_ptr<Config> m_config;
    serialization::SerializationProperty<std::shared_ptr<Config>, serialization::FieldAccess<std::shared_ptr<Config>>>
        m_configProperty{this, configKeyName(Key), serialization::FieldAccess<std::shared_ptr<Config>>(m_config)};
    int m_assignmentDepth = 0;
};

} // namespace JXV::exercise
