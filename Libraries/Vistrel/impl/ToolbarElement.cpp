/*
 * Builds titled toolbar elements and the framed strips that group them. An element starts as a box
 * layout holding its title label, and a subclass appends its own control through layout(). Colours
 * come from one style sheet set during construction, and setHighlight later switches the title
 * between its two rules. The containers take finished widgets, lay them out in one direction and
 * become their parent.
 */
#include "ToolbarElement.h"

#include "ToolbarStyle.h"

#include <Vistrel/Utils.h>

#include <QLabel>
#include <QStyle>
#include <QVariant>

namespace JXV::uibase {

namespace {

// Picks the edge at which the first item of the direction sits: LeftToRight gives AlignLeft,
// BottomToTop gives AlignBottom. A value outside the four enumerators yields an empty alignment.
Qt::Alignment alignmentFor(QBoxLayout::Direction direction)
{
    switch (direction) {
    case QBoxLayout::LeftToRight:
        return Qt::AlignLeft;
    case QBoxLayout::RightToLeft:
        return Qt::AlignRight;
    case QBoxLayout::TopToBottom:
        return Qt::AlignTop;
    case QBoxLayout::BottomToTop:
        return Qt::AlignBottom;
    }
    return {};
}

} // namespace

ToolbarElement::ToolbarElement(const QString& title, bool boldTitle, QBoxLayout::Direction direction)
    : QWidget(nullptr)
{
    auto* layout = new QBoxLayout(direction);
    layout->setAlignment(alignmentFor(direction));
    layout->setContentsMargins(0, 0, 0, 0);

    m_titleLabel = new QLabel(title);
    if (boldTitle)
        utils::applyBoldFont(m_titleLabel);
    layout->addWidget(m_titleLabel);
    setLayout(layout);

    // Every label of the element takes the default colour; only the title carries "highlighted".
    setStyleSheet(QStringLiteral("QLabel { %1 } QLabel[highlighted=true] { %2 }")
                      .arg(QStringLiteral("color: %1;").arg(defaultTitleColor()),
                           QStringLiteral("color: %1;").arg(highlightedTitleColor())));
    setContentsMargins(0, 0, 0, 0);
}

void ToolbarElement::setTitle(const QString& title)
{
    m_titleLabel->setText(title);
}

void ToolbarElement::setHighlight(bool highlighted)
{
    m_titleLabel->setProperty("highlighted", QVariant(highlighted));
    // Qt does not re-evaluate property selectors when a dynamic property changes, so without this
    // unpolish and polish the label would keep its old colour.
    m_titleLabel->style()->unpolish(m_titleLabel);
    m_titleLabel->style()->polish(m_titleLabel);
}

const QString& ToolbarElement::defaultTitleColor() const
{
    return ToolbarStyle::titleColorStr;
}

const QString& ToolbarElement::highlightedTitleColor() const
{
    return ToolbarStyle::highlightedTitleColorStr;
}

ToolbarHeadline::ToolbarHeadline(const QString& title)
    : ToolbarElement(title, true, QBoxLayout::LeftToRight)
{
    titleLabel()->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::Preferred);
    titleLabel()->setAlignment(Qt::AlignCenter);
    // The scaled size is truncated to whole points: 10 becomes 12, and 9 becomes 10 (from 10.8).
    utils::scaleWidgetFontSize(titleLabel(), 1.2f);
}

const QString& ToolbarHeadline::defaultTitleColor() const
{
    return ToolbarStyle::headlineTitleColorStr;
}

BoxLayoutToolbarElementContainer::BoxLayoutToolbarElementContainer(QBoxLayout::Direction direction,
                                                                   const std::vector<QWidget*>& widgets,
                                                                   std::optional<int> margin)
    : QFrame(nullptr)
{
    // The style sheet selects by this object name, which keeps the background and rounding off
    // nested frames with other names.
    setObjectName(ToolbarStyle::elementContainerObjectName);
    setStyleSheet(ToolbarStyle::elementContainerStyleSheet);

    auto* layout = new QBoxLayout(direction);
    // The layout has no widget yet; setLayout below reparents the added widgets to this container,
    // which then deletes them with itself.
    for (QWidget* widget : widgets)
        layout->addWidget(widget);
    layout->setContentsMargins(0, 0, 0, 0);

    // Just a missing margin falls back to 6; an explicit 0 stays 0.
    const int side = margin.value_or(6);
    setContentsMargins(side, side, side, side);
    setLayout(layout);
}

HorizontalToolbarElementContainer::HorizontalToolbarElementContainer(const std::vector<QWidget*>& widgets,
                                                                     std::optional<int> margin)
    : BoxLayoutToolbarElementContainer(QBoxLayout::LeftToRight, widgets, margin)
{
}

VerticalToolbarElementContainer::VerticalToolbarElementContainer(const std::vector<QWidget*>& widgets,
                                                                 std::optional<int> margin)
    : BoxLayoutToolbarElementContainer(QBoxLayout::TopToBottom, widgets, margin)
{
}

} // namespace JXV::uibase
