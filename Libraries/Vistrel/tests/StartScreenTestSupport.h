/*
 * Builds in memory the content that the start screen tests hand to the widgets. sheets() gives
 * each fake worksheet a path and a preview, asContents() turns them into the list type that a
 * search result returns, and FakeSearchResult::change() swaps that list and then tells its
 * listeners. A preview sends no notifications: a test that needs another state sets the public
 * member directly.
 */
#pragma once
// Stand-ins for what the start screen reads from the content layer: worksheets with stored previews
// that load on request, a search result that can change, and paths that carry tags.

#include <Content/Contents.h>
#include <Content/IContentSearchResult.h>
#include <Content/IZadozudevContent.h>
#include <Content/NamePath.h>

#include <Strata/UpdateNotificationData.h>

#include <nod/nod.hpp>

#include <QImage>

#include <memory>
#include <vector>

namespace JXV::uibase::test {

// A path whose text and file name differ, optionally lying in a location tagged "INTERNAL".
class TaggedPath : public content::NamePath
{
public:
    // The base class gets only the file name, while the overrides below answer with the whole
    // path; a caller that mixes up the two gets a visibly different text.
    TaggedPath(QString whole, QString fileName, bool internal)
        : NamePath(fileName), m_whole(std::move(whole)), m_internal(internal)
    {
    }
    QString toString() const override { return m_whole; }
    QString absolutePath() const override { return m_whole; }
    // Any other tag is answered with false, even for an internal path.
    bool hasTag(const QString& tag) const override { return m_internal && tag == QLatin1String("INTERNAL"); }

private:
    QString m_whole;
    bool m_internal;
};

// A stored preview: its state set by the test; getValue hands out the picture in any state.
class FakePreview : public content::IVariableData<QImage>
{
public:
    explicit FakePreview(QImage image, content::DataState state = content::DataState::Loaded)
        : image(std::move(image)), dataState(state)
    {
    }
    const QImage& getValue() override
    {
        // Counts each access, so a test can tell whether the picture was asked for at all and how
        // often.
        ++reads;
        return image;
    }
    // The three connect methods drop the slot and return an empty connection, so changing the
    // members never calls anybody back.
    nod::connection connectValueChanged(const std::function<void(const QImage&)>&) override { return {}; }
    nod::connection connectValueAccessed(const std::function<void(long long)>&) override { return {}; }
    void unload() override {}
    content::DataState state() const override { return dataState; }
    nod::connection connectStateChanged(const std::function<void(content::DataState)>&) override { return {}; }

    QImage image;
    content::DataState dataState;
    int reads = 0;
};

// The preview is shared with whoever made the worksheet, so a test can keep its own pointer and
// change the state afterwards.
class FakeZadozudev : public content::BasicContent, public content::IZadozudevContent
{
public:
    FakeZadozudev(QString name, std::shared_ptr<FileSystem::IPath> file, std::shared_ptr<FakePreview> preview)
        : m_preview(std::move(preview))
    {
        setName(std::move(name));
        // The type is set explicitly, as the content's kind is read from this value and not from
        // the C++ class.
        setType(content::ZADOZUDEV_CONTENT_TYPE);
        setDataPath(std::move(file));
    }
    Version requiredVersion() const override { return Version(QStringLiteral("1.0.0")); }
    std::shared_ptr<content::IVariableData<QImage>> previewData() const override { return m_preview; }

private:
    std::shared_ptr<FakePreview> m_preview;
};

class FakeSearchResult : public content::IContentSearchResult
{
public:
    content::ContentList results() const override { return contents; }
    nod::connection connectResultsChanged(std::function<void()> slot) override { return changed.connect(std::move(slot)); }
    void change(content::ContentList replacement)
    {
        // The list is replaced before the signal goes out, because a listener calls results() from
        // within its slot and must find the new contents there.
        contents = std::move(replacement);
        changed();
    }
    // Lets a test see whether a widget has subscribed and whether its subscription ended with it.
    std::size_t listeners() const { return changed.slot_count(); }

    content::ContentList contents;
    nod::signal<void()> changed;
};

inline QImage filledImage(int width, int height, QColor colour = QColor(0x34, 0x67, 0x9A))
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// Worksheets "Sheet 1" … "Sheet n" at "/home/t/Sheet i.zdz", each with a loaded preview.
inline std::vector<std::shared_ptr<FakeZadozudev>> sheets(int count, QSize preview = QSize(256, 362))
{
    std::vector<std::shared_ptr<FakeZadozudev>> made;
    // Counts from 1, so the worksheet at index 0 is "Sheet 1" and the one at index 1 is "Sheet 2".
    for (int i = 1; i <= count; ++i) {
        const QString file = QStringLiteral("Sheet %1.zdz").arg(i);
        made.push_back(std::make_shared<FakeZadozudev>(
            QStringLiteral("Sheet %1").arg(i),
            std::make_shared<TaggedPath>(QStringLiteral("/home/t/") + file, file, false),
            std::make_shared<FakePreview>(filledImage(preview.width(), preview.height()))));
    }
    return made;
}

inline content::ContentList asContents(const std::vector<std::shared_ptr<FakeZadozudev>>& made)
{
    // The range constructor converts each pointer to the list's element type; the worksheets
    // themselves are shared, not copied.
    return content::ContentList(made.begin(), made.end());
}

inline UpdateNotificationData parsedUpdate(QString information, QString download)
{
    UpdateNotificationData data;
    // Marked as valid whatever the addresses are, so a test can pair a parsed notification with an
    // empty or odd address.
    data.isValid = true;
    data.version = QStringLiteral("9.1.0");
    data.informationUrl = std::move(information);
    data.downloadUrl = std::move(download);
    return data;
}

} // namespace JXV::uibase::test
