#pragma once

#include <Vistrel/VistrelExport.h>

#include <QFrame>
#include <QIcon>
#include <QWidget>

#include <functional>

class QHBoxLayout;
class QLabel;

namespace JXV::uibase {

// The greeting by the time of day, with the user's first name when one is known, beside a day or
// night picture.
class JXV_VISTREL_EXPORT GreetingWidget : public QWidget
{
    Q_OBJECT

public:
    explicit GreetingWidget(QWidget* parent = nullptr);
    ~GreetingWidget() override;

    // Reads the local hour once.
    void initialize(QString userName);
    void setGreetingText(int hour, QString userName);
    void setGreetingIcon(int hour);

    QLabel* greetingTextLabel() const;
    QLabel* greetingIconLabel() const;
    // The resource of the picture shown; empty before setGreetingIcon.
    QString greetingIconPath() const { return m_iconPath; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    struct Form;
    Form* m_form;
    QIcon m_greetingIcon;
    QString m_iconPath;
};

// The framed "Useful links" box: the sample worksheets inside the application (through a callback)
// and three pages of the maker's website, which the desktop's browser opens.
class JXV_VISTREL_EXPORT LinksWidget : public QFrame
{
    Q_OBJECT

public:
    explicit LinksWidget(QWidget* parent = nullptr);

    void registerOpenSampleFcn(std::function<void()> openSamples);

    QLabel* samplesLabel() const { return m_samplesLabel; }

private:
    QLabel* m_samplesLabel;
    std::function<void()> m_openSamplesFcn = [] {};
};

} // namespace JXV::uibase
