// MarketplaceCatalogue, the catalogue a local marketplace client serves: "catalogue.json" and pictures.
#pragma once

#include <Agora/AgoraExport.h>
#include <Agora/MarketplaceGroup.h>

#include <QDate>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

namespace JXV::marketplace {

// One worksheet of a local catalogue. File names are relative to the catalogue folder.
struct CatalogueDocument
{
    std::uint64_t id = 0;
    QString title;
    QString description;
    unsigned long groupId = 0;
    QDate uploadDate;
    std::uint64_t popularity = 0;
    unsigned int pageCount = 1;
    // DocumentRestriction flags.
    int restrictions = 0;
    // Why the worksheet may not be downloaded; empty when it may.
    QString refusal;
    // Whether page previews exist beside the gallery preview.
    bool previewsAvailable = true;
    QString preview;
    QStringList pages;
    // The worksheet's file; empty when it cannot be downloaded. A compressed one is framed: its
    // uncompressed size (32 bits, little-endian), then a zlib stream.
    QString file;
    bool compressed = false;

    bool operator==(const CatalogueDocument&) const = default;
};

// The catalogue a local marketplace client serves: a folder with "catalogue.json" and its pictures.
struct JXV_AGORA_EXPORT MarketplaceCatalogue
{
    static constexpr const char* FILE_NAME = "catalogue.json";
    // Deeper category trees and larger page counts are refused.
    static constexpr int MAX_GROUP_DEPTH = 32;
    static constexpr unsigned int MAX_PAGE_COUNT = 2000;

    std::vector<MarketplaceGroup> groups;
    std::vector<CatalogueDocument> documents;
    // Shown as the client's warning; empty for none.
    QString warning;

    bool operator==(const MarketplaceCatalogue&) const = default;

    // Throws BaseException naming the file and the key that is wrong.
    static MarketplaceCatalogue read(const QString& folder);
    // Throws BaseException when the file cannot be written.
    void write(const QString& folder) const;

    // Whether a file name taken from a catalogue stays inside its folder: relative, no "..".
    static bool isSafeFileName(const QString& name);
};

// A generated catalogue of groupCount categories (three levels) and documentCount worksheets with a
// few drawn pictures, for the host's showcase and the benchmarks. Titles repeat with varying case and
// umlauts so that sorting has work to do.
JXV_AGORA_EXPORT MarketplaceCatalogue sampleCatalogue(int groupCount, int documentCount);
// Writes the sample catalogue and its pictures into folder.
JXV_AGORA_EXPORT void writeSampleCatalogue(const QString& folder, int groupCount, int documentCount);

} // namespace JXV::marketplace
