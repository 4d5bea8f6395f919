// ITextBoxItem, a text box: a frame, line numbers and vertical auto-resize.
#pragma once

#include <Tessel/IItem.h>
#include <Tessel/ITextItemFrame.h>
#include <Tessel/ITextItemLineNumbering.h>
#include <Tessel/TesselExport.h>

#include <QString>

#include <memory>

namespace JXV::worksheet::model {

// A text box: a frame, line numbers and vertical auto-resize. Kinds built on it (numbering,
// handwriting lines, speech bubbles) answer their own node type: to find any text box, cast to this
// interface rather than compare type() with NODE_TYPE_ID.
class JXV_TESSEL_EXPORT ITextBoxItem : public virtual IItem
{
public:
    // The node type of the plain text box.
    static const QString NODE_TYPE_ID;

    ~ITextBoxItem() override = default;

    virtual bool verticalAutoResize() const = 0;
    virtual void setVerticalAutoResize(bool resize) = 0;
    virtual std::shared_ptr<ITextItemFrame> frame() = 0;
    virtual std::shared_ptr<ITextItemFrame> frame() const = 0;
    virtual std::shared_ptr<ITextItemLineNumbering> lineNumbers() = 0;
};

} // namespace JXV::worksheet::model
