/*
 * Builds a search row of a text field, a clear button and a search button whose menu picks the
 * scope, and tells listeners when a search is asked for. The constructor makes the widgets;
 * initialize then adds the menu, the connections and the scope read from application memory.
 * Return, the clear button and the scope actions end in requestSearch, which records the trimmed
 * text and then fires the signal. The button's icon comes from comparing that record with the
 * field, so whatever changes either must refresh the icon.
 */
#include <Bazaro/FilterWidget.h>

#include <QAction>
#include <QHelpEvent>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QLineEdit>
#include <QMenu>
#include <QSpacerItem>
#include <QStyle>
#include <QStyleOptionToolButton>
#include <QStylePainter>
#include <QToolButton>
#include <QToolTip>

#include <algorithm>

namespace JXV::marketplace::ui {

namespace {

// Translations are looked up by context and source text together, so a changed context string or a
// changed English text falls back to the untranslated text.
const char* const FILTER_CONTEXT = "JXV::marketplace::ui::FilterWidget";

QString filterFormText(const char* text) { return QCoreApplication::translate("FilterForm", text); }
QString filterOwnText(const char* text) { return QCoreApplication::translate(FILTER_CONTEXT, text); }

// Room the search field keeps for what one types, in average characters.
constexpr int s_searchFieldCharacters = 20;
// The search button: its scope's full text where the row has room, else the icon alone (the whole
// text in the tooltip), never a cut text; the menu's arrow always shows.
class ScopeButton : public QToolButton
{
public:
    using QToolButton::QToolButton;

    QSize sizeHint() const override
    {
        QSize hint = QToolButton::sizeHint();
        // The menu opens as wide as the button where there is room.
        if (menu() != nullptr)
            hint.setWidth(std::max(hint.width(), menu()->sizeHint().width()));
        return hint;
    }

    // Without the text: beside the icon a tool button keeps 4 pixels and the text's width.
    QSize minimumSizeHint() const override
    {
        // Starts from the base class's hint, as the widened one would count the menu. A base width
        // of 180 with 120 pixels of text gives 180 - 4 - 120 = 56.
        const QSize full = QToolButton::sizeHint();
        const int text = fontMetrics().size(Qt::TextShowMnemonic, this->text()).width();
        return QSize(full.width() - 4 - text, full.height());
    }

protected:
    // Only the copy in the style option loses its text; the button keeps its own, which the size
    // hints go on measuring.
    void paintEvent(QPaintEvent*) override
    {
        QStylePainter painter(this);
        QStyleOptionToolButton option;
        initStyleOption(&option);
        // Compared with the base hint and not with the widened one: a button narrower than its
        // menu can still have room for its whole text.
        if (width() < QToolButton::sizeHint().width()) {
            option.text.clear();
            option.toolButtonStyle = Qt::ToolButtonIconOnly;
        }
        painter.drawComplexControl(QStyle::CC_ToolButton, option);
    }

    bool event(QEvent* event) override
    {
        // The default action gives the button its tooltip; where the text is left out, the tooltip says it whole.
        if (event->type() == QEvent::ToolTip && width() < QToolButton::sizeHint().width() &&
            defaultAction() != nullptr) {
            const QString whole = defaultAction()->text() + QStringLiteral("<br><br>") + defaultAction()->toolTip();
            QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), whole, this);
            return true;
        }
        return QToolButton::event(event);
    }
};

} // namespace

FilterWidget::FilterWidget(QWidget* parent) : QWidget(parent)
{
    setupForm();
    btnResetFilter->setStyleSheet(QStringLiteral("QToolButton { border: none; padding: 6px; }"));
    btnSearch->setProperty("dv-style", QStringLiteral("push_button"));
    // The two 12-pixel values belong together: the negative margin extends the button's box to the
    // right, and the offset moves the arrow part back left by as much. The hover colour is written
    // alpha first, so it is black at 37 of 255.
    btnSearch->setStyleSheet(
        QStringLiteral("QToolButton { padding-left: 3px; padding-right: 3px;%1 }"
                       "QToolButton::menu-button { border: 1px solid #BBBCBF; background-color: transparent; width: 20px;%2 }"
                       "QToolButton::menu-button:hover { background-color: #25000000; }"
                       "QToolButton::menu-indicator { subcontrol-origin: padding; subcontrol-position: center; }"
                       "QToolButton::menu-arrow { left: -2px; }"
                       "QToolButton QMenu { border-radius: 0; }")
            .arg(QStringLiteral(" margin-right: -12px;"), QStringLiteral(" right: 12px;")));
}

FilterWidget::~FilterWidget() = default;

void FilterWidget::setupForm()
{
    setObjectName(QStringLiteral("FilterForm"));
    resize(581, 30);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_layout = new QHBoxLayout(this);
    m_layout->setObjectName(QStringLiteral("horizontalLayout"));
    m_layout->setSpacing(0);
    m_layout->setContentsMargins(0, 0, 0, 0);

    leFilter = new QLineEdit(this);
    leFilter->setObjectName(QStringLiteral("leFilter"));
    leFilter->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    leFilter->setFixedHeight(30);
    leFilter->setPlaceholderText(filterFormText("Enter search term or #ID..."));
    // The scope button gives way before the field gets too narrow to see what one types.
    const QMargins textMargins = leFilter->textMargins();
    // With an average character of 7 pixels, a frame width of 1 and no text margins, the minimum
    // is 20 * 7 + 2 * 1 + 4 = 146 pixels.
    const int frame = 2 * leFilter->style()->pixelMetric(QStyle::PM_DefaultFrameWidth) + 4;
    leFilter->setMinimumWidth(s_searchFieldCharacters * leFilter->fontMetrics().averageCharWidth() +
                              textMargins.left() + textMargins.right() + frame);
    m_layout->addWidget(leFilter);

    btnResetFilter = new QToolButton(this);
    btnResetFilter->setObjectName(QStringLiteral("btnResetFilter"));
    btnResetFilter->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    btnResetFilter->setFixedHeight(30);
    btnResetFilter->setIcon(QIcon(QStringLiteral(":/icons/common/backspace_16px.png")));
    btnResetFilter->setToolTip(filterFormText("Clear search"));
    m_layout->addWidget(btnResetFilter);

    m_layout->addItem(new QSpacerItem(10, 20, QSizePolicy::Fixed, QSizePolicy::Minimum));

    btnSearch = new ScopeButton(this);
    btnSearch->setObjectName(QStringLiteral("btnSearch"));
    btnSearch->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    btnSearch->setFixedHeight(30);
    btnSearch->setText(QStringLiteral("..."));
    btnSearch->setPopupMode(QToolButton::MenuButtonPopup);
    btnSearch->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_layout->addWidget(btnSearch);
}

// Call it once: a second call would connect everything again, and one Return would then request
// two searches.
void FilterWidget::initialize(std::shared_ptr<IMarketplaceAL>, std::shared_ptr<IApplicationMemory> memory)
{
    m_memory = memory;
    connect(leFilter, &QLineEdit::textChanged, this, [this] {
        btnResetFilter->setEnabled(!filterText().isEmpty());
        updateSearchBtnIcon();
    });
    connect(leFilter, &QLineEdit::returnPressed, this, &FilterWidget::requestSearch);
    connect(btnResetFilter, &QToolButton::clicked, this, [this] {
        // Clearing a non-empty field first runs the textChanged handler above; the search is then
        // requested with an empty text.
        leFilter->clear();
        requestSearch();
    });

    // setMenu does not take ownership, so the button is made the menu's parent and deletes it.
    auto* menu = new QMenu(btnSearch);
    const QString toolTip = filterOwnText("Click here to start the search.") + QStringLiteral("<br><br>") +
                            filterOwnText("Use the arrow button to switch between search in current category and search in all categories.");
    actionAllCategories = menu->addAction(filterOwnText("Search in all categories"));
    actionAllCategories->setData(static_cast<int>(AllCategories));
    actionAllCategories->setToolTip(toolTip);
    actionCurrentCategory = menu->addAction(filterOwnText("Search in current category only"));
    actionCurrentCategory->setData(static_cast<int>(CurrentCategoryOnly));
    actionCurrentCategory->setToolTip(toolTip);
    // As wide as the menu where the row has room (the button's size hint); narrower, its icon alone.
    btnSearch->setMenu(menu);
    // The size hint now counts the menu, so the layout has to ask for it again.
    btnSearch->updateGeometry();

    // Any stored value but 0 means the current category (a stored value need not be a scope).
    const int storedScope = memory ? memory->readInt(QString::fromLatin1(SEARCH_SCOPE_KEY), 0) : 0;
    // This also writes the scope back, so a stored 7 becomes 1. The actions' triggered signals do
    // not fire here, so no search starts.
    setFilterScope(storedScope == 0 ? AllCategories : CurrentCategoryOnly);

    // A click on the button itself triggers its default action and so arrives here or in the
    // handler below; it needs no connection of its own.
    connect(actionAllCategories, &QAction::triggered, this, [this] {
        setFilterScope(AllCategories);
        requestSearch();
    });
    connect(actionCurrentCategory, &QAction::triggered, this, [this] {
        setFilterScope(CurrentCategoryOnly);
        requestSearch();
    });
}

QString FilterWidget::filterText() const { return leFilter->text().trimmed(); }

// Fires no search in either case. Without markAsRequested, a text that differs from the last
// requested one shows as waiting.
void FilterWidget::setFilterText(const QString& text, bool markAsRequested)
{
    leFilter->setText(text);
    if (markAsRequested) {
        m_lastRequestedText = text;
        updateSearchBtnIcon();
    }
}

void FilterWidget::requestSearch()
{
    // Recorded before the signal fires, so a listener that asks isWaitingToBeTriggered gets false.
    m_lastRequestedText = filterText();
    updateSearchBtnIcon();
    m_searchRequestChanged();
}

void FilterWidget::setFilterScope(FilterScope scope)
{
    const bool global = scope == AllCategories;
    if (actionAllCategories && actionCurrentCategory)
        btnSearch->setDefaultAction(global ? actionAllCategories : actionCurrentCategory);
    if (const auto memory = appMem())
        memory->writeInt(QString::fromLatin1(SEARCH_SCOPE_KEY), global ? 0 : 1);
    // Must follow setDefaultAction, which replaces the button's icon with the action's own.
    updateSearchBtnIcon();
}

bool FilterWidget::isGlobalFilterScopeActive() const
{
    return actionAllCategories && btnSearch->defaultAction() == actionAllCategories;
}

bool FilterWidget::isWaitingToBeTriggered() const { return filterText() != m_lastRequestedText; }

void FilterWidget::updateSearchBtnIcon()
{
    btnSearch->setIcon(QIcon(isWaitingToBeTriggered() ? QStringLiteral(":/icons/common/magnifying_glass_gray_32px.png")
                                                      : QStringLiteral(":/icons/common/magnifying_glass_checkmark_32px.png")));
}

nod::connection FilterWidget::connectSearchRequestChangedSignal(const std::function<void()>& callback) const
{
    return m_searchRequestChanged.connect(callback);
}

// Gives null once the memory's owners have let it go: the widget holds it weakly, so callers test
// the result.
std::shared_ptr<IApplicationMemory> FilterWidget::appMem() const { return m_memory.lock(); }

} // namespace JXV::marketplace::ui
