// AbstractMigrationSaver, the base of the document savers: their versions first, then their suffixes.
#pragma once

#include <Transfold/SupportedVersionsAndSuffixes.h>

#include <Core/Migration/IMigrationSaver.h>

namespace JXV::Migration {

// The base of the document savers: their versions first, then their suffixes.
class AbstractMigrationSaver : public SupportedVersionsAndSuffixes<IMigrationSaver>
{
public:
    using SupportedVersionsAndSuffixes::SupportedVersionsAndSuffixes;
};

} // namespace JXV::Migration
