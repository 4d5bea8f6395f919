// NumberTriangleExercise, the six cells of a number triangle and its configuration under "conf".
#pragma once

#include <Drillforge/AbstractExercise.h>
#include <Drillforge/DrillforgeExport.h>
#include <Drillforge/NumberTriangle/INumberTriangleExercise.h>
#include <Drillforge/NumberTriangle/NumberTriangleExerciseConfig.h>

#include <memory>

namespace JXV::exercise {

// The six cells of a number triangle ("elements") and its configuration under "conf". Writes no
// "$(type)"; read through the factories "NumberTriangleExercise" and "NumberTriangleExerciseConfig".
class JXV_DRILLFORGE_EXPORT NumberTriangleExercise
    : public AbstractExercise<INumberTriangleExercise, NumberTriangleExerciseConfig, ConfigKey::Conf>
{
public:
    using Base = AbstractExercise<INumberTriangleExercise, NumberTriangleExerciseConfig, ConfigKey::Conf>;

    static constexpr std::size_t kCellCount = 6;

    // For the serialization factory: no configuration and no cells until read.
    NumberTriangleExercise();
    // Keeps the configuration itself, shared; no cells.
    explicit NumberTriangleExercise(std::shared_ptr<NumberTriangleExerciseConfig> config);
    ~NumberTriangleExercise() override;

    // A cell that is not an integer cell throws BaseException naming its index.
    std::shared_ptr<INumberTriangleExercise> clone() const override;
    using Base::actualConfig;

    const Element<int>* actualElement(std::size_t index) const override;
    Element<int>* actualElement(std::size_t index) override;

    // A cell that is not an integer cell throws BaseException naming its index.
    void setAllElementsZero() override;

    bool operator==(const INumberTriangleExercise& other) const override;
    bool operator!=(const INumberTriangleExercise& other) const override { return !(*this == other); }
    using Base::operator==;
    using Base::operator!=;

    void initializeZeros() override;
};

} // namespace JXV::exercise
