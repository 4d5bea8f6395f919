// Toolbar, a small toolbar that shows one content widget made by a factory where a positioner says.
#pragma once

#include <Vistrel/VistrelExport.h>

#include <Core/Signals/Signal.h>

#include <QPoint>
#include <QSize>
#include <QWidget>

#include <functional>

class QToolButton;
class QVBoxLayout;

namespace JXV::uibase {

// A small toolbar that shows one content widget made by a factory and keeps itself where the
// positioner says, with an optional close button and drop shadow. The position trigger moves it
// again; the content trigger (second constructor) replaces the content.
class JXV_VISTREL_EXPORT Toolbar : public QWidget
{
    Q_OBJECT

public:
    // An empty factory or positioner throws BaseException naming it, before any widget exists.
    Toolbar(const std::function<QWidget*()>& contentFactory, const std::function<QPoint(QSize)>& positioner,
            const Signals::Signal<>& positionTrigger, bool hasShadow, std::function<void()> closeCallback,
            QWidget* parent);
    Toolbar(const std::function<QWidget*()>& contentFactory, const std::function<QPoint(QSize)>& positioner,
            const Signals::Signal<>& positionTrigger, const Signals::Signal<>& contentTrigger, bool hasShadow,
            std::function<void()> closeCallback, QWidget* parent);
    ~Toolbar() override;

    // A factory that answers null (or throws) leaves the current content in place.
    void updateContent();
    virtual void updatePosition();
    const std::function<QPoint(QSize)>& positioner() const;

    bool eventFilter(QObject* watched, QEvent* event) override;

    QWidget* content() const { return m_content; }
    QToolButton* closeButton() const { return m_closeButton; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    // Moves to the point the positioner gives for size; what it throws is logged.
    void moveToPositionerPoint(QSize size);

private:
    std::function<void()> m_closeCallback;
    QToolButton* m_closeButton = nullptr;
    int m_closeButtonTopOffset = 6;
    int m_closeButtonRightOffset = 6;
    QVBoxLayout* m_contentLayout = nullptr;
    QWidget* m_content = nullptr;
    std::function<QWidget*()> m_contentFactory;
    nod::scoped_connection m_contentTriggerConnection;
    std::function<QPoint(QSize)> m_positioner;
    nod::scoped_connection m_positionTriggerConnection;
};

} // namespace JXV::uibase
