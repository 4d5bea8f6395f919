/*
 * Shows one marketplace worksheet with its preview, description, upload date and ID, a download
 * button and a link to report it. setDocument is the hub: it fills the labels, asks the client
 * whether downloading is allowed and has connectPreviews subscribe to the client's image signals;
 * a null document leads to clearUI instead. The download, report and large-preview actions are
 * functions registered from outside. The size is settled afterwards through zero timers, since new
 * content can make a surrounding scroll bar appear or vanish. initialize must run before
 * setDocument, or there is no client to ask.
 */
#include "DocumentDetailsWidget.h"

#include "DocumentIdWidget.h"
#include "DocumentPreviewWidget.h"

#include <Agora/IMarketplaceAL.h>
#include <Content/IZadozudevContent.h>
#include <Vistrel/Utils.h>
#include <Vistrel/WordWrapLabel.h>

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextDocument>
#include <QTimer>
#include <QVBoxLayout>

namespace JXV::marketplace::ui {

using worksheet::model::OutputTarget;

namespace {

// Makes a new item per call, since a layout takes ownership of each item it is given.
QSpacerItem* gap()
{
    return new QSpacerItem(0, 6, QSizePolicy::Minimum, QSizePolicy::Fixed);
}

QLabel* topLeftLabel(QWidget* parent, const char* name)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

// Outside text in a rich label: escaped, line breaks kept.
QString escapedRichText(const QString& text)
{
    // Escaping comes first, so that the tags added below stay live. The two-character line end is
    // replaced before the single one; the other way round would leave a stray carriage return at
    // each break.
    QString escaped = text.toHtmlEscaped();
    escaped.replace(QLatin1String("\r\n"), QLatin1String("<br>"));
    escaped.replace(QLatin1Char('\n'), QLatin1String("<br>"));
    // The enclosing span lets Qt's automatic format detection see rich text. Without it a title
    // such as A & B, escaped but free of tags, would show its entity spelled out.
    return QStringLiteral("<span>%1</span>").arg(escaped);
}

int previewHeightFor(OutputTarget target)
{
    // Height in pixels: 200 for Tablet, 400 for every other target.
    return target == OutputTarget::Tablet ? 200 : 400;
}

} // namespace

// Builds the widgets in the order they appear from top to bottom. Their Qt parents own them, so
// the pointers kept in the form must not be deleted.
void DocumentDetailsForm::setupUi(QFrame* panel)
{
    if (panel->objectName().isEmpty())
        panel->setObjectName(QStringLiteral("DocumentDetailsForm"));
    panel->resize(350, 240);
    panel->setMinimumSize(0, 0);
    panel->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    verticalLayout = new QVBoxLayout(panel);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    verticalLayout->setSpacing(4);
    verticalLayout->setContentsMargins(8, 6, 8, 6);

    labelTitle = new uibase::WordWrapLabel(panel);
    labelTitle->setObjectName(QStringLiteral("labelTitle"));
    labelTitle->setToolTip(QString());
    labelTitle->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    verticalLayout->addWidget(labelTitle);

    documentPreview = new DocumentPreviewWidget(panel, false);
    documentPreview->setObjectName(QStringLiteral("documentPreview"));
    documentPreview->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    documentPreview->setMinimumSize(0, 0);
    verticalLayout->addWidget(documentPreview, 0, Qt::AlignTop);

    labelNoDocument = new QLabel(panel);
    labelNoDocument->setObjectName(QStringLiteral("labelNoDocument"));
    labelNoDocument->setLayoutDirection(Qt::RightToLeft);
    labelNoDocument->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    verticalLayout->addWidget(labelNoDocument);

    documentDetailsGroup = new QWidget(panel);
    documentDetailsGroup->setObjectName(QStringLiteral("documentDetailsGroup"));
    detailsGroup = new QVBoxLayout(documentDetailsGroup);
    detailsGroup->setObjectName(QStringLiteral("detailsGroup"));
    detailsGroup->setSpacing(4);
    // Read before they are overwritten, so that the default top and bottom margins survive while
    // left and right become 0.
    const QMargins defaults = detailsGroup->contentsMargins();
    detailsGroup->setContentsMargins(0, defaults.top(), 0, defaults.bottom());
    labelDescriptionTitle = topLeftLabel(documentDetailsGroup, "labelDescriptionTitle");
    detailsGroup->addWidget(labelDescriptionTitle);
    labelDescription = new uibase::WordWrapLabel(documentDetailsGroup);
    labelDescription->setObjectName(QStringLiteral("labelDescription"));
    labelDescription->setToolTip(QString());
    labelDescription->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    detailsGroup->addWidget(labelDescription);
    detailsGroup->addItem(gap());
    labelUploadDateTitle = topLeftLabel(documentDetailsGroup, "labelUploadDateTitle");
    detailsGroup->addWidget(labelUploadDateTitle);
    labelUploadDate = topLeftLabel(documentDetailsGroup, "labelUploadDate");
    detailsGroup->addWidget(labelUploadDate);
    detailsGroup->addItem(gap());
    labelDocumentIDTitle = topLeftLabel(documentDetailsGroup, "labelDocumentIDTitle");
    detailsGroup->addWidget(labelDocumentIDTitle);
    documentIDGroup = new QWidget(documentDetailsGroup);
    documentIDGroup->setObjectName(QStringLiteral("documentIDGroup"));
    horizontalLayout = new QHBoxLayout(documentIDGroup);
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    horizontalLayout->setContentsMargins(0, 0, 0, 0);
    widgetDocumentID = new DocumentIdWidget(documentIDGroup);
    widgetDocumentID->setObjectName(QStringLiteral("widgetDocumentID"));
    widgetDocumentID->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    horizontalLayout->addWidget(widgetDocumentID, 0, Qt::AlignTop);
    horizontalLayout->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
    labelReportAbuse = topLeftLabel(documentIDGroup, "labelReportAbuse");
    horizontalLayout->addWidget(labelReportAbuse);
    detailsGroup->addWidget(documentIDGroup);
    verticalLayout->addWidget(documentDetailsGroup);
    verticalLayout->addItem(gap());

    btnDownload = new QPushButton(panel);
    btnDownload->setObjectName(QStringLiteral("btnDownload"));
    btnDownload->setIcon(QIcon(QStringLiteral(":/icons/common/download_24px.png")));
    verticalLayout->addWidget(btnDownload);
    retranslateUi(panel);
}

// The bracketed texts are placeholders that clearUI and setDocument overwrite. The constructor
// wraps the report text in a link after this has run, so a second call would bring the
// placeholders back and drop the link.
void DocumentDetailsForm::retranslateUi(QFrame* panel)
{
    const auto tr = [](const char* text) { return QCoreApplication::translate("DocumentDetailsForm", text); };
    panel->setWindowTitle(QString());
    labelTitle->setText(tr("[Zadozudev Title]"));
    labelNoDocument->setText(tr("No worksheet selected"));
    labelDescriptionTitle->setText(tr("Description"));
    labelDescription->setText(tr("[DescriptionText]"));
    labelUploadDateTitle->setText(tr("Uploaded on"));
    labelUploadDate->setText(tr("[UploadDate]"));
    labelDocumentIDTitle->setText(tr("Zadozudev ID"));
    labelReportAbuse->setText(tr("Report worksheet"));
    btnDownload->setText(tr("Download Zadozudev"));
}

DocumentDetailsWidget::DocumentDetailsWidget(QWidget* parent)
    : QFrame(parent)
    , m_form(std::make_unique<DocumentDetailsForm>())
{
    m_form->setupUi(this);
    setFrameStyle(QFrame::Box);
    // The selector matches by object name: the border shows only while the widget is named
    // documentDetailsWidget, and children do not inherit it.
    setStyleSheet(styleSheet() + QStringLiteral("#documentDetailsWidget { border: 1px solid #9B9C9F; }"));

    uibase::utils::scaleWidgetFontSize(m_form->labelTitle, 1.75f);
    m_form->labelTitle->setAlignment(Qt::AlignHCenter);
    for (QWidget* bold : {static_cast<QWidget*>(m_form->labelDescriptionTitle),
                          static_cast<QWidget*>(m_form->labelUploadDateTitle),
                          static_cast<QWidget*>(m_form->labelDocumentIDTitle),
                          static_cast<QWidget*>(m_form->btnDownload)})
        uibase::utils::applyBoldFont(bold);

    m_form->btnDownload->setStyleSheet(m_form->btnDownload->styleSheet() + QStringLiteral("QPushButton { padding: 6px; }"));
    uibase::utils::applyColoredButtonStyle(m_form->btnDownload, QStringLiteral("#FFFFFF"), QStringLiteral("#336699"));
    // Reads the text set by setupUi, so it must come after it. The address is only a marker: by
    // default QLabel does not open links itself but emits linkActivated.
    m_form->labelReportAbuse->setText(
        QStringLiteral("<a href='action://report-abuse' >%1</a>").arg(m_form->labelReportAbuse->text()));

    connect(m_form->btnDownload, &QPushButton::clicked, this, [this] { onDownloadClicked(); });
    connect(m_form->labelReportAbuse, &QLabel::linkActivated, this, [this] { onReportAbuseClicked(); });
    clearUI();
    m_form->documentPreview->setFixedHeight(previewHeightFor(OutputTarget::Paper));
}

DocumentDetailsWidget::~DocumentDetailsWidget() = default;

// Keeps the client weakly. Call it before setDocument: handlers connected earlier go on comparing
// with the size computed from the old scale.
void DocumentDetailsWidget::initialize(std::shared_ptr<IMarketplaceAL> serverClient, double previewScale)
{
    m_serverClient = serverClient;
    m_previewScale = previewScale;
}

void DocumentDetailsWidget::setOutputTarget(OutputTarget target)
{
    m_outputTarget = target;
    m_form->documentPreview->setOutputTarget(target);
    updatePreviewSize();
}

void DocumentDetailsWidget::updatePreviewSize()
{
    m_form->documentPreview->setFixedHeight(previewHeightFor(m_outputTarget));
}

// Adds a zero-width space after each underscore and hyphen so that long names can wrap: my_file-1
// may break after my_ and after file-. The result holds invisible characters, so a label's text
// must not be read back as the name.
QString DocumentDetailsWidget::withBreakOpportunities(const QString& text)
{
    static const QRegularExpression breakAfter(QStringLiteral("([_-])"));
    QString result = text;
    return result.replace(breakAfter, QStringLiteral("\\1%1").arg(QChar(0x200B)));
}

// The image size asked of the client, cut to a whole number: a scale of 1.25 gives 437.5 and so
// 437. A scale of zero or below yields 0, since converting a negative double to unsigned is
// undefined.
unsigned long DocumentDetailsWidget::previewSize() const
{
    const double size = m_previewScale * 350.0;
    return size > 0 ? static_cast<unsigned long>(size) : 0;
}

void DocumentDetailsWidget::setDocument(std::shared_ptr<const content::IZadozudevContent> document)
{
    m_document = std::move(document);
    if (!m_document) {
        clearUI();
        return;
    }
    const content::IZadozudevContent& shown = *m_document;
    m_form->labelTitle->setText(escapedRichText(withBreakOpportunities(shown.getName())));
    m_form->labelNoDocument->hide();
    m_form->documentDetailsGroup->show();
    m_form->labelDescription->setText(
        escapedRichText(withBreakOpportunities(shown.getMetaDataValue(QStringLiteral("Description")).toString())));

    const auto info = shown.marketplaceInfo();
    // Day and month appear without leading zeros, and an invalid date gives an empty label.
    m_form->labelUploadDate->setText(info.uploadDate.toString(QStringLiteral("d.M.yyyy")));
    m_form->widgetDocumentID->setId(static_cast<unsigned long>(info.id));
    m_form->documentIDGroup->show();

    // Holding the client here also keeps it alive during connectPreviews, which depends on that.
    if (const auto client = m_serverClient.lock()) {
        QString reason;
        const bool allowed = client->canDownloadDocument(m_document, reason);
        m_form->btnDownload->show();
        m_form->btnDownload->setEnabled(allowed);
        // A reason that looks like markup is shown as the text it is.
        m_form->btnDownload->setToolTip(Qt::mightBeRichText(reason) ? escapedRichText(reason) : reason);
        connectPreviews(static_cast<unsigned long>(info.id));
    } else {
        // Without the client nothing can be downloaded from here.
        m_form->btnDownload->show();
        m_form->btnDownload->setEnabled(false);
        m_form->btnDownload->setToolTip(QString());
    }
    updateSize();
}

// Chooses between paged previews and the single gallery image and subscribes to the matching
// signals. It uses the client without a null check, so the caller must hold it locked, as
// setDocument does.
void DocumentDetailsWidget::connectPreviews(unsigned long documentId)
{
    const auto client = m_serverClient.lock();
    const unsigned long size = previewSize();
    DocumentPreviewWidget* preview = m_form->documentPreview;
    if (client->previewsAvailable(m_document)) {
        // Asks for page 0 and shows what the answer already holds; later pages come in through the
        // loaded handler.
        preview->setPreviewImages(client->previewImages(documentId, static_cast<int>(size), 0), 0);
        m_pageLoaded = client->connectPreviewImageLoadedSignal(
            [this, size](const std::vector<QImage>&, int imageSize, int page) {
                // Reports for other image sizes are ignored: with size 350 here, one for 700 is
                // dropped. Negative numbers are ruled out before the cast, which would turn -1
                // into a huge value.
                if (imageSize >= 0 && static_cast<unsigned long>(imageSize) == size && page >= 0)
                    takePageIfShown(static_cast<unsigned long>(page));
            });
        m_pageFailed = client->connectPreviewImageFailedSignal([preview, size](int imageSize, int page) {
            if (imageSize >= 0 && static_cast<unsigned long>(imageSize) == size && page >= 0)
                preview->updatePreviewError(static_cast<unsigned long>(page));
        });
    } else {
        preview->setLegacyPreview(client->galleryPreview(m_document));
        m_pageLoaded = client->connectGalleryPreviewLoadedSignal(
            [preview, documentId](unsigned long id, const QImage& image) {
                // Unlike the page signals, this one names its document, so comparing IDs is enough
                // to drop images of other worksheets.
                if (id == documentId)
                    preview->setLegacyPreview(image);
            });
    }
    // Asks for the page of whichever document is shown at that moment. The direct answer is
    // discarded, as pages reach the preview through the loaded handler.
    m_pageRequest = preview->connectRequestPreviewPageSignal([this, size](unsigned long page) {
        const auto client = m_serverClient.lock();
        if (client && m_document)
            (void)client->previewImages(static_cast<unsigned long>(m_document->marketplaceInfo().id),
                                        static_cast<int>(size), static_cast<int>(page));
    });
}

// A page signal carries no document: the page is taken from the client's answer for the shown one,
// so a page of another worksheet never appears here.
void DocumentDetailsWidget::takePageIfShown(unsigned long page)
{
    const auto client = m_serverClient.lock();
    if (!client || !m_document)
        return;
    const auto pages =
        client->previewImages(static_cast<unsigned long>(m_document->marketplaceInfo().id),
                              static_cast<int>(previewSize()), static_cast<int>(page));
    // page indexes the answer, so it must be below its size: with three entries, page 3 is
    // dropped. On a null image the preview keeps what it shows.
    if (page < pages.size() && !pages[page].isNull())
        m_form->documentPreview->updatePreviewImage(page, pages[page]);
}

// Only one function is kept: a second call replaces the first, and clicks are ignored while none
// is set.
void DocumentDetailsWidget::registerDownloadFunction(const DocumentFunction& function)
{
    m_download = function;
}

void DocumentDetailsWidget::registerReportAbuseFunction(const DocumentFunction& function)
{
    m_reportAbuse = function;
}

void DocumentDetailsWidget::registerShowLargePreviewFunction(const std::function<void(unsigned long)>& function)
{
    m_form->documentPreview->registerShowLargePreviewFunction(function);
}

// clearUI hides and disables the button, so a click comes with a document set.
void DocumentDetailsWidget::onDownloadClicked()
{
    if (m_download)
        m_download(m_document);
}

void DocumentDetailsWidget::onReportAbuseClicked()
{
    // The link lies in documentDetailsGroup, which is hidden while no worksheet is shown.
    if (m_reportAbuse)
        m_reportAbuse(m_document);
}

// Puts the panel into its empty state but leaves m_document alone: setDocument has already made it
// null, and in the constructor it has not been set yet. Hidden fields are cleared too, so nothing
// of the last worksheet remains in them.
void DocumentDetailsWidget::clearUI()
{
    m_form->labelTitle->setText(QCoreApplication::translate("JXV::marketplace::ui::DocumentDetailsWidget", "Preview"));
    m_form->labelNoDocument->show();
    m_form->documentDetailsGroup->hide();
    m_form->labelDescription->setText(QString());
    m_form->labelDescription->setToolTip(QString());
    m_form->labelUploadDate->setText(QString());
    m_form->widgetDocumentID->setId(0);
    m_form->documentIDGroup->hide();
    m_form->btnDownload->hide();
    m_form->btnDownload->setEnabled(false);
    m_form->documentPreview->clearPreviewImages();
    updateSize();
}

// Takes two turns of the event loop: adjustSize waits until the changed labels can be measured,
// and the width waits until the new height has decided whether the scroll bar is needed. With this
// as context, the calls are dropped if the panel is destroyed first.
void DocumentDetailsWidget::updateSize()
{
    QTimer::singleShot(0, this, [this] {
        adjustSize();
        QTimer::singleShot(0, this, [this] { adjustWidthToScrollArea(); });
    });
}

void DocumentDetailsWidget::adjustWidthToScrollArea()
{
    QWidget* parent = parentWidget();
    if (!parent)
        return;
    int target = parent->width();
    // Inside a QScrollArea the direct parent is the viewport, so the scroll area itself is one
    // level further up.
    if (auto* scrollArea = qobject_cast<QScrollArea*>(parent->parentWidget())) {
        const QScrollBar* bar = scrollArea->verticalScrollBar();
        if (bar && bar->isVisible()) {
            const int contents = scrollArea->contentsRect().width();
            const int barWidth = bar->width();
            // A mismatch means the viewport has not yet made room for the bar. With contents 380
            // and a bar of 16, a viewport still at 380 gives 396, so the target becomes 364; a
            // viewport already at 364 adds up and is used as it is.
            if (parent->width() + barWidth != contents)
                target = contents - barWidth;
        }
    }
    // Stops here once the width fits, which spares the labels and the height another round.
    if (width() == target)
        return;
    setFixedWidth(target);
    const QMargins layoutMargins = m_form->verticalLayout->contentsMargins();
    const QMargins ownMargins = contentsMargins();
    // The labels get what the margins leave: a target of 364 with layout margins of 8 and own
    // margins of 1 on each side gives 346.
    const int labelWidth =
        target - layoutMargins.left() - layoutMargins.right() - ownMargins.left() - ownMargins.right();
    m_form->labelTitle->setFixedWidth(labelWidth);
    m_form->labelDescription->setFixedWidth(labelWidth);
    // Wrapped text changes height with its width, so the height is fitted again once the new label
    // widths are in place.
    QTimer::singleShot(0, this, [this] { adjustSize(); });
}

void DocumentDetailsWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
}

} // namespace JXV::marketplace::ui
