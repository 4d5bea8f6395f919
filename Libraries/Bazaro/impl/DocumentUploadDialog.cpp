/*
 * Builds the upload form in code, fills it from the marketplace client and the document, checks
 * the input and hands it back as one result. setupUi creates the widgets and their fixed texts;
 * the constructor then adds the texts that depend on the client, fills the two content tabs, drops
 * the empty ones and connects the buttons. The category comes from a second dialog and is kept in
 * members, while the other answers stay in the widgets until getResult reads them. The upload
 * button accepts the dialog only once validateInput agrees, so the caller reads the result after
 * acceptance. A last group of methods fits the form's size to the screen, first in the constructor
 * and again when the event loop runs.
 */
#include <Bazaro/DocumentUploadDialog.h>

#include "DialogSupport.h"
#include "GroupPickerDialog.h"

#include <Agora/IMarketplaceAL.h>
#include <Bazaro/MarketplaceConstants.h>
#include <Core/BaseException.h>
#include <Vistrel/IContextHelp.h>
#include <Vistrel/IDocumentItemHelper.h>
#include <Vistrel/Utils.h>
#include <Vistrel/ClickableLabel.h>
#include <Vistrel/HyperlinkList.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolTip>
#include <QVBoxLayout>

#include <cmath>

namespace JXV::marketplace::ui {

namespace {

// Qt looks a translation up by context and source text together. A text moved from formText to
// codeText, or a changed context string, no longer finds its existing translation and shows up in
// its source language.
constexpr const char* s_formContext = "DocumentUploadDialogForm";
constexpr const char* s_codeContext = "JXV::marketplace::ui::DocumentUploadDialog";
// The narrowest the description and the category get on a narrow screen, and the lowest the form
// gets on a low one.
constexpr int s_narrowestField = 240;
constexpr int s_lowestForm = 200;
// The steps in which the form grows wider to wrap its texts into fewer lines.
constexpr int s_widthStep = 40;

QString formText(const char* text)
{
    // translate returns the source text itself when no translation is loaded, so the form is
    // readable without any translation file.
    return QCoreApplication::translate(s_formContext, text);
}

QString codeText(const char* text)
{
    return QCoreApplication::translate(s_codeContext, text);
}

// The label starts empty; retranslateUi gives it its text once the whole form exists.
QLabel* boldLabel(QWidget* parent, const char* name)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    uibase::utils::applyBoldFont(label);
    return label;
}

// A wrapping label needs more height the narrower it is. Through these labels the height of the
// whole form depends on its width, which updateMinimumHeight makes use of.
QLabel* wrappedLabel(QWidget* parent, const char* name)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setWordWrap(true);
    return label;
}

// The box carries no text of its own. Its wording stands in the label that consentLabel creates
// for the next grid column, where it can wrap.
QCheckBox* consentBox(QWidget* parent, const char* name)
{
    auto* box = new QCheckBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setMinimumWidth(25);
    box->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    return box;
}

QLabel* consentLabel(QWidget* parent, const char* name)
{
    auto* label = wrappedLabel(parent, name);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    label->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    return label;
}

// Only the frame of the icon is made here: the constructor sets the picture, initTranslatableText
// the tool tip, and initTooltipps shows that tool tip on a click.
uibase::ClickableLabel* explainerIcon(QWidget* parent, const char* name)
{
    auto* icon = new uibase::ClickableLabel(parent);
    icon->setObjectName(QString::fromLatin1(name));
    icon->setMaximumSize(20, 20);
    icon->setScaledContents(true);
    return icon;
}

QPixmap resourcePixmap(const char* resource, int side)
{
    // Going through QIcon scales a larger picture down to the size asked for, so a 48 pixel
    // picture can serve as an icon of 20. A picture smaller than asked for is not enlarged.
    return QIcon(QString::fromLatin1(resource)).pixmap(side, side);
}

// A partially checked box counts as not agreed. QCheckBox::isChecked would return true for that
// state, so the check state is compared instead.
bool isChecked(const QCheckBox* box)
{
    return box->checkState() == Qt::Checked;
}

// The left column of the description: name with its hint, and the description.
void addNameAndDescription(DocumentUploadDialogForm& form, QGridLayout* gridLayout_2)
{
    // Both columns of the description share the rows of one grid, so their headings line up: row 0
    // holds the name and the category, row 5 the description and the publication. The description
    // field starts in row 7 and spans 7 rows, down to row 13, where the right column ends with the
    // language hint. Moving a row on one side shifts the other side too.
    form.label_5 = boldLabel(form.groupBoxZadozudevDescription, "label_5");
    gridLayout_2->addWidget(form.label_5, 0, 0);
    form.leName = new QLineEdit(form.groupBoxZadozudevDescription);
    form.leName->setObjectName(QStringLiteral("leName"));
    form.label_5->setBuddy(form.leName);
    gridLayout_2->addWidget(form.leName, 1, 0);
    form.lblGoodNameHint = wrappedLabel(form.groupBoxZadozudevDescription, "lblGoodNameHint");
    QFont upright = form.lblGoodNameHint->font();
    upright.setItalic(false);
    form.lblGoodNameHint->setFont(upright);
    form.lblGoodNameHint->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Grey is the resting colour; highlightGoodNameHint replaces it with blue when the name
    // changes.
    form.lblGoodNameHint->setStyleSheet(QStringLiteral("color: rgb(80,80,80)"));
    gridLayout_2->addWidget(form.lblGoodNameHint, 2, 0);
    form.label_6 = boldLabel(form.groupBoxZadozudevDescription, "label_6");
    gridLayout_2->addWidget(form.label_6, 5, 0);
    form.leDescription = new QPlainTextEdit(form.groupBoxZadozudevDescription);
    form.leDescription->setObjectName(QStringLiteral("leDescription"));
    // 300 is the starting width. On a narrow screen updateMinimumWidth lowers it, down to
    // s_narrowestField.
    form.leDescription->setMinimumWidth(300);
    form.leDescription->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContentsOnFirstShow);
    // Tab moves on to the next field instead of putting a tab character into the description.
    form.leDescription->setTabChangesFocus(true);
    form.label_6->setBuddy(form.leDescription);
    gridLayout_2->addWidget(form.leDescription, 7, 0, 7, 1);
    // A column is as wide in one row as in the others, so this spacer in rows 5 and 6 separates
    // the columns over their full height. With the horizontal spacing of 12 on either side the gap
    // is 12 + 30 + 12 = 54 pixels.
    gridLayout_2->addItem(new QSpacerItem(30, 20, QSizePolicy::Fixed, QSizePolicy::Minimum), 5, 1, 2, 1);
}

// The right column of the description: category, consents and language.
void addCategoryConsentsAndLanguage(DocumentUploadDialogForm& form, QGridLayout* gridLayout_2)
{
    form.label_4 = boldLabel(form.groupBoxZadozudevDescription, "label_4");
    gridLayout_2->addWidget(form.label_4, 0, 2);

    auto* widgetCategory = new QWidget(form.groupBoxZadozudevDescription);
    widgetCategory->setObjectName(QStringLiteral("widgetCategory"));
    auto* horizontalLayout_5 = new QHBoxLayout(widgetCategory);
    horizontalLayout_5->setContentsMargins(0, 0, 0, 0);
    // This label plays the part of a read-only field: a click on it opens the category picker just
    // as the button does, and pickCategory writes the chosen path into it.
    form.labelCategoryName = new uibase::ClickableLabel(widgetCategory);
    form.labelCategoryName->setObjectName(QStringLiteral("labelCategoryName"));
    form.labelCategoryName->setMinimumWidth(300);
    form.labelCategoryName->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    form.labelCategoryName->setStyleSheet(QStringLiteral("background-color: white;"));
    form.labelCategoryName->setFrameShape(QFrame::StyledPanel);
    // The path is shown character by character. With automatic format detection a category name
    // that looks like markup would be rendered as such, and the width that elideCategoryPath works
    // with would no longer match.
    form.labelCategoryName->setTextFormat(Qt::PlainText);
    horizontalLayout_5->addWidget(form.labelCategoryName);
    form.cbPickCategory = new QPushButton(widgetCategory);
    form.cbPickCategory->setObjectName(QStringLiteral("cbPickCategory"));
    form.cbPickCategory->setIcon(QIcon(QStringLiteral(":/Panels/Icons/Panels/folder_document_blue_16px.png")));
    // The button does not grow beyond its preferred width, so extra room in this row goes to the
    // category label.
    form.cbPickCategory->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    horizontalLayout_5->addWidget(form.cbPickCategory);
    gridLayout_2->addWidget(widgetCategory, 1, 2);
    gridLayout_2->addItem(new QSpacerItem(20, 30), 2, 2);
    form.lbLanguage_2 = boldLabel(form.groupBoxZadozudevDescription, "lbLanguage_2");
    form.lbLanguage_2->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    gridLayout_2->addWidget(form.lbLanguage_2, 5, 2);

    auto* agreementCheckBoxes = new QGridLayout();
    agreementCheckBoxes->setObjectName(QStringLiteral("agreementCheckBoxes"));
    agreementCheckBoxes->setVerticalSpacing(15);
    // The setter takes four margins at once; the other three are read back first so that only the
    // top one is replaced.
    const QMargins gridDefaults = agreementCheckBoxes->contentsMargins();
    agreementCheckBoxes->setContentsMargins(gridDefaults.left(), 0, gridDefaults.right(), gridDefaults.bottom());
    form.checkBoxPublication = consentBox(form.groupBoxZadozudevDescription, "checkBoxPublication");
    form.checkBoxPublication->setChecked(advertisingConsentInitiallyChecked);
    agreementCheckBoxes->addWidget(form.checkBoxPublication, 0, 0);
    form.labelPublication = consentLabel(form.groupBoxZadozudevDescription, "labelPublication");
    agreementCheckBoxes->addWidget(form.labelPublication, 0, 1);
    agreementCheckBoxes->addItem(new QSpacerItem(10, 2), 0, 2);
    agreementCheckBoxes->addItem(new QSpacerItem(10, 2), 1, 2);
    form.iconPublicationExplainer = explainerIcon(form.groupBoxZadozudevDescription, "iconPublicationExplainer");
    agreementCheckBoxes->addWidget(form.iconPublicationExplainer, 0, 3, Qt::AlignTop);
    form.checkBoxTraining = consentBox(form.groupBoxZadozudevDescription, "checkBoxTraining");
    // The consent to training starts unticked, so it takes an act of the user to give it. The
    // publication box above starts from advertisingConsentInitiallyChecked instead.
    form.checkBoxTraining->setChecked(false);
    form.checkBoxTraining->setTristate(false);
    agreementCheckBoxes->addWidget(form.checkBoxTraining, 1, 0);
    form.labelTraining = consentLabel(form.groupBoxZadozudevDescription, "labelTraining");
    agreementCheckBoxes->addWidget(form.labelTraining, 1, 1);
    form.iconTrainingExplainer = explainerIcon(form.groupBoxZadozudevDescription, "iconTrainingExplainer");
    agreementCheckBoxes->addWidget(form.iconTrainingExplainer, 1, 3, Qt::AlignTop);
    gridLayout_2->addLayout(agreementCheckBoxes, 7, 2);
    gridLayout_2->addItem(new QSpacerItem(20, 15), 8, 2);
    // Not bold as a whole: initTranslatableText appends the name of the language to this label and
    // sets only that name in bold.
    form.lbLanguage = new QLabel(form.groupBoxZadozudevDescription);
    form.lbLanguage->setObjectName(QStringLiteral("lbLanguage"));
    form.lbLanguage->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    gridLayout_2->addWidget(form.lbLanguage, 12, 2);
    form.lbLanguageHint = new QLabel(form.groupBoxZadozudevDescription);
    form.lbLanguageHint->setObjectName(QStringLiteral("lbLanguageHint"));
    form.lbLanguageHint->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    gridLayout_2->addWidget(form.lbLanguageHint, 13, 2);
}

// Name, description, category, consents and language.
void addDescription(DocumentUploadDialogForm& form, QVBoxLayout* verticalLayout_2)
{
    // scrollAreaContent has to exist by now. setupUi creates it, with its layout, before it calls
    // the builders of the three parts of the form.
    form.groupBoxZadozudevDescription = new QGroupBox(form.scrollAreaContent);
    form.groupBoxZadozudevDescription->setObjectName(QStringLiteral("groupBoxZadozudevDescription"));
    auto* gridLayout_2 = new QGridLayout(form.groupBoxZadozudevDescription);
    gridLayout_2->setContentsMargins(11, 11, 11, 11);
    gridLayout_2->setHorizontalSpacing(12);
    gridLayout_2->setVerticalSpacing(4);
    // Both columns share a wider dialog: the consents beside the description wrap into fewer lines
    // as it widens, so a wide screen holds the whole form.
    gridLayout_2->setColumnStretch(0, 1);
    gridLayout_2->setColumnStretch(2, 1);
    addNameAndDescription(form, gridLayout_2);
    addCategoryConsentsAndLanguage(form, gridLayout_2);
    verticalLayout_2->addWidget(form.groupBoxZadozudevDescription);
    verticalLayout_2->addItem(new QSpacerItem(20, 9, QSizePolicy::Minimum, QSizePolicy::Fixed));
}

// What the document's contents give reason to check: items of unknown source and links.
void addContentTabs(DocumentUploadDialogForm& form, QVBoxLayout* verticalLayout_2)
{
    // Both tabs are built whatever the document contains. The constructor's prepare methods fill
    // them afterwards and remove the ones that stayed empty.
    form.tabWidget = new QTabWidget(form.scrollAreaContent);
    form.tabWidget->setObjectName(QStringLiteral("tabWidget"));
    form.tabWidget->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    form.tabWidget->setStyleSheet(QString());
    // The page is created without a parent because addTab hands it over to the tab widget. A later
    // removeTab takes the page out without deleting it, so the form's pointers to the widgets on
    // it stay valid.
    form.tabUnkownItems = new QWidget();
    form.tabUnkownItems->setObjectName(QStringLiteral("tabUnkownItems"));
    form.tabUnkownItems->setStyleSheet(QStringLiteral("#tabUnkownItems {font-weight: bold; }"));
    auto* gridLayout = new QGridLayout(form.tabUnkownItems);
    form.labelUnknownItemsWarningIcon = new QLabel(form.tabUnkownItems);
    form.labelUnknownItemsWarningIcon->setObjectName(QStringLiteral("labelUnknownItemsWarningIcon"));
    form.labelUnknownItemsWarningIcon->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Maximum);
    form.labelUnknownItemsWarningIcon->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    gridLayout->addWidget(form.labelUnknownItemsWarningIcon, 0, 0);
    form.labelUnknownItemsWarningText = wrappedLabel(form.tabUnkownItems, "labelUnknownItemsWarningText");
    gridLayout->addWidget(form.labelUnknownItemsWarningText, 0, 1);
    form.listUnknownItems = new QListWidget(form.tabUnkownItems);
    form.listUnknownItems->setObjectName(QStringLiteral("listUnknownItems"));
    // Icon mode by default wraps its items into several rows and lets the user drag them about.
    // The settings below turn both off, which leaves a single fixed row that scrolls sideways.
    form.listUnknownItems->setViewMode(QListView::IconMode);
    form.listUnknownItems->setFlow(QListView::LeftToRight);
    form.listUnknownItems->setWrapping(false);
    form.listUnknownItems->setMovement(QListView::Static);
    form.listUnknownItems->setSpacing(6);
    form.listUnknownItems->setIconSize(QSize(96, 96));
    form.listUnknownItems->setWordWrap(true);
    // There is one row only, and prepareUnknownItemsPreview fixes the height of the list to suit
    // it, so there is nothing to scroll downwards.
    form.listUnknownItems->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    form.listUnknownItems->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Maximum);
    gridLayout->addWidget(form.listUnknownItems, 1, 0, 1, 2);
    form.tabWidget->addTab(form.tabUnkownItems, QString());

    form.tabLinkUrls = new QWidget();
    form.tabLinkUrls->setObjectName(QStringLiteral("tabLinkUrls"));
    form.tabLinkUrls->setStyleSheet(QStringLiteral("#tabLinkUrls {font-weight: bold; }"));
    form.tabLinkUrls->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    auto* gridLayoutLinkUrls = new QGridLayout(form.tabLinkUrls);
    form.labelLinkUrlWarningIcon = new QLabel(form.tabLinkUrls);
    form.labelLinkUrlWarningIcon->setObjectName(QStringLiteral("labelLinkUrlWarningIcon"));
    form.labelLinkUrlWarningIcon->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Maximum);
    form.labelLinkUrlWarningIcon->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    gridLayoutLinkUrls->addWidget(form.labelLinkUrlWarningIcon, 0, 0);
    form.labelLinkUrlWarningText = wrappedLabel(form.tabLinkUrls, "labelLinkUrlWarningText");
    gridLayoutLinkUrls->addWidget(form.labelLinkUrlWarningText, 0, 1);
    form.listLinkUrls = new uibase::HyperlinkList(form.tabLinkUrls);
    form.listLinkUrls->setObjectName(QStringLiteral("listLinkUrls"));
    form.listLinkUrls->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    form.listLinkUrls->setMinimumHeight(100);
    gridLayoutLinkUrls->addWidget(form.listLinkUrls, 1, 0, 1, 2);
    form.tabWidget->addTab(form.tabLinkUrls, QString());
    form.tabWidget->setCurrentIndex(0);
    verticalLayout_2->addWidget(form.tabWidget);
    verticalLayout_2->addItem(new QSpacerItem(20, 9, QSizePolicy::Minimum, QSizePolicy::Fixed));
}

// The confirmation of content rights and the AI declarations.
void addRightsAndDeclarations(DocumentUploadDialogForm& form, QVBoxLayout* verticalLayout_2)
{
    form.groupBoxConfirmUnknownContent = new QGroupBox(form.scrollAreaContent);
    form.groupBoxConfirmUnknownContent->setObjectName(QStringLiteral("groupBoxConfirmUnknownContent"));
    auto* verticalLayout_5 = new QVBoxLayout(form.groupBoxConfirmUnknownContent);
    // A check box's own text never wraps: the long confirmation is a word-wrapping label beside the
    // box, and a click on it ticks the box as a click on the text would.
    auto* layoutItemRights = new QHBoxLayout();
    layoutItemRights->setObjectName(QStringLiteral("layoutItemRights"));
    form.cbItemRights = new QCheckBox(form.groupBoxConfirmUnknownContent);
    form.cbItemRights->setObjectName(QStringLiteral("cbItemRights"));
    form.cbItemRights->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    // Aligned to the top, the box stays beside the first line of the confirmation when the label
    // wraps into several.
    layoutItemRights->addWidget(form.cbItemRights, 0, Qt::AlignTop);
    form.labelItemRights = new uibase::ClickableLabel(form.groupBoxConfirmUnknownContent);
    form.labelItemRights->setObjectName(QStringLiteral("labelItemRights"));
    form.labelItemRights->setWordWrap(true);
    form.labelItemRights->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    uibase::utils::applyBoldFont(form.labelItemRights);
    form.labelItemRights->setBuddy(form.cbItemRights);
    QObject::connect(form.labelItemRights, &uibase::ClickableLabel::clicked, form.cbItemRights, &QCheckBox::toggle);
    layoutItemRights->addWidget(form.labelItemRights);
    verticalLayout_5->addLayout(layoutItemRights);
    form.label_7 = wrappedLabel(form.groupBoxConfirmUnknownContent, "label_7");
    verticalLayout_5->addWidget(form.label_7);
    form.labelAIContent = wrappedLabel(form.groupBoxConfirmUnknownContent, "labelAIContent");
    uibase::utils::applyBoldFont(form.labelAIContent);
    verticalLayout_5->addWidget(form.labelAIContent);
    form.labelAIContentHint = wrappedLabel(form.groupBoxConfirmUnknownContent, "labelAIContentHint");
    verticalLayout_5->addWidget(form.labelAIContentHint);
    auto* layoutAIContent = new QVBoxLayout();
    const QMargins aiDefaults = layoutAIContent->contentsMargins();
    // The left margin of 20 indents the three declarations under the question they answer.
    layoutAIContent->setContentsMargins(20, aiDefaults.top(), aiDefaults.right(), aiDefaults.bottom());
    form.checkBoxAIContentDeco = new QCheckBox(form.groupBoxConfirmUnknownContent);
    form.checkBoxAIContentDeco->setObjectName(QStringLiteral("checkBoxAIContentDeco"));
    form.checkBoxAIContentGraphics = new QCheckBox(form.groupBoxConfirmUnknownContent);
    form.checkBoxAIContentGraphics->setObjectName(QStringLiteral("checkBoxAIContentGraphics"));
    form.checkBoxAIContentText = new QCheckBox(form.groupBoxConfirmUnknownContent);
    form.checkBoxAIContentText->setObjectName(QStringLiteral("checkBoxAIContentText"));
    for (QCheckBox* box : {form.checkBoxAIContentDeco, form.checkBoxAIContentGraphics, form.checkBoxAIContentText})
        layoutAIContent->addWidget(box);
    verticalLayout_5->addLayout(layoutAIContent);
    verticalLayout_2->addWidget(form.groupBoxConfirmUnknownContent);
}

// Help, upload and cancel.
void addButtons(DocumentUploadDialogForm& form, QVBoxLayout* verticalLayout)
{
    // The buttons stand below the scroll area and not in it, so they stay in view however far the
    // form is scrolled.
    auto* buttonArea = new QWidget(form.mainArea);
    buttonArea->setObjectName(QStringLiteral("buttonArea"));
    auto* horizontalLayout_2 = new QHBoxLayout(buttonArea);
    const QMargins buttonDefaults = horizontalLayout_2->contentsMargins();
    horizontalLayout_2->setContentsMargins(0, buttonDefaults.top(), 0, 6);
    form.btnHelp = new QPushButton(buttonArea);
    form.btnHelp->setObjectName(QStringLiteral("btnHelp"));
    form.btnHelp->setMinimumWidth(70);
    // Push buttons in a dialog react to Enter unless auto-default is turned off. It is off for
    // help and cancel, so that Enter neither opens the help nor throws the input away through
    // these buttons.
    form.btnHelp->setAutoDefault(false);
    horizontalLayout_2->addWidget(form.btnHelp);
    horizontalLayout_2->addStretch();
    form.btnUpload = new QPushButton(buttonArea);
    form.btnUpload->setObjectName(QStringLiteral("btnUpload"));
    form.btnUpload->setIcon(QIcon(QStringLiteral(":/icons/common/arrow_up_green_16px.png")));
    form.btnUpload->setAutoDefault(true);
    horizontalLayout_2->addWidget(form.btnUpload);
    form.btnCancel = new QPushButton(buttonArea);
    form.btnCancel->setObjectName(QStringLiteral("btnCancel"));
    form.btnCancel->setMinimumWidth(70);
    form.btnCancel->setAutoDefault(false);
    horizontalLayout_2->addWidget(form.btnCancel);
    verticalLayout->addWidget(buttonArea);
}

} // namespace

// Shortens a path by cutting out its middle, so that its start and its end stay readable. The
// number of characters to keep is estimated from the average character width, with 5 percent of
// the width held in reserve because real characters differ. For a width of 300, an advance of 570
// and 60 characters the ratio is 285 / 570 = 0.5, so 30 characters stay: 15 from the start, the
// ellipsis and 14 from the end.
QString elideCategoryPath(const QString& text, int width, qreal advance)
{
    // Written as a negation, the test also catches an advance that is not a number, besides zero
    // and negative ones, before it is used as a divisor.
    if (text.isEmpty() || !(advance > 0))
        return text;
    const float ratio = static_cast<float>(width) * 0.95f / static_cast<float>(advance);
    // The reserve counts here too: a text is left whole only if it takes at most 95 percent of the
    // width. At a width of 300 that is an advance of up to 285.
    if (!(ratio < 1.0f))
        return text;
    const int n = text.size();
    const int k = static_cast<int>(ratio * static_cast<float>(n));
    // The ratio is below 1 here, but the multiplication in float can still round up to n. Nothing
    // would be cut then, so the text is returned without an ellipsis.
    if (k >= n)
        return text;
    // One of the k characters is the ellipsis, and the other k - 1 are shared out. The start gets
    // the odd one: k = 30 gives 14.5, hence 15 and 14. For k = 0 the half is -0.5, which rounds
    // down to -1 for the tail and needs the lower limit of 0.
    const double half = (k - 1) * 0.5;
    // No room at all still leaves the ellipsis alone, never a negative count.
    int head = std::max(0, static_cast<int>(std::ceil(half)));
    int tail = std::max(0, static_cast<int>(std::floor(half)));
    // A character outside the basic plane takes two QChars. If the cut falls between them, the
    // half that was kept is given up as well, at the end of the head here and at the start of the
    // tail below; otherwise a broken character would stand beside the ellipsis.
    if (head > 0 && text.at(head - 1).isHighSurrogate())
        --head;
    if (tail > 0 && text.at(n - tail).isLowSurrogate())
        --tail;
    return text.left(head) + QChar(0x2026) + text.right(tail);
}

// Builds the widget tree from top to bottom: top bar, line, scrolling form, buttons. The widgets
// end up as children of the dialog, which deletes them; the members of the form just point to
// them. Call it once per dialog and before anything else touches the form.
void DocumentUploadDialogForm::setupUi(QDialog* dialog)
{
    if (dialog->objectName().isEmpty())
        dialog->setObjectName(QStringLiteral("DocumentUploadDialogForm"));
    dialog->setModal(true);
    dialog->setSizeGripEnabled(false);
    dialog->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);

    // Without margins and spacing the top bar and the line reach the edges of the dialog. The main
    // area below brings its own margins.
    auto* verticalLayout_4 = new QVBoxLayout(dialog);
    verticalLayout_4->setSpacing(0);
    verticalLayout_4->setContentsMargins(0, 0, 0, 0);
    const DialogTopBar top = dialogTopBar(dialog, "labelTitle");
    topBar = top.bar;
    titleBarIcon = top.icon;
    labelTitle = top.title;
    labelSurveySubTitle = top.subtitle;
    verticalLayout_4->addWidget(topBar);

    auto* line = new QFrame(dialog);
    line->setObjectName(QStringLiteral("line"));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    verticalLayout_4->addWidget(line);

    mainArea = new QWidget(dialog);
    mainArea->setObjectName(QStringLiteral("mainArea"));
    // The vertical policy makes the preferred height the lower limit of the main area. The
    // constructor later sets an explicit minimum height, which takes precedence over it.
    mainArea->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::Minimum);
    auto* verticalLayout = new QVBoxLayout(mainArea);
    const QMargins defaults = verticalLayout->contentsMargins();
    verticalLayout->setContentsMargins(defaults.left(), 5, defaults.right(), 9);

    scrollArea = new QScrollArea(mainArea);
    scrollArea->setObjectName(QStringLiteral("scrollArea"));
    // Starting values. updateMinimumWidth keeps the 900 as long as the screen has room for it,
    // while updateMinimumHeight replaces the 500 with what the form needs or the screen allows.
    scrollArea->setMinimumSize(900, 500);
    scrollArea->setFrameShape(QFrame::NoFrame);
    // Where the screen is too narrow for the form, the form scrolls rather than being cut off.
    scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The content follows the width of the scroll area, and that is what makes its labels wrap
    // anew when the dialog gets wider.
    scrollArea->setWidgetResizable(true);
    scrollAreaContent = new QWidget();
    scrollAreaContent->setObjectName(QStringLiteral("scrollAreaContent"));
    auto* verticalLayout_2 = new QVBoxLayout(scrollAreaContent);
    verticalLayout_2->setContentsMargins(0, 0, 0, 0);
    verticalLayout_2->setSizeConstraint(QLayout::SetMinAndMaxSize);
    addDescription(*this, verticalLayout_2);
    addContentTabs(*this, verticalLayout_2);
    addRightsAndDeclarations(*this, verticalLayout_2);
    // Qt wants the content to have its layout before it is handed to the scroll area; a layout
    // added later would leave it invisible. From here on the scroll area owns the content.
    scrollArea->setWidget(scrollAreaContent);
    verticalLayout->addWidget(scrollArea);

    addButtons(*this, verticalLayout);
    verticalLayout_4->addWidget(mainArea);

    // This has to come after the builders, since it sets texts on the widgets they create.
    retranslateUi(dialog);
    // Cancel can close the dialog directly. Upload is not connected here because it has to pass
    // the validation first; the constructor connects it.
    QObject::connect(btnCancel, &QPushButton::clicked, dialog, &QDialog::reject);
}

// Sets the plain texts only. The constructor afterwards replaces the title and extends the
// language label, so calling this again later would lose those additions until they are made once
// more.
void DocumentUploadDialogForm::retranslateUi(QDialog* dialog)
{
    dialog->setWindowTitle(formText("Marketplace"));
    // A placeholder: initTranslatableText puts the real heading in its place.
    labelTitle->setText(formText("[title]"));
    labelSurveySubTitle->setText(formText(
        "Choose the category, name and description under which your material will show up in the marketplace"));
    groupBoxZadozudevDescription->setTitle(formText("Describe Your Material"));
    label_5->setText(formText("Material Name:"));
    lblGoodNameHint->setText(formText("Choose a descriptive name that explains your material best"));
    label_6->setText(formText("Description and Keywords:"));
    label_4->setText(formText("Category:"));
    cbPickCategory->setText(formText("Choose"));
    lbLanguage_2->setText(formText("Publication:"));
    labelPublication->setText(formText("I agree, that Dorvane may show and use this material for advertising purposes, "
                                       "e.g. in its social media channels or on exhibitions."));
    labelTraining->setText(formText(
        "I agree, that Dorvane may use this material to further improve and develop Velmora and other products."));
    lbLanguage->setText(formText("Language:"));
    // The tab is looked up by its page and not by a fixed number, because the numbers shift when a
    // tab is removed.
    tabWidget->setTabText(tabWidget->indexOf(tabUnkownItems), formText("Potentially Problematic Items"));
    labelUnknownItemsWarningText->setText(formText(
        "The following contents originate from unknown sources. Please ensure that you hold the necessary rights and "
        "licences to share and publish the images, audio and any other media used in your material. Please list the "
        "sources in the description field above."));
    tabWidget->setTabText(tabWidget->indexOf(tabLinkUrls), formText("Links to external pages"));
    labelLinkUrlWarningText->setText(formText("Your material contains external links. Make sure that the links do not "
                                              "lead to harmful or legally problematic targets."));
    groupBoxConfirmUnknownContent->setTitle(formText("Confirmation of Content Rights"));
    labelItemRights->setText(formText("I hereby confirm that the material is free of third party rights and contains "
                                      "no links to harmful or legally problematic targets"));
    // The box has no text that a screen reader could read out, so it takes over the text of its
    // label. That text must be set before this line.
    cbItemRights->setAccessibleName(labelItemRights->text());
    label_7->setText(formText(
        "This material only uses content belonging to Velmora or content for which I have the necessary distribution "
        "rights (e.g. own drawings, own sounds, creative common pictures from Pixabay). In particular, the material "
        "does <b>not contain</b> any images from Metacom."));
    labelAIContent->setText(formText("Does this material contain AI-generated components?"));
    labelAIContentHint->setText(formText(
        "Note: It is important to us that the materials you share with other teachers can also be adapted and further "
        "edited by them. Materials that are made up mainly by AI-generated contents, like a single full-page image, "
        "cannot be further edited. We do not accept such materials for the Marketplace."));
    checkBoxAIContentDeco->setText(formText("AI-generated decorative images"));
    checkBoxAIContentGraphics->setText(formText("AI-generated content-related images"));
    checkBoxAIContentText->setText(formText("AI-generated texts, media, content or exercises"));
    btnHelp->setText(formText("&Help"));
    btnUpload->setText(formText("&Upload Material"));
    btnCancel->setText(formText("&Cancel"));
}

// The services are kept through weak references, which the other methods lock whenever they need
// one. If a service has gone by then, the feature behind it does nothing, or its part of the form
// stays empty, and the dialog goes on working.
DocumentUploadDialog::DocumentUploadDialog(std::shared_ptr<IMarketplaceAL> serverClient,
                                           std::shared_ptr<uibase::IDocumentItemHelper> itemHelper,
                                           std::shared_ptr<uibase::IContextHelp> contextHelp, QWidget* parent)
    : QDialog(parent)
    , m_form(std::make_unique<DocumentUploadDialogForm>())
    , m_serverClient(serverClient)
    , m_itemHelper(itemHelper)
    , m_contextHelp(contextHelp)
{
    // The order matters: initTranslatableText extends texts set by setupUi, and the server
    // environment is appended to the title that initTranslatableText has written.
    m_form->setupUi(this);
    m_form->titleBarIcon->setPixmap(resourcePixmap(":/icons/common/marketplace_upload_32px.png", 32));
    m_form->iconPublicationExplainer->setPixmap(resourcePixmap(":/icons/common/information2_48px.png", 20));
    m_form->iconTrainingExplainer->setPixmap(resourcePixmap(":/icons/common/information2_48px.png", 20));
    m_form->labelUnknownItemsWarningIcon->setPixmap(resourcePixmap(":/icons/common/sign_warning_32px.png", 32));
    m_form->labelLinkUrlWarningIcon->setPixmap(resourcePixmap(":/icons/common/sign_warning_32px.png", 32));

    initTranslatableText();
    initTooltipps();
    // Outside production the title names the server, for example with " (test)" behind the
    // heading. The heading is rich text, so the name is escaped to keep its characters from being
    // read as markup.
    if (serverClient && serverClient->serverEnvironment() != ENVIRONMENT_PRODUCTION)
        m_form->labelTitle->setText(m_form->labelTitle->text() + QStringLiteral(" (") +
                                    serverClient->serverEnvironment().toHtmlEscaped() + QStringLiteral(")"));
    prepareLinkUrlPreview();
    prepareUnknownItemsPreview();
    // Both prepare methods remove their tab when it has nothing to show. With no tab left, an
    // empty frame would remain in the form, so the tab widget is hidden. The count is meaningful
    // only after both have run.
    if (m_form->tabWidget->count() == 0)
        m_form->tabWidget->hide();
    // Removes the question mark button from the title bar; help is reached through the form's own
    // button.
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    connect(m_form->btnHelp, &QPushButton::clicked, this, &DocumentUploadDialog::showHelp);
    connect(m_form->btnUpload, &QPushButton::clicked, this, &DocumentUploadDialog::closeDialogWithResult);
    connect(m_form->leName, &QLineEdit::textChanged, this, &DocumentUploadDialog::highlightGoodNameHint);
    connect(m_form->listUnknownItems, &QListWidget::itemClicked, this,
            &DocumentUploadDialog::showCorrespondingBaseItemInView);
    connect(m_form->cbPickCategory, &QPushButton::clicked, this, &DocumentUploadDialog::pickCategory);
    connect(m_form->labelCategoryName, &uibase::ClickableLabel::clicked, this, &DocumentUploadDialog::pickCategory);

    // A first estimate. Until the window has been shown, its frame geometry does not include the
    // frame, so the sizes are worked out again in the timer below.
    updateMinimumWidth();
    uibase::utils::adjustSizeDelayed(this);
    // A timer of zero fires once the event loop runs; for a dialog opened with exec that is after
    // it has been shown. With the dialog as context object the call is dropped if the dialog is
    // destroyed before.
    QTimer::singleShot(0, this, [this] {
        // Set before the sizes change, so that the resize they cause finds the flag and centres
        // the dialog.
        m_centreAtNextResize = true;
        updateMinimumHeight();
        // By its size policy the main area never goes below its preferred height: on a low screen it
        // may shrink to the scroll area's minimum, so that the dialog fits the screen.
        m_form->mainArea->setMinimumHeight(m_form->mainArea->minimumSizeHint().height());
        // Repeated because the frame is known by now and updateMinimumHeight may have widened the
        // scroll area: this keeps the greater width but limits it to the room on the screen.
        updateMinimumWidth();
        fitIntoScreen(this);
    });
}

DocumentUploadDialog::~DocumentUploadDialog() = default;

// Completes the texts that need the client or markup. It appends to the language label, so it must
// run exactly once after retranslateUi; a second run would show the language twice.
void DocumentUploadDialog::initTranslatableText()
{
    m_form->labelTitle->setText(QStringLiteral("<span style='font-size:16pt; font-weight:600;'>%1</span>")
                                    .arg(codeText("Uploading Your Material")));
    const auto client = m_serverClient.lock();
    // Without a client the language stays empty and the label ends after its heading. The name is
    // escaped below because the bold tags around it turn the label into rich text.
    const QString language = client ? client->currentLanguageName() : QString();
    m_form->lbLanguage->setText(m_form->lbLanguage->text() + QStringLiteral(" <b>") + language.toHtmlEscaped() +
                                QStringLiteral("</b>"));
    m_form->lbLanguageHint->setText(QStringLiteral("<span style='color:#7a7a7a;'>(%1)</span>")
                                        .arg(codeText("you can change this in the marketplace dialog")));
    // The line break tag makes Qt treat the tool tip as rich text, which it wraps. As plain text
    // these long sentences would run on in one line.
    m_form->iconPublicationExplainer->setToolTip(
        codeText("We show especially great materials, created by teachers with our Velmora, on exhibitions and our "
                 "social media channels.") +
        QStringLiteral("<br>") +
        codeText("We recommend these materials as inspirations. If we show your material, you will of course be "
                 "mentioned as author, as long as you provide us your name in the description."));
    m_form->iconTrainingExplainer->setToolTip(
        codeText("We constantly work on improving and further developing our Velmora. Analyzing your created "
                 "materials is very valuable for us.") +
        QStringLiteral("<br>") +
        codeText("This way we can learn which functionality and offerings you use. We would also like to be able to "
                 "use artificial intelligence in the future to create more useful functionality. Checking this "
                 "option, you agree, that this material may be used to train an artificial intelligence."));
}

void DocumentUploadDialog::initTooltipps()
{
    for (uibase::ClickableLabel* icon : {m_form->iconPublicationExplainer, m_form->iconTrainingExplainer}) {
        // A click shows the explanation at the pointer at once, without the delay of hovering. The
        // text is read from the icon at that moment, so this connection may be made before or
        // after the tool tip is set. The loop variable is captured by value, as it is gone when
        // the click comes.
        connect(icon, &uibase::ClickableLabel::released, this, [this, icon](QMouseEvent* event) {
            QToolTip::showText(event->globalPos(), icon->toolTip(), this);
        });
    }
}

void DocumentUploadDialog::prepareLinkUrlPreview()
{
    if (const auto helper = m_itemHelper.lock()) {
        // The helper lists the item first and its address second, whereas addLink takes the
        // address first.
        for (const auto& [item, url] : helper->linkedItems())
            m_form->listLinkUrls->addLink(url, item);
    }
    // This also covers a helper that has gone: nothing was added then, and the tab disappears just
    // as for a document without links.
    if (m_form->listLinkUrls->topLevelItemCount() == 0)
        m_form->tabWidget->removeTab(m_form->tabWidget->indexOf(m_form->tabLinkUrls));
}

// Fills the list, picks icon and wording, and then fixes the height of the list, in this order:
// the helper reports through questionIcon while it delivers the items, and the height depends on
// the first item.
void DocumentUploadDialog::prepareUnknownItemsPreview()
{
    bool questionIcon = false;
    if (const auto helper = m_itemHelper.lock()) {
        // addItem hands each item over to the list widget, which deletes it together with itself.
        for (QListWidgetItem* item : helper->unknownSourceItems(&questionIcon))
            m_form->listUnknownItems->addItem(item);
    }
    // The helper can ask for the question sign instead of the warning sign. The source text equals
    // the one from retranslateUi but is looked up in the other context, so its translation can be
    // worded differently.
    if (questionIcon) {
        m_form->labelUnknownItemsWarningIcon->setPixmap(
            resourcePixmap(":/Panels/Icons/Panels/sign_question_32px.png", 32));
        m_form->labelUnknownItemsWarningText->setText(codeText(
            "The following contents originate from unknown sources. Please ensure that you hold the necessary rights "
            "and licences to share and publish the images, audio and any other media used in your material. Please "
            "list the sources in the description field above."));
    }
    QListWidget* list = m_form->listUnknownItems;
    // The first item stands for the whole row. A hint of 120 gives a list 145 high; without items
    // the hint counts as 0 and the icon size of 96 decides, which gives 121.
    const int rowHeight = list->count() > 0 ? list->sizeHintForRow(0) : 0;
    list->setFixedHeight(std::max(96, rowHeight) + 25);
    if (list->count() == 0)
        m_form->tabWidget->removeTab(m_form->tabWidget->indexOf(m_form->tabUnkownItems));
}

// Reads the widgets anew on each call, so it can be used before the dialog closes, as
// validateInput does, and after it. Name and description are returned as typed, including blanks
// at either end.
DocumentUploadResult DocumentUploadDialog::getResult() const
{
    DocumentUploadResult result;
    result.groupId = m_groupId;
    result.name = m_form->leName->text();
    result.description = m_form->leDescription->toPlainText();
    result.advertisingConsent = isChecked(m_form->checkBoxPublication);
    result.trainingConsent = isChecked(m_form->checkBoxTraining);
    // The form has no field for this flag, so the result carries false in any case.
    result.controllerFlag = false;
    result.aiDecorativeImages = isChecked(m_form->checkBoxAIContentDeco);
    result.aiContentImages = isChecked(m_form->checkBoxAIContentGraphics);
    result.aiTextsOrExercises = isChecked(m_form->checkBoxAIContentText);
    result.isMiscGroup = m_isMiscGroup;
    return result;
}

// Checks category, name, description and the confirmation of rights in this order, and stops at
// the first failure, so the user sees one reason at a time. reason is left untouched when the
// input is valid. The consents and the AI declarations are optional and do not hold up the upload.
bool DocumentUploadDialog::validateInput(QString& reason) const
{
    const DocumentUploadResult result = getResult();
    // A group id of 0 stands for no category chosen; pickCategory is the place that changes it.
    if (result.groupId == 0) {
        reason = codeText("Please choose a category for your material");
        return false;
    }
    // Trimmed for the test, so a name made up of blanks counts as missing.
    if (result.name.trimmed().isEmpty()) {
        reason = codeText("Please enter a name for your material");
        return false;
    }
    if (result.description.trimmed().isEmpty()) {
        reason = codeText("Please enter a description for your material");
        return false;
    }
    if (!isChecked(m_form->cbItemRights)) {
        reason = codeText("Please assure that your material does not violate third-party content rights and does not "
                          "include links to harmful or legally problematic targets.");
        return false;
    }
    return true;
}

void DocumentUploadDialog::showHelp()
{
    if (const auto help = m_contextHelp.lock())
        help->showHelp(helpTopic);
}

// Accepting the dialog is the signal for the caller to fetch getResult. After invalid input the
// dialog stays open with everything the user has entered, and the message names what is missing.
void DocumentUploadDialog::closeDialogWithResult()
{
    QString reason;
    if (validateInput(reason)) {
        accept();
        return;
    }
    QMessageBox::critical(this, codeText("Invalid Input"), reason, QMessageBox::Ok);
}

// Runs with each change of the name. Once blue, the hint stays blue for the life of the dialog,
// even if the name is emptied again.
void DocumentUploadDialog::highlightGoodNameHint()
{
    m_form->lblGoodNameHint->setStyleSheet(QStringLiteral("color: blue;"));
}

void DocumentUploadDialog::showCorrespondingBaseItemInView(QListWidgetItem* item)
{
    const auto helper = m_itemHelper.lock();
    if (!helper || !item)
        return;
    // The object to show is expected as a QObject pointer in the user role of the list item; the
    // items come ready-made from the helper. A role that holds something else yields a null
    // pointer.
    helper->showItemInView(item->data(Qt::UserRole).value<QObject*>(), false);
}

// Opens the picker with the current category and takes its choice over. Cancelling returns before
// anything is changed, so an earlier choice survives.
void DocumentUploadDialog::pickCategory()
{
    // The lock is held until the method ends. exec runs its own event loop, during which the other
    // owners may let go of the client, and the picker still works with it.
    const auto client = m_serverClient.lock();
    if (!client) {
        JXV_WARN("The marketplace client is gone: no category can be picked.");
        return;
    }
    GroupPickerDialog picker(client, static_cast<unsigned long>(m_groupId), this);
    if (picker.exec() != QDialog::Accepted)
        return;
    // Group id and miscellaneous flag are replaced together, so that getResult does not combine
    // the id of one choice with the flag of another.
    m_groupId = picker.selectedGroup();
    m_isMiscGroup = picker.isMiscGroupSelected();
    // Only the displayed path is shortened, to the width the label has at this moment. The upload
    // goes by m_groupId, so nothing is lost by the cut.
    QString text = picker.fullGroupSelectionPath();
    if (!text.isEmpty())
        text = elideCategoryPath(text, m_form->labelCategoryName->width(),
                                 QFontMetricsF(font()).horizontalAdvance(text));
    m_form->labelCategoryName->setText(text);
}

// Sets the least width of the scroll area so that the form shows without sideways scrolling where
// the screen allows it. It can be called repeatedly: a greater minimum set by updateMinimumHeight
// is kept, and the fields are narrowed only while the form is still too wide.
void DocumentUploadDialog::updateMinimumWidth()
{
    const QScreen* screen = uibase::utils::screen(this);
    if (!screen)
        return;
    // The whole form without horizontal scrolling, as far as the screen has room for it.
    QScrollArea* area = m_form->scrollArea;
    const QMargins margins = m_form->mainArea->layout()->contentsMargins();
    // What is left for the scroll area once the window frame and the side margins of the main area
    // are taken off. A screen of 1366 with a frame of 2 and margins of 11 on each side leaves
    // 1342.
    const int room = screen->availableGeometry().width() - (frameGeometry().width() - width()) - margins.left() -
                     margins.right();
    const auto formWidth = [&] {
        // The layout caches its size hints. They are dropped before measuring, so that the result
        // reflects the field widths just changed in the loop below.
        if (QLayout* layout = m_form->scrollAreaContent->layout())
            layout->invalidate();
        // The vertical scroll bar is counted whether it shows or not; otherwise its appearance
        // would take width from the form and make it scroll sideways.
        return m_form->scrollAreaContent->minimumSizeHint().width() + area->verticalScrollBar()->sizeHint().width();
    };
    // Where the screen is narrower than the form, the description and the category give up a little
    // of their width, so that nothing scrolls sideways.
    for (int excess = formWidth() - room, round = 0; excess > 0 && round < 4; excess = formWidth() - room, ++round) {
        // Each field gives up the whole excess, but not below 240: an excess of 50 takes both from
        // 300 to 250, one of 80 stops at 240. Something else in a column may hold its width, so
        // the form is measured again after each round, and four rounds at most keep the loop
        // finite once the fields cannot shrink further.
        for (QWidget* field :
             {static_cast<QWidget*>(m_form->leDescription), static_cast<QWidget*>(m_form->labelCategoryName)})
            field->setMinimumWidth(std::max(field->minimumWidth() - excess, s_narrowestField));
    }
    const int form = formWidth();
    // With a minimum of 900, a form of 980 and a room of 1342 the area gets 980. With a room of
    // 800 it gets 800, and the form scrolls sideways. The outer limit of 0 keeps a negative room
    // from becoming a width.
    area->setMinimumWidth(std::max(std::min(std::max(area->minimumWidth(), form), room), 0));
}

// Sets the least height of the scroll area so that the whole form is visible if possible. Widening
// the form is tried first, since its texts then take fewer lines; if that is not enough, the form
// scrolls vertically.
void DocumentUploadDialog::updateMinimumHeight()
{
    const QScreen* screen = uibase::utils::screen(this);
    if (!screen) {
        // Without a screen to measure, the height goes back to the value setupUi started with.
        m_form->scrollArea->setMinimumHeight(500);
        return;
    }
    // The whole form where the screen's available height has room for it beside the rest of the
    // dialog (title bar, buttons, frame), else what the screen leaves.
    QScrollArea* area = m_form->scrollArea;
    QWidget* content = m_form->scrollAreaContent;
    // The height the dialog needs apart from the scroll area, measured before the area's minimum
    // is changed below. If the dialog prefers 650, of which the area takes 500, and the frame adds
    // 30, the rest is 180; a screen with 1040 available then leaves a room of 860.
    const int rest = std::max(sizeHint().height() - std::max(area->minimumHeight(), area->sizeHint().height()), 0) +
                     (frameGeometry().height() - height());
    const int room = screen->availableGeometry().height() - rest;
    const auto formHeight = [&](int width) {
        // Qt reports -1 where the height does not depend on the width. In that case the preferred
        // height of the content is used for whatever width is asked.
        const int wrapped = content->hasHeightForWidth() ? content->heightForWidth(width) : -1;
        return (wrapped > 0 ? wrapped : content->sizeHint().height()) + 2 * area->frameWidth();
    };
    // A wider form wraps its texts into fewer lines: where the screen is wide enough, the form grows
    // wider until its height fits.
    const int bar = area->verticalScrollBar()->sizeHint().width();
    // The greatest width the content can have on this screen: the window frame, what the dialog
    // shows beside the scroll area, and the scroll bar are taken off. Widths here are those of the
    // content, so the bar is added again when the area's minimum is set.
    const int widest = screen->availableGeometry().width() - (frameGeometry().width() - width()) -
                       (width() - area->width()) - bar;
    int formWidth = std::max(area->minimumWidth(), area->width()) - bar;
    // Stops at the first width whose height fits, or before a step would pass the widest one.
    // Starting from 883 the widths tried are 923, 963 and so on.
    while (formHeight(formWidth) > room && formWidth + s_widthStep <= widest)
        formWidth += s_widthStep;
    // The wider form is kept only if it makes the height fit. If no width does, the dialog does
    // not grow wider in vain and the area gets the full room in height instead.
    if (formWidth + bar > area->minimumWidth() && formHeight(formWidth) <= room)
        area->setMinimumWidth(formWidth + bar);
    // With a room of 860 a form of 700 gets 700 and one of 1000 gets 860 and scrolls. If the room
    // is below 200, the lower limit wins, so that some of the form stays visible.
    area->setMinimumHeight(std::max(std::min(formHeight(formWidth), room), s_lowestForm));
}

void DocumentUploadDialog::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // Centres the dialog once, after the resize that fits it to the screen, since its earlier
    // position suited the old size. Later resizes by the user leave the position alone. The flag
    // is cleared before the call, so a resize caused by the centring does not start it again.
    if (m_centreAtNextResize) {
        m_centreAtNextResize = false;
        uibase::utils::centerDialogOnParentWidget(this, -1.0f, false);
    }
}

} // namespace JXV::marketplace::ui
