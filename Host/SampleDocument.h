// The sample worksheet of the host's main job, built through the node factory.
#pragma once

#include <QByteArray>

#include <memory>
#include <string>

namespace JXV::content {
class IContent;
}

namespace JXV::FileSystem {
class IPath;
}

namespace JXV::worksheet::model {
class INode;
class INodeFactory;
class IInteractiveAssistanceSettingsFactory;
} // namespace JXV::worksheet::model

namespace JXV::Host {

// A small worksheet built through the node factory: a document with pages and
// hyperlink items, one of them linking to another page. pageCount and itemsPerPage
// let benchmarks build large documents the same way.
std::shared_ptr<worksheet::model::INode> buildSampleDocument(worksheet::model::INodeFactory& factory,
                                                            int pageCount = 3, int itemsPerPage = 4);

// The sample worksheet of the host's main job, which shows the whole road: it is also set up for the
// tablet (bringing in the user's assistance settings, or settings of its own made through
// settingsFactory when the user's are the defaults) and its first item carries a replacement image.
std::shared_ptr<worksheet::model::INode> buildTabletSampleDocument(
    worksheet::model::INodeFactory& factory, const worksheet::model::IInteractiveAssistanceSettingsFactory& settingsFactory);

// One text item of every kind the model makes by node type, each with values other than its
// defaults, appended to the first page of document.
void addSampleTextItems(worksheet::model::INodeFactory& factory, worksheet::model::INode& document);

// One arithmetic table, decomposition, maths grid and partial written methods item, each with values
// other than its defaults, appended to the first page of document.
void addSampleCalculationItems(worksheet::model::INodeFactory& factory, worksheet::model::INode& document);

// One written-calculation item of every kind (a block, a single and a partial calculation, the two
// single ones filled with their text lines so they report a solution), each with values other than its
// defaults, appended to the first page of document.
void addSampleWrittenMethodItems(worksheet::model::INodeFactory& factory, worksheet::model::INode& document);

// A number comparison of two tasks with their text lines (when the model reads text lines back) and
// a number operations item, each with values other than its defaults, appended to the first page of
// document.
void addSampleNumberItems(worksheet::model::INodeFactory& factory, worksheet::model::INode& document);
// One operator field, verifiable number table and clock item, each with its own font and other values
// than its defaults, appended to the first page of document.
void addSampleFontItems(worksheet::model::INodeFactory& factory, worksheet::model::INode& document);
// A chart as the host inserts one (sample rows, the user's chart settings) with its legend placed
// below the graph, appended to the first page of document beside the sample table.
void addSampleChartItems(worksheet::model::INodeFactory& factory, worksheet::model::INode& document);
// One item of each number aid (arrow image, number chain, hundred-number board, magic square, number
// ray, number triangle, number wheel), each with values other than its defaults, appended to the first
// page of document.
void addSampleNumberAidItems(worksheet::model::INodeFactory& factory, worksheet::model::INode& document);
// A text line of its own and a text table, each with values other than its defaults, appended to the
// first page of document.
void addSampleTextLineAndTableItems(worksheet::model::INodeFactory& factory, worksheet::model::INode& document);

// A number house, an automatically filled number pyramid, a letter cloud, a geoboard with one band
// listed twice, a ten-and-twenty frame with its default points and a self-control field referring to
// the house and the pyramid, appended to the first page of document.
// A framed table of three columns and two rows on the first page.
void addSampleTableItems(worksheet::model::INodeFactory& factory, worksheet::model::INode& document);
void addSampleExerciseItems(worksheet::model::INodeFactory& factory, worksheet::model::INode& document);

// A filled word problem and a word search drawn from a stored seed and words of its own, appended to
// the first page of document.
void addSampleWordItems(worksheet::model::INodeFactory& factory, worksheet::model::INode& document);

// Adds to the first page a sound with a spoken text, a voice, a tap behaviour and looping, and an
// equation editor item.
void addSampleSoundAndEquationItems(worksheet::model::INodeFactory& factory, worksheet::model::INode& document);

// Adds to the first page a picture with effects, a frame and the name of its content's fallback copy; a
// group (uniform scaling) of a QR code item and a printable vertical reference line; a page frame, a
// scriptable item and a replacement image item, each with base values other than the defaults. The
// picture items of this and the next two functions name SAMPLE_PICTURE_PATH and show picture when one
// is given (samplePictureContent).
void addSampleMediaItems(worksheet::model::INodeFactory& factory, worksheet::model::INode& document,
                         const std::shared_ptr<content::IContent>& picture = nullptr);

// Adds to the first page a graphics placeholder holding a picture (locked, keeping its proportions off).
void addSamplePlaceholderItems(worksheet::model::INodeFactory& factory, worksheet::model::INode& document,
                               const std::shared_ptr<content::IContent>& picture = nullptr);

// Puts a picture (mirrored, filling the cell) into the last cell of the first table on the
// first page.
void addSampleCellPicture(worksheet::model::INodeFactory& factory, worksheet::model::INode& document,
                          const std::shared_ptr<content::IContent>& picture = nullptr);

// The content path the sample's picture items name, relative to the folder of the saved sample.
inline constexpr const char* SAMPLE_PICTURE_PATH = "pictures/sunflower.png";
// The picture they show: a small sunflower, as PNG.
QByteArray samplePicturePng();
// The picture in file as the content the sample's picture items show: known by SAMPLE_PICTURE_PATH,
// which it stands in for, so that a saved sample names that path and keeps a copy of the picture.
std::shared_ptr<content::IContent> samplePictureContent(const std::shared_ptr<FileSystem::IPath>& file);

// Appends to the second page one shape of each of the sixteen kinds, each with shape and kind values
// other than the defaults (fill and pen styles by name, colours, texture settings, points).
void addSampleShapeItems(worksheet::model::INodeFactory& factory, worksheet::model::INode& document);

// The saved text of a document of pageCount pages that hold nothing and store no values, the
// widest tree a small file makes: for benchmarks and tests of large documents.
std::string emptyPagesDocumentText(int pageCount);

} // namespace JXV::Host
