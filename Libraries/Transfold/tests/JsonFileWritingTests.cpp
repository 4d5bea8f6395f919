/*
 * Checks that a JSON object written to disk is read back and compared, and that damage shows in
 * the return value, in the warnings and in empty marker files in the log folder. FaultyFile
 * behaves like a real path except for one chosen fault; run() writes through it while the log is
 * captured and returns the bare warning texts. A table pairs the damaging faults with their
 * expected traces. The last test feeds byte arrays straight to the counter of null runs.
 */
#include "TransfoldTestSupport.h"

#include <Transfold/JsonFileWriting.h>

#include <Core/FileSystem/Path.h>
#include <Core/LogCapture.h>

#include <QRegularExpression>

namespace JXV::TransfoldTest {
namespace {

// A file whose write or read-back goes wrong in a chosen way.
class FaultyFile : public FileSystem::Path
{
public:
    // Each fault spoils one point only: the write, the path for opening, or the bytes handed back.
    // The two that change bytes do so after reading, so the file on disk stays correct.
    enum class Fault
    {
        None,
        WriteLost,
        OneByteChanged,
        NulRunsOnDisk,
        NotOpenable,
    };

    // The path is already absolute, so it serves both as the given and as the resolved form.
    FaultyFile(const QString& resolved, const std::shared_ptr<FileSystem::PathProvider>& provider, Fault fault)
        : Path(resolved, resolved, provider), m_fault(fault)
    {
    }

    bool write(const QByteArray& data) const override { return m_fault == Fault::WriteLost ? false : Path::write(data); }
    std::shared_ptr<QByteArray> readAll(std::int64_t maxSize, const QString& mode) const override
    {
        // The real read comes first, and a null result is passed on without being touched.
        auto bytes = Path::readAll(maxSize, mode);
        if (bytes && m_fault == Fault::OneByteChanged)
            (*bytes)[bytes->size() / 2] = 'X';
        // This adds runs of three and five null bytes parted by an "x", so the longest run is 5
        // and not 8.
        if (bytes && m_fault == Fault::NulRunsOnDisk)
            bytes->append(QByteArray(3, '\0') + "x" + QByteArray(5, '\0'));
        return bytes;
    }
    QString nativePath() const override
    {
        // No file exists under the longer name, so opening by native path fails although the write
        // went through.
        return m_fault == Fault::NotOpenable ? toString() + QStringLiteral(".gone") : Path::nativePath();
    }

private:
    Fault m_fault;
};

class JsonWriting : public WorkFolder
{
protected:
    std::vector<std::string> run(FaultyFile::Fault fault, const QJsonObject& object, bool* result = nullptr)
    {
        // The capture has to exist before the write, or the warnings would be missed.
        LogCapture log;
        FaultyFile file(work("info.json"), m_provider, fault);
        const bool written = writeJsonObjectToFile(object, file);
        if (result)
            *result = written;
        std::vector<std::string> messages;
        // Cuts everything up to and including the first "] ", so that the expected lists can hold
        // the message text alone.
        for (const std::string& warning : log.warnings())
            messages.push_back(warning.substr(warning.find("] ") + 2));
        return messages;
    }

    QStringList markers() const { return QDir(work("logs")).entryList(QDir::Files); }

    const QJsonObject m_object{{"SyntaxVersion", "1.0"}, {"title", "Rechnen"}};
};

using Fault = FaultyFile::Fault;

TEST_F(JsonWriting, CleanDataWritesIndentedJsonSilently)
{
    bool result = false;
    EXPECT_TRUE(run(Fault::None, m_object, &result).empty());
    EXPECT_TRUE(result);
    EXPECT_EQ(fileBytes(work("info.json")), QJsonDocument(m_object).toJson(QJsonDocument::Indented));
    EXPECT_TRUE(markers().isEmpty());
}

TEST_F(JsonWriting, EachDamageIsLoggedAndMarked)
{
    struct Case
    {
        Fault fault;
        QJsonObject object;
        std::vector<std::string> warnings;
        QStringList markerEnds;
        bool result;
    };
    // This warning ends the list wherever the bytes differ. It names the full path, while the
    // others give just the file name.
    const std::string closing = "Invalid JSON data detected while writing '" + work("info.json").toStdString()
                              + "'. Have a look at the Velmora's log directory.";
    // A lost write and a failed opening give one warning and no marker, since there were no bytes
    // to compare. Changed bytes leave a marker for the mismatch, and the null run adds its own
    // warning ahead of it and a second marker.
    for (const auto& [fault, object, warnings, markerEnds, expected] : std::vector<Case>{
             {Fault::WriteLost, m_object, {"Unable to write file 'info.json'"}, {}, false},
             {Fault::NotOpenable, m_object, {"Unable to verify 'info.json' after writing. Opening failed."}, {}, false},
             {Fault::OneByteChanged, m_object,
              {"Missmatch in the JSON data before and after writing to disk.", closing},
              {"_missmatch_in_json_data_before_and_after_writing_info.json"}, false},
             {Fault::NulRunsOnDisk, m_object,
              {"There was a sequence of 5 null bytes in the JSON blob after writing and re-reading from disk.",
               "Missmatch in the JSON data before and after writing to disk.", closing},
              {"_5_zeros_in_info.json_after_writing", "_missmatch_in_json_data_before_and_after_writing_info.json"},
              false},
         }) {
        // File and markers of the previous case must go first, or the count of markers below would
        // include them.
        QFile::remove(work("info.json"));
        for (const QString& marker : markers())
            QFile::remove(work("logs/" + marker));
        // Starts as true, so the expected false must come from the call.
        bool result = true;
        EXPECT_EQ(run(fault, object, &result), warnings);
        EXPECT_EQ(result, expected);
        const QStringList found = markers();
        ASSERT_EQ(found.size(), markerEnds.size());
        for (const QString& end : markerEnds) {
            // filter() matches a part of the name, which leaves the time at its front free; its
            // form is checked separately below.
            EXPECT_EQ(found.filter(end).size(), 1) << end.toStdString();
        }
        for (const QString& marker : found) {
            EXPECT_TRUE(QRegularExpression("^\\d{4}-\\d\\d-\\d\\d_\\d\\d-\\d\\d-\\d\\d_").match(marker).hasMatch())
                << marker.toStdString();
            // The name alone carries the message; the marker has no content.
            EXPECT_EQ(QFileInfo(work("logs/" + marker)).size(), 0);
        }
    }
}

TEST_F(JsonWriting, WithoutALogFolderOnlyThatIsSaid)
{
    QDir(work("logs")).removeRecursively();
    bool result = true;
    // The single warning about the folder replaces the mismatch warnings, but the result still
    // reports the damage.
    EXPECT_EQ(run(Fault::OneByteChanged, m_object, &result),
              (std::vector<std::string>{"Unable to write log files: the log path does not appear to exist."}));
    EXPECT_FALSE(result);
}

TEST_F(JsonWriting, LongestNulRunIsCounted)
{
    // The explicit lengths are needed because a plain literal would end at its first null byte.
    // The 11 bytes hold runs of 3 and 5, giving 5; the 4 bytes hold runs of 2 and 1, giving 2.
    for (const auto& [bytes, run] : std::vector<std::pair<QByteArray, int>>{
             {"", 0}, {"abc", 0}, {QByteArray(1, '\0'), 1}, {QByteArray("a\0\0\0b\0\0\0\0\0c", 11), 5},
             {QByteArray("\0\0x\0", 4), 2}}) {
        EXPECT_EQ(longestNulRun(bytes), run);
    }
}

} // namespace
} // namespace JXV::TransfoldTest
