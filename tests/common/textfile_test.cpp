#include "common/textfile.h"

#include "support/fakes.h"

#include <gtest/gtest.h>

using namespace common;

TEST(TextFile, LinesAndLineEnds)
{
    struct Case { QByteArray bytes; QStringList lines; };
    const Case cases[] = {
        {"", {}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\r\nb", {"a", "b"}},
        {"a\nb\n", {"a", "b"}},
        {"a\r\n\r\nb", {"a", "", "b"}},
        {"a\rb", {"a", "b"}},
        {"\xf1\r\n", {QString::fromUtf8("ñ")}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ansiLines(c.bytes), c.lines) << c.bytes.toStdString();
    EXPECT_EQ(ansiText({"a", QString::fromUtf8("ñ")}), QByteArray("a\r\n\xf1\r\n"));
}

TEST(TextFile, WholeFileWriteAndRead)
{
    testing_support::TempProgramFolder folder;
    const QString path = folder.file("x.txt");
    ASSERT_TRUE(writeWholeFile(path, "abc"));
    EXPECT_EQ(readWholeFile(path), std::optional<QByteArray>("abc"));
    QString err;
    EXPECT_FALSE(writeWholeFile(folder.file("missing/dir/x.txt"), "abc", &err));
    EXPECT_FALSE(err.isEmpty());
    EXPECT_EQ(readWholeFile(folder.file("none.txt")), std::nullopt);
}
