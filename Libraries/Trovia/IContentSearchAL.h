// IContentSearchAL ("CONTENT_SEARCH_AL_ID"), the content browser's searches.
#pragma once
// The content browser's searches: by category, package, filter, group, source, keywords, related
// content and text ("CONTENT_SEARCH_AL_ID").

#include <Content/AbstractContentSource.h>
#include <Content/IContent.h>

#include <Core/IRegisteredObject.h>

#include <nod/nod.hpp>

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace JXV::content::AL {

// Declares the content browser's searches and the signals through which listeners follow them;
// apart from the defaults in SearchState, the behaviour is left to the implementer. A main search
// is described by a mode, a text and a content, and the same three values travel through getState,
// setState and the search-changed slot. The in-text search runs beside this with its own start,
// reset and signals, and has no mode in the enum.
class IContentSearchAL : public virtual IRegisteredObject
{
public:
    static constexpr const char* ID = "CONTENT_SEARCH_AL_ID";

    // Unscoped, so a mode turns into an int by itself, but a stored number needs a cast back:
    // static_cast<SearchMode>(3) is KeywordSearch.
    enum SearchMode : int
    {
        NoSearch = 0,
        CategorySearch = 1,
        GroupSearch = 2,
        KeywordSearch = 3,
        RelativesSearch = 4,
        SourceSearch = 5,
    };

    struct SearchState
    {
        SearchMode mode = NoSearch;
        QString text;
        // Weak, so a kept state does not hold the content alive; lock() gives null once its last
        // owner is gone, just as when none was set.
        std::weak_ptr<IContent> content;
    };

    using SearchChangedSlot = std::function<void(SearchMode, const QString&, std::shared_ptr<IContent>)>;

    virtual void setPreviewSearchEnabled(bool enabled) = 0;
    virtual bool isPreviewSearchEnabled() const = 0;
    virtual nod::connection connectPrePreviewSearchStateChanged(std::function<void(bool)> slot) = 0;
    virtual nod::connection connectPreviewSearchStateChanged(std::function<void(bool)> slot) = 0;
    virtual SearchMode searchMode() const = 0;
    virtual bool isDelayedSearchPending() const = 0;
    virtual nod::connection connectPreSearchChanged(std::function<void()> slot) = 0;
    virtual nod::connection connectPreInTextSearchChanged(std::function<void()> slot) = 0;
    virtual nod::connection connectSearchChanged(SearchChangedSlot slot) = 0;
    virtual nod::connection connectInTextSearchChanged(std::function<void(const QString&)> slot) = 0;
    virtual void reset() = 0;
    virtual Category category(std::shared_ptr<IContent> content) const = 0;
    virtual void searchCategory(const QString& name) = 0;
    virtual void searchCategory(std::shared_ptr<IContent> content) = 0;
    // The argument's type picks the overload: searchCategory(7) goes by product id,
    // searchCategory(QString("7")) by name.
    virtual void searchCategory(int productId) = 0;
    // Returned by reference, so the implementer must keep the string in storage that outlives the
    // call.
    virtual const QString& searchedCategory() const = 0;
    virtual void searchInText(QString text) = 0;
    virtual void searchInTextDelayed(const QString& text) = 0;
    virtual void resetInTextSearch() = 0;
    virtual const QString& searchedInTextKeywords() const = 0;
    // Returned by value, so a caller's list stays as it was when a later search starts.
    virtual const QStringList actuallySearchedInTextKeywords() const = 0;
    virtual void searchKeywords(QString text, bool force) = 0;
    virtual void searchKeywordsDelayed(const QString& text) = 0;
    virtual const QString& searchedKeywords() const = 0;
    virtual const QStringList actuallySearchedKeywords() const = 0;
    virtual void searchRelatives(std::shared_ptr<IContent> content) = 0;
    virtual std::shared_ptr<IContent> searchedRelative() const = 0;
    virtual void searchSource(const QString& name) = 0;
    virtual void searchSource(std::shared_ptr<IContent> content) = 0;
    virtual const QString& searchedSource() const = 0;
    virtual SearchState getState() const = 0;
    virtual void setState(const SearchState& state) = 0;
};

} // namespace JXV::content::AL
