/*
 * Writes a file piece by piece, on a second thread when the file is large enough and the thread
 * can be started, otherwise inside submit. A piece's index moves from free_ to filling_ to queued_
 * and back to free_, so each buffer has one user at a time. lock_ guards the two queues, failure_
 * and finishing_ while the thread runs, and changed_ signals both sides.
 */
#include "package/PieceWriter.h"

#include <new>
#include <system_error>

namespace {

constexpr const char* kSource = "DecompressManager::extractFileTo";

} // namespace

PieceWriter::PieceWriter(PStream& out, uint32_t pieceSize, int64_t expectedSize) : out_(out), pieceSize_(pieceSize) {
    // With pieces of 4 MiB, a file below 16 MiB returns here with pieces_ empty, and nextPiece
    // then allocates a single buffer.
    if (expectedSize < kLeastPiecesForThread * int64_t(pieceSize))
        return;
    try {
        pieces_.resize(kPiecesInFlight);
        for (std::size_t i = 0; i < kPiecesInFlight; ++i)
            free_.push_back(i);
        // Started last, once the pieces and free_ are set up. If it fails, both are emptied again,
        // which puts the object in the mode without a thread.
        writer_ = std::thread([this] { writeQueued(); });
    } catch (const std::bad_alloc&) {
        pieces_.clear();
        free_.clear();
    } catch (const std::system_error&) {
        pieces_.clear();
        free_.clear();
    }
}

PieceWriter::~PieceWriter() {
    ErrorRecord* error = nullptr;
    // Joins the thread, since destroying a joinable std::thread ends the program.
    finish(error);
    KUtils::releaseError(error);
}

void PieceWriter::writeQueued() {
    std::unique_lock<std::mutex> hold(lock_);
    for (;;) {
        changed_.wait(hold, [this] { return !queued_.empty() || finishing_; });
        // An empty queue means finishing_ woke the thread, so it exits only after all queued
        // pieces are dealt with.
        if (queued_.empty())
            return;
        const std::size_t index = queued_.front();
        Piece& piece = pieces_[index];
        ErrorRecord* cause = nullptr;
        if (!failure_) {
            // The write runs unlocked so that the caller can fill another piece meanwhile. The
            // index stays in queued_ until the write is over, which keeps the buffer from being
            // handed out.
            hold.unlock();
            out_.WriteBuffer(cause, piece.bytes.data(), piece.count);
            hold.lock();
        }
        if (cause && !failure_)
            failure_ = cause;
        else
            KUtils::releaseError(cause);
        queued_.pop_front();
        free_.push_back(index);
        changed_.notify_all();
    }
}

PieceWriter::ErrorRecord* PieceWriter::takeFailure(ErrorRecord*& error) {
    ErrorRecord* cause = failure_;
    // Reset so that the same failure isn't handed over twice.
    failure_ = nullptr;
    return KUtils::wrapError(error, cause, kSource, -9, "Failed writing the extracted file");
}

uint8_t* PieceWriter::nextPiece(ErrorRecord*& error) {
    if (!writer_.joinable()) {
        if (failure_) {
            takeFailure(error);
            return nullptr;
        }
        if (pieces_.empty()) {
            try {
                pieces_.resize(1);
                pieces_[0].bytes.resize(pieceSize_);
            } catch (const std::bad_alloc&) {
                pieces_.clear();
                KUtils::makeError(error, kSource, -5, "Failed to allocate memory for the decompressed file (size: %u)",
                                  pieceSize_);
                return nullptr;
            }
        }
        filling_ = 0;
        return pieces_[0].bytes.data();
    }
    std::unique_lock<std::mutex> hold(lock_);
    changed_.wait(hold, [this] { return !free_.empty() || failure_; });
    if (failure_) {
        takeFailure(error);
        return nullptr;
    }
    filling_ = free_.front();
    free_.pop_front();
    Piece& piece = pieces_[filling_];
    if (piece.bytes.size() < pieceSize_) {
        try {
            // Buffers are allocated on first use, so a file that never needs the third piece
            // doesn't pay for it.
            piece.bytes.resize(pieceSize_);
        } catch (const std::bad_alloc&) {
            free_.push_front(filling_);
            KUtils::makeError(error, kSource, -5, "Failed to allocate memory for the decompressed file (size: %u)",
                              pieceSize_);
            return nullptr;
        }
    }
    return piece.bytes.data();
}

void PieceWriter::submit(uint32_t count) {
    if (!writer_.joinable()) {
        // A failure is kept in failure_ and reported by the next nextPiece or by finish.
        out_.WriteBuffer(failure_, pieces_[0].bytes.data(), count);
        return;
    }
    {
        const std::lock_guard<std::mutex> hold(lock_);
        pieces_[filling_].count = count;
        // Call submit once for each nextPiece: a second call would queue the same index twice.
        queued_.push_back(filling_);
    }
    changed_.notify_all();
}

PieceWriter::ErrorRecord* PieceWriter::finish(ErrorRecord*& error) {
    if (writer_.joinable()) {
        {
            const std::lock_guard<std::mutex> hold(lock_);
            finishing_ = true;
        }
        changed_.notify_all();
        writer_.join();
    }
    if (failure_)
        return takeFailure(error);
    return nullptr;
}
