// WarningBarWidget, a one-line warning above a window's content that fades in and out.
#pragma once

#include <Vistrel/VistrelExport.h>

#include <QString>
#include <QTimer>
#include <QWidget>

#include <memory>

class QGridLayout;
class QGroupBox;
class QLabel;
class QPushButton;
class QVBoxLayout;

namespace JXV::uibase {

// The bar's form "WarningBarForm": warning icon, rich text and an optional close button.
struct WarningBarForm
{
    QVBoxLayout* verticalLayout = nullptr;
    QGroupBox* sectionWarning = nullptr;
    QGridLayout* gridLayout = nullptr;
    QLabel* labelWarningIcon = nullptr;
    QLabel* labelWarningText = nullptr;
    QPushButton* btnClose = nullptr;

    void setupUi(QWidget* bar);
    void retranslateUi(QWidget* bar);
};

// A one-line warning above a window's content: hidden without text, fades in when a text arrives and
// out again, ten seconds later (AutoHide) or on its close button (Closable).
class JXV_VISTREL_EXPORT WarningBarWidget : public QWidget
{
    Q_OBJECT

public:
    enum ViewMode : int
    {
        AutoHide = 0,
        Closable = 1,
    };
    enum InfoType : int
    {
        Warning = 0,
        Critical = 1,
    };

    static constexpr int autoHideMs = 10000;

    WarningBarWidget(QWidget* parent, ViewMode mode);
    ~WarningBarWidget() override;

    void setText(const QString& text);
    QString text() const;
    void setInfoType(InfoType type);
    void setViewMode(ViewMode mode);
    ViewMode viewMode() const { return m_mode; }
    void updateUi();

    // The fade-out timer, for callers that watch the bar.
    const QTimer& fadeOutTimer() const { return m_timer; }

Q_SIGNALS:
    void warningUpdateFinished();

public Q_SLOTS:
    void fadeIn();
    void fadeOut();

private:
    QTimer m_timer;
    std::unique_ptr<WarningBarForm> m_ui;
    ViewMode m_mode;
};

} // namespace JXV::uibase
