#pragma once

#include <Vistrel/VistrelExport.h>

#include <QIcon>
#include <QToolButton>

#include <functional>

class QLabel;

namespace JXV::uibase {

// The start screen's tile: a square icon above a word-wrapped caption, highlighted in a
// semi-transparent blue on hover, focus and press.
class JXV_VISTREL_EXPORT StartActionButton : public QToolButton
{
    Q_OBJECT

public:
    explicit StartActionButton(QWidget* parent = nullptr);

    // Each call adds one more connection of clicked() to onClicked.
    void initialize(QString text, QString iconPath, int iconSize, std::function<void()> onClicked);
    // Renders the icon for the device pixel ratio of the screen the window is on.
    void updatePixmap();
    void setText(const QString& text);
    QString text() const;
    void onDpiScaleChanged();
    QSize sizeHint() const override;

    QLabel* iconLabel() const { return m_iconLabel; }
    QLabel* captionLabel() const { return m_captionLabel; }

private:
    QLabel* m_iconLabel;
    QLabel* m_captionLabel;
    QIcon m_icon;
    int m_iconSize = 0;
};

} // namespace JXV::uibase
