/*
 * Gives the tests a temporary work folder and helpers that look at results without the code under
 * test. The helpers read files and zip entries through Qt and KZip. WorkFolder binds the path
 * variables to its folder in SetUp, so a derived SetUp has to call it before it uses path() or
 * fixture().
 */
#pragma once

#include <Core/FileSystem/PathFactory.h>
#include <Core/FileSystem/PathProvider.h>

#include <KZip>
#include <KZipFileEntry>

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace JXV::TransfoldTest {

using FileSystem::IPath;

// The fixture containers written by tests/data/make_fixtures.py.
inline QString fixtureFile(const QString& name) { return QStringLiteral(TRANSFOLD_TEST_DATA "/") + name; }

// A file that cannot be opened gives the same empty array as an empty file.
inline QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Every file entry of a zip container by name.
inline std::map<QString, QByteArray> zipEntries(const QString& path)
{
    std::map<QString, QByteArray> entries;
    KZip zip(path);
    if (!zip.open(QIODevice::ReadOnly))
        return entries;
    // A std::function, because the lambda has to call itself by name. Nested names are joined with
    // "/", and folders get no entry of their own, so an empty one leaves no trace.
    const std::function<void(const KArchiveDirectory*, const QString&)> walk = [&](const KArchiveDirectory* folder,
                                                                                 const QString& prefix) {
        for (const QString& name : folder->entries()) {
            const KArchiveEntry* entry = folder->entry(name);
            if (entry->isDirectory())
                walk(static_cast<const KArchiveDirectory*>(entry), prefix + name + QLatin1Char('/'));
            else
                entries[prefix + name] = static_cast<const KZipFileEntry*>(entry)->data();
        }
    };
    walk(zip.directory(), QString());
    return entries;
}

inline QJsonObject jsonObject(const QByteArray& bytes) { return QJsonDocument::fromJson(bytes).object(); }

// A work folder bound to "$(Work)", with "$(Logs)" below it.
class WorkFolder : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_provider->registerPath("Work", m_dir.path(), {});
        // The log folder has to exist beforehand: without it, JSON writing only warns that the log
        // path is missing.
        QDir(m_dir.path()).mkpath("logs");
        m_provider->registerPath("Logs", m_dir.path() + "/logs", {});
    }

    // Goes through the library's path factory, while work() gives the same place as a plain string
    // for Qt calls.
    std::shared_ptr<IPath> path(const QString& relative) const { return m_factory->createPath("$(Work)/" + relative); }
    QString work(const QString& relative) const { return m_dir.path() + "/" + relative; }

    // Copies a fixture container into the work folder under name (its own name when empty).
    std::shared_ptr<IPath> fixture(const QString& file, QString name = {})
    {
        if (name.isEmpty())
            name = file;
        // QFile::copy does not overwrite, so the old copy goes first; this lets a test ask for the
        // same fixture repeatedly.
        QFile::remove(work(name));
        // An EXPECT, since the ASSERT macros return without a value and cannot be used in a
        // function that returns one.
        EXPECT_TRUE(QFile::copy(fixtureFile(file), work(name))) << file.toStdString();
        return path(name);
    }

    // Declared first, so it is destroyed last; the folder is deleted only after provider and
    // factory are gone.
    QTemporaryDir m_dir;
    std::shared_ptr<FileSystem::PathProvider> m_provider = std::make_shared<FileSystem::PathProvider>();
    std::shared_ptr<FileSystem::PathFactory> m_factory = std::make_shared<FileSystem::PathFactory>(m_provider);
};

} // namespace JXV::TransfoldTest
