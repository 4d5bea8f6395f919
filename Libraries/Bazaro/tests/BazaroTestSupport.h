#pragma once

#include <FakeMarketplaceAL.h>

#include <gtest/gtest.h>

#include <Core/ApplicationMemory.h>
#include <Vistrel/IContextHelp.h>
#include <Vistrel/IDocumentItemHelper.h>

#include <QApplication>
#include <QDialog>
#include <QIcon>
#include <QImage>
#include <QListWidgetItem>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <vector>

namespace JXV::marketplace::test {

// The fake client and an application memory, owned by the test.
struct MarketplaceFixture
{
    std::shared_ptr<FakeMarketplaceAL> client = std::make_shared<FakeMarketplaceAL>();
    std::shared_ptr<ApplicationMemory> memory = std::make_shared<ApplicationMemory>();
};

// A picture of the given size with a diagonal, so that scaling shows.
inline QImage pictureOf(int width, int height, QColor fill = QColor(240, 230, 200))
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(fill);
    for (int x = 0; x < width && x < height; ++x)
        image.setPixelColor(x, x, Qt::black);
    return image;
}

// The image of an icon at a size, for comparing with the resource it should show.
inline QImage iconImage(const QIcon& icon, QSize size) { return icon.pixmap(size).toImage(); }

// The host's item helper with scripted answers: items of unknown source, links and the items shown.
class ItemHelper : public uibase::IDocumentItemHelper, public AbstractRegisteredObject
{
public:
    std::vector<std::pair<QString, QObject*>> unknown;
    bool questionIcon = false;
    std::map<QObject*, QString> links;
    std::vector<std::pair<QObject*, bool>> shown;

    bool hasItem(QObject*) const override { return true; }
    int pageIndexOfItem(QObject*) const override { return 0; }
    void showItemInView(QObject* item, bool select) override { shown.emplace_back(item, select); }
    void onLinkListDestroyed() override {}
    bool containsUnknownSourceItems() const override { return !unknown.empty(); }
    QList<QListWidgetItem*> unknownSourceItems(bool* flag) const override
    {
        *flag = questionIcon;
        QList<QListWidgetItem*> items;
        for (const auto& [text, item] : unknown) {
            auto* entry = new QListWidgetItem(text);
            entry->setData(Qt::UserRole, QVariant::fromValue(item));
            items << entry;
        }
        return items;
    }
    std::map<QObject*, QString> linkedItems() const override { return links; }
};

// The host's context help, recording the topics it was asked for.
class ContextHelp : public uibase::IContextHelp, public AbstractRegisteredObject
{
public:
    std::vector<int> topics;
    void showHelp(int topicId) override { topics.push_back(topicId); }
};

// Acts on modal dialogs as they open inside nested event loops: each expectation waits for the next
// active modal widget of its type, runs its action on it and, unless the action closed it, closes it
// with the chosen result (or leaves it to close itself). Pending expectations are dropped with the object.
class ModalCloser
{
public:
    // Polling stops after this many event-loop turns, so a dialog that never opens fails the test.
    static constexpr int maxTurns = 100000;
    static constexpr int leaveOpen = std::numeric_limits<int>::min();

    template <class Dialog = QDialog>
    void expect(int result, std::function<void(Dialog&)> action = {})
    {
        poll<Dialog>(result, std::move(action), 0);
    }
    // How many dialogs were seen, and their object names in order.
    int seen() const { return static_cast<int>(m_seen.size()); }
    const std::vector<QString>& seenNames() const { return m_seen; }

private:
    template <class Dialog>
    void poll(int result, std::function<void(Dialog&)> action, int turn)
    {
        QTimer::singleShot(0, &m_context, [this, result, action, turn] {
            QPointer<Dialog> dialog = dynamic_cast<Dialog*>(QApplication::activeModalWidget());
            if (!dialog || !dialog->isVisible()) {
                if (turn < maxTurns)
                    poll<Dialog>(result, action, turn + 1);
                else
                    ADD_FAILURE() << "no modal dialog opened";
                return;
            }
            m_seen.push_back(dialog->objectName());
            if (action)
                action(*dialog);
            if (result != leaveOpen && dialog && dialog->isVisible())
                dialog->done(result);
        });
    }

    QObject m_context;
    std::vector<QString> m_seen;
};

// The message boxes that are open.
inline std::vector<QMessageBox*> openMessageBoxes()
{
    std::vector<QMessageBox*> boxes;
    for (QWidget* widget : QApplication::allWidgets())
        if (auto* box = qobject_cast<QMessageBox*>(widget); box && box->isVisible())
            boxes.push_back(box);
    return boxes;
}

// Closes every open message box and lets them go.
inline void closeMessageBoxes()
{
    for (QMessageBox* box : openMessageBoxes())
        box->close();
    QApplication::processEvents();
}

} // namespace JXV::marketplace::test
