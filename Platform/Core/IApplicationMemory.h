// IApplicationMemory, per-user values under dotted keys ("App.…") that persist between runs.
#pragma once

#include <Core/IRegisteredObject.h>

#include <QString>
#include <QVariant>

namespace JXV {

// Per-user values under dotted keys ("App.…") that persist between runs.
class IApplicationMemory : public virtual IRegisteredObject
{
public:
    static constexpr const char* ID = "APPLICATION_MEMORY_ID";

    virtual bool hasValue(const QString& key) const = 0;

    virtual int readInt(const QString& key, int defaultValue) const = 0;
    virtual bool readBool(const QString& key, bool defaultValue) const = 0;
    virtual QString readString(const QString& key, const QString& fallback) const = 0;
    // The stored value, or an invalid QVariant when nothing is stored. The int is a
    // hint of the caller's, never a default.
    virtual QVariant readValue(const QString& key, int hint = 0) const = 0;

    virtual void writeInt(const QString& key, int value) = 0;
    virtual void writeBool(const QString& key, bool value) = 0;
    virtual void writeString(const QString& key, const QString& value) = 0;
    virtual void writeValue(const QString& key, const QVariant& value) = 0;
    virtual void removeValue(const QString& key) = 0;

    // Integer lists: append (dropping the oldest beyond limit, -1 for none; with unique set,
    // an equal earlier entry is removed first) and remove every equal entry.
    virtual void appendToIntList(const QString& key, int value, int limit, bool unique) = 0;
    virtual void removeFromIntList(const QString& key, int value) = 0;
};

} // namespace JXV
