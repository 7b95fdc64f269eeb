/*
 * Checks how memory, string and file streams move their position, cope with short data and report
 * files that can't be opened.
 */
#include <gtest/gtest.h>

#include <cstdio>

#include "platform/classes/Streams.h"
#include "tests/support/TempDir.h"

using namespace vesk;

TEST(Streams, MemoryReadWriteSeek) {
    TMemoryStream m;
    m.WriteBuffer("abcdef", 6);
    EXPECT_EQ(m.GetSize(), 6);
    m.SetPosition(2);
    char buf[4] = {};
    // From position 2 of 6 just four bytes remain, so Read returns 4 and stays within buf.
    EXPECT_EQ(m.Read(buf, 10), 4);
    EXPECT_EQ(std::string(buf, 4), "cdef");
    m.SetPosition(5);
    EXPECT_THROW(m.ReadBuffer(buf, 2), EReadError);
    m.SetSize(3);
    EXPECT_EQ(m.GetPosition(), 3);
}

TEST(Streams, FileStreamErrorsAndCopy) {
    EXPECT_THROW(TFileStream("/nonexistent/x", fmOpenRead), EFOpenError);
    EXPECT_THROW(TFileStream("/nonexistent/x", fmCreate), EFCreateError);
    const test::TTempDir dir;
    const String name = dir.File("stream");
    {
        TFileStream f(name, fmCreate);
        TStringStream s("hello file");
        // A count of 0 copies the whole source.
        f.CopyFrom(&s, 0);
    }
    TFileStream f(name, fmOpenRead);
    TStringStream out;
    out.CopyFrom(&f, 0);
    EXPECT_EQ(out.GetDataString(), "hello file");
}
