#pragma once

#include <Tessel/IImageEffectsPipeline.h>
#include <Tessel/TesselExport.h>
#include <Tessel/impl/FieldProperty.h>

#include <Serialization/PropertyValue.h>
#include <Serialization/SerializationProperty.h>

#include <Core/Signals/LazySignal.h>

#include <nod/nod.hpp>

#include <memory>
#include <optional>
#include <string>

namespace JXV::worksheet::model {

// The pipeline as documents hold it: "$(type)", the four flags, then each present effect as a
// sub-object. Reading stores the flags without signals and hands each effect key to its set
// operation (a missing key removes the effect). Assignment and assignFrom copy effects, never share
// them. The mean gray level of the first picture colourised is kept for the pipeline's lifetime.
class JXV_TESSEL_EXPORT ImageEffectsPipeline : public serialization::PropertyValue<IImageEffectsPipeline>
{
public:
    static const std::string s_objectTypeID;

    ImageEffectsPipeline();
    ~ImageEffectsPipeline() override;

    const std::string& objectTypeID() const override;
    void assignFrom(const serialization::ISerializationObject* other) override;

    // A display size with a side of 0 or less skips the resolution limit.
    QImage process(const QImage& image, const QSize& displaySize) override;
    ImageEffectsPipeline& operator=(const IImageEffectsPipeline& other) override;
    ImageEffectsPipeline& operator=(const ImageEffectsPipeline& other)
    {
        return *this = static_cast<const IImageEffectsPipeline&>(other);
    }

    void reset() override;
    bool hasSomethingToReset(bool countShowAsTransparent) const override;

    bool mirrorHorizontally() const override;
    void setMirrorHorizontally(bool mirror) override;
    bool mirrorVertically() const override;
    void setMirrorVertically(bool mirror) override;
    bool showAsTransparent() const override;
    void setShowAsTransparent(bool transparent) override;
    bool showColorizeEffect() const override;
    void setShowColorizeEffect(bool colorize) override;

    std::shared_ptr<ICropEffect> cropEffect() const override;
    void setCropEffect(std::shared_ptr<ICropEffect> effect) override;
    void resetCropEffect() override;
    std::shared_ptr<IHueColorizeEffect> hueColorizeEffect() const override;
    void setHueColorizeEffect(std::shared_ptr<IHueColorizeEffect> effect) override;
    void resetHueColorizeEffect() override;
    std::shared_ptr<ITransparencyEffect> transparencyEffect() const override;
    void setTransparencyEffect(std::shared_ptr<ITransparencyEffect> effect) override;
    void resetTransparencyEffect() override;

    bool isCropped() const override;
    Signals::Signal<>& cropEffectChangedSignal() const override;
    std::string getSignatureKey() const override;

private:
    using Notify = void (ImageEffectsPipeline::*)();

    // Adopts effect where none is held (subscribing and notifying), copies its values into the held
    // one, or removes the held one for an empty effect.
    template <class Effect>
    void setEffect(std::shared_ptr<Effect>& held, std::shared_ptr<Effect> effect, nod::scoped_connection& subscription,
                   Notify notify);
    template <class Effect>
    void removeEffect(std::shared_ptr<Effect>& held, nod::scoped_connection& subscription, Notify notify);
    // The signals of the crop kind: the crop change signal, then the change signal.
    void emitCropChanged();
    void emitChanged();
    double meanGrayLevel(const QImage& image);

    bool m_mirrorHorizontally = false;
    FieldProperty<bool> m_mirrorHorizontallyProperty{this, "mirrorHorizontally", m_mirrorHorizontally};
    bool m_mirrorVertically = false;
    FieldProperty<bool> m_mirrorVerticallyProperty{this, "mirrorVertically", m_mirrorVertically};
    bool m_showAsTransparent = false;
    FieldProperty<bool> m_showAsTransparentProperty{this, "showAsTransparent", m_showAsTransparent};
    bool m_showColorizeEffect = false;
    FieldProperty<bool> m_showColorizeEffectProperty{this, "showColorizeEffect", m_showColorizeEffect};

    // Compared by value; a missing key removes the effect.
    std::shared_ptr<ICropEffect> m_cropEffect;
    serialization::MemberProperty<&ImageEffectsPipeline::m_cropEffect, &ImageEffectsPipeline::setCropEffect>
        m_cropEffectProperty{this, "cropEffect", 0, 1};
    std::shared_ptr<IHueColorizeEffect> m_hueColorizeEffect;
    serialization::MemberProperty<&ImageEffectsPipeline::m_hueColorizeEffect,
                                  &ImageEffectsPipeline::setHueColorizeEffect>
        m_hueColorizeEffectProperty{this, "hueColorizeEffect", 0, 1};
    std::shared_ptr<ITransparencyEffect> m_transparencyEffect;
    serialization::MemberProperty<&ImageEffectsPipeline::m_transparencyEffect,
                                  &ImageEffectsPipeline::setTransparencyEffect>
        m_transparencyEffectProperty{this, "transparencyEffect", 0, 1};

    Signals::LazySignal<> m_cropEffectChangedSignal;
    nod::scoped_connection m_cropSubscription;
    nod::scoped_connection m_hueSubscription;
    nod::scoped_connection m_transparencySubscription;
    std::optional<double> m_meanGrayLevel;
};

} // namespace JXV::worksheet::model
