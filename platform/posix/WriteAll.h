// Writing a whole block to a descriptor: retries after interruptions and short writes until every byte is out.
#pragma once

#include <cstdint>
#include <string_view>

namespace Platform {

// ERROR_SUCCESS, or the Windows code of the write that failed.
uint32_t writeAll(int fd, std::string_view bytes);

} // namespace Platform
