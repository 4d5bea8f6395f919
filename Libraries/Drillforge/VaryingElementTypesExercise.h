// VaryingElementTypesExercise, a generator-bound exercise whose cells are numbers, texts or equations.
#pragma once

#include <Drillforge/AbstractExerciseX.h>
#include <Drillforge/IVaryingElementTypesExercise.h>

#include <Exercise/IElement.h>

#include <Serialization/SerializationProperty.h>

#include <Core/Signals/SignalDelayer.h>

#include <cstddef>
#include <memory>
#include <stdexcept>
#include <typeinfo>
#include <vector>

namespace JXV::exercise {

// A generator-bound exercise with one flat list of cells ("elements", after "config"), each a number,
// a text or an equation cell. The kind says how many cells its configuration asks for and where each
// sits; cells are shared objects, so reading, setElements and the "elements" property copy pointers.
// Only resetElements and ensureElements report on the exercise change signal.
template <class IKindExercise, class Config, class IKindGenerator>
class VaryingElementTypesExercise : public AbstractExerciseX<IKindExercise, Config, IKindGenerator>
{
    using Base = AbstractExerciseX<IKindExercise, Config, IKindGenerator>;

public:
    using Elements = std::vector<std::shared_ptr<IElement>>;

    VaryingElementTypesExercise(std::shared_ptr<Config> config, const std::shared_ptr<const IKindGenerator>& generator)
        : Base(std::move(config), generator)
    {
    }
    ~VaryingElementTypesExercise() override = default;

    // Through the kind's interface: the configuration values first (no report, so no regeneration),
    // then every differing cell is replaced by a clone of the other's (a cell may change its kind),
    // with one report on changedSignal() at the end.
    IKindExercise& operator=(const IKindExercise& other) override
    {
        if (static_cast<const IKindExercise*>(this) == &other)
            return *this;
        const typename Base::BusyScope busy(*this);
        const auto delayer = Signals::SignalDelayer::create(this->changedSignal());
        const auto mine = this->actualConfig();
        const auto theirs = other.actualConfig();
        if (mine && theirs)
            *mine = *theirs;
        const std::size_t count = other.getElementCount();
        if (m_elements.size() > count) {
            shrinkToElementSize(count);
            this->changedSignal().emit();
        }
        for (std::size_t i = 0; i < count; ++i) {
            const std::shared_ptr<const IElement> cell = other.element(i);
            if (i < m_elements.size()) {
                if (sameCell(m_elements[i], cell))
                    continue;
                m_elements[i] = cloneOf(cell);
            } else {
                m_elements.push_back(cloneOf(cell));
            }
            this->changedSignal().emit();
        }
        return *this;
    }

    // By value: surplus cells are dropped, differing cells take the other's content in place (a cell
    // of another kind is replaced by a clone), missing ones are cloned; the configuration values
    // are copied last. Reports nothing.
    Base& operator=(const Base& other) override
    {
        if (this == &other)
            return *this;
        const typename Base::BusyScope busy(*this);
        const std::size_t count = other.getElementCount();
        if (m_elements.size() > count)
            shrinkToElementSize(count);
        for (std::size_t i = 0; i < count; ++i) {
            const std::shared_ptr<const IElement> cell = other.element(i);
            if (i >= m_elements.size()) {
                m_elements.push_back(cloneOf(cell));
                continue;
            }
            std::shared_ptr<IElement>& own = m_elements[i];
            if (sameCell(own, cell))
                continue;
            if (own && cell && typeid(*own) == typeid(*cell))
                *own = *cell;
            else
                own = cloneOf(cell);
        }
        const auto mine = this->actualConfig();
        const auto theirs = other.actualConfig();
        if (mine && theirs)
            *mine = *theirs;
        return *this;
    }

    std::shared_ptr<const IElement> element(std::size_t index) const override { return cellAt(index); }
    std::shared_ptr<IElement> element(std::size_t index) override { return cellAt(index); }
    std::size_t getElementCount() const override { return m_elements.size(); }

    // Drops the cells from count on, last first.
    void shrinkToElementSize(std::size_t count) override
    {
        while (m_elements.size() > count)
            m_elements.pop_back();
    }

    void clearAndReserveElements(std::size_t count) override
    {
        m_elements.clear();
        m_elements.reserve(count);
    }

    void setElements(const Elements& elements) override
    {
        if (&elements != &m_elements)
            m_elements = elements;
    }

    void resetElements() override
    {
        bool changed = false;
        for (const std::shared_ptr<IElement>& cell : m_elements)
            if (cell && cell->reset())
                changed = true;
        if (changed)
            this->reportExerciseChange();
    }

    const Element<int>* numberElement(std::size_t index) const override { return cellAs<Element<int>>(index); }
    Element<int>* numberElement(std::size_t index) override { return cellMadeInto<Element<int>>(index); }
    bool isNumberElement(std::size_t index) const override { return cellAs<Element<int>>(index) != nullptr; }
    const EquationElement* equationElement(std::size_t index) const override { return cellAs<EquationElement>(index); }
    EquationElement* equationElement(std::size_t index) override { return cellMadeInto<EquationElement>(index); }
    bool isEquationElement(std::size_t index) const override { return cellAs<EquationElement>(index) != nullptr; }
    const TextElement* textElement(std::size_t index) const override { return cellAs<TextElement>(index); }
    TextElement* textElement(std::size_t index) override { return cellMadeInto<TextElement>(index); }
    bool isTextElement(std::size_t index) const override { return cellAs<TextElement>(index) != nullptr; }

    // Sizes the list to the configured count: empty number cells are appended, surplus cells dropped
    // from the end, and one change is reported when the count changed. A count the kind does not
    // accept (read from a document beyond the setters' limits) leaves the cells as they are.
    void ensureElements()
    {
        if (!acceptsConfiguredElementCount())
            return;
        const std::size_t count = this->elementCountBasedOnConfig();
        if (m_elements.size() == count)
            return;
        if (m_elements.size() < count) {
            m_elements.reserve(count);
            while (m_elements.size() < count)
                m_elements.push_back(std::make_shared<Element<int>>());
        } else {
            shrinkToElementSize(count);
        }
        this->reportExerciseChange();
    }

protected:
    // What a configuration change report touched, in the kind-neutral terms the rule below needs.
    struct ConfigChange
    {
        bool creationMode = false;
        bool levelCount = false;
        bool values = false;     // the settings the numbers are drawn from
        bool visibility = false; // the visibility scheme
    };

    // Whether the configuration's count lies within what the kind can lay out.
    virtual bool acceptsConfiguredElementCount() const { return this->actualConfig() != nullptr; }

    // What a new exercise does once it follows its configuration: generate when "Automatic", else
    // size its cells. Called from the kind's constructor.
    void fillForCreationMode()
    {
        const auto config = this->actualConfig();
        if (config && config->creationMode() == ExerciseCreationMode::Automatic)
            this->createAnew();
        else
            ensureElements();
    }

    // A kind's reaction to its configuration's report, with at most one exercise change report:
    // a changed mode regenerates ("Automatic") or resets and sizes the cells; otherwise only
    // "Automatic" regenerates (level count, or values and scheme together), or runs the value or the
    // visibility step alone; the other modes only resize on a level change.
    void followConfigChange(const ConfigChange& change)
    {
        const auto delayer = Signals::SignalDelayer::create(this->exerciseChangedSignal());
        const auto config = this->actualConfig();
        if (!config)
            return;
        const bool automatic = config->creationMode() == ExerciseCreationMode::Automatic;
        if (change.creationMode) {
            if (automatic) {
                this->createAnew();
            } else {
                resetElements();
                ensureElements();
            }
        } else if (!automatic) {
            if (change.levelCount)
                ensureElements();
        } else if (change.levelCount || (change.values && change.visibility)) {
            this->createAnew();
        } else if (change.visibility) {
            this->updateVisibility();
        } else if (change.values) {
            this->updateValues();
        }
    }

    // Clones of every cell, in order (a missing cell stays missing).
    Elements clonedElements() const
    {
        Elements cells;
        cells.reserve(m_elements.size());
        for (const std::shared_ptr<IElement>& cell : m_elements)
            cells.push_back(cell ? cell->cloneElement() : nullptr);
        return cells;
    }

private:
    static std::shared_ptr<IElement> cloneOf(const std::shared_ptr<const IElement>& cell)
    {
        return cell ? cell->cloneElement() : nullptr;
    }

    static bool sameCell(const std::shared_ptr<IElement>& own, const std::shared_ptr<const IElement>& other)
    {
        if (!own || !other)
            return !own && !other;
        return !(*own != *other);
    }

    const std::shared_ptr<IElement>& cellAt(std::size_t index) const
    {
        if (index >= m_elements.size())
            throw std::out_of_range("vector");
        return m_elements[index];
    }

    template <class Cell>
    const Cell* cellAs(std::size_t index) const
    {
        return dynamic_cast<const Cell*>(cellAt(index).get());
    }

    template <class Cell>
    Cell* cellMadeInto(std::size_t index)
    {
        const std::shared_ptr<IElement>& cell = cellAt(index);
        if (auto* typed = dynamic_cast<Cell*>(cell.get()))
            return typed;
        auto made = std::make_shared<Cell>();
        Cell* result = made.get();
        m_elements[index] = std::move(made);
        return result;
    }

    Elements m_elements;
    serialization::SerializationProperty<Elements> m_elementsProperty{
        this, "elements", [this] { return m_elements; }, [this](const Elements& elements) { m_elements = elements; }};
};

} // namespace JXV::exercise
