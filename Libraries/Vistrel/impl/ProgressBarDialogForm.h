/*
 * Builds the widgets of the progress dialog and keeps pointers to them, so that ProgressBarDialog
 * can fill in the texts and connect the buttons. setupUi() has to run before any of the pointers
 * is used.
 */
#pragma once

#include <QCoreApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace JXV::uibase {

// The progress dialog's form "ProgressBarDialogForm": a description, a bar, and the buttons.
struct ProgressBarDialogForm
{
    // Plain pointers without ownership: Qt's parent chain deletes these objects along with the
    // dialog, so they must not be deleted here or used after it is gone.
    QVBoxLayout* verticalLayout = nullptr;
    QLabel* labelDesc = nullptr;
    QProgressBar* progressBar = nullptr;
    QHBoxLayout* horizontalLayout = nullptr;
    QPushButton* btnBackground = nullptr;
    QPushButton* btnCancel = nullptr;

    void setupUi(QDialog* dialog)
    {
        // A name the caller has already given the dialog is kept.
        if (dialog->objectName().isEmpty())
            dialog->setObjectName(QStringLiteral("ProgressBarDialogForm"));
        dialog->resize(360, 116);
        // The zero minimum height lets the dialog shrink or grow with the wrapped description,
        // while the width never drops below 360.
        dialog->setMinimumSize(360, 0);
        dialog->setWindowTitle(QStringLiteral("ProgressBarDialog"));
        // ProgressBarDialog removes the window frame, so this border is the dialog's visible edge.
        dialog->setStyleSheet(QStringLiteral("QDialog { border: 1px solid gray;}"));

        verticalLayout = new QVBoxLayout(dialog);
        verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
        verticalLayout->setSpacing(16);
        verticalLayout->setContentsMargins(11, 11, 11, 11);

        labelDesc = new QLabel(dialog);
        labelDesc->setObjectName(QStringLiteral("labelDesc"));
        labelDesc->setText(QStringLiteral("<Description>"));
        labelDesc->setAlignment(Qt::AlignCenter);
        labelDesc->setWordWrap(true);
        verticalLayout->addWidget(labelDesc);

        progressBar = new QProgressBar(dialog);
        progressBar->setObjectName(QStringLiteral("progressBar"));
        // ProgressBarDialog sets the bar to 0 right after setupUi().
        progressBar->setValue(24);
        progressBar->setTextVisible(true);
        progressBar->setOrientation(Qt::Horizontal);
        progressBar->setInvertedAppearance(false);
        verticalLayout->addWidget(progressBar);

        // Created without a parent, because addLayout() below hands it to the vertical layout.
        horizontalLayout = new QHBoxLayout();
        horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
        horizontalLayout->setSpacing(6);
        // The expanding spacer takes the spare width and pushes both buttons to the right.
        horizontalLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
        btnBackground = new QPushButton(dialog);
        btnBackground->setObjectName(QStringLiteral("btnBackground"));
        btnBackground->setText(QCoreApplication::translate("ProgressBarDialogForm", "To background"));
        horizontalLayout->addWidget(btnBackground);
        btnCancel = new QPushButton(dialog);
        btnCancel->setObjectName(QStringLiteral("btnCancel"));
        btnCancel->setText(QCoreApplication::translate("ProgressBarDialogForm", "Cancel"));
        horizontalLayout->addWidget(btnCancel);
        verticalLayout->addLayout(horizontalLayout);
    }
};

} // namespace JXV::uibase
