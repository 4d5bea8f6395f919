#pragma once

#include <Tessel/IDocumentPage.h>
#include <Tessel/IMarginComponent.h>
#include <Tessel/TesselExport.h>
#include <Tessel/impl/FieldProperty.h>

#include <Plinth/AbstractNode.h>
#include <Plinth/Comparable.h>

#include <Drillforge/Size.h>

#include <Serialization/SerializationProperty.h>

#include <Lexica/UniString.h>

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

private:
    class PageMargin;
    // The held margin component's way in for its property: made when first asked for.
    class MarginAccess
    {
    public:
        explicit MarginAccess(DocumentPage* page) : m_page(page) {}
        const std::shared_ptr<IMarginComponent>& get() const { return m_page->heldMargin(); }
        void set(const std::shared_ptr<IMarginComponent>& margin) const { m_page->setMargin(margin); }
        const DocumentPage& page() const { return *m_page; }

    private:
        DocumentPage* m_page;
    };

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
    // Read into the held component by the setMargin rule.
    class MarginProperty final
        : public serialization::SerializationProperty<std::shared_ptr<IMarginComponent>, MarginAccess>
    {
    public:
        explicit MarginProperty(DocumentPage* page);

        void toJson(serialization::Json& target, const serialization::JsonPointer& path,
                    const serialization::ObjectManagerPtr& objectManager) const override;
        void writeJson(serialization::JsonWriter& out, const serialization::JsonPath& path,
                       const serialization::ObjectManagerPtr& objectManager) const override;
        bool equals(const ISerializationProperty* other) const override;
    };
    MarginProperty m_marginProperty{this};
    // QSize() is (-1, -1); kept as the stored record, so the property reads it in place.
    exercise::Size m_size{-1, -1};
    FieldProperty<exercise::Size> m_sizeProperty{this, "sizeLP", m_size};
    int m_lineThickness = 2;
    FieldProperty<int> m_lineThicknessProperty{this, "lineThickness", m_lineThickness};
    PageFormat m_format = PageFormat::Portrait;
    FieldProperty<PageFormat> m_formatProperty{this, "format", m_format};
    BoardworkAspectRatio m_boardworkAspectRatio = BoardworkAspectRatio::SixteenToNine;
    FieldProperty<BoardworkAspectRatio> m_boardworkAspectRatioProperty{this, "boardworkAspectRatio",
                                                                      m_boardworkAspectRatio};
    // Qt's page size number as stored: one Qt does not know is kept and written back unchanged.
    enum class PaperSizeNumber : int
    {
    };
    PaperSizeNumber m_paperSize = PaperSizeNumber{QPageSize::A4};
    FieldProperty<PaperSizeNumber> m_paperSizeProperty{this, "paperSize", m_paperSize};
    bool m_handDrawnRendering = false;
    FieldProperty<bool> m_handDrawnRenderingProperty{this, "isHandDrawnRendering", m_handDrawnRendering};
    bool m_syncSolutionItemSizes = false;
    FieldProperty<bool> m_syncSolutionItemSizesProperty{this, "syncSolutionItemSizes", m_syncSolutionItemSizes};
    UniString m_teacherNote;
    FieldProperty<UniString> m_teacherNoteProperty{this, "teacherNote", m_teacherNote};
};

} // namespace JXV::worksheet::model
