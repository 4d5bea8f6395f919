// AbstractMigrationLoader, the base of the document loaders: their versions first, then their suffixes.
#pragma once

#include <Transfold/SupportedVersionsAndSuffixes.h>

namespace JXV::Migration {

// The base of the document loaders: their versions first, then their suffixes.
class AbstractMigrationLoader : public SupportedVersionsAndSuffixes<IMigrationLoader>
{
public:
    using SupportedVersionsAndSuffixes::SupportedVersionsAndSuffixes;
};

} // namespace JXV::Migration
