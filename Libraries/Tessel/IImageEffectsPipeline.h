// IImageEffectsPipeline, the non-destructive effects of one picture, applied in order.
#pragma once

#include <Tessel/ICropEffect.h>
#include <Tessel/IHueColorizeEffect.h>
#include <Tessel/ITransparencyEffect.h>

#include <Serialization/ISerializationObject.h>
#include <Serialization/PropertyEquality.h>

#include <Core/IChangedSignaler.h>
#include <Core/Signals/Signal.h>

#include <QImage>
#include <QSize>

#include <memory>
#include <string>

namespace JXV::worksheet::model {

// The non-destructive effects of one picture: crop, mirror, near-white removal, colourise and
// transparency, applied in that order, then a reduction of pictures finer than 350 pixels per inch at
// their display size to 300. The effects are shared objects; setting one where one is held copies the
// given values into the held one.
class IImageEffectsPipeline : public virtual serialization::ISerializationObject,
                              public virtual IChangedSignaler,
                              public serialization::PropertyEquality<IImageEffectsPipeline>
{
public:
    ~IImageEffectsPipeline() override = default;

    // displaySize is the size the picture is shown at, in 1/1000 cm; it is used only for the
    // resolution limit. Not const: the first colourising fills the cached mean gray level.
    virtual QImage process(const QImage& image, const QSize& displaySize) = 0;
    // Takes the other's state with at most one change emission; the two never share an effect after.
    virtual IImageEffectsPipeline& operator=(const IImageEffectsPipeline& other) = 0;

    // All flags off and all effects removed, with at most one change emission.
    virtual void reset() = 0;
    // Whether anything is set; showAsTransparent counts only when countShowAsTransparent is true.
    virtual bool hasSomethingToReset(bool countShowAsTransparent) const = 0;

    virtual bool mirrorHorizontally() const = 0;
    virtual void setMirrorHorizontally(bool mirror) = 0;
    virtual bool mirrorVertically() const = 0;
    virtual void setMirrorVertically(bool mirror) = 0;
    virtual bool showAsTransparent() const = 0;
    virtual void setShowAsTransparent(bool transparent) = 0;
    virtual bool showColorizeEffect() const = 0;
    virtual void setShowColorizeEffect(bool colorize) = 0;

    virtual std::shared_ptr<ICropEffect> cropEffect() const = 0;
    virtual void setCropEffect(std::shared_ptr<ICropEffect> effect) = 0;
    virtual void resetCropEffect() = 0;
    virtual std::shared_ptr<IHueColorizeEffect> hueColorizeEffect() const = 0;
    virtual void setHueColorizeEffect(std::shared_ptr<IHueColorizeEffect> effect) = 0;
    virtual void resetHueColorizeEffect() = 0;
    virtual std::shared_ptr<ITransparencyEffect> transparencyEffect() const = 0;
    virtual void setTransparencyEffect(std::shared_ptr<ITransparencyEffect> effect) = 0;
    virtual void resetTransparencyEffect() = 0;

    // A crop effect is held and it does not cover the full image.
    virtual bool isCropped() const = 0;
    // Fires before the change signal whenever the crop effect is adopted, removed or changed.
    virtual Signals::Signal<>& cropEffectChangedSignal() const = 0;
    // A short text naming the state that shapes the output ("MhMvCr:10/20/109/69"); empty when
    // nothing is set.
    virtual std::string getSignatureKey() const = 0;

protected:
    IImageEffectsPipeline() = default;
    IImageEffectsPipeline(const IImageEffectsPipeline&) = default;
};

} // namespace JXV::worksheet::model
