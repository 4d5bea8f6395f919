// ILockerFactory ("LOCKER_FACTORY_ID") and ILocker: named locks that exclude each other across processes.
#pragma once

#include <Core/IRegisteredObject.h>

#include <QString>

#include <memory>

namespace JXV {

// A lock between processes of this user, held while the locker lives or until unlock().
class ILocker
{
public:
    virtual ~ILocker() = default;
    // False when another process holds the lock.
    virtual bool tryLock() = 0;
    virtual void unlock() = 0;
    virtual bool isLocked() const = 0;
};

// Makes named lockers ("LOCKER_FACTORY_ID"): lockers of one name exclude each other across processes.
class ILockerFactory : public virtual IRegisteredObject
{
public:
    static constexpr const char* ID = "LOCKER_FACTORY_ID";
    // A locker for the name; names are plain texts (letters, digits, "_", "-", ".").
    virtual std::unique_ptr<ILocker> createLocker(const QString& name) const = 0;
};

} // namespace JXV
