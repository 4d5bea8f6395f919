/*
 * Builds the widgets and layouts of a small dialog with instructions on the left, a picture label
 * on the right and a button row below. setupUi() creates them, then calls retranslateUi() for the
 * texts and connects the button box to the dialog. The pointers are null until setupUi() has run.
 * They own nothing: the widgets and layouts belong to the dialog through Qt's parent relation and
 * go with it.
 */
#pragma once

#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace JXV::uibase {

// The QR connect dialog's form "NimbetDialogForm": four steps beside the QR code, and a Close button.
struct NimbetDialogForm
{
    // Outermost layout, with the steps and the code above the button row. NimbetDialog activates
    // it to get real sizes before scaling the picture.
    QVBoxLayout* verticalLayout_2 = nullptr;
    QHBoxLayout* horizontalLayout_2 = nullptr;
    QVBoxLayout* verticalLayout = nullptr;
    QLabel* labelQuestion = nullptr;
    QLabel* labelStep_1 = nullptr;
    QLabel* labelStep_2 = nullptr;
    QLabel* labelStep_4 = nullptr;
    QLabel* labelStep_3 = nullptr;
    QLabel* QR_Image = nullptr;
    QHBoxLayout* horizontalLayout = nullptr;
    QDialogButtonBox* buttonBox = nullptr;

    void setupUi(QDialog* dialog)
    {
        if (dialog->objectName().isEmpty())
            dialog->setObjectName(QStringLiteral("NimbetDialogForm"));
        dialog->setWindowModality(Qt::NonModal);
        dialog->resize(600, 250);
        dialog->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        dialog->setMinimumSize(600, 250);

        verticalLayout_2 = new QVBoxLayout(dialog);
        verticalLayout_2->setObjectName(QStringLiteral("verticalLayout_2"));
        verticalLayout_2->setSpacing(12);
        // Ties the dialog to its layout's size hint, so the user cannot resize it and it follows
        // the content, for example longer translations.
        verticalLayout_2->setSizeConstraint(QLayout::SetFixedSize);

        // Created without a parent; addLayout() below hands the inner layouts to the outer one.
        horizontalLayout_2 = new QHBoxLayout();
        horizontalLayout_2->setObjectName(QStringLiteral("horizontalLayout_2"));
        verticalLayout = new QVBoxLayout();
        verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
        verticalLayout->setSpacing(13);

        labelQuestion = new QLabel(dialog);
        labelQuestion->setObjectName(QStringLiteral("labelQuestion"));
        labelQuestion->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        labelQuestion->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        labelQuestion->setWordWrap(true);
        verticalLayout->addWidget(labelQuestion);

        // The third and fourth steps' names are swapped; the steps still read 1 to 4 from the top.
        for (QLabel** step : {&labelStep_1, &labelStep_2, &labelStep_4, &labelStep_3}) {
            *step = new QLabel(dialog);
            (*step)->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::Fixed);
            (*step)->setIndent(2);
            verticalLayout->addWidget(*step);
        }
        labelStep_1->setObjectName(QStringLiteral("labelStep_1"));
        labelStep_2->setObjectName(QStringLiteral("labelStep_2"));
        labelStep_4->setObjectName(QStringLiteral("labelStep_4"));
        labelStep_3->setObjectName(QStringLiteral("labelStep_3"));
        horizontalLayout_2->addLayout(verticalLayout);

        QR_Image = new QLabel(dialog);
        QR_Image->setObjectName(QStringLiteral("QR_Image"));
        QR_Image->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        // Gives the code at least 200 x 200 pixels. NimbetDialog scales its image to this label's
        // size, so this also affects how large the code appears.
        QR_Image->setMinimumSize(200, 200);
        QR_Image->setAlignment(Qt::AlignCenter);
        // Stands in until a pixmap is set, which replaces the text; retranslateUi() leaves it
        // alone.
        QR_Image->setText(QStringLiteral("TextLabel"));
        horizontalLayout_2->addWidget(QR_Image);
        verticalLayout_2->addLayout(horizontalLayout_2);

        horizontalLayout = new QHBoxLayout();
        horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
        // The expanding spacer takes the free width and pushes the button to the far edge; the
        // layout owns it.
        horizontalLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
        buttonBox = new QDialogButtonBox(dialog);
        buttonBox->setObjectName(QStringLiteral("buttonBox"));
        buttonBox->setOrientation(Qt::Horizontal);
        buttonBox->setStandardButtons(QDialogButtonBox::Close);
        horizontalLayout->addWidget(buttonBox);
        verticalLayout_2->addLayout(horizontalLayout);

        retranslateUi(dialog);
        QObject::connect(buttonBox, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
        // Close has the reject role, so its click arrives here and ends the dialog through
        // reject().
        QObject::connect(buttonBox, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    }

    // Needs the labels from setupUi() and can run again after a language change, as it just sets
    // texts. The context name must match the one in the translations, or the English source texts
    // are shown.
    void retranslateUi(QDialog* dialog)
    {
        dialog->setWindowTitle(QCoreApplication::translate("NimbetDialogForm", "Connect with Nimbet"));
        labelQuestion->setText(QCoreApplication::translate("NimbetDialogForm", "Want to find all your Parcelo worksheets in your Nimbet?"));
        labelStep_1->setText(QCoreApplication::translate("NimbetDialogForm", "1. Open Nimbet on your tablet."));
        labelStep_2->setText(QCoreApplication::translate("NimbetDialogForm", "2. Choose \"Connect Velmora Parcelo\" in Nimbet."));
        labelStep_4->setText(QCoreApplication::translate("NimbetDialogForm", "3. Now scan this QR-code with your Nimbet app."));
        labelStep_3->setText(QCoreApplication::translate("NimbetDialogForm", "4. Close this window when you have been connected."));
    }
};

} // namespace JXV::uibase
