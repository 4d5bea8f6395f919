#include "HostProcess.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using JXV::Host::test::HostRun;
using JXV::Host::test::runHost;

// The converter decodes the document's and each font's code page; what the host writes is the
// text in UTF-8 whatever the pages were.
TEST(HostRtf, TextInSeveralCodePagesIsWrittenAsUtf8)
{
    QTemporaryDir folder;
    const QString rtf = folder.filePath("pages.rtf");
    QFile file(rtf);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(R"({\rtf1\ansi\ansicpg1251{\fonttbl{\f0\fcharset204 Arial;}{\f1\fcharset0 Arial;}})"
               R"(\f0 \'cf\'f0\'e8\'e2\'e5\'f2 {\f1 caf\'e9}\par})");
    file.close();
    const QString html = folder.filePath("pages.html");

    const HostRun run = runHost({"-rtf", rtf, "-output", html});
    ASSERT_EQ(run.status, 0) << run.err;
    QFile written(html);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QByteArray bytes = written.readAll();
    EXPECT_TRUE(bytes.contains("\xd0\x9f\xd1\x80\xd0\xb8\xd0\xb2\xd0\xb5\xd1\x82 ")) << bytes.toStdString();
    EXPECT_TRUE(bytes.contains("caf\xc3\xa9")) << bytes.toStdString();
}
