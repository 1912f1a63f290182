/*
 * Drives a piece writer into a collecting stream and compares what arrives with bytes computed
 * separately. Pieces differ in fill byte and in length, so a lost, repeated or reordered piece
 * shows in the result. Both tests run for an expected size of one piece and for the size at which
 * a thread is used, since the outcome must be the same.
 */
#include "package/PieceWriter.h"

#include <string>

#include "tests/package/PackageTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using PackageTest::Bytes;
using testing::HasSubstr;

constexpr uint32_t kPiece = 1000;

struct Written {
    Bytes bytes;
    std::string error;
    int piecesGiven = 0;
};

// Writes `pieces` pieces, piece i filled with the byte i and `kPiece - i` long, through a writer that expects
// `expected` bytes, into a stream that fails after `failAfter` bytes.
Written writePieces(int pieces, int64_t expected, int64_t failAfter = -1) {
    PackageTest::CollectingStream out(failAfter);
    Written result;
    KUtils::ErrorRecord* error = nullptr;
    {
        // The block makes the writer's destructor run before `out.bytes` is copied below.
        PieceWriter writer(out, kPiece, expected);
        for (int i = 0; i < pieces; ++i) {
            uint8_t* piece = writer.nextPiece(error);
            // No piece means that an earlier write failed, so there is nowhere to put further
            // bytes.
            if (!piece)
                break;
            ++result.piecesGiven;
            std::fill(piece, piece + kPiece - i, uint8_t(i));
            writer.submit(kPiece - i);
        }
        if (!error)
            writer.finish(error);
    }
    PString* text = KUtils::getErrorText(error);
    result.error = error ? PString::text(text) : "";
    PString::release(text);
    KUtils::releaseError(error);
    result.bytes = out.bytes;
    return result;
}

Bytes expectedBytes(int pieces) {
    Bytes bytes;
    for (int i = 0; i < pieces; ++i)
        bytes.insert(bytes.end(), kPiece - i, uint8_t(i));
    return bytes;
}

TEST(PieceWriter, WritesEveryPieceInOrderWithOrWithoutAThread) {
    for (const int64_t expected : {int64_t(kPiece), int64_t(PieceWriter::kLeastPiecesForThread * kPiece)}) {
        SCOPED_TRACE(expected);
        // The 40 pieces are 1000 down to 961 bytes long, 39220 in all, so an expected size of 1000
        // is far exceeded without an error.
        const Written written = writePieces(40, expected);
        EXPECT_EQ(written.error, "");
        EXPECT_TRUE(written.bytes == expectedBytes(40));
    }
}

TEST(PieceWriter, AFailedWriteEndsTheFileAndIsReported) {
    for (const int64_t expected : {int64_t(kPiece), int64_t(PieceWriter::kLeastPiecesForThread * kPiece)}) {
        SCOPED_TRACE(expected);
        // The third piece does not fit.
        const Written written = writePieces(40, expected, 2 * kPiece);
        // The first two pieces take 1000 + 999 = 1999 of the 2000 bytes allowed, and the third
        // would need 998 more.
        EXPECT_THAT(written.error, HasSubstr("Failed writing the extracted file"));
        EXPECT_THAT(written.error, HasSubstr("disk full"));
        EXPECT_TRUE(written.bytes == expectedBytes(2)) << "nothing after the failed piece is written";
        // No exact count is asked for, because with a thread further pieces can be handed out
        // before the failure is noticed.
        EXPECT_LT(written.piecesGiven, 40) << "no more pieces are handed out once a write failed";
    }
}

} // namespace
