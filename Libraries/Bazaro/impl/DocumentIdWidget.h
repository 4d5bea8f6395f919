#pragma once

#include <Bazaro/BazaroExport.h>

#include <QWidget>

class QLabel;
class QToolButton;

namespace JXV::marketplace::ui {

// A worksheet's marketplace id as "#id" with a button that copies it.
class JXV_BAZARO_EXPORT DocumentIdWidget : public QWidget
{
public:
    explicit DocumentIdWidget(QWidget* parent = nullptr);

    void setId(unsigned long id);
    void copyIdToClipboard() const;

    QString text() const;
    QToolButton* copyButton() const { return m_copyButton; }

private:
    QLabel* m_label;
    QToolButton* m_copyButton;
};

} // namespace JXV::marketplace::ui
