#pragma once

#include <Bazaro/BazaroExport.h>

#include <QDialog>

class QLabel;
class QPushButton;

namespace JXV::marketplace::ui {

class DocumentIdWidget;

// Tells the teacher that the upload worked and which id the new marketplace worksheet got.
class JXV_BAZARO_EXPORT DocumentIdDialog : public QDialog
{
public:
    DocumentIdDialog(unsigned long documentId, QString message, QWidget* parent);

    QLabel* messageLabel() const { return m_message; }
    DocumentIdWidget* idWidget() const { return m_idWidget; }
    QPushButton* okButton() const { return m_ok; }

private:
    QLabel* m_message;
    DocumentIdWidget* m_idWidget;
    QPushButton* m_ok;
};

} // namespace JXV::marketplace::ui
