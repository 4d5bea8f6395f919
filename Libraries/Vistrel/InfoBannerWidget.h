// InfoBannerWidget, a banner above or inside a window with an icon, rich text and buttons.
#pragma once

#include <Vistrel/VistrelExport.h>

#include <QMetaObject>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

class QColor;
class QGridLayout;
class QGroupBox;
class QLabel;
class QPainter;
class QPushButton;
class QVBoxLayout;

namespace JXV::uibase {

// The banner's form "InfoBannerForm": icon, rich text, an optional function button and a close button.
struct InfoBannerForm
{
    QVBoxLayout* verticalLayout = nullptr;
    QGroupBox* sectionInfo = nullptr;
    QGridLayout* gridLayout = nullptr;
    QLabel* labelIcon = nullptr;
    QLabel* labelText = nullptr;
    QPushButton* btnExecuteFunction = nullptr;
    QPushButton* btnClose = nullptr;

    void setupUi(QWidget* banner);
    void retranslateUi(QWidget* banner);
};

// A banner above or inside a window: icon and colours by info type, a word-wrapped rich text with
// links, an optional button running the host's action, a close button; it can be highlighted for a
// while and keeps its height fitted to its text.
class JXV_VISTREL_EXPORT InfoBannerWidget : public QWidget
{
    Q_OBJECT

public:
    enum InfoType : int
    {
        Information = 0,
        InformationInverted = 1,
        Warning = 2,
        Critical = 3,
    };

    InfoBannerWidget(InfoType type, QWidget* parent);
    ~InfoBannerWidget() override;

    void setInfoType(InfoType type);
    InfoType infoType() const { return m_type; }
    void setText(const QString& text);
    QString text() const;

    void enableFunctionButton(QString text, std::function<void()> function);
    void disableFunctionButton();

    void highlightForDuration(int ms);
    void setHighlighting(bool on);
    bool isHighlighted() const { return m_highlighted; }

    QString sectionInfoStyleSheet() const;
    QString backgroundColorString() const;
    QColor backgroundColor() const;
    QColor borderColor() const;
    void renderLowerBorder(QPainter* painter);

    QSize sizeHint() const override;

Q_SIGNALS:
    void closedByUser();

public Q_SLOTS:
    void onBtnCloseClicked();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void applyLook();
    void restyleSection();

    std::unique_ptr<InfoBannerForm> m_ui;
    InfoType m_type = Information;
    bool m_highlighted = false;
    std::function<void()> m_function;
    QMetaObject::Connection m_functionConnection;
};

} // namespace JXV::uibase
