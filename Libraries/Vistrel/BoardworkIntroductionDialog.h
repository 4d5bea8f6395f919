// BoardworkIntroductionDialog, which introduces the board mode in nine pages, seven of them animated.
#pragma once

#include <Vistrel/VistrelExport.h>

#include <QDialog>

#include <functional>
#include <map>
#include <memory>
#include <vector>

class QLabel;
class QCheckBox;
class QPushButton;
class QStackedWidget;

namespace JXV::uibase {

class ImageAnimator;

namespace boardwork {

// Introduces the board mode in nine pages, seven of them animated; the tutorial's link and picture
// call the host's open-example function.
class JXV_VISTREL_EXPORT BoardworkIntroductionDialog : public QDialog
{
    Q_OBJECT

public:
    static constexpr int pageCount = 9;

    BoardworkIntroductionDialog(std::function<void()> openExampleFunction, bool withStartButton, QWidget* parent);
    ~BoardworkIntroductionDialog() override;

    bool isDoNotShowAgainChecked() const;
    void prepareUi();
    void preparePage0();
    void preparePage1();
    void preparePage2();
    void preparePage3();
    void preparePage4();
    void preparePage5();
    void preparePage6();
    void preparePage7();
    void preparePage8();
    void setActivePage(QWidget* page);
    void switchToNextPage();
    void switchToPrevPage();
    void updateNavigationUi();
    void closeAndOpenExample();
    double parentPixelRatio() const;

    bool eventFilter(QObject* watched, QEvent* event) override;

    // For the host and tests: the form's widgets by role.
    QStackedWidget* stackedWidget() const;
    QPushButton* backButton() const;
    QPushButton* nextButton() const;
    QPushButton* closeButton() const;
    QPushButton* startButton() const;
    QCheckBox* doNotShowAgainBox() const;
    const std::vector<QLabel*>& stepLabels() const { return m_stepLabels; }
    std::shared_ptr<ImageAnimator> animator(int page) const;

private:
    void prepareAnimatedPage(int page, QLabel* label, const QString& resource);
    void showTutorialPicture(int height);
    void fitIntoScreen();
    void fitStepTitles(int roomWidth);
    void setStepPointSize(qreal size);
    void scrollPagesWhereTheScreenIsTooSmall();
    void unscrollPages();
    int welcomeWidth() const;

    struct Form;
    Form* m_form;
    std::vector<QLabel*> m_stepLabels;
    std::map<int, std::shared_ptr<ImageAnimator>> m_animators;
    std::function<void()> m_openExampleFunction;
    bool m_withStartButton;
};

} // namespace boardwork
} // namespace JXV::uibase
