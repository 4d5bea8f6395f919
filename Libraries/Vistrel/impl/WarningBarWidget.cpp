/*
 * Builds and runs a bar that shows one warning text with an icon and a close button.
 * WarningBarForm creates the child widgets and layouts, and WarningBarWidget drives them. New text
 * passes through a link filter, then shows or hides the bar and, in the AutoHide mode, starts a
 * single-shot timer. The timer and the close button both lead to fadeOut, and
 * warningUpdateFinished tells listeners about a fade.
 */
#include <Vistrel/WarningBarWidget.h>

#include <Vistrel/Utils.h>

#include <Core/RichTextLinks.h>

#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace JXV::uibase {

namespace {

// The selector uses the group box's object name, so the rule leaves the labels and button inside
// alone; it must stay equal to the name set in setupUi.
const char* const warningSheet =
    "#sectionWarning { background-color: #FFFAEB; border: 0px; border-bottom: 1px solid #E3D2AB; }";
const char* const criticalSheet =
    "#sectionWarning { background-color: #E18313; border: 0px; border-bottom: 1px solid #E3D2AB; }";

} // namespace

void WarningBarForm::setupUi(QWidget* bar)
{
    if (bar->objectName().isEmpty())
        bar->setObjectName(QStringLiteral("WarningBarForm"));
    bar->resize(727, 37);
    bar->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);

    verticalLayout = new QVBoxLayout(bar);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    verticalLayout->setSpacing(0);
    verticalLayout->setContentsMargins(0, 0, 0, 0);

    sectionWarning = new QGroupBox(bar);
    sectionWarning->setObjectName(QStringLiteral("sectionWarning"));
    sectionWarning->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    sectionWarning->setStyleSheet(QStringLiteral("#sectionWarning {\n"
                                                 "  background-color: #FFFAEB;\n"
                                                 "  border: 0px;\n"
                                                 "  border-bottom: 1px solid #E3D2AB;\n"
                                                 "}"));

    gridLayout = new QGridLayout(sectionWarning);
    gridLayout->setObjectName(QStringLiteral("gridLayout"));
    gridLayout->setHorizontalSpacing(6);
    gridLayout->setContentsMargins(bar->style()->pixelMetric(QStyle::PM_LayoutLeftMargin), 6,
                                   bar->style()->pixelMetric(QStyle::PM_LayoutRightMargin), 6);

    labelWarningIcon = new QLabel(sectionWarning);
    labelWarningIcon->setObjectName(QStringLiteral("labelWarningIcon"));
    labelWarningIcon->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
    labelWarningIcon->setMaximumSize(24, 24);
    labelWarningIcon->setScaledContents(true);
    labelWarningIcon->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    gridLayout->addWidget(labelWarningIcon, 0, 0);

    labelWarningText = new QLabel(sectionWarning);
    labelWarningText->setObjectName(QStringLiteral("labelWarningText"));
    labelWarningText->setWordWrap(true);
    utils::openLinksWithUrlOpener(labelWarningText);
    gridLayout->addWidget(labelWarningText, 0, 1);

    btnClose = new QPushButton(sectionWarning);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    btnClose->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    QFont font = btnClose->font();
    font.setBold(true);
    font.setWeight(75);
    btnClose->setFont(font);
    btnClose->setText(QStringLiteral("x"));
    btnClose->setIconSize(QSize(12, 12));
    gridLayout->addWidget(btnClose, 0, 2);

    verticalLayout->addWidget(sectionWarning);
    // Needs labelWarningIcon and labelWarningText to exist, so it runs after they have been
    // created.
    retranslateUi(bar);
}

void WarningBarForm::retranslateUi(QWidget* bar)
{
    bar->setWindowTitle(QString());
    labelWarningIcon->setText(QString());
    labelWarningText->setText(QString());
}

WarningBarWidget::WarningBarWidget(QWidget* parent, ViewMode mode)
    : QWidget(parent), m_ui(std::make_unique<WarningBarForm>()), m_mode(mode)
{
    // Must come first: the icon, the button connection, updateUi and setText all use the widgets
    // created here.
    m_ui->setupUi(this);
    m_ui->labelWarningIcon->setPixmap(QIcon(QStringLiteral(":/icons/common/sign_warning_24px.png")).pixmap(24, 24));
    m_timer.setSingleShot(true);
    m_timer.setInterval(autoHideMs);
    connect(&m_timer, &QTimer::timeout, this, &WarningBarWidget::fadeOut);
    utils::applyFlatButtonStyle(m_ui->btnClose, false, QStringLiteral("transparent"), QStringLiteral("transparent"),
                                QStringLiteral("transparent"));
    connect(m_ui->btnClose, &QPushButton::clicked, this, &WarningBarWidget::fadeOut);
    updateUi();
    setText(QString());
    // An explicit hide keeps the bar hidden when its parent is shown; otherwise Qt would show it
    // along with the parent.
    hide();
    m_ui->sectionWarning->setStyleSheet(QLatin1String(warningSheet));
}

WarningBarWidget::~WarningBarWidget() = default;

void WarningBarWidget::setText(const QString& text)
{
    // Warnings come from servers too: only their web links stay clickable.
    const QString shown = withWebLinksOnly(text);
    // Compared after filtering, as the label holds filtered text. An unchanged text neither
    // restarts the timer nor fades the bar in again.
    if (shown == m_ui->labelWarningText->text())
        return;
    // Shown or not by the bar's own state, so a bar in a window not yet shown fades in once.
    const bool wasVisible = !isHidden();
    // A countdown begun for the previous text must not fade out the new one.
    m_timer.stop();
    m_ui->labelWarningText->setText(shown);
    if (shown.isEmpty()) {
        // An empty text hides the bar at once, with no fade and no warningUpdateFinished.
        if (wasVisible)
            hide();
        return;
    }
    if (!wasVisible) {
        show();
        utils::startWidgetOpacityFadeAnimation(this, 0.1f, 1.0f, 250, false, {});
        Q_EMIT warningUpdateFinished();
    }
    // Reached for a bar already showing too, so each new text gets the full autoHideMs.
    if (m_mode == AutoHide)
        m_timer.start();
}

QString WarningBarWidget::text() const
{
    return m_ui->labelWarningText->text();
}

void WarningBarWidget::setInfoType(InfoType type)
{
    // Any type other than Warning gets the critical sheet.
    m_ui->sectionWarning->setStyleSheet(QLatin1String(type == Warning ? warningSheet : criticalSheet));
}

void WarningBarWidget::setViewMode(ViewMode mode)
{
    // Updates the button at once but leaves the timer alone; setText reads the mode when a
    // different text arrives.
    m_mode = mode;
    updateUi();
}

void WarningBarWidget::updateUi()
{
    m_ui->btnClose->setVisible(m_mode == Closable);
}

void WarningBarWidget::fadeIn()
{
    utils::startWidgetOpacityFadeAnimation(this, 0.1f, 1.0f, 250, false, {});
    Q_EMIT warningUpdateFinished();
}

void WarningBarWidget::fadeOut()
{
    // The signal goes out from the callback given to the animation, unlike in fadeIn, which emits
    // right after starting it.
    utils::startWidgetOpacityFadeAnimation(this, 1.0f, 0.0f, 1000, true, [this] { Q_EMIT warningUpdateFinished(); });
}

} // namespace JXV::uibase
