// jxv-tooltip-decipher FILE: prints an enciphered tooltip data file as JSON.

#include <Vistrel/AdvancedToolTips/FileBasedAdvancedToolTipDataSource.h>

#include <Core/FileSystem/Path.h>

#include <QJsonDocument>

#include <cstdio>
#include <exception>
#include <memory>

// Deciphers the one file named on the command line and writes it to stdout as indented JSON, while
// usage and error texts go to stderr, so redirected output holds only JSON. The exit code is 0 on
// success, 1 on an exception and 2 on a wrong argument count.
int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: jxv-tooltip-decipher FILE\n");
        return 2;
    }
    const QString file = QString::fromLocal8Bit(argv[1]);
    try {
        // The empty weak_ptr means the path belongs to no provider.
        const auto path = std::make_shared<JXV::FileSystem::Path>(file, file, std::weak_ptr<const JXV::FileSystem::PathProvider>());
        const QJsonObject root = JXV::FileBasedAdvancedToolTipDataSource::rootOfEncipheredFile(path, file);
        const QByteArray text = QJsonDocument(root).toJson(QJsonDocument::Indented);
        std::fwrite(text.constData(), 1, static_cast<size_t>(text.size()), stdout);
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "jxv-tooltip-decipher: %s\n", e.what());
        return 1;
    }
}
