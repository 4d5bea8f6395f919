/*
 * Implements a banner with an icon, a text, an optional action button and a close button, coloured
 * by its type. A fixed table maps the type to an icon and colours; applyLook() sets the icon and
 * text colour, and restyleSection() rebuilds the section's style sheet, which also depends on the
 * highlight flag. The widget fixes its own height: showing or resizing it measures the wrapped
 * text at the label's current width and applies the result.
 */
#include <Vistrel/InfoBannerWidget.h>

#include <Vistrel/Utils.h>

#include <Core/BaseException.h>

#include <QColor>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QLayout>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpression>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

namespace JXV::uibase {

namespace {

struct Look
{
    const char* icon;
    const char* background;
    const char* highlighted;
    const char* border;
};

// The look of a type; null for values outside the table.
const Look* lookOf(int type)
{
    // Rows are found by the numeric value of the type, so their order must match the enum, and the
    // bound in the return below must grow with the table.
    static const Look looks[] = {
        {":/icons/common/sign_info.png", "#6184A8", "#255A91", "#000000"},
        {":/icons/common/sign_info.png", "#6184A8", "#255A91", "#000000"},
        {":/icons/common/sign_warning_32px.png", "#FFFAEB", "#FCD356", "#E3D2AB"},
        {":/icons/common/sign_warning_32px.png", "#E18313", "#E15913", "#E3D2AB"},
    };
    return type >= 0 && type < 4 ? &looks[type] : nullptr;
}

} // namespace

void InfoBannerForm::setupUi(QWidget* banner)
{
    if (banner->objectName().isEmpty())
        banner->setObjectName(QStringLiteral("InfoBannerForm"));
    banner->resize(727, 49);
    banner->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::Maximum);

    verticalLayout = new QVBoxLayout(banner);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    verticalLayout->setSpacing(0);
    verticalLayout->setContentsMargins(0, 0, 0, 0);

    sectionInfo = new QGroupBox(banner);
    // The style sheet from sectionInfoStyleSheet() selects the group box by this object name;
    // under another name the background colour would not be applied.
    sectionInfo->setObjectName(QStringLiteral("sectionInfo"));
    sectionInfo->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);

    gridLayout = new QGridLayout(sectionInfo);
    gridLayout->setObjectName(QStringLiteral("gridLayout"));
    gridLayout->setHorizontalSpacing(12);
    const int side = banner->style()->pixelMetric(QStyle::PM_LayoutLeftMargin);
    gridLayout->setContentsMargins(side, 6, banner->style()->pixelMetric(QStyle::PM_LayoutRightMargin), 2);

    labelIcon = new QLabel(sectionInfo);
    labelIcon->setObjectName(QStringLiteral("labelIcon"));
    labelIcon->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    labelIcon->setScaledContents(true);
    labelIcon->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    gridLayout->addWidget(labelIcon, 0, 0);

    labelText = new QLabel(sectionInfo);
    labelText->setObjectName(QStringLiteral("labelText"));
    labelText->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::Maximum);
    labelText->setWordWrap(true);
    utils::openLinksWithUrlOpener(labelText);
    gridLayout->addWidget(labelText, 0, 1);

    btnExecuteFunction = new QPushButton(sectionInfo);
    btnExecuteFunction->setObjectName(QStringLiteral("btnExecuteFunction"));
    btnExecuteFunction->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    btnExecuteFunction->setText(QStringLiteral("[Execute injected functionality]"));
    gridLayout->addWidget(btnExecuteFunction, 0, 2);

    btnClose = new QPushButton(sectionInfo);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    btnClose->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    btnClose->setMinimumSize(20, 20);
    btnClose->setIcon(QIcon(QStringLiteral(":/icons/common/close.png")));
    btnClose->setIconSize(QSize(12, 12));
    gridLayout->addWidget(btnClose, 0, 3);

    verticalLayout->addWidget(sectionInfo);
    retranslateUi(banner);
}

void InfoBannerForm::retranslateUi(QWidget* banner)
{
    banner->setWindowTitle(QString());
    labelIcon->setText(QString());
    labelText->setText(QString());
}

// The form has to be set up before applyLook(), which writes to its labels.
InfoBannerWidget::InfoBannerWidget(InfoType type, QWidget* parent)
    : QWidget(parent), m_ui(std::make_unique<InfoBannerForm>()), m_type(type)
{
    m_ui->setupUi(this);
    applyLook();
    m_ui->btnExecuteFunction->setAttribute(Qt::WA_LayoutUsesWidgetRect);
    m_ui->btnClose->setAttribute(Qt::WA_LayoutUsesWidgetRect);
    m_ui->btnExecuteFunction->hide();
    utils::applyFlatButtonStyle(m_ui->btnClose, false, QStringLiteral("transparent"), QStringLiteral("transparent"),
                                QStringLiteral("transparent"));
    connect(m_ui->btnClose, &QPushButton::clicked, this, &InfoBannerWidget::onBtnCloseClicked);
    setText(QString());
}

InfoBannerWidget::~InfoBannerWidget() = default;

void InfoBannerWidget::setInfoType(InfoType type)
{
    if (type == m_type)
        return;
    m_type = type;
    applyLook();
}

// Must run whenever m_type changes, since the icon, the text colour and the background all follow
// from it. A type outside the table gets an empty pixmap instead of keeping the former icon.
void InfoBannerWidget::applyLook()
{
    const Look* look = lookOf(m_type);
    if (look)
        m_ui->labelIcon->setPixmap(QIcon(QLatin1String(look->icon)).pixmap(QSize(32, 32), QIcon::Normal, QIcon::Off));
    else
        m_ui->labelIcon->setPixmap(QPixmap());
    m_ui->labelText->setStyleSheet(m_type == InformationInverted ? QStringLiteral("QLabel { color: white; }")
                                                                 : QString());
    restyleSection();
}

void InfoBannerWidget::restyleSection()
{
    m_ui->sectionInfo->setStyleSheet(sectionInfoStyleSheet());
}

void InfoBannerWidget::setText(const QString& text)
{
    m_ui->labelText->setText(text);
}

QString InfoBannerWidget::text() const
{
    return m_ui->labelText->text();
}

// Text and function belong together: if just one is missing, a warning is logged and the button
// stays hidden. With both missing it is hidden silently, which is how disableFunctionButton()
// works.
void InfoBannerWidget::enableFunctionButton(QString text, std::function<void()> function)
{
    if (text.isEmpty() && function)
        JXV_WARN("Tried to enable button without setting text!");
    else if (!text.isEmpty() && !function)
        JXV_WARN("Tried to enable button without setting function!");

    // Without this, each further call would add a connection and one click would run the function
    // several times.
    if (m_functionConnection)
        disconnect(m_functionConnection);
    m_function = std::move(function);
    m_ui->btnExecuteFunction->setText(text);
    m_ui->btnExecuteFunction->setVisible(!text.isEmpty() && m_function);
    if (m_function)
        m_functionConnection = connect(m_ui->btnExecuteFunction, &QPushButton::clicked, this, [this] {
            if (m_function)
                m_function();
        });
}

void InfoBannerWidget::disableFunctionButton()
{
    enableFunctionButton(QString(), {});
}

void InfoBannerWidget::highlightForDuration(int ms)
{
    setHighlighting(true);
    // Passing this as context drops the pending call if the banner is destroyed before the time is
    // up.
    QTimer::singleShot(ms, this, [this] { setHighlighting(false); });
}

void InfoBannerWidget::setHighlighting(bool on)
{
    m_highlighted = on;
    restyleSection();
}

QString InfoBannerWidget::sectionInfoStyleSheet() const
{
    return QStringLiteral("#sectionInfo { background-color: %1; border: 0px; }").arg(backgroundColorString());
}

QString InfoBannerWidget::backgroundColorString() const
{
    const Look* look = lookOf(m_type);
    if (!look)
        return QString();
    return QLatin1String(m_highlighted ? look->highlighted : look->background);
}

QColor InfoBannerWidget::backgroundColor() const
{
    return QColor(backgroundColorString());
}

QColor InfoBannerWidget::borderColor() const
{
    const Look* look = lookOf(m_type);
    return look ? QColor(QLatin1String(look->border)) : QColor();
}

void InfoBannerWidget::renderLowerBorder(QPainter* painter)
{
    if (!painter)
        return;
    // Moves the painter's window rectangle to the origin: a window at (10, 20) of 300 x 40 becomes
    // (0, 0) of 300 x 40. QRect::bottom() is then 39, so the border fills the last pixel row.
    const QRect area = painter->window().translated(-painter->window().topLeft());
    painter->fillRect(area, backgroundColor());
    painter->fillRect(QRect(area.left(), area.bottom(), area.width(), 1), borderColor());
}

void InfoBannerWidget::onBtnCloseClicked()
{
    close();
    // Emitted after close() and from this click handler, so a plain close() from code does not
    // report a user action.
    Q_EMIT closedByUser();
}

// Takes the widget's normal hint and swaps the tallest item's height for the one really needed.
// With a normal hint of 50, a label hint of 40, other items up to 32 and text that wraps to 48,
// tallest is 40 and height 48, giving 50 + 48 - 40 = 58.
QSize InfoBannerWidget::sizeHint() const
{
    static const QRegularExpression lineBreak(QStringLiteral("<br>"), QRegularExpression::CaseInsensitiveOption);
    QString text = m_ui->labelText->text();
    // QFontMetrics measures plain text, so the HTML breaks have to become newlines to count as
    // lines.
    text.replace(lineBreak, QStringLiteral("\n"));
    const QFontMetrics metrics(m_ui->labelText->font());
    int height = metrics.boundingRect(QRect(0, 0, m_ui->labelText->width(), 9999), Qt::TextWordWrap, text).height();

    int tallest = 0;
    QLayout* layout = m_ui->sectionInfo->layout();
    for (int i = 0; i < layout->count(); ++i) {
        QWidget* widget = layout->itemAt(i)->widget();
        if (!widget)
            continue;
        const int hint = widget->sizeHint().height();
        tallest = std::max(tallest, hint);
        // The label's own hint is left out because its height was measured above for the actual
        // width.
        if (widget != m_ui->labelText)
            height = std::max(height, hint);
    }
    QSize hint = QWidget::sizeHint();
    hint.setHeight(hint.height() + height - tallest);
    return hint;
}

void InfoBannerWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const int wanted = sizeHint().height();
    // setFixedHeight() causes another resize event; the comparison ends that cycle once the height
    // fits.
    if (height() != wanted)
        setFixedHeight(wanted);
}

void InfoBannerWidget::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    setFixedHeight(sizeHint().height());
}

} // namespace JXV::uibase
