// FilterWidget, the marketplace's search field with its reset and search buttons and scope menu.
#pragma once

#include <Bazaro/BazaroExport.h>

#include <Agora/IMarketplaceAL.h>

#include <Core/IApplicationMemory.h>

#include <nod/nod.hpp>

#include <QWidget>

#include <functional>
#include <memory>

class QAction;
class QHBoxLayout;
class QLineEdit;
class QToolButton;

namespace JXV::marketplace::ui {

// The marketplace's search field: a search term or "#<id>", a reset button and a search button whose
// menu picks the scope. It decides when a search is requested and remembers the scope.
class JXV_BAZARO_EXPORT FilterWidget : public QWidget
{
    Q_OBJECT

public:
    // Keeps its stored meaning: 0 all categories, 1 the current category only.
    static constexpr const char* SEARCH_SCOPE_KEY = "App.Dialog.Marketplace.Filter.SearchInAllCategories";

    enum FilterScope
    {
        AllCategories = 0,
        CurrentCategoryOnly = 1
    };

    explicit FilterWidget(QWidget* parent = nullptr);
    ~FilterWidget() override;

    void initialize(std::shared_ptr<IMarketplaceAL> client, std::shared_ptr<IApplicationMemory> memory);
    QString filterText() const;
    void setFilterText(const QString& text, bool markAsRequested);
    void requestSearch();
    void setFilterScope(FilterScope scope);
    bool isGlobalFilterScopeActive() const;
    bool isWaitingToBeTriggered() const;
    void updateSearchBtnIcon();
    nod::connection connectSearchRequestChangedSignal(const std::function<void()>& callback) const;
    std::shared_ptr<IApplicationMemory> appMem() const;

    // The form's parts.
    QLineEdit* leFilter = nullptr;
    QToolButton* btnResetFilter = nullptr;
    QToolButton* btnSearch = nullptr;
    QAction* actionAllCategories = nullptr;
    QAction* actionCurrentCategory = nullptr;

private:
    void setupForm();

    QHBoxLayout* m_layout = nullptr;
    QString m_lastRequestedText;
    mutable nod::signal<void()> m_searchRequestChanged;
    std::weak_ptr<IApplicationMemory> m_memory;
};

} // namespace JXV::marketplace::ui
