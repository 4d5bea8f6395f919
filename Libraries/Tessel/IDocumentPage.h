// IDocumentPage, one page of a worksheet: the page set-up.
#pragma once

#include <Tessel/TesselExport.h>

#include <Plinth/IEditableNode.h>

#include <Serialization/EnumNameTable.h>

#include <Core/Signals/Signal.h>

#include <QPageSize>
#include <QSize>
#include <QString>

#include <memory>
#include <string>

namespace JXV::worksheet::model {

class IMarginComponent;

enum class PageFormat : int
{
    Portrait = 0,
    Landscape = 1
};
JXV_SERIALIZATION_ENUM(PageFormat, {{PageFormat::Portrait, "Portrait"}, {PageFormat::Landscape, "Landscape"}})

// The aspect ratio of a page shown on an interactive board.
enum class BoardworkAspectRatio : int
{
    SixteenToNine = 0,
    FourToThree = 1
};
JXV_SERIALIZATION_ENUM(BoardworkAspectRatio, {{BoardworkAspectRatio::SixteenToNine, "SixteenToNine"},
                                              {BoardworkAspectRatio::FourToThree, "FourToThree"}})

// One page of a worksheet: the page set-up. Its children in the node hierarchy are the items on it.
// Lengths ending in LP are in the model's length unit.
class JXV_TESSEL_EXPORT IDocumentPage : public virtual IEditableNode
{
public:
    static const QString NODE_TYPE_ID;

    ~IDocumentPage() override = default;

    virtual QSize sizeLP() const = 0;
    virtual void setSizeLP(const QSize& size) = 0;
    virtual int lineThickness() const = 0;
    virtual void setLineThickness(int thickness) = 0;
    virtual Signals::Signal<>& lineThicknessChangedSignal() = 0;
    virtual PageFormat format() const = 0;
    virtual void setFormat(PageFormat format) = 0;
    virtual QPageSize::PageSizeId paperSize() const = 0;
    virtual void setPaperSize(QPageSize::PageSizeId paperSize) = 0;
    virtual BoardworkAspectRatio boardworkAspectRatio() const = 0;
    virtual void setBoardworkAspectRatio(BoardworkAspectRatio ratio) = 0;
    virtual bool isHandDrawnRendering() const = 0;
    virtual void setIsHandDrawnRendering(bool handDrawn) = 0;
    virtual Signals::Signal<>& handDrawnRenderingChangedSignal() = 0;
    virtual bool syncSolutionItemSizes() const = 0;
    virtual void setSyncSolutionItemSizes(bool sync) = 0;
    virtual QString teacherNote() const = 0;
    virtual void setTeacherNote(const QString& note) = 0;
    // Never empty; the page keeps the same component for its whole life.
    virtual std::shared_ptr<IMarginComponent> margin() const = 0;

    // A random id of 32 lowercase hexadecimal digits that identifies the page while it is removed
    // and inserted again. It is not stored with the document; empty until one is asked for.
    virtual std::string pageId() const = 0;
    virtual void setPageId(const std::string& id) = 0;
    virtual std::string ensurePageId() = 0;
    // Gives the page a fresh id when another page of its parent has the same one.
    virtual void ensureDistinctPageId() = 0;
};

} // namespace JXV::worksheet::model
