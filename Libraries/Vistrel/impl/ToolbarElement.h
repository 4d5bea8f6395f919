#pragma once

#include <Vistrel/VistrelExport.h>

#include <QBoxLayout>
#include <QFrame>
#include <QString>
#include <QWidget>

#include <optional>
#include <vector>

class QLabel;

namespace JXV::uibase {

// A titled toolbar element: the title label first in a box layout, derived elements add their control.
class JXV_VISTREL_EXPORT ToolbarElement : public QWidget
{
    Q_OBJECT

public:
    ToolbarElement(const QString& title, bool boldTitle, QBoxLayout::Direction direction);

    void setTitle(const QString& title);
    QLabel* titleLabel() const { return m_titleLabel; }

    virtual void setHighlight(bool highlighted);
    virtual const QString& defaultTitleColor() const;
    virtual const QString& highlightedTitleColor() const;

private:
    QLabel* m_titleLabel = nullptr;
};

// A bold, centred, larger title without a control.
class JXV_VISTREL_EXPORT ToolbarHeadline : public ToolbarElement
{
    Q_OBJECT

public:
    explicit ToolbarHeadline(const QString& title);

    const QString& defaultTitleColor() const override;
};

// A framed, rounded, light-blue strip of elements in one direction.
class JXV_VISTREL_EXPORT BoxLayoutToolbarElementContainer : public QFrame
{
    Q_OBJECT

public:
    // Margins of margin on all sides, 6 without one.
    BoxLayoutToolbarElementContainer(QBoxLayout::Direction direction, const std::vector<QWidget*>& widgets,
                                     std::optional<int> margin);
};

class JXV_VISTREL_EXPORT HorizontalToolbarElementContainer : public BoxLayoutToolbarElementContainer
{
    Q_OBJECT

public:
    HorizontalToolbarElementContainer(const std::vector<QWidget*>& widgets, std::optional<int> margin);
};

class JXV_VISTREL_EXPORT VerticalToolbarElementContainer : public BoxLayoutToolbarElementContainer
{
    Q_OBJECT

public:
    VerticalToolbarElementContainer(const std::vector<QWidget*>& widgets, std::optional<int> margin);
};

} // namespace JXV::uibase
