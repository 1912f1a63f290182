// zlib's streaming inflation of one zlib stream that is in memory whole, a piece of a fixed size at a time,
// for files too large to be inflated into one buffer. Used by the extraction of `installer-pack`.
//
//   Pack::ZlibInflation inflation(compressed, size, 4 << 20);
//   std::span<const uint8_t> piece;  std::string damage;
//   while (inflation.next(piece, damage) && !piece.empty()) write(piece);
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace Pack {

class ZlibInflation {
public:
    ZlibInflation(const uint8_t* source, int64_t sourceSize, std::size_t pieceSize);
    ~ZlibInflation();
    ZlibInflation(const ZlibInflation&) = delete;
    ZlibInflation& operator=(const ZlibInflation&) = delete;

    // The next piece (valid until the next call); an empty piece at the stream's end. False, with why in
    // damage, when the stream is damaged or ends before its end.
    bool next(std::span<const uint8_t>& piece, std::string& damage);

private:
    struct State;
    State* state_;
    std::vector<uint8_t> piece_;
    bool ended_ = false;
};

} // namespace Pack
