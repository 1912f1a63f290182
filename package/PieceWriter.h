// The writing of one large extracted file on a thread of its own: the extraction fills a piece while the
// piece before it goes to the stream, so that reading and inflating the package and writing the file overlap.
// A few pieces are in flight and reused, whatever the file's size. Without a thread to be had, or for a
// file of a few pieces, each piece is written as soon as it is filled.
//
//   PieceWriter writer(out, 4 << 20, fileSize);
//   while (...) {
//       uint8_t* piece = writer.nextPiece(error);   // null after a failed write: the error is that write's
//       uint32_t count = fill(piece);
//       writer.submit(count);
//   }
//   if (writer.finish(error)) ...   // every piece written, or the first failure
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "core/ErrorChain.h"
#include "core/PStream.h"

class PieceWriter {
public:
    using ErrorRecord = KUtils::ErrorRecord;

    // Files up to this many pieces are written without a thread.
    static constexpr int64_t kLeastPiecesForThread = 4;

    // `expectedSize` is what the caller means to write (it decides whether a thread is worth starting).
    PieceWriter(PStream& out, uint32_t pieceSize, int64_t expectedSize);
    // Waits for the pieces in flight; their failure is lost unless finish was asked.
    ~PieceWriter();
    PieceWriter(const PieceWriter&) = delete;
    PieceWriter& operator=(const PieceWriter&) = delete;

    // A piece of pieceSize bytes to fill; null when memory is short (-5) or a write failed (-9), with the
    // error made.
    uint8_t* nextPiece(ErrorRecord*& error);
    // Hands the piece last given by nextPiece, filled with `count` bytes, to the writing.
    void submit(uint32_t count);
    // Waits until every piece handed over is written: null, or the failure of the first write that failed.
    ErrorRecord* finish(ErrorRecord*& error);

private:
    static constexpr std::size_t kPiecesInFlight = 3;

    struct Piece {
        std::vector<uint8_t> bytes;
        uint32_t count = 0;
    };

    void writeQueued();
    ErrorRecord* takeFailure(ErrorRecord*& error);

    PStream& out_;
    uint32_t pieceSize_;
    std::vector<Piece> pieces_;
    std::size_t filling_ = 0;           // the piece nextPiece gave
    std::deque<std::size_t> queued_;    // pieces handed over, in order
    std::deque<std::size_t> free_;
    ErrorRecord* failure_ = nullptr;    // the first failed write's chain
    bool finishing_ = false;
    std::mutex lock_;
    std::condition_variable changed_;
    std::thread writer_;
};
