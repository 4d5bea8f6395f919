// WordWrapLabel, a read-only rich-text label whose height follows its wrapped text.
#pragma once

#include <Vistrel/VistrelExport.h>

#include <QTextBrowser>

namespace JXV::uibase {

// A read-only rich-text label without background or frame whose height follows its wrapped text.
class JXV_VISTREL_EXPORT WordWrapLabel : public QTextBrowser
{
public:
    explicit WordWrapLabel(QWidget* parent = nullptr);
    WordWrapLabel(const QString& text, QWidget* parent = nullptr);

    virtual int fixedHeight() const;

    void initStyleSheet(const QString& extra);
    void setText(const QString& text);
    void setAlignment(Qt::Alignment alignment);
    void setTopMargin(int margin);
    void setFixedWidth(int width);
    void updateHeight();
    QSize minimumSizeHint() const override;

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void init();

    Qt::Alignment m_alignment = Qt::AlignLeft;
    int m_topMargin = 0;
    bool m_fixedWidthSet = false;
};

} // namespace JXV::uibase
