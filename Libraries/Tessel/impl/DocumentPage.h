#pragma once

#include <Tessel/IDocumentPage.h>
#include <Tessel/IMarginComponent.h>
#include <Tessel/TesselExport.h>

#include <Plinth/AbstractNode.h>
#include <Plinth/Comparable.h>

#include <Core/Signals/LazySignal.h>
#include <Core/Signals/Signal.h>

#include <nod/nod.hpp>

#include <QPageSize>
#include <QSize>

#include <memory>
#include <string>

namespace JXV::worksheet::model {

// One page. Its JSON holds only its nine set-up properties and no "$(type)"; reading stores them
// without signals (the margin component reports its own changes). The page id is never written.
class JXV_TESSEL_EXPORT DocumentPage : public virtual IDocumentPage,
                                       public AbstractNode,
                                       public Comparable<DocumentPage, INode>
{
public:
    DocumentPage();
    ~DocumentPage() override;

    const QString& type() const override;

    QSize sizeLP() const override;
    void setSizeLP(const QSize& size) override;
    int lineThickness() const override;
    void setLineThickness(int thickness) override;
    Signals::Signal<>& lineThicknessChangedSignal() override;
    PageFormat format() const override;
    void setFormat(PageFormat format) override;
    QPageSize::PageSizeId paperSize() const override;
    // Stored unchecked: users compare it with QPageSize::LastPageSize.
    void setPaperSize(QPageSize::PageSizeId paperSize) override;
    BoardworkAspectRatio boardworkAspectRatio() const override;
    void setBoardworkAspectRatio(BoardworkAspectRatio ratio) override;
    bool isHandDrawnRendering() const override;
    void setIsHandDrawnRendering(bool handDrawn) override;
    Signals::Signal<>& handDrawnRenderingChangedSignal() override;
    bool syncSolutionItemSizes() const override;
    void setSyncSolutionItemSizes(bool sync) override;
    QString teacherNote() const override;
    void setTeacherNote(const QString& note) override;
    std::shared_ptr<IMarginComponent> margin() const override;

    std::string pageId() const override;
    void setPageId(const std::string& id) override;
    std::string ensurePageId() override;
    // Without a parent there is nothing to compare with.
    void ensureDistinctPageId() override;

    void connectSignals();
    // Copies the values into the held component; an empty pointer or the held component does nothing.
    void setMargin(const std::shared_ptr<IMarginComponent>& margin);
    // 32 lowercase hexadecimal digits from the calling thread's own engine.
    std::string generatePageId() const;

    bool equals(const DocumentPage& other) const;

    using Comparable<DocumentPage, INode>::operator==;
    using Comparable<DocumentPage, INode>::operator!=;

protected:
    // The set-up block, with its properties.
    void makeSerializationProperties() override;

private:
    class PageMargin;
    class MarginAccess;
    class MarginProperty;
    // The nine values and the nine properties that read, write, copy and compare them, made on
    // first use: most pages are read from {} or made and never set up, and answer the defaults.
    struct Values;
    struct SetUp;

    const Values& values() const;
    // The values of the made set-up.
    Values& madeValues();
    // The setters' rule on one value, without making the set-up for a value it already has.
    template <class T, class SignalType>
    bool setAndNotify(T Values::*field, const T& value, SignalType& signal);

    // Most pages keep the default margins and are never asked for them: the component is made
    // when first needed, and until then the page writes and compares as if it held a default one.
    const std::shared_ptr<IMarginComponent>& heldMargin() const;
    const IMarginComponent& marginValue() const;

    // The held margin component as its own class, once made; it lives at least as long as the page.
    mutable PageMargin* m_pageMargin = nullptr;
    Signals::LazySignal<> m_lineThicknessChangedSignal;
    Signals::LazySignal<> m_handDrawnRenderingChangedSignal;
    nod::scoped_connection m_marginConnection;
    std::string m_pageId;
    mutable std::shared_ptr<IMarginComponent> m_margin;
    std::unique_ptr<SetUp> m_setUp;
};

} // namespace JXV::worksheet::model
