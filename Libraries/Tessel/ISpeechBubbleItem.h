// ISpeechBubbleItem, a text box drawn as a speech bubble or a thought cloud.
#pragma once

#include <Tessel/ITextBoxItem.h>
#include <Tessel/TesselExport.h>

namespace JXV::worksheet::model {

// A text box drawn as a speech bubble or a thought cloud, pointing at its target handle.
class JXV_TESSEL_EXPORT ISpeechBubbleItem : public virtual ITextBoxItem
{
public:
    static const QString NODE_TYPE_ID;

    ~ISpeechBubbleItem() override = default;

    virtual bool showThoughtCloud() const = 0;
    virtual void setShowThoughtCloud(bool show) = 0;
    virtual bool fullSizeTextArea() const = 0;
    virtual void setFullSizeTextArea(bool fullSize) = 0;
    virtual bool fillBackground() const = 0;
    virtual void setFillBackground(bool fill) = 0;
};

} // namespace JXV::worksheet::model
