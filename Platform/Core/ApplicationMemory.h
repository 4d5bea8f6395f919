// The application memory kept in this process only, and the one saved to a file between runs.
#pragma once

#include <Core/CoreExport.h>
#include <Core/IApplicationMemory.h>
#include <Core/IRegisteredObject.h>

#include <QObject>
#include <QVariantMap>

#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>

namespace JXV {

// Application memory kept in this process only; the base of the persistent one.
class JXV_CORE_EXPORT ApplicationMemory : public virtual IApplicationMemory, public AbstractRegisteredObject
{
public:
    bool hasValue(const QString& key) const override;

    int readInt(const QString& key, int defaultValue) const override;
    bool readBool(const QString& key, bool defaultValue) const override;
    QString readString(const QString& key, const QString& fallback) const override;
    QVariant readValue(const QString& key, int hint = 0) const override;

    void writeInt(const QString& key, int value) override;
    void writeBool(const QString& key, bool value) override;
    void writeString(const QString& key, const QString& value) override;
    void writeValue(const QString& key, const QVariant& value) override;
    void removeValue(const QString& key) override;

    void appendToIntList(const QString& key, int value, int limit, bool unique) override;
    void removeFromIntList(const QString& key, int value) override;

protected:
    // Called after every change with the lock held; the persistent memory saves here.
    virtual void changed(const QVariantMap& values);
    void replaceValues(QVariantMap values);
    QVariantMap values() const;

private:
    void store(const QString& key, const QVariant& value);
    // Stores edit(current list) under one hold of the lock, so two threads lose no change.
    void editIntList(const QString& key, const std::function<void(QVariantList&)>& edit);
    void storeLocked(const QString& key, const QVariant& value);

    mutable std::mutex m_mutex;
    QVariantMap m_values;
};

// Application memory persisted as a JSON file between runs. Changes are saved together once the
// event loop turns (at once where there is no application object) and at destruction, so a burst of
// writes costs one save.
class JXV_CORE_EXPORT FileApplicationMemory : public ApplicationMemory
{
public:
    // Reads the file when it exists; an unreadable or damaged file starts empty (with a warning).
    explicit FileApplicationMemory(const QString& fileName);
    // Saves what is still pending.
    ~FileApplicationMemory() override;

    const QString& fileName() const { return m_fileName; }
    // The default file in the user's configuration folder.
    static QString defaultFileName();

    // Saves now when a change waits to be saved.
    void flush();
    // How often the file was written since construction.
    std::size_t saveCount() const { return m_saveCount; }

protected:
    void changed(const QVariantMap& values) override;

private:
    void save(const QVariantMap& values);

    QString m_fileName;
    std::atomic<bool> m_savePending{false};
    std::atomic<std::size_t> m_saveCount{0};
    // Receives the queued save; deleting it drops a save still queued.
    std::unique_ptr<QObject> m_saveContext;
};

} // namespace JXV
