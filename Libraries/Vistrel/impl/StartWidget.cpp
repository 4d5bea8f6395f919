/*
 * Builds the start screen: an update strip, a greeting, action tiles, the recent worksheets and a
 * column of links. Form creates the widgets and holds the layout calculations, while StartWidget
 * connects them to the callbacks it was given. A chosen action is queued on a zero timer and the
 * screen closes, so the action runs after the click has been handled. fitToWidth() adapts the
 * layout to the room the layer offers, and each resize renders the background again and emits
 * sizeChanged().
 */
#include <Vistrel/impl/StartWidget.h>

#include <Vistrel/StartLayerStyle.h>
#include <Vistrel/StartScreenSettings.h>
#include <Vistrel/Utils.h>
#include <Vistrel/impl/Callbacks.h>
#include <Vistrel/impl/GreetingWidget.h>
#include <Vistrel/impl/RecentlyUsedZadozudevs.h>
#include <Vistrel/impl/StartActionButton.h>
#include <Vistrel/impl/UpdateInfoWidget.h>

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QResizeEvent>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace JXV::uibase {

namespace {

// The gap left of the recent worksheets where the width has room for it, and the update strip's width.
constexpr int s_contentIndent = 100;
// Together with the 52 pixels beside the strip this gives the initial width of 1052 set in
// setupUi().
constexpr int s_updateStripWidth = 1000;

} // namespace

// Holds plain pointers: the widgets belong to their Qt parents and the layouts to the widgets or
// layouts they sit in. Deleting a Form therefore frees no widget.
struct StartWidget::Form
{
    QVBoxLayout* formLayout = nullptr;
    QWidget* titleBar = nullptr;
    QHBoxLayout* titleBarLayout = nullptr;
    QWidget* horizontalSpacerWidget = nullptr;
    QWidget* centerWidget = nullptr;
    QHBoxLayout* centerWidgetLayout = nullptr;
    UpdateInfoWidget* updateInfo = nullptr;
    QToolButton* btnClose = nullptr;
    GreetingWidget* greetingWidget = nullptr;
    QWidget* buttonBarWidget = nullptr;
    QVBoxLayout* tileRowsLayout = nullptr;
    // The first tile row. arrangeTiles() removes the rows below it but keeps this one, so the
    // pointer stays valid.
    QHBoxLayout* horizontalLayout = nullptr;
    StartActionButton* createPaperZadozudevButton = nullptr;
    StartActionButton* createTabletZadozudevButton = nullptr;
    StartActionButton* createBoardworkButton = nullptr;
    StartActionButton* createWorkbookButton = nullptr;
    StartActionButton* openMarketplaceButton = nullptr;
    StartActionButton* createZadozudevFromTemplateButton = nullptr;
    QWidget* content = nullptr;
    QHBoxLayout* contentLayout = nullptr;
    // Owned by contentLayout; kept here because fitToWidth() changes its size.
    QSpacerItem* contentIndent = nullptr;
    QWidget* centralContent = nullptr;
    QVBoxLayout* verticalLayout = nullptr;
    QLabel* zadozudevAreaTitleLabel = nullptr;
    RecentlyUsedZadozudevsWidget* zadozudevAreaWidget = nullptr;
    QPushButton* openZadozudevButton = nullptr;
    QWidget* rightContent = nullptr;
    QVBoxLayout* rightContentLayout = nullptr;
    LinksWidget* linksWidget = nullptr;
    QLabel* supportInfoLabel = nullptr;
    QLabel* appVersionLabel = nullptr;

    // This order is the order on screen. Measuring, arranging and the scale change all go through
    // this list, so a new tile has to be added here as well.
    std::vector<StartActionButton*> actionButtons() const
    {
        return {createPaperZadozudevButton, createTabletZadozudevButton, createBoardworkButton,
                createWorkbookButton,       openMarketplaceButton,       createZadozudevFromTemplateButton};
    }

    // Returns the widget itself, so that creating, naming and storing it fit in one expression.
    template <class W>
    static W* named(W* widget, const char* name, QSizePolicy::Policy horizontal, QSizePolicy::Policy vertical)
    {
        widget->setObjectName(QString::fromLatin1(name));
        widget->setSizePolicy(horizontal, vertical);
        return widget;
    }

    // A row of tiles centred between two expanding spacers.
    QHBoxLayout* tileRow()
    {
        auto* row = new QHBoxLayout;
        row->setSpacing(8);
        row->setContentsMargins(0, 0, 0, 0);
        // Tiles are inserted at count() - 1, which is between this spacer and the next. Both
        // expand equally and so centre the row.
        row->addItem(new QSpacerItem(20, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
        row->addItem(new QSpacerItem(20, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
        tileRowsLayout->addLayout(row);
        return row;
    }

    // Lays the tiles out in rows of at most the given count; rows the tiles no longer need go.
    void arrangeTiles(int perRow)
    {
        const std::vector<StartActionButton*> tiles = actionButtons();
        // The row of a tile is not recorded, so each row is asked to remove it; a row without the
        // tile ignores the call. The tiles themselves stay alive as children of the button bar.
        for (StartActionButton* tile : tiles)
            for (int index = 0; index < tileRowsLayout->count(); ++index)
                if (auto* row = qobject_cast<QBoxLayout*>(tileRowsLayout->itemAt(index)->layout()))
                    row->removeWidget(tile);
        // Rows are taken from the end down to index 0, which is horizontalLayout. Deleting a row
        // also deletes its two spacers, but no tile, since the tiles have already left it.
        while (tileRowsLayout->count() > 1)
            delete tileRowsLayout->takeAt(tileRowsLayout->count() - 1);
        QBoxLayout* row = horizontalLayout;
        for (std::size_t index = 0; index < tiles.size(); ++index) {
            // With three per row, indices 0 to 2 stay in the first row and index 3 starts the
            // next. The count must be at least 1, which tilesPerRow() ensures, or the remainder
            // would divide by zero.
            if (index > 0 && index % static_cast<std::size_t>(perRow) == 0)
                row = tileRow();
            row->insertWidget(row->count() - 1, tiles[index], 0, Qt::AlignTop);
        }
    }

    void setupUi(QFrame* start)
    {
        // The constructor's style sheet selects the frame by this name, so a frame named
        // differently beforehand would not get that style.
        if (start->objectName().isEmpty())
            start->setObjectName(QStringLiteral("StartWidgetForm"));
        start->resize(1052, 588);
        start->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Maximum);
        start->setWindowTitle(QString());

        formLayout = new QVBoxLayout(start);
        formLayout->setObjectName(QStringLiteral("formLayout"));
        formLayout->setSpacing(0);
        formLayout->setContentsMargins(0, 0, 0, 0);

        addTitleBar(start);

        greetingWidget = new GreetingWidget(start);
        greetingWidget->setObjectName(QStringLiteral("greetingWidget"));
        formLayout->addWidget(greetingWidget);

        addActionTiles(start);

        content = named(new QWidget(start), "content", QSizePolicy::Preferred, QSizePolicy::Preferred);
        contentLayout = new QHBoxLayout(content);
        contentLayout->setObjectName(QStringLiteral("contentLayout"));
        contentLayout->setSpacing(0);
        contentLayout->setContentsMargins(0, 12, 0, 0);
        contentIndent = new QSpacerItem(s_contentIndent, 20, QSizePolicy::Fixed, QSizePolicy::Minimum);
        contentLayout->addItem(contentIndent);

        addRecentWorksheets();
        addLinksAndSupport();
        formLayout->addWidget(content);

        // Looks up children by object name, so it has to come after the widgets are created and
        // named.
        QMetaObject::connectSlotsByName(start);
    }

    // The update strip: its full width where there is room, else the room with its text wrapped.
    void fitUpdateStrip(int room)
    {
        // Amounts to 20 + 20 for the spacer and the button, 2 * 4 for spacing and 2 + 2 for
        // margins, 52 in total. A room of 800 leaves 748 for the strip; from 1052 on it has its
        // full 1000.
        const int besideStrip = horizontalSpacerWidget->maximumWidth() + btnClose->maximumWidth() +
                                2 * titleBarLayout->spacing() + titleBarLayout->contentsMargins().left() +
                                titleBarLayout->contentsMargins().right();
        const int strip = std::clamp(room - besideStrip, 0, s_updateStripWidth);
        // Wrapping is switched off first so that the size hint gives the width of the unwrapped
        // text. With wrapping left on from an earlier fit, the comparison would measure something
        // else.
        updateInfo->setWordWrap(false);
        const bool wraps = updateInfo->sizeHint().width() > strip;
        updateInfo->setWordWrap(wraps);
        updateInfo->setMinimumWidth(strip);
        // Unwrapped text fits within the minimum width, so no upper limit is needed.
        updateInfo->setMaximumWidth(wraps ? strip : QWIDGETSIZE_MAX);
        if (wraps)
            updateInfo->setFixedHeight(updateInfo->heightForWidth(strip));
        else {
            // Lifts the fixed height that an earlier, narrower fit may have set.
            updateInfo->setMinimumHeight(0);
            updateInfo->setMaximumHeight(QWIDGETSIZE_MAX);
        }
    }

    // The greeting on one line where it fits, else wrapped.
    void fitGreeting(int room)
    {
        QLabel* greeting = greetingWidget->greetingTextLabel();
        // Undoes the wrapping and fixed size of the previous fit, so that a greeting that was once
        // wrapped can return to one line when the room grows.
        greeting->setWordWrap(false);
        greeting->setMinimumSize(0, 0);
        greeting->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        // The difference is what the greeting widget needs besides its text: a hint of 500 with a
        // label of 420 gives 80. A room of 400 then leaves 320 for the label.
        const int besideGreeting = greetingWidget->sizeHint().width() - greeting->sizeHint().width();
        const int greetingRoom = std::max(room - besideGreeting, 0);
        if (greeting->sizeHint().width() > greetingRoom) {
            greeting->setWordWrap(true);
            greeting->setFixedWidth(greetingRoom);
            // The height must be set for the wrapped width, or the layout could give the label too
            // little and cut off lines.
            greeting->setFixedHeight(greeting->heightForWidth(greetingRoom));
        }
    }

    // As many tiles in a row as the width holds, the rows as even as the count allows.
    int tilesPerRow(int room) const
    {
        const std::vector<StartActionButton*> tiles = actionButtons();
        const int spacing = horizontalLayout->spacing();
        // Gives the width of the widest row if the tiles were split into rows of perRow, the last
        // row possibly being shorter.
        const auto widestRow = [&](int perRow) {
            int widest = 0;
            const auto step = static_cast<std::size_t>(perRow);
            for (std::size_t first = 0; first < tiles.size(); first += step) {
                // Starts one gap below zero because the loop adds a gap per tile, while a row has
                // one gap fewer than tiles. Three tiles of 130 give -8 + 3 * 138 = 406.
                int width = -spacing;
                // A tile whose hint is below its minimum size counts with the minimum, as the
                // layout will give it that much.
                for (std::size_t index = first; index < std::min(tiles.size(), first + step); ++index)
                    width += tiles[index]->sizeHint().expandedTo(tiles[index]->minimumSize()).width() + spacing;
                widest = std::max(widest, width);
            }
            return widest;
        };
        const int count = static_cast<int>(tiles.size());
        int perRow = count;
        // Stops at one tile per row even if that tile is wider than the room. With six tiles of
        // 130 and a room of 700, six need 820 and five need 682, so five remain.
        while (perRow > 1 && widestRow(perRow) > room)
            --perRow;
        // Both divisions round up. Five per row need (6 + 4) / 5 = 2 rows, and two rows need (6 +
        // 1) / 2 = 3 tiles each, so the tiles stand three and three instead of five and one.
        const int rows = (count + perRow - 1) / perRow;
        return (count + rows - 1) / rows;
    }

    // The title bar: the update strip in the middle, the close button on the right.
    void addTitleBar(QFrame* start)
    {
        titleBar = named(new QWidget(start), "titleBar", QSizePolicy::MinimumExpanding, QSizePolicy::Preferred);
        titleBarLayout = new QHBoxLayout(titleBar);
        titleBarLayout->setObjectName(QStringLiteral("titleBarLayout"));
        titleBarLayout->setSpacing(4);
        titleBarLayout->setSizeConstraint(QLayout::SetDefaultConstraint);
        titleBarLayout->setContentsMargins(2, 2, 2, 2);
        horizontalSpacerWidget =
            named(new QWidget(titleBar), "horizontalSpacerWidget", QSizePolicy::Fixed, QSizePolicy::Preferred);
        // As wide as the close button on the other side, which keeps the strip in the middle of
        // the bar.
        horizontalSpacerWidget->setMinimumSize(20, 0);
        horizontalSpacerWidget->setMaximumSize(20, QWIDGETSIZE_MAX);
        titleBarLayout->addWidget(horizontalSpacerWidget, 0, Qt::AlignLeft | Qt::AlignTop);
        centerWidget = named(new QWidget(titleBar), "centerWidget", QSizePolicy::MinimumExpanding, QSizePolicy::Fixed);
        centerWidgetLayout = new QHBoxLayout(centerWidget);
        centerWidgetLayout->setObjectName(QStringLiteral("centerWidgetLayout"));
        centerWidgetLayout->setSpacing(0);
        centerWidgetLayout->setContentsMargins(0, 0, 0, 0);
        updateInfo = named(new UpdateInfoWidget(centerWidget), "updateInfo", QSizePolicy::Fixed, QSizePolicy::Fixed);
        // A starting value; fitUpdateStrip() replaces it as soon as the layer fits the screen.
        updateInfo->setMinimumSize(s_updateStripWidth, 0);
        updateInfo->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        centerWidgetLayout->addWidget(updateInfo, 0, Qt::AlignHCenter);
        titleBarLayout->addWidget(centerWidget, 0, Qt::AlignHCenter);
        btnClose = named(new QToolButton(titleBar), "btnClose", QSizePolicy::Fixed, QSizePolicy::Fixed);
        btnClose->setMinimumSize(20, 20);
        btnClose->setMaximumSize(20, 20);
        btnClose->setText(QString());
        QIcon closeIcon;
        closeIcon.addFile(QStringLiteral(":/icons/common/close.png"), QSize(), QIcon::Normal, QIcon::Off);
        btnClose->setIcon(closeIcon);
        btnClose->setIconSize(QSize(12, 12));
        titleBarLayout->addWidget(btnClose, 0, Qt::AlignRight | Qt::AlignTop);
        formLayout->addWidget(titleBar);
    }

    // The six action tiles, in rows as the width allows.
    void addActionTiles(QFrame* start)
    {
        buttonBarWidget =
            named(new QWidget(start), "buttonBarWidget", QSizePolicy::Preferred, QSizePolicy::Preferred);
        // The tiles' first row; further rows join below it where the width does not hold all six.
        tileRowsLayout = new QVBoxLayout(buttonBarWidget);
        tileRowsLayout->setObjectName(QStringLiteral("tileRowsLayout"));
        tileRowsLayout->setSpacing(8);
        tileRowsLayout->setContentsMargins(0, 22, 0, 14);
        // Needs tileRowsLayout, to which tileRow() adds the new row, so the layout has to be
        // created first.
        horizontalLayout = tileRow();
        horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
        // Creates a tile and puts it at the end of the first row, before the trailing spacer. The
        // captions passed here are replaced with translated ones when the constructor initializes
        // the tiles.
        const auto actionButton = [&](const char* name, const char* designText) {
            auto* button = named(new StartActionButton(buttonBarWidget), name, QSizePolicy::Fixed, QSizePolicy::Fixed);
            button->setMinimumSize(130, 97);
            button->setText(QString::fromUtf8(designText));
            horizontalLayout->insertWidget(horizontalLayout->count() - 1, button, 0, Qt::AlignTop);
            return button;
        };
        createPaperZadozudevButton = actionButton("createPaperZadozudevButton", "[Paper Zadozudev]");
        createTabletZadozudevButton = actionButton("createTabletZadozudevButton", "[Interactive Zadozudev]");
        createBoardworkButton = actionButton("createBoardworkButton", "[Boardwork]");
        createWorkbookButton = actionButton("createWorkbookButton", "[Workbook (professional Print)]");
        openMarketplaceButton = actionButton("openMarketplaceButton", "[Marketplace]");
        createZadozudevFromTemplateButton = actionButton("createZadozudevFromTemplateButton", "[Templates]");
        formLayout->addWidget(buttonBarWidget);
    }

    // The recently used worksheets and the button that opens another.
    void addRecentWorksheets()
    {
        centralContent =
            named(new QWidget(content), "centralContent", QSizePolicy::Preferred, QSizePolicy::Preferred);
        verticalLayout = new QVBoxLayout(centralContent);
        verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
        verticalLayout->setSpacing(12);
        const QMargins defaults = verticalLayout->contentsMargins();
        // Keeps the side margins of the style and sets just the top and bottom.
        verticalLayout->setContentsMargins(defaults.left(), 0, defaults.right(), 12);
        zadozudevAreaTitleLabel =
            named(new QLabel(centralContent), "zadozudevAreaTitleLabel", QSizePolicy::Fixed, QSizePolicy::Fixed);
        verticalLayout->addWidget(zadozudevAreaTitleLabel);
        zadozudevAreaWidget = named(new RecentlyUsedZadozudevsWidget(centralContent), "zadozudevAreaWidget",
                                    QSizePolicy::Fixed, QSizePolicy::Fixed);
        // Equal minimum and maximum fix the width at 600, while the height stays open to follow
        // the number of rows.
        zadozudevAreaWidget->setMinimumSize(600, 0);
        zadozudevAreaWidget->setMaximumSize(600, QWIDGETSIZE_MAX);
        verticalLayout->addWidget(zadozudevAreaWidget);
        verticalLayout->addItem(new QSpacerItem(20, 12, QSizePolicy::Fixed, QSizePolicy::Minimum));
        openZadozudevButton =
            named(new QPushButton(centralContent), "openZadozudevButton", QSizePolicy::Maximum, QSizePolicy::Fixed);
        openZadozudevButton->setText(QStringLiteral("[Open another Zadozudev]"));
        verticalLayout->addWidget(openZadozudevButton);
        contentLayout->addWidget(centralContent);
    }

    // The links, the support line and the version on the right.
    void addLinksAndSupport()
    {
        rightContent = named(new QWidget(content), "rightContent", QSizePolicy::Fixed, QSizePolicy::Preferred);
        rightContentLayout = new QVBoxLayout(rightContent);
        rightContentLayout->setObjectName(QStringLiteral("rightContentLayout"));
        const QMargins rightDefaults = rightContentLayout->contentsMargins();
        rightContentLayout->setContentsMargins(rightDefaults.left(), 0, 6, 0);
        // The width hint of this widget later decides at which width the support text wraps.
        linksWidget = named(new LinksWidget(rightContent), "linksWidget", QSizePolicy::Preferred, QSizePolicy::Fixed);
        linksWidget->setMinimumSize(0, 0);
        linksWidget->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        rightContentLayout->addWidget(linksWidget);
        rightContentLayout->addItem(new QSpacerItem(20, 20, QSizePolicy::MinimumExpanding, QSizePolicy::Minimum));
        supportInfoLabel =
            named(new QLabel(rightContent), "supportInfoLabel", QSizePolicy::Preferred, QSizePolicy::Maximum);
        supportInfoLabel->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        supportInfoLabel->setWordWrap(true);
        rightContentLayout->addWidget(supportInfoLabel);
        appVersionLabel = named(new QLabel(rightContent), "appVersionLabel", QSizePolicy::Preferred, QSizePolicy::Fixed);
        rightContentLayout->addWidget(appVersionLabel);
        contentLayout->addWidget(rightContent);
    }

    // The heading above the recently used worksheets.
    void styleRecentArea()
    {
        utils::setWidgetFontSize(zadozudevAreaTitleLabel, 16);
        zadozudevAreaTitleLabel->setWordWrap(false);
        zadozudevAreaTitleLabel->setText(QStringLiteral("<span color=%1>%2</span>")
                                             .arg(StartLayerStyle::headingTextColor.name(),
                                                  StartWidget::tr("Your Zadozudevs")));
    }

    // The button that opens another worksheet: white on a blue gradient, rounded.
    void styleOpenButton()
    {
        // Used for hover and focus as well as for pressed and checked, so these states look alike.
        const QString openGradient = QStringLiteral(
            "qlineargradient( x1:0, y1:0, x2:0, y2:1, stop:0 #608CBA, stop:0.5 #34679A, stop:1 #608CBA )");
        utils::appendStyleSheet(
            openZadozudevButton,
            QStringLiteral("QPushButton { color: white; background-color: %1; border-style: none; border-radius: %2; "
                           "padding: %3; }")
                    .arg(QStringLiteral("qlineargradient( x1:0, y1:0, x2:0, y2:1, stop:0 #608CBA, stop:1 #34679A )"),
                         StartLayerStyle::borderRadiusCssString, QStringLiteral("10px")) +
                QStringLiteral("QPushButton:hover, QPushButton:focus { background-color: %1; }").arg(openGradient) +
                QStringLiteral("QPushButton:checked, QPushButton:pressed { background-color: %1; }").arg(openGradient));
        openZadozudevButton->setCursor(Qt::PointingHandCursor);
        utils::setWidgetFontSize(openZadozudevButton, 13);
        utils::applyBoldFont(openZadozudevButton);
    }

    // The support line with its mail link, and the version below it.
    void showSupportAndVersion(const QString& versionText)
    {
        // Makes links clickable without letting the text be selected.
        supportInfoLabel->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
        utils::openLinksWithUrlOpener(supportInfoLabel);
        supportInfoLabel->setAlignment(Qt::AlignRight);
        utils::appendStyleSheet(supportInfoLabel,
                                QStringLiteral("QLabel{ margin-right: %1; }").arg(QStringLiteral("2px")));
        const QString support = QString::fromLatin1(StartScreenSettings::supportEmailAddress);
        // The arguments are filled in by one arg() call, so a percent sign in the translated text
        // is not taken for a marker. The address is used twice, as link target and as visible
        // text.
        supportInfoLabel->setText(
            QStringLiteral("<span style='color: %1'>%2 <a href=\"mailto:%4\" style=\"color: %3\">%4</a>.</span>")
                .arg(StartLayerStyle::subduedTextColorStr,
                     StartWidget::tr("If you have any questions, suggestions or comments, please send a message to"),
                     StartLayerStyle::subduedLinkColorStr, support));

        appVersionLabel->setWordWrap(false);
        appVersionLabel->setAlignment(Qt::AlignRight);
        utils::setWidgetFontSize(appVersionLabel, 10);
        // The label interprets markup, so the version text is escaped to appear literally.
        appVersionLabel->setText(QStringLiteral("<span style='color: %1'>%2</span>")
                                             .arg(StartLayerStyle::versionLabelColor.name(), versionText.toHtmlEscaped()));
    }
};

StartWidget::StartWidget(Action newPaperZadozudev, Action newDigitalZadozudev, Action newBoardwork,
                         Action newWorkbook, Action newFromTemplate, Action openMarketplace, Action openFromFile,
                         OpenPathAction openRecent, Action openSamples,
                         std::shared_ptr<content::IContentSearchResult> recentZadozudevs, QString userName,
                         QString versionText, const UpdateNotificationData& updateNotification, QWidget* parent)
    : QFrame(parent),
      m_form(new Form),
      m_newPaperZadozudev(callableOrNoOp(std::move(newPaperZadozudev), "new paper worksheet")),
      m_newDigitalZadozudev(callableOrNoOp(std::move(newDigitalZadozudev), "new digital worksheet")),
      m_newBoardwork(callableOrNoOp(std::move(newBoardwork), "new boardwork")),
      m_newWorkbook(callableOrNoOp(std::move(newWorkbook), "new workbook")),
      m_newFromTemplate(callableOrNoOp(std::move(newFromTemplate), "new worksheet from template")),
      m_openMarketplace(callableOrNoOp(std::move(openMarketplace), "open marketplace"))
{
    // These three are not kept as members; the closures made below hold their own copies.
    openFromFile = callableOrNoOp(std::move(openFromFile), "open worksheet from file");
    openRecent = callableOrNoOp(std::move(openRecent), "open recent worksheet");
    openSamples = callableOrNoOp(std::move(openSamples), "open samples");

    // Creates the widgets behind the m_form pointers, so it must come before the lines that use
    // them.
    m_form->setupUi(this);
    utils::appendStyleSheet(this, QStringLiteral("QFrame#StartWidgetForm{ border-radius: %1; background-color: "
                                                 "transparent; }")
                                      .arg(StartLayerStyle::borderRadiusCssString));
    m_form->titleBarLayout->setAlignment(Qt::AlignTop);
    m_form->verticalLayout->setAlignment(Qt::AlignTop);

    m_form->greetingWidget->initialize(userName);
    m_form->updateInfo->initialize(updateNotification);

    initializeStartActionButton(m_form->createPaperZadozudevButton, tr("Paper Zadozudev"),
                                QStringLiteral(":/StartLayer/document_paper_64px.png"), m_newPaperZadozudev);
    initializeStartActionButton(m_form->createTabletZadozudevButton, tr("Digital Zadozudev"),
                                QStringLiteral(":/StartLayer/document_interactive_64px.png"), m_newDigitalZadozudev);
    initializeStartActionButton(m_form->createBoardworkButton, tr("Boardwork"),
                                QStringLiteral(":/StartLayer/document_boardwork_64px.png"), m_newBoardwork);
    initializeStartActionButton(m_form->createWorkbookButton,
                                tr("Paper Workbook") + QLatin1Char('\n') + tr("(professional print)"),
                                QStringLiteral(":/StartLayer/document_workbook_64px.png"), m_newWorkbook);
    initializeStartActionButton(m_form->openMarketplaceButton, tr("Market Place"),
                                QStringLiteral(":/StartLayer/document_marketplace_64px.png"), m_openMarketplace);
    initializeStartActionButton(m_form->createZadozudevFromTemplateButton, tr("Templates"),
                                QStringLiteral(":/StartLayer/document_template_64px.png"), m_newFromTemplate);

    utils::applyFlatButtonStyle(m_form->btnClose, false, QStringLiteral("transparent"), QString(), QString());
    m_form->btnClose->setAttribute(Qt::WA_LayoutUsesWidgetRect);
    // Closing emits closed(), which in turn makes the surrounding StartLayer close.
    connect(m_form->btnClose, &QToolButton::clicked, this, [this] { close(); });

    m_form->styleRecentArea();

    // Connected before the list is initialized further down, so that a count reported during that
    // call is not missed.
    connect(m_form->zadozudevAreaWidget, &RecentlyUsedZadozudevsWidget::zadozudevCountChanged, this,
            [this](unsigned long count) { onZadozudevCountChanged(count); });

    // The path travels in the timer's slot, so the callback runs even after the screen is gone.
    auto openRecentWrapper = [this, openRecent](std::shared_ptr<FileSystem::IPath> path) {
        QTimer::singleShot(0, Qt::PreciseTimer,
                           [openRecent, path] { callGuarded("open recent worksheet", [&] { openRecent(path); }); });
        close();
    };
    m_form->zadozudevAreaWidget->initialize(openRecentWrapper, std::move(recentZadozudevs));

    m_form->styleOpenButton();
    // Sets the button text from the current count, without relying on a count signal having
    // arrived.
    updateOpenZadozudevButtonText(static_cast<unsigned long>(m_form->zadozudevAreaWidget->zadozudevCount()));
    connect(m_form->openZadozudevButton, &QPushButton::clicked, this,
            [run = createCloseAndExecuteFunction(openFromFile)] { run(); });

    m_form->linksWidget->registerOpenSampleFcn(createCloseAndExecuteFunction(openSamples));

    m_form->showSupportAndVersion(versionText);
}

// Frees just the struct; the widgets it points to are deleted afterwards by the base class as
// children of this frame.
StartWidget::~StartWidget() { delete m_form; }

void StartWidget::onBtnCloseClicked() { close(); }

void StartWidget::onDpiScaleChanged()
{
    // New icons can change the size hints of the tiles, so the frame is adjusted after the loop.
    for (StartActionButton* button : m_form->actionButtons())
        button->onDpiScaleChanged();
    adjustSize();
}

// Fits the parts from top to bottom, then activates the layout and takes the height from its new
// hint. The room is the width available to the whole frame; StartLayer::fitStartWidget() may call
// this twice in a row with different values.
void StartWidget::fitToWidth(int room)
{
    // The size changes below raise resizeEvent(), whose sizeChanged() makes the layer call this
    // function again. The flag ends that recursion, so a return added further down would have to
    // reset it too.
    if (m_fitting)
        return;
    m_fitting = true;
    Form& form = *m_form;

    form.fitUpdateStrip(room);
    form.fitGreeting(room);
    const int perRow = form.tilesPerRow(room);
    // Rebuilding the rows is skipped while the number per row stays the same, as in most steps of
    // a window resize.
    if (perRow != m_tilesPerRow) {
        m_tilesPerRow = perRow;
        form.arrangeTiles(perRow);
    }

    // The support text wraps in the column of the links. Its height for that width is set here: a
    // layout asks a wrapping text's height at the width of its whole row, which is wider than the
    // column where the column stands below the recent worksheets, and the links would lose the rest.
    const int column = form.linksWidget->sizeHint().width();
    form.supportInfoLabel->setFixedHeight(form.supportInfoLabel->heightForWidth(column));

    // The links beside the recent worksheets, the gap before them as wide as the room allows, or
    // below them where the two do not fit side by side.
    const int central = form.centralContent->sizeHint().width();
    const int right = form.rightContent->sizeHint().width();
    // With 620 for the worksheets and 300 for the links, a room of 900 puts the links below. A
    // room of 950 puts them beside with a gap of 30, and from 1020 on the gap stays at 100.
    const bool beside = central + right <= room;

    form.contentLayout->setDirection(beside ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    // Below each other the spacer shrinks to nothing, since in a vertical layout its height of 20
    // would open a gap above the worksheets.
    form.contentIndent->changeSize(beside ? std::clamp(room - central - right, 0, s_contentIndent) : 0, beside ? 20 : 0,
                                   QSizePolicy::Fixed, QSizePolicy::Minimum);
    // An empty alignment lets the column fill its cell; below the worksheets it moves to the right
    // edge instead.
    form.contentLayout->setAlignment(form.rightContent, beside ? Qt::Alignment() : Qt::AlignRight);
    // A spacer's changed size takes effect only after its layout has been invalidated.
    form.contentLayout->invalidate();
    form.tileRowsLayout->invalidate();
    // Applies the pending layout changes now, because the next call reads the size hint.
    form.formLayout->activate();
    updateFixedHeight();
    adjustSize();
    m_fitting = false;
}

void StartWidget::updateFixedHeight()
{
    const int hinted = sizeHint().height();
    // The comparison also ends the recursion from resizeEvent(): setting the height raises another
    // resize, which then finds the height equal to the hint.
    if (height() != hinted)
        setFixedHeight(hinted);
}

void StartWidget::updateOpenZadozudevButtonText(unsigned long count)
{
    m_form->openZadozudevButton->setText(count != 0 ? tr("Open another Zadozudev") : tr("Open Zadozudev from File"));
    m_form->openZadozudevButton->adjustSize();
}

void StartWidget::initializeStartActionButton(StartActionButton* button, QString text, QString iconPath,
                                              Action action)
{
    button->initialize(text, iconPath, 64, createCloseAndExecuteFunction(std::move(action)));
}

// Returns a closure that queues the action and then closes the screen. The action is copied into
// the timer's slot, so it still runs when closing leads to the deletion of this widget.
StartWidget::Action StartWidget::createCloseAndExecuteFunction(Action action)
{
    action = callableOrNoOp(std::move(action), "start screen action");
    // The closure is handed to other objects and may be called after the screen is gone; the
    // pointer is null by then and the close is skipped.
    QPointer<StartWidget> self(this);
    return [self, action] {
        // A zero timer fires on a later pass of the event loop, so the click handler and close()
        // have returned before the action starts.
        QTimer::singleShot(0, Qt::PreciseTimer, [action] { callGuarded("start screen action", action); });
        if (self)
            self->close();
    };
}

void StartWidget::onZadozudevCountChanged(unsigned long count)
{
    // The heading and the list disappear together when there are no worksheets.
    const bool visible = count != 0;
    m_form->zadozudevAreaTitleLabel->setVisible(visible);
    m_form->zadozudevAreaWidget->setVisible(visible);
    updateOpenZadozudevButtonText(count);
    // Has to follow the visibility changes, because hidden widgets no longer count in the size
    // hint.
    updateFixedHeight();
    adjustSize();
}

void StartWidget::updateBackgroundImage()
{
    const double dpr = devicePixelRatioF();
    // The image is made in device pixels to stay sharp: a frame 1052 wide at a ratio of 1.5 needs
    // 1578.
    const int w = qRound(width() * dpr);
    const int h = qRound(height() * dpr);
    // Without an area there is nothing to render; paintEvent() then draws a null image, which has
    // no effect.
    if (w <= 0 || h <= 0) {
        m_backgroundImage = QImage();
        return;
    }
    // Scaled to cover the whole frame with its proportions kept. It is drawn from the top left
    // corner, so what sticks out is cut off at the right or the bottom.
    const QImage scaled = QImage(QStringLiteral(":/StartLayer/start_widget_background.png"))
                              .scaled(w, h, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    QImage image(w, h, QImage::Format_ARGB32);
    // The corners outside the rounded clip stay transparent and let the dimmed layer show through.
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath clip;
        // The radius matches the 7 pixels of borderRadiusCssString, multiplied by the ratio
        // because the image is still measured in device pixels here.
        clip.addRoundedRect(QRectF(0, 0, w, h), 7 * dpr, 7 * dpr, Qt::AbsoluteSize);
        painter.setClipPath(clip);
        painter.drawImage(0, 0, scaled);
    }
    // Set after painting, since a painter on an image with a ratio would scale the coordinates
    // used above a second time.
    image.setDevicePixelRatio(dpr);
    m_backgroundImage = image;
}

void StartWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The source rectangle is in image pixels and the target in widget coordinates, so the whole
    // image is mapped onto the frame at any ratio.
    painter.drawImage(QRectF(0, 0, width(), height()), m_backgroundImage,
                      QRectF(0, 0, m_backgroundImage.width(), m_backgroundImage.height()));
}

void StartWidget::showEvent(QShowEvent*)
{
    setFixedHeight(sizeHint().height());
    adjustSize();
    updateBackgroundImage();
}

void StartWidget::resizeEvent(QResizeEvent*)
{
    // Corrects the height before the background is rendered, so that the image is made for the
    // final size.
    updateFixedHeight();
    updateBackgroundImage();
    // StartLayer answers by fitting and centring the screen again, so this comes after the
    // widget's own state is up to date.
    Q_EMIT sizeChanged();
}

void StartWidget::closeEvent(QCloseEvent* event)
{
    QFrame::closeEvent(event);
    // The layer closes in response and is deleted later by the event loop, so this widget is still
    // alive when the signal returns.
    Q_EMIT closed();
}

} // namespace JXV::uibase
