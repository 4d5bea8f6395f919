// ITextLineItem, one line of text or one equation, typically where a pupil writes an answer.
#pragma once

#include <Tessel/IFontProperties.h>
#include <Tessel/IItem.h>
#include <Tessel/ITextLineEditorState.h>
#include <Tessel/ItemVisibility.h>
#include <Tessel/SpellChecker.h>
#include <Tessel/TesselExport.h>

#include <Serialization/EnumNameTable.h>

#include <Core/Signals/Signal.h>

#include <QSize>
#include <QString>

#include <memory>

namespace JXV::worksheet::model {

enum class HorizontalAlignment
{
    Left = 0,
    Center = 1,
    Right = 2
};

JXV_SERIALIZATION_ENUM(HorizontalAlignment, {{HorizontalAlignment::Left, "Left"},
                                             {HorizontalAlignment::Center, "Center"},
                                             {HorizontalAlignment::Right, "Right"}})

// One line of text or one equation, typically where a pupil writes an answer. Its content counts as
// a solution when its visibility says the pupil has to find it. Changes inside the spell checker do
// not reach the item's change signal.
class JXV_TESSEL_EXPORT ITextLineItem : public virtual IItem
{
public:
    static const QString NODE_TYPE_ID;

    enum OutlineRenderingMode : int
    {
        None = 0,
        DottedBoxIfSelected = 1,
        SolidBoxIfEmpty = 2,
        SolidEllipseIfEmpty = 3,
        SolidRoundBoxAlways = 4,
        HighlightedBackground = 5,
        SolidBoxAlways = 6,
        SolidCircleAlways = 7,
        SolidCircleSolutionOrEmpty = 8,
        SolidCircleIfEmpty = 9,
        DottedCircleIfSelected = 10
    };

    ~ITextLineItem() override = default;

    virtual ItemVisibility visibility() const = 0;
    virtual void setVisibility(ItemVisibility visibility) = 0;
    virtual OutlineRenderingMode outlineRenderingMode() const = 0;
    virtual void setOutlineRenderingMode(OutlineRenderingMode mode) = 0;
    virtual bool useIconMarkup() const = 0;
    virtual void setUseIconMarkup(bool use) = 0;
    virtual std::shared_ptr<IFontProperties> fontProperties() const = 0;
    // Copies the values into the held record; empty or the held record does nothing.
    virtual void setFontProperties(const std::shared_ptr<IFontProperties>& properties) = 0;
    virtual bool centerVertically() const = 0;
    virtual void setCenterVertically(bool center) = 0;
    virtual HorizontalAlignment horizontalAlignment() const = 0;
    virtual void setHorizontalAlignment(HorizontalAlignment alignment) = 0;
    // Not enforced on the state's text.
    virtual int maxCharCount() const = 0;
    virtual void setMaxCharCount(int count) = 0;
    virtual bool cellMode() const = 0;
    virtual void setCellMode(bool cellMode) = 0;
    virtual QSize cellSize() const = 0;
    virtual void setCellSize(const QSize& size) = 0;
    virtual bool stateLocked() const = 0;
    virtual void setStateLocked(bool locked) = 0;
    // Never empty: an empty state given or read keeps the held one.
    virtual std::shared_ptr<ITextLineEditorState> state() const = 0;
    virtual void setState(std::shared_ptr<ITextLineEditorState> state) = 0;
    // Carries the new state; fires before the item's change signal.
    virtual Signals::Signal<std::shared_ptr<ITextLineEditorState>>* stateChangedSignal() = 0;
    virtual std::shared_ptr<SpellChecker> spellChecker() = 0;
    virtual std::shared_ptr<SpellChecker> spellChecker() const = 0;
};

JXV_SERIALIZATION_ENUM(ITextLineItem::OutlineRenderingMode,
                       {{ITextLineItem::None, "None"},
                        {ITextLineItem::DottedBoxIfSelected, "DottedBoxIfSelected"},
                        {ITextLineItem::SolidBoxIfEmpty, "SolidBoxIfEmpty"},
                        {ITextLineItem::SolidEllipseIfEmpty, "SolidEllipseIfEmpty"},
                        {ITextLineItem::SolidRoundBoxAlways, "SolidRoundBoxAlways"},
                        {ITextLineItem::HighlightedBackground, "HighlightedBackground"},
                        {ITextLineItem::SolidBoxAlways, "SolidBoxAlways"},
                        {ITextLineItem::SolidCircleAlways, "SolidCircleAlways"},
                        {ITextLineItem::SolidCircleSolutionOrEmpty, "SolidCircleSolutionOrEmpty"},
                        {ITextLineItem::SolidCircleIfEmpty, "SolidCircleIfEmpty"},
                        {ITextLineItem::DottedCircleIfSelected, "DottedCircleIfSelected"}})

} // namespace JXV::worksheet::model
