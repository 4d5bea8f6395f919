/*
 * Shows an introduction of nine pages: a welcome page, seven pages with an animated picture, and a
 * last page that offers a tutorial. Form builds the widgets, prepareUi fills them with texts and
 * pictures, and the constructor then wires the buttons and fits the window to the screen. The
 * current index of the stacked widget ties the parts together: updateNavigationUi derives from it
 * the visible buttons, the bold step title and the active animator. fitIntoScreen runs in the
 * constructor and again from the event loop, and goes back to the built sizes before it shrinks
 * anything. The tutorial link and a press on the tutorial picture both close the dialog first and
 * then call the function handed in.
 */
#include <Vistrel/BoardworkIntroductionDialog.h>

#include <Vistrel/Utils.h>
#include <Vistrel/impl/Callbacks.h>
#include <Vistrel/impl/ImageAnimator.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QSpacerItem>
#include <QStackedWidget>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace JXV::uibase::boardwork {

namespace {

// The English text is the lookup key and also the fallback, so changing a string here loses its
// translation until the catalogue follows. The context differs from the one tr() uses in the
// dialog's own methods, so the two groups of strings are looked up separately.
QString formText(const char* text) { return QCoreApplication::translate("BoardworkIntroductionDialogForm", text); }

// The width is only a preferred one, as an Expanding spacer may shrink to nothing; the height is a
// minimum that the layout keeps. That is why the spacers don't stop the window from getting
// narrower, but do count towards its least height.
QSpacerItem* spacer(int width, int height) { return new QSpacerItem(width, height, QSizePolicy::Expanding, QSizePolicy::Minimum); }

QFont headingFont()
{
    QFont font;
    font.setPointSize(14);
    return font;
}

// Hands back the same pointer with its own type, so a widget or layout can be created, named and
// stored in one expression. Some names matter to the code: scrollPagesWhereTheScreenIsTooSmall
// looks for "body".
template <class W>
W* named(W* widget, const char* name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// One animated page: the heading, the picture between two spacers, a spacer below.
struct AnimatedPage
{
    const char* page;
    const char* layout;
    const char* heading;
    const char* headingText;
    const char* imageLayout;
    const char* image;
};

// Entry i becomes page i + 1 of the stack, since the welcome page takes index 0. The order must
// match animationResources and the preparePage methods: entry 1, the move page, is page 2 and gets
// images[1] and resource 1.
constexpr AnimatedPage animatedPages[] = {
    {"page1InteractionMenu", "interactionMenuLayout", "labelHeadingInteractionMenu",
     "Discover the new interaction menu.", "interactionMenuImageLayout", "labelInteractionMenuImage"},
    {"page2Move", "verticalLayout_4", "labelHeadingMove", "Make objects on the board freely movable.", "moveLayout",
     "labelMoveImage"},
    {"page3Show", "verticalLayout_5", "labelHeadingShow", "Tap to show objects on the board.", "showLayout",
     "labelShowImage"},
    {"page4Hide", "verticalLayout_6", "labelHeadingHide", "Make objects disappear from the board.", "hideLayout",
     "labelHideImage"},
    {"page5ExerciseItems", "exerciseItemsLayout", "labelHeadingExerciseItems", "It's even easier for exercise items.",
     "exerciseItemsImageLayout", "labelExerciseItemsImage"},
    {"page6ShowOnWhiteboard", "showOnWhiteboardLayout", "labelHeadingShowOnWhiteboard", "Put your ideas on the board.",
     "showOnWhiteboardImageLayout", "labelShowOnWhiteboardImage"},
    {"page7Examples", "examplesLayout", "labelHeadingExamples", "Here you'll find examples and inspiration.",
     "examplesLayout_2", "labelExamples"},
};

// Same order as animatedPages; preparePage1 takes entry 0, preparePage7 entry 6.
constexpr const char* animationResources[] = {
    ":/Boardwork/introduction_interaction_menu.gif", ":/Boardwork/introduction_move.gif",
    ":/Boardwork/introduction_show.gif",             ":/Boardwork/introduction_hide.gif",
    ":/Boardwork/introduction_exercise_items.gif",   ":/Boardwork/introduction_show_on_whiteboard.gif",
    ":/Boardwork/introduction_examples.gif",
};

// Object name and visible title of each step. The row number is the page index, because
// updateNavigationUi uses one index for both the title and the page; a new page needs a row at the
// same position, and pageCount may not exceed the number of rows.
constexpr const char* stepNames[][2] = {
    {"lblStep0Welcome", "Welcome"},        {"lblStep1InteractionMenu", "Interaction Menu"},
    {"lblStep2Move", "Move"},              {"lblStep3Show", "Show"},
    {"lblStep4Hide", "Hide"},              {"lblStep5ExerciseItems", "Solutions"},
    {"lblStep6ShowOnWhiteboard", "Show on your Board"}, {"lblStep7Examples", "Inspiration"},
    {"lblStep8LetsGo", "Let's Go!"},
};

// The tutorial picture's height in device pixels where the screen has room for it, and the least it
// shrinks to where it has not.
constexpr int tutorialHeight = 540;
// 540 / 4 = 135, the floor that fitIntoScreen puts under the picture when it scales it down.
constexpr int leastTutorialHeight = tutorialHeight / 4;

// Size changes of nested widgets reach the window's minimum size. Layout requests of hidden widgets
// (the pages not shown) wait until they are shown, so every layout is brought up to date here, the
// innermost first.
void settleLayout(QWidget* window)
{
    // findChildren lists a parent before its children, so walking the list backwards reaches inner
    // layouts before the ones that contain them. An outer layout activated first would still
    // compute with the old sizes of its contents.
    const QList<QWidget*> widgets = window->findChildren<QWidget*>();
    for (auto widget = widgets.crbegin(); widget != widgets.crend(); ++widget)
        if ((*widget)->layout() != nullptr)
            (*widget)->layout()->activate();
    // With a null receiver this delivers the pending layout requests of the whole application, not
    // just those of this window. The window's own layout comes last because those requests may
    // have changed what it has to hold.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    if (window->layout() != nullptr)
        window->layout()->activate();
}

} // namespace

// Bare pointers to the widgets of the dialog. Qt's parent and child tree owns the widgets;
// deleting a Form frees the pointers and leaves the widgets alone. The pointers are null until
// setupUi has run, so that call has to come before any other use.
struct BoardworkIntroductionDialog::Form
{
    QFrame* header = nullptr;
    // Margins as built, kept so that fitStepTitles can undo an earlier narrowing.
    QMargins headerMargins;
    // Type size of the titles as built; fitStepTitles counts its reductions from here, not from
    // the current font, so repeated fits don't add up.
    qreal stepPointSize = 0;
    QLabel* steps[pageCount] = {};
    QStackedWidget* stackedWidget = nullptr;
    QLabel* labelWelcome = nullptr;
    QLabel* labelWelcomeImage = nullptr;
    // Picture labels of pages 1 to 7, so images[i] belongs to page i + 1.
    QLabel* images[7] = {};
    QLabel* labelLetsGoInfo = nullptr;
    QLabel* labelLetsGo = nullptr;
    QPushButton* btnBack = nullptr;
    QCheckBox* chkDoNotShowAgain = nullptr;
    QPushButton* btnNext = nullptr;
    QPushButton* btnClose = nullptr;
    QPushButton* btnStart = nullptr;

    // Builds the whole widget tree but connects only the start button. The constructor wires the
    // others after the pages have been filled.
    void setupUi(QDialog* dialog)
    {
        if (dialog->objectName().isEmpty())
            dialog->setObjectName(QStringLiteral("BoardworkIntroductionDialogForm"));
        // A starting size only; the constructor replaces it with adjustSize and fitIntoScreen.
        dialog->resize(916, 282);
        QIcon icon;
        icon.addFile(QStringLiteral(":/icons/common/file_board.svg"), QSize(), QIcon::Normal, QIcon::Off);
        dialog->setWindowIcon(icon);
        dialog->setStyleSheet(QString());
        dialog->setWindowTitle(formText("Your Boardwork"));

        auto* verticalLayout = named(new QVBoxLayout(dialog), "verticalLayout");
        verticalLayout->setSpacing(0);
        verticalLayout->setContentsMargins(0, 0, 0, 0);

        addHeader(dialog, verticalLayout);

        auto* body = named(new QFrame(dialog), "body");
        // QLabel and QStackedWidget derive from QFrame, so this rule colours them as well. The
        // pages are plain QWidgets that it doesn't match, hence the separate rule on the stacked
        // widget below.
        body->setStyleSheet(QStringLiteral("QFrame  {\nbackground-color: white;\n}"));
        auto* verticalLayout_2 = named(new QVBoxLayout(body), "verticalLayout_2");
        stackedWidget = named(new QStackedWidget(body), "stackedWidget");
        stackedWidget->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        stackedWidget->setStyleSheet(QStringLiteral("QStackedWidget >  QWidget {\nbackground-color: white;\n}\n"));
        stackedWidget->setFrameShape(QFrame::NoFrame);
        stackedWidget->setFrameShadow(QFrame::Plain);

        // The order of these three calls sets the page indexes: 0 for the welcome, 1 to 7 for the
        // animations, 8 for the last page. The step titles and the animator keys rely on it.
        addWelcomePage();
        addAnimatedPages();
        addLetsGoPage();

        verticalLayout_2->addWidget(stackedWidget);
        verticalLayout->addWidget(body);

        addFooter(dialog, verticalLayout);

        // Gives the tab order next, start, back, which differs from the order in which the footer
        // creates the buttons.
        QWidget::setTabOrder(btnNext, btnStart);
        QWidget::setTabOrder(btnStart, btnBack);
        QObject::connect(btnStart, &QPushButton::clicked, dialog, &QDialog::accept);
        stackedWidget->setCurrentIndex(0);
        QMetaObject::connectSlotsByName(dialog);
    }

    // The row of step names above the pages.
    void addHeader(QDialog* dialog, QVBoxLayout* verticalLayout)
    {
        header = named(new QFrame(dialog), "header");
        header->setFrameShape(QFrame::NoFrame);
        header->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
        header->setStyleSheet(QStringLiteral("#topBar\n{ \nborder-bottom: 1px solid #909090;\nborder-top: 1px solid #909090;\n}"));
        auto* horizontalLayout = named(new QHBoxLayout(header), "horizontalLayout");
        // Read before fitStepTitles ever changes them, so these are the values to return to.
        headerMargins = horizontalLayout->contentsMargins();
        for (int k = 0; k < pageCount; ++k) {
            if (k > 0)
                horizontalLayout->addItem(spacer(40, 20));
            steps[k] = named(new QLabel(header), stepNames[k][0]);
            steps[k]->setAlignment(Qt::AlignCenter);
            steps[k]->setText(formText(stepNames[k][1]));
            horizontalLayout->addWidget(steps[k]);
        }
        QFont step1Font = steps[1]->font();
        step1Font.setWeight(50);
        step1Font.setUnderline(false);
        steps[1]->setFont(step1Font);
        stepPointSize = steps[0]->font().pointSizeF();
        steps[7]->setStyleSheet(QString());
        steps[8]->setStyleSheet(QString());
        verticalLayout->addWidget(header);
    }

    // Page 0: the welcome text above its picture.
    void addWelcomePage()
    {
        // Created without a parent; the stacked widget takes ownership when the page is added at
        // the end.
        auto* page0 = named(new QWidget, "page0Welcome");
        auto* welcomeLayout_2 = named(new QVBoxLayout(page0), "welcomeLayout_2");
        auto* headingWelcome = named(new QLabel(page0), "labelHeadingWelcome");
        headingWelcome->setFont(headingFont());
        headingWelcome->setAlignment(Qt::AlignCenter);
        headingWelcome->setText(formText("Welcome to the New Boardwork Mode!"));
        welcomeLayout_2->addWidget(headingWelcome);
        auto* welcomeLayout = named(new QHBoxLayout, "welcomeLayout");
        welcomeLayout->addItem(spacer(40, 20));
        labelWelcome = named(new QLabel(page0), "labelWelcome");
        QFont welcomeFont;
        welcomeFont.setPointSize(11);
        labelWelcome->setFont(welcomeFont);
        labelWelcome->setAlignment(Qt::AlignCenter);
        labelWelcome->setWordWrap(true);
        // Placeholder that preparePage0 replaces.
        labelWelcome->setText(QStringLiteral("[labelWelcome]"));
        welcomeLayout->addWidget(labelWelcome);
        welcomeLayout->addItem(spacer(40, 20));
        welcomeLayout_2->addLayout(welcomeLayout);
        welcomeLayout_2->addItem(spacer(20, 40));
        auto* welcomeImageLayout = named(new QHBoxLayout, "welcomeImageLayout");
        welcomeImageLayout->addItem(spacer(40, 20));
        labelWelcomeImage = named(new QLabel(page0), "labelWelcomeImage");
        labelWelcomeImage->setAlignment(Qt::AlignCenter);
        welcomeImageLayout->addWidget(labelWelcomeImage);
        welcomeImageLayout->addItem(spacer(40, 20));
        welcomeLayout_2->addLayout(welcomeImageLayout);
        welcomeLayout_2->addItem(spacer(20, 21));
        stackedWidget->addWidget(page0);
    }

    // Pages 1 to 7: a heading above an animated picture each.
    void addAnimatedPages()
    {
        for (int i = 0; i < 7; ++i) {
            const AnimatedPage& description = animatedPages[i];
            auto* page = named(new QWidget, description.page);
            auto* layout = named(new QVBoxLayout(page), description.layout);
            auto* heading = named(new QLabel(page), description.heading);
            heading->setFont(headingFont());
            heading->setAlignment(Qt::AlignCenter);
            heading->setText(formText(description.headingText));
            layout->addWidget(heading);
            auto* imageLayout = named(new QHBoxLayout, description.imageLayout);
            imageLayout->addItem(spacer(0, 20));
            images[i] = named(new QLabel(page), description.image);
            // Pages 1 to 6 centre their picture. The last one, i = 6, keeps it at the top and
            // drops the side margins, which gives the picture the full width.
            if (i < 6) {
                images[i]->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
                images[i]->setAlignment(Qt::AlignCenter);
            } else {
                images[i]->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
                const QMargins margins = imageLayout->contentsMargins();
                imageLayout->setContentsMargins(0, margins.top(), 0, margins.bottom());
            }
            imageLayout->addWidget(images[i]);
            imageLayout->addItem(spacer(0, 20));
            layout->addLayout(imageLayout);
            layout->addItem(spacer(20, 0));
            stackedWidget->addWidget(page);
        }
    }

    // Page 8: ready to try.
    void addLetsGoPage()
    {
        auto* page8 = named(new QWidget, "page8LetsGo");
        auto* verticalLayout_3 = named(new QVBoxLayout(page8), "verticalLayout_3");
        auto* headingLetsGo = named(new QLabel(page8), "labelHeadingLetsGo");
        headingLetsGo->setFont(headingFont());
        headingLetsGo->setAlignment(Qt::AlignCenter);
        headingLetsGo->setText(formText("Ready to try"));
        verticalLayout_3->addWidget(headingLetsGo);
        labelLetsGoInfo = named(new QLabel(page8), "labelLetsGoInfo");
        // MinimumExpanding lets the text take spare width, and wider lines mean fewer of them and
        // less height.
        labelLetsGoInfo->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::Preferred);
        labelLetsGoInfo->setAlignment(Qt::AlignCenter);
        labelLetsGoInfo->setWordWrap(true);
        labelLetsGoInfo->setText(QStringLiteral("[Let's go text]"));
        verticalLayout_3->addWidget(labelLetsGoInfo);
        auto* letsGoLayout = named(new QHBoxLayout, "letsGoLayout");
        const QMargins letsGoMargins = letsGoLayout->contentsMargins();
        letsGoLayout->setContentsMargins(letsGoMargins.left(), letsGoMargins.top(), 0, 0);
        letsGoLayout->addItem(spacer(0, 20));
        labelLetsGo = named(new QLabel(page8), "labelLetsGo");
        labelLetsGo->setAlignment(Qt::AlignCenter);
        letsGoLayout->addWidget(labelLetsGo);
        letsGoLayout->addItem(spacer(0, 20));
        verticalLayout_3->addLayout(letsGoLayout);
        verticalLayout_3->addItem(spacer(20, 0));
        stackedWidget->addWidget(page8);
    }

    // Back, the check box, next, close and start.
    void addFooter(QDialog* dialog, QVBoxLayout* verticalLayout)
    {
        auto* footer = named(new QFrame(dialog), "footer");
        footer->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
        footer->setStyleSheet(QStringLiteral("QFrame {\n\n border-top: 1px solid #909090;\n}"));
        auto* horizontalLayout_4 = named(new QHBoxLayout(footer), "horizontalLayout_4");
        const QMargins footerMargins = horizontalLayout_4->contentsMargins();
        horizontalLayout_4->setContentsMargins(footerMargins.left(), 19, footerMargins.right(), footerMargins.bottom());
        btnBack = named(new QPushButton(formText("< Back"), footer), "btnBack");
        horizontalLayout_4->addWidget(btnBack);
        horizontalLayout_4->addItem(spacer(426, 19));
        // The constructor hides this box unless the dialog was opened with a start button.
        chkDoNotShowAgain = named(new QCheckBox(formText("Do not show this introduction again."), footer),
                                  "chkDoNotShowAgain");
        horizontalLayout_4->addWidget(chkDoNotShowAgain);
        btnNext = named(new QPushButton(formText("Next >"), footer), "btnNext");
        horizontalLayout_4->addWidget(btnNext);
        btnClose = named(new QPushButton(formText("Close"), footer), "btnClose");
        horizontalLayout_4->addWidget(btnClose);
        btnStart = named(new QPushButton(formText("Start Now"), footer), "btnStart");
        horizontalLayout_4->addWidget(btnStart);
        verticalLayout->addWidget(footer);
    }
};

// The order matters: setupUi creates the widgets, prepareUi fills the step labels and animators
// that updateNavigationUi and fitIntoScreen read, and the signals are connected last, so building
// the pages triggers no navigation. An empty function is replaced by one that does nothing, so
// closeAndOpenExample needs no check.
BoardworkIntroductionDialog::BoardworkIntroductionDialog(std::function<void()> openExampleFunction,
                                                         bool withStartButton, QWidget* parent)
    : QDialog(parent),
      m_form(new Form),
      m_openExampleFunction(callableOrNoOp(std::move(openExampleFunction), "open example")),
      m_withStartButton(withStartButton)
{
    // The dialog deletes itself after closing, so it must be created with new, and a caller may
    // not touch its pointer once it has closed.
    setAttribute(Qt::WA_DeleteOnClose);
    m_form->setupUi(this);

    prepareUi();
    m_form->stackedWidget->setCurrentIndex(0);
    updateNavigationUi();

    m_form->chkDoNotShowAgain->setVisible(withStartButton);
    updateNavigationUi();

    // Changing the flags hides a window that is already visible, so this is done before the dialog
    // is shown.
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    adjustSize();
    fitIntoScreen();

    connect(m_form->btnNext, &QPushButton::clicked, this, [this] { switchToNextPage(); });
    connect(m_form->btnBack, &QPushButton::clicked, this, [this] { switchToPrevPage(); });
    connect(m_form->btnClose, &QPushButton::clicked, this, [this] {
        reject();
        close();
    });
    // Covers page changes from outside too, for instance through the pointer that stackedWidget()
    // hands out.
    connect(m_form->stackedWidget, &QStackedWidget::currentChanged, this, [this] { updateNavigationUi(); });
    m_form->labelLetsGo->installEventFilter(this);

    // With this as the context object the call is dropped if the dialog is destroyed before the
    // event loop gets to it.
    QTimer::singleShot(0, this, [this] {
        // Once shown, the window's frame is known: fit again with it.
        fitIntoScreen();
        utils::centerDialogOnParentWidget(this, -1.0F, false);
    });
}

BoardworkIntroductionDialog::~BoardworkIntroductionDialog()
{
    // The label lives on until the QWidget base deletes the children, by which time this class's
    // part of the object is gone.
    if (m_form->labelLetsGo != nullptr)
        m_form->labelLetsGo->removeEventFilter(this);
    // The animators stop before the labels they draw into go.
    m_animators.clear();
    // Frees only the struct with the pointers; the widgets go later, with the base class.
    delete m_form;
}

// Reads the live check box, so ask while the dialog still exists, for example in a slot connected
// to finished(). After closing, WA_DeleteOnClose destroys the dialog and the answer with it.
bool BoardworkIntroductionDialog::isDoNotShowAgainChecked() const { return m_form->chkDoNotShowAgain->isChecked(); }

void BoardworkIntroductionDialog::prepareUi()
{
    m_stepLabels.assign(std::begin(m_form->steps), std::end(m_form->steps));
    preparePage0();
    preparePage1();
    preparePage2();
    preparePage3();
    preparePage4();
    preparePage5();
    preparePage6();
    preparePage7();
    preparePage8();
}

void BoardworkIntroductionDialog::preparePage0()
{
    const QString text = tr("Create your own boardwork—personalized and interactive.") + QStringLiteral("<br/>") +
                         tr("On the following pages, we’ll show you how to do it with short animations.") +
                         QStringLiteral("<br/><br/><i>") +
                         tr("Hint: You can also access this introduction at any time in the menu under "
                            "“Help/View boardwork introduction…”.") +
                         QStringLiteral("</i><br/><br/>") + tr("Click “Next” to start the introduction.");
    // Gives the wrapped text a width to break at, as a label with word wrap could otherwise settle
    // for a narrow column. fitIntoScreen may lower this value later.
    m_form->labelWelcome->setMinimumWidth(welcomeWidth());
    m_form->labelWelcome->setText(text);
    QPixmap welcome(QStringLiteral(":/Boardwork/introduction_welcome.png"));
    // Makes one picture pixel cover one device pixel: at a ratio of 2 the picture takes half as
    // many logical pixels in each direction. It must be set before setPixmap, which takes the size
    // from it.
    welcome.setDevicePixelRatio(parentPixelRatio());
    m_form->labelWelcomeImage->setPixmap(welcome);
}

// Creates the animator for a page once; a second call for the same page keeps the first. The key
// is the page index in the stack, which updateNavigationUi and animator() use to find it. Nothing
// is activated here, that happens when the page becomes current.
void BoardworkIntroductionDialog::prepareAnimatedPage(int page, QLabel* label, const QString& resource)
{
    if (m_animators.count(page) != 0)
        return;
    m_animators.emplace(page, std::make_shared<ImageAnimator>(QPointer<QLabel>(label), resource, 10, parentPixelRatio()));
}

void BoardworkIntroductionDialog::preparePage1() { prepareAnimatedPage(1, m_form->images[0], QString::fromLatin1(animationResources[0])); }
void BoardworkIntroductionDialog::preparePage2() { prepareAnimatedPage(2, m_form->images[1], QString::fromLatin1(animationResources[1])); }
void BoardworkIntroductionDialog::preparePage3() { prepareAnimatedPage(3, m_form->images[2], QString::fromLatin1(animationResources[2])); }
void BoardworkIntroductionDialog::preparePage4() { prepareAnimatedPage(4, m_form->images[3], QString::fromLatin1(animationResources[3])); }
void BoardworkIntroductionDialog::preparePage5() { prepareAnimatedPage(5, m_form->images[4], QString::fromLatin1(animationResources[4])); }
void BoardworkIntroductionDialog::preparePage6() { prepareAnimatedPage(6, m_form->images[5], QString::fromLatin1(animationResources[5])); }
void BoardworkIntroductionDialog::preparePage7() { prepareAnimatedPage(7, m_form->images[6], QString::fromLatin1(animationResources[6])); }

// Loads the picture anew on each call, so scaling down several times in a row always starts from
// the full picture and doesn't blur it step by step. The height is in device pixels: 540 at a
// ratio of 2 takes 270 logical pixels in the layout. The width follows from the aspect ratio.
void BoardworkIntroductionDialog::showTutorialPicture(int height)
{
    QPixmap tutorial = QPixmap(QStringLiteral(":/Boardwork/introduction_examples_tutorial.png"))
                           .scaledToHeight(height, Qt::SmoothTransformation);
    tutorial.setDevicePixelRatio(parentPixelRatio());
    m_form->labelLetsGo->setPixmap(tutorial);
}

void BoardworkIntroductionDialog::preparePage8()
{
    showTutorialPicture(tutorialHeight);
    m_form->labelLetsGo->setCursor(Qt::PointingHandCursor);
    m_form->labelLetsGoInfo->setText(
        tr("We recommend starting with this %1tutorial boardwork%2. This will help you get familiar with the most "
           "important features and try them out for yourself right away.")
            .arg(QStringLiteral("<a href=\"MARKETPLACE\">"), QStringLiteral("</a>")));
    // The link target is a marker, not an address. QLabel reports it through this signal because
    // it doesn't open links by itself unless told to.
    connect(m_form->labelLetsGoInfo, &QLabel::linkActivated, this, [this](const QString& link) {
        if (link == QLatin1String("MARKETPLACE"))
            closeAndOpenExample();
    });
}

// The page must already be in the stack, as setCurrentWidget doesn't add it.
void BoardworkIntroductionDialog::setActivePage(QWidget* page)
{
    m_form->stackedWidget->setCurrentWidget(page);
    updateNavigationUi();
}

// Stays on the last page when there is no next one. A real change already runs updateNavigationUi
// through currentChanged; the direct call brings the buttons up to date also when the index stayed
// the same.
void BoardworkIntroductionDialog::switchToNextPage()
{
    const int next = m_form->stackedWidget->currentIndex() + 1;
    if (next < m_form->stackedWidget->count())
        m_form->stackedWidget->setCurrentIndex(next);
    updateNavigationUi();
}

// Mirror of switchToNextPage: on page 0 the index would be -1, so the page stays.
void BoardworkIntroductionDialog::switchToPrevPage()
{
    const int previous = m_form->stackedWidget->currentIndex() - 1;
    if (previous >= 0)
        m_form->stackedWidget->setCurrentIndex(previous);
    updateNavigationUi();
}

// Brings buttons, step titles and animators in line with the current page, without relying on what
// was shown before. On the last page with a start button, Start takes the place of Close; without
// one, Close stays to the end. Next disappears on the last page and Back on the first.
void BoardworkIntroductionDialog::updateNavigationUi()
{
    const int i = m_form->stackedWidget->currentIndex();
    const int n = m_form->stackedWidget->count();
    const bool last = i == n - 1;
    m_form->btnBack->setVisible(i > 0);
    m_form->btnNext->setVisible(!last);
    m_form->btnClose->setVisible(!(last && m_withStartButton));
    m_form->btnStart->setVisible(last && m_withStartButton);
    for (int k = 0; k < n && k < static_cast<int>(m_stepLabels.size()); ++k) {
        QFont font = m_stepLabels[static_cast<std::size_t>(k)]->font();
        // On the font weight scale from 0 to 99, 75 is bold and 50 is normal. Changing a copy of
        // the label's own font keeps the point size that fitStepTitles has set.
        font.setWeight(k == i ? 75 : 50);
        m_stepLabels[static_cast<std::size_t>(k)]->setFont(font);
        const auto found = m_animators.find(k);
        // The first and last page have a title but no animator.
        if (found == m_animators.end())
            continue;
        if (k == i) {
            found->second->setActive(true);
            found->second->showNextFrame();
        } else {
            // Animators of pages that are not shown are stopped, so at most one is left active.
            found->second->stop();
            found->second->setActive(false);
        }
    }
}

// Common end for the link and the picture. The deletion caused by WA_DeleteOnClose is deferred to
// the event loop, so m_openExampleFunction still exists after close(). callGuarded logs what the
// function throws, which keeps exceptions out of Qt's event handling.
void BoardworkIntroductionDialog::closeAndOpenExample()
{
    accept();
    close();
    callGuarded("open example", m_openExampleFunction);
}

// 960 device pixels in logical ones: 960 at a ratio of 1, 640 at 1.5, 480 at 2.
int BoardworkIntroductionDialog::welcomeWidth() const { return static_cast<int>(960 / parentPixelRatio()); }

// On a screen too small for the form, the step titles get smaller and move closer together, the welcome text wraps
// narrower, the tutorial picture is scaled lower and, where that is not enough, the pages scroll, so
// that the whole dialog stays on the screen. Starts from the form's own sizes each time, so fitting
// again once the frame is known gives the same result.
void BoardworkIntroductionDialog::fitIntoScreen()
{
    const QScreen* screen = utils::screen(parentWidget() != nullptr ? parentWidget() : this);
    if (screen == nullptr)
        return;
    // Room for the content alone: the available screen area without the window frame. Before the
    // dialog is shown, frame and content have the same size and nothing is subtracted, which is
    // why the constructor fits a second time.
    const QSize room = screen->availableSize() - (frameGeometry().size() - size());
    int welcome = welcomeWidth();
    int picture = tutorialHeight;
    // Undoes the scroll area of an earlier fit first, as the pages inside it would not count
    // towards the window's minimum size and the measurements below would come out too small.
    unscrollPages();
    m_form->labelWelcome->setMinimumWidth(welcome);
    showTutorialPicture(picture);
    fitStepTitles(room.width());

    // Wrapped labels need more height the narrower they are; a window's minimum size leaves that out.
    const auto needed = [this](int width) {
        const QLayout* form = layout();
        const int height = form->hasHeightForWidth() ? form->minimumHeightForWidth(width) : 0;
        return QSize(minimumSizeHint().width(), std::max(minimumSizeHint().height(), height));
    };
    // Shrinking one part can leave another as the one that needs the space, so the size is
    // measured again after each round. The limit of three ends the loop also where the picture is
    // at its floor or something else sets the size.
    for (int round = 0; round < 3; ++round) {
        const QSize excess = needed(room.width()) - room;
        if (excess.width() <= 0 && excess.height() <= 0)
            break;
        // The picture sets this label's minimum size, so the excess is taken as a share of it. If
        // the form is 135 too high and the picture 540 high, the share is 0.25 and the picture
        // height goes from 540 to 405. The larger share of the two directions counts, since
        // scaling keeps the aspect ratio. Being a ratio, it applies to the height in device pixels
        // although the sizes are in logical ones.
        const QSize shown = m_form->labelLetsGo->minimumSizeHint();
        const double narrower = excess.width() > 0 ? double(excess.width()) / std::max(1, shown.width()) : 0.0;
        const double lower = excess.height() > 0 ? double(excess.height()) / std::max(1, shown.height()) : 0.0;
        picture = std::max(leastTutorialHeight, static_cast<int>(picture * (1.0 - std::max(narrower, lower))));
        showTutorialPicture(picture);
        // Takes off the whole excess, whatever caused it; below zero it stops, as a minimum width
        // can't be negative.
        if (excess.width() > 0)
            welcome = std::max(0, welcome - excess.width());
        m_form->labelWelcome->setMinimumWidth(welcome);
        settleLayout(this);
    }
    if (needed(room.width()).height() > room.height() || minimumSizeHint().width() > room.width()) {
        // The pages scroll up and down; the welcome text and the picture leave room for the scroll bar.
        scrollPagesWhereTheScreenIsTooSmall();
        settleLayout(this);
        const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
        const int excess = minimumSizeHint().width() + bar - room.width();
        if (excess > 0) {
            const int shown = std::max(1, m_form->labelLetsGo->minimumSizeHint().width());
            picture = std::max(leastTutorialHeight, static_cast<int>(picture * (1.0 - double(excess) / shown)));
            showTutorialPicture(picture);
            m_form->labelWelcome->setMinimumWidth(std::max(0, welcome - excess));
            settleLayout(this);
        }
    }
    // The upper bound is raised to the lower one where the content needs more than the screen
    // offers, because std::clamp requires low <= high. With at least 900 and room for 1000, a
    // width of 1100 becomes 1000; with at least 1050 it becomes 1050.
    const int least = minimumSizeHint().width();
    const int width = std::clamp(this->width(), least, std::max(least, room.width()));
    // Asked for the final width, not the room's: a narrower window wraps its text into more lines
    // and needs more height.
    const int lowest = needed(width).height();
    resize(width, std::clamp(this->height(), lowest, std::max(lowest, room.height())));
}

// The step titles in the room: first a smaller type, at most two points smaller, then closer
// together, then without their side margins.
void BoardworkIntroductionDialog::fitStepTitles(int roomWidth)
{
    QLayout* steps = m_form->header->layout();
    // -1 hands the spacing back to the style, so spacing() further down reads the style's value
    // and not one left over from an earlier fit.
    steps->setSpacing(-1);
    steps->setContentsMargins(m_form->headerMargins);
    setStepPointSize(m_form->stepPointSize);
    settleLayout(this);
    // The step titles first get a smaller type, at most two points smaller.
    for (int smaller = 1; smaller <= 2 && m_form->header->minimumSizeHint().width() > roomWidth; ++smaller) {
        setStepPointSize(m_form->stepPointSize - smaller);
        settleLayout(this);
    }

    const int stepsExcess = m_form->header->minimumSizeHint().width() - roomWidth;
    if (stepsExcess > 0) {
        const int gaps = pageCount - 1;
        const int spacing = steps->spacing();
        // Spreads the excess over the gaps and rounds up, so that enough is taken off: with nine
        // titles there are 8 gaps, and an excess of 20 takes (20 + 7) / 8 = 3 from each, 24 in
        // total.
        steps->setSpacing(std::max(0, spacing - (stepsExcess + gaps - 1) / gaps));
        // Where even titles side by side are too wide, the margins go too.
        const int rest = stepsExcess - gaps * spacing;
        if (rest > 0) {
            const QMargins margins = steps->contentsMargins();
            // What the gaps could not give is split over both sides, again rounded up. With an
            // excess of 60 and a spacing of 6, the gaps give 48 and 12 are left; each side loses
            // 6, so margins of 9 become 3.
            const int side = std::max(0, std::min(margins.left(), margins.right()) - (rest + 1) / 2);
            steps->setContentsMargins(side, margins.top(), side, margins.bottom());
        }
        settleLayout(this);
    }
}

// Changes only the size in each label's font, so the bold title stays bold.
void BoardworkIntroductionDialog::setStepPointSize(qreal size)
{
    for (QLabel* step : m_stepLabels) {
        QFont font = step->font();
        font.setPointSizeF(size);
        step->setFont(font);
    }
}

// Puts a scroll area between the body and the stacked widget. Once that is done the stacked
// widget's parent is the scroll area's viewport and no longer "body", so a second call returns
// early and doesn't nest another one.
void BoardworkIntroductionDialog::scrollPagesWhereTheScreenIsTooSmall()
{
    QWidget* body = m_form->stackedWidget->parentWidget();
    if (body == nullptr || body->objectName() != QLatin1String("body"))
        return;
    // What still does not fit scrolls instead of being cut off.
    auto* scrollArea = new QScrollArea(body);
    scrollArea->setObjectName(QStringLiteral("bodyScrollArea"));
    scrollArea->setFrameShape(QFrame::NoFrame);
    // Lets the pages fill the viewport where it is large enough and scroll only below their
    // minimum size.
    scrollArea->setWidgetResizable(true);
    // replaceWidget hands over the layout item of the replaced widget, which the caller has to
    // delete; the widget itself is not deleted with it.
    delete body->layout()->replaceWidget(m_form->stackedWidget, scrollArea);
    scrollArea->setWidget(m_form->stackedWidget);
}

// Reverses scrollPagesWhereTheScreenIsTooSmall. A scrolled stack sits in a viewport whose parent
// is the scroll area; otherwise the cast finds none and there is nothing to do.
void BoardworkIntroductionDialog::unscrollPages()
{
    QWidget* viewport = m_form->stackedWidget->parentWidget();
    auto* scrollArea = viewport != nullptr ? qobject_cast<QScrollArea*>(viewport->parentWidget()) : nullptr;
    if (scrollArea == nullptr)
        return;
    QWidget* body = scrollArea->parentWidget();
    // Must come before the scroll area is deleted, or the pages would be deleted along with it.
    QWidget* pages = scrollArea->takeWidget();
    delete body->layout()->replaceWidget(scrollArea, pages);
    delete scrollArea;
    // Taking the pages out changed their parent, and a change of parent hides a widget.
    pages->show();
}

// The ratio of the parent's screen, or 1.0 without a parent. Picture sizes and the welcome width
// are both derived from it, so they stay in proportion.
double BoardworkIntroductionDialog::parentPixelRatio() const
{
    const QWidget* parent = parentWidget();
    return parent != nullptr ? parent->devicePixelRatioF() : 1.0;
}

// Watches the tutorial picture, a plain label without a clicked signal. It reacts to the press of
// any mouse button and returns true, so the label doesn't get the event.
bool BoardworkIntroductionDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_form->labelLetsGo && event->type() == QEvent::MouseButtonPress) {
        closeAndOpenExample();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

QStackedWidget* BoardworkIntroductionDialog::stackedWidget() const { return m_form->stackedWidget; }
QPushButton* BoardworkIntroductionDialog::backButton() const { return m_form->btnBack; }
QPushButton* BoardworkIntroductionDialog::nextButton() const { return m_form->btnNext; }
QPushButton* BoardworkIntroductionDialog::closeButton() const { return m_form->btnClose; }
QPushButton* BoardworkIntroductionDialog::startButton() const { return m_form->btnStart; }
QCheckBox* BoardworkIntroductionDialog::doNotShowAgainBox() const { return m_form->chkDoNotShowAgain; }

// Null for a page without an animator, such as 0 and 8. The caller shares ownership, so an
// animator held outside outlives the dialog's own list.
std::shared_ptr<ImageAnimator> BoardworkIntroductionDialog::animator(int page) const
{
    const auto found = m_animators.find(page);
    return found == m_animators.end() ? nullptr : found->second;
}

} // namespace JXV::uibase::boardwork
