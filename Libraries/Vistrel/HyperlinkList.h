// HyperlinkList, the web links the items of a worksheet carry.
#pragma once

#include <Vistrel/VistrelExport.h>

#include <QString>
#include <QTreeWidget>
#include <QVariant>

#include <memory>
#include <optional>

class QAction;
class QObject;

namespace JXV::uibase {

class IDocumentItemHelper;

// The web links the items of a worksheet carry: one row per link, or a group row with one child per
// item where several items share a link (URLs compared ignoring case). Column 1, hidden, holds the URL
// and the item.
class JXV_VISTREL_EXPORT HyperlinkList : public QTreeWidget
{
    Q_OBJECT

public:
    explicit HyperlinkList(QWidget* parent = nullptr);
    ~HyperlinkList() override;

    void initialize(std::shared_ptr<IDocumentItemHelper> helper);
    void addLink(const QString& url, QObject* item);
    QTreeWidgetItem* findItem(const QString& url) const;
    QTreeWidgetItem* createTreeWidgetItem(const QString& url, QObject* item, std::optional<int> number);
    QTreeWidgetItem* createTreeWidgetItem(const QString& url, QVariant item, std::optional<int> number);
    QString linkInfo(const QString& url, QObject* item, std::optional<int> number) const;
    void showCorrespondingBaseItemInView(QTreeWidgetItem* row);
    void openSelectedLink();
    void openUrl(QTreeWidgetItem* row);

    // What openUrl logs of a link: scheme, host and path, never its user, password, query or fragment.
    static QString loggableUrl(const QString& url);

private:
    std::weak_ptr<IDocumentItemHelper> m_helper;
    QAction* m_openAction = nullptr;
};

} // namespace JXV::uibase
