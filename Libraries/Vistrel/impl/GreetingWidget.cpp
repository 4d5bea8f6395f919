/*
 * Builds two start-screen widgets: a greeting that depends on the hour, and a framed box of links.
 * initialize() reads the clock once and hands the same hour to the text and the icon, so the two
 * agree. The icon is kept as a QIcon and drawn by paintEvent() at the place an empty label
 * reserves for it. In the links box makeLinkLabel() makes the heading and the link lines; the
 * samples link calls a registered function, while the others open outside the application.
 */
#include <Vistrel/impl/GreetingWidget.h>

#include <Vistrel/StartLayerStyle.h>
#include <Vistrel/StartScreenSettings.h>
#include <Vistrel/Utils.h>
#include <Vistrel/impl/Callbacks.h>

#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QMetaObject>
#include <QPainter>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace JXV::uibase {

// Plain pointers to the child widgets, which belong to the widget itself; the destructor frees
// just this struct.
struct GreetingWidget::Form
{
    QHBoxLayout* horizontalLayout = nullptr;
    QLabel* greetingIconLabel = nullptr;
    QLabel* greetingTextLabel = nullptr;

    void setupUi(QWidget* widget)
    {
        if (widget->objectName().isEmpty())
            widget->setObjectName(QStringLiteral("GreetingWidgetForm"));
        widget->resize(727, 108);
        widget->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::Maximum);
        widget->setWindowTitle(QString());
        horizontalLayout = new QHBoxLayout(widget);
        horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
        horizontalLayout->setSpacing(15);
        horizontalLayout->setContentsMargins(0, 12, 0, 0);
        // This spacer and its twin after the text share the free width equally, which keeps the
        // icon and the text centred as a pair.
        horizontalLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
        greetingIconLabel = new QLabel(widget);
        greetingIconLabel->setObjectName(QStringLiteral("greetingIconLabel"));
        greetingIconLabel->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        horizontalLayout->addWidget(greetingIconLabel);
        greetingTextLabel = new QLabel(widget);
        greetingTextLabel->setObjectName(QStringLiteral("greetingTextLabel"));
        greetingTextLabel->setText(QStringLiteral("[Hello, dear customer]"));
        horizontalLayout->addWidget(greetingTextLabel);
        horizontalLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
        QMetaObject::connectSlotsByName(widget);
    }
};

GreetingWidget::GreetingWidget(QWidget* parent) : QWidget(parent), m_form(new Form)
{
    m_form->setupUi(this);
    // The name comes from outside: shown as typed, never read as markup.
    m_form->greetingTextLabel->setTextFormat(Qt::PlainText);
    QPalette palette = m_form->greetingTextLabel->palette();
    palette.setBrush(QPalette::All, QPalette::WindowText, QBrush(StartLayerStyle::headingTextColor, Qt::SolidPattern));
    m_form->greetingTextLabel->setPalette(palette);
}

GreetingWidget::~GreetingWidget() { delete m_form; }

void GreetingWidget::initialize(QString userName)
{
    const int hour = QDateTime::currentDateTime().time().hour();
    setGreetingText(hour, userName);
    setGreetingIcon(hour);
    utils::applyBoldFont(m_form->greetingTextLabel);
    utils::setWidgetFontSize(m_form->greetingTextLabel, 24);
    // Has to match the 32 by 32 target in paintEvent(); the label has no picture of its own and
    // only keeps the space free.
    m_form->greetingIconLabel->setFixedSize(32, 32);
}

void GreetingWidget::setGreetingText(int hour, QString userName)
{
    // "Anna Maria" gives "Anna". An empty name, or one that begins with a space, gives an empty
    // first section and so the greeting without a name.
    const QString firstName = userName.section(QLatin1Char(' '), 0, 0);
    const bool named = !firstName.isEmpty();
    QString text;
    // Hours 4 to 9 are morning and 10 to 18 get "Hello"; the rest, 19 to 23 and 0 to 3, fall to
    // the last branch, so hour 2 still gives "Good evening".
    if (hour >= 4 && hour <= 9)
        text = named ? tr("Good morning") + QStringLiteral(", %1.").arg(firstName)
                     : tr("Good morning! Where would you like to start?");
    else if (hour >= 10 && hour <= 18)
        text = named ? tr("Hello") + QStringLiteral(", %1.").arg(firstName) : tr("Hello! Where would you like to start?");
    else
        text = named ? tr("Good evening") + QStringLiteral(", %1.").arg(firstName)
                     : tr("Good evening! Where would you like to start?");
    m_form->greetingTextLabel->setText(text);
}

void GreetingWidget::setGreetingIcon(int hour)
{
    // Day spans the first two ranges of setGreetingText() together; if the limits 4 or 18 change
    // there, they have to change here too.
    m_iconPath = hour >= 4 && hour <= 18 ? QStringLiteral(":/StartLayer/greeting_day.svg")
                                         : QStringLiteral(":/StartLayer/greeting_night.svg");
    m_greetingIcon = QIcon(m_iconPath);
    update();
}

QLabel* GreetingWidget::greetingTextLabel() const { return m_form->greetingTextLabel; }

QLabel* GreetingWidget::greetingIconLabel() const { return m_form->greetingIconLabel; }

void GreetingWidget::paintEvent(QPaintEvent* event)
{
    {
        // The inner block destroys the painter before the base class call, so it is no longer
        // active on the widget by then.
        QPainter painter(this);
        // The position is read at each paint, so the picture follows the label when the layout
        // moves it.
        const QRect target(m_form->greetingIconLabel->pos(), QSize(32, 32));
        m_greetingIcon.paint(&painter, target, Qt::AlignCenter, QIcon::Normal, QIcon::Off);
    }
    QWidget::paintEvent(event);
}

namespace {

// The label stays on one line unless the text brings its own break. Where external is false, a
// caller that wants clicks has to connect linkActivated itself. The parent owns the label.
QLabel* makeLinkLabel(QFrame* parent, Qt::TextInteractionFlags interaction, bool external, int pointSize,
                      const QString& text)
{
    auto* label = new QLabel(parent);
    label->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    label->setWordWrap(false);
    label->setAlignment(Qt::AlignLeft);
    label->setMouseTracking(false);
    label->setTextInteractionFlags(interaction);
    if (external)
        utils::openLinksWithUrlOpener(label);
    utils::setWidgetFontSize(label, pointSize);
    label->setText(text);
    return label;
}

} // namespace

LinksWidget::LinksWidget(QWidget* parent) : QFrame(parent)
{
    const QString bullet = QStringLiteral("<span style='color: #0000ff;'>%1</span>").arg(QChar(0x2022));
    // The three-argument arg() calls below fill this in one pass, so a percent escape in an
    // address is not taken for a place marker.
    const QString linkForm = QStringLiteral("%1 <a href=\"%2\">%3</a>");
    const QString website = QString::fromLatin1(StartScreenSettings::websiteUrl);

    auto* heading = makeLinkLabel(this, Qt::NoTextInteraction, false, 16,
                                  QStringLiteral("<span color=%1>%2</span>")
                                      .arg(StartLayerStyle::headingTextColor.name(), tr("Useful links")));
    // The href is a token, not an address: a click emits linkActivated with it, and the handler
    // below ignores the value.
    m_samplesLabel = makeLinkLabel(this, Qt::LinksAccessibleByMouse, false, 11,
                                   QStringLiteral("%1 <a href=\"OPEN_SAMPLE_ZADOZUDEVS\">%2</a>")
                                       .arg(bullet, tr("Zadozudev examples")));
    auto* academy = makeLinkLabel(
        this, Qt::LinksAccessibleByMouse, true, 11,
        linkForm.arg(bullet, QString::fromLatin1(StartScreenSettings::academyUrl),
                     tr("Tutorial videos from our academy<br/>&nbsp;&nbsp;(German)")));
    auto* webinars = makeLinkLabel(this, Qt::LinksAccessibleByMouse, true, 11,
                                   linkForm.arg(bullet, website + QLatin1String(StartScreenSettings::webinarsPath),
                                                tr("Our next free webinars (German)")));
    auto* faq = makeLinkLabel(this, Qt::LinksAccessibleByMouse, true, 11,
                              linkForm.arg(bullet, website + QLatin1String(StartScreenSettings::faqPath),
                                           tr("Frequently asked questions (German)")));
    academy->setObjectName(QStringLiteral("academyLinkLabel"));
    webinars->setObjectName(QStringLiteral("webinarsLinkLabel"));
    faq->setObjectName(QStringLiteral("faqLinkLabel"));

    // The member is looked up at click time, so a function registered later is the one called;
    // until then the default does nothing.
    connect(m_samplesLabel, &QLabel::linkActivated, this, [this](const QString&) { m_openSamplesFcn(); });

    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(12);
    layout->setContentsMargins(12, 12, 12, 12);
    for (QLabel* label : {heading, m_samplesLabel, academy, webinars, faq})
        layout->addWidget(label);

    // The id limits the border to a frame named linksWidget; labels are QFrames as well, and a
    // plain QFrame rule would put a border round each of them.
    utils::appendStyleSheet(this, QStringLiteral("QFrame#linksWidget{ border: %1 solid %2; border-radius: %3; }")
                                      .arg(QStringLiteral("2px"), QStringLiteral("#ACC5DC"),
                                           StartLayerStyle::borderRadiusCssString));
}

void LinksWidget::registerOpenSampleFcn(std::function<void()> openSamples)
{
    // Calling an empty std::function throws, so the argument goes through callableOrNoOp() before
    // it is stored for the click.
    m_openSamplesFcn = callableOrNoOp(std::move(openSamples), "open samples");
}

} // namespace JXV::uibase
